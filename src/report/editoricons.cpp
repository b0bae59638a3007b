/*
 * Paints the editor's toolbar icons in code instead of loading images. editorIcon renders the same
 * drawing at 16, 24 and 32 pixels into one QIcon. render scales a transparent pixmap so that every
 * drawing is written on a 16-unit square. draw picks each EditorIcon's shapes from small helpers:
 * letters, text lines, grids, bands, plus and cross marks, arrows and a folded page. The text
 * colour and highlight icons show the given swatch, or a default colour when it is invalid.
 */
#include "editoricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace veltaro {

namespace {

const QColor Ink(0x40, 0x4a, 0x57);
const QColor Blue(0x2e, 0x6d, 0xb4);
const QColor Red(0xc0, 0x39, 0x2b);
const QColor Green(0x3f, 0x8f, 0x4a);
const QColor Paper(Qt::white);

void letter(QPainter &p, const QString &text, const QRectF &box, int pixels, bool bold, bool italic, const QColor &c)
{
    // The font is requested by family name; when it is not installed, Qt's font matching
    // substitutes another.
    QFont f(QStringLiteral("Liberation Serif"));
    // Pixel sizes are in the 16-unit space, so the scale set in render enlarges them with the
    // icon.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

// Text lines of a paragraph: x ranges per line, from top.
void lines(QPainter &p, const QList<std::pair<qreal, qreal>> &xs, qreal top = 2.5, qreal step = 3.5)
{
    // Lines of width 1.2 start at y = top and step down: with the defaults, four lines sit at 2.5,
    // 6, 9.5 and 13.
    p.setPen(QPen(Ink, 1.2));
    qreal y = top;
    for (const auto &[a, b] : xs) {
        p.drawLine(QPointF(a, y), QPointF(b, y));
        y += step;
    }
}

void grid(QPainter &p, int rows, int cols, const QRectF &r = QRectF(1.5, 2.5, 13, 11))
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
    for (int c = 1; c < cols; ++c) {
        // Dividers split the rectangle evenly: 3 columns over the default box (x from 1.5, 13
        // wide) put lines at about x = 5.83 and 10.17.
        const qreal x = r.left() + r.width() * c / cols;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (int i = 1; i < rows; ++i) {
        const qreal y = r.top() + r.height() * i / rows;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void band(QPainter &p, const QRectF &r, const QColor &c)
{
    // No outline, so a band drawn after a grid covers the grid lines beneath it without adding a
    // border.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(r);
}

void plus(QPainter &p, QPointF at, const QColor &c)
{
    p.setPen(QPen(c, 1.6));
    p.drawLine(at + QPointF(-2.5, 0), at + QPointF(2.5, 0));
    p.drawLine(at + QPointF(0, -2.5), at + QPointF(0, 2.5));
}

void cross(QPainter &p, QPointF at, const QColor &c)
{
    p.setPen(QPen(c, 1.6));
    p.drawLine(at + QPointF(-2.2, -2.2), at + QPointF(2.2, 2.2));
    p.drawLine(at + QPointF(-2.2, 2.2), at + QPointF(2.2, -2.2));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(QPen(c, 1.4));
    p.drawLine(from, to);
    // The head is built from the unit direction u and its normal n: two strokes going 3 back along
    // u and 2 to either side. from and to must differ, or len is zero.
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawLine(to, to - u * 3 + n * 2);
    p.drawLine(to, to - u * 3 - n * 2);
}

void page(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    QPainterPath path;
    // A page outline whose top right corner is cut off by a diagonal from (10.5, 1.5) to (13.5,
    // 4.5).
    path.moveTo(3.5, 1.5);
    path.lineTo(10.5, 1.5);
    path.lineTo(13.5, 4.5);
    path.lineTo(13.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    p.drawPath(path);
}

void draw(QPainter &p, EditorIcon which, const QColor &swatch)
{
    switch (which) {
    case EditorIcon::Bold: letter(p, QStringLiteral("N"), QRectF(0, 0, 16, 16), 14, true, false, Ink); break;
    case EditorIcon::Italic: letter(p, QStringLiteral("K"), QRectF(0, 0, 16, 16), 14, false, true, Ink); break;
    case EditorIcon::Underline:
        letter(p, QStringLiteral("S"), QRectF(0, -1, 16, 14), 13, false, false, Ink);
        p.setPen(QPen(Ink, 1.2));
        p.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
        break;
    case EditorIcon::TextColor:
    case EditorIcon::Highlight: {
        // An invalid swatch falls back to a default colour, so the icon always shows its coloured
        // band.
        const QColor c = swatch.isValid() ? swatch : (which == EditorIcon::TextColor ? Red : QColor(Qt::yellow));
        if (which == EditorIcon::Highlight) {
            p.setPen(QPen(Ink, 1));
            p.setBrush(Paper);
            p.drawPolygon(QPolygonF({QPointF(5, 10), QPointF(10, 2), QPointF(13, 4), QPointF(8, 12)}));
        } else {
            letter(p, QStringLiteral("A"), QRectF(0, -2, 16, 14), 13, true, false, Ink);
        }
        // The band along the bottom is the part the swatch changes; it is drawn last, over the
        // letter or the marker.
        band(p, QRectF(1.5, 12, 13, 3.5), c);
        break;
    }
    case EditorIcon::FontDialog:
        letter(p, QStringLiteral("A"), QRectF(0, 0, 11, 16), 13, true, false, Ink);
        letter(p, QStringLiteral("a"), QRectF(8, 4, 8, 12), 9, false, false, Blue);
        break;
    case EditorIcon::AlignLeft: lines(p, {{1.5, 14.5}, {1.5, 10}, {1.5, 14.5}, {1.5, 9}}); break;
    case EditorIcon::AlignCenter: lines(p, {{1.5, 14.5}, {4, 12}, {1.5, 14.5}, {4.5, 11.5}}); break;
    case EditorIcon::AlignRight: lines(p, {{1.5, 14.5}, {6, 14.5}, {1.5, 14.5}, {7, 14.5}}); break;
    case EditorIcon::AlignJustify: lines(p, {{1.5, 14.5}, {1.5, 14.5}, {1.5, 14.5}, {1.5, 10}}); break;
    case EditorIcon::Numbering:
        // The numbers are centred on y = 3, 8 and 13, matching the lines drawn from top 3 with
        // step 5.
        for (int i = 0; i < 3; ++i)
            letter(p, QString::number(i + 1), QRectF(0, 0.5 + i * 5, 5, 5), 5, true, false, Blue);
        lines(p, {{6.5, 14.5}, {6.5, 14.5}, {6.5, 14.5}}, 3, 5);
        break;
    case EditorIcon::Bullets:
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(3, 3 + i * 5), 1.5, 1.5);
        lines(p, {{6.5, 14.5}, {6.5, 14.5}, {6.5, 14.5}}, 3, 5);
        break;
    case EditorIcon::IndentLess:
    case EditorIcon::IndentMore:
        // Both indent icons share these lines; only the arrow differs, pointing right for more
        // indent and left for less.
        lines(p, {{1.5, 14.5}, {7.5, 14.5}, {7.5, 14.5}, {1.5, 14.5}});
        if (which == EditorIcon::IndentMore)
            arrow(p, QPointF(1, 7.8), QPointF(5.5, 7.8), Blue);
        else
            arrow(p, QPointF(5.5, 7.8), QPointF(1, 7.8), Blue);
        break;
    case EditorIcon::ParagraphDialog: letter(p, QString(QChar(0x00B6)), QRectF(0, 0, 16, 16), 15, true, false, Ink); break;
    case EditorIcon::Cut:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
        p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
        p.drawLine(QPointF(6, 10.3), QPointF(11.5, 1.5));
        p.drawLine(QPointF(10, 10.3), QPointF(4.5, 1.5));
        break;
    case EditorIcon::Copy:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        break;
    case EditorIcon::Paste:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xd9, 0xb9, 0x7a));
        p.drawRect(QRectF(2.5, 2.5, 9, 12));
        p.setBrush(Paper);
        p.drawRect(QRectF(7.5, 6.5, 7, 8));
        p.setBrush(Ink);
        p.drawRect(QRectF(5, 1, 4, 2.5));
        break;
    case EditorIcon::Undo:
    case EditorIcon::Redo: {
        p.save();
        // Redo is Undo mirrored about x = 8: translate by 16, then flip x. The save/restore puts
        // the painter back to the plain 16-unit transform afterwards.
        if (which == EditorIcon::Redo) {
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(Blue, 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(3, 6);
        path.lineTo(10, 6);
        // The curve turns the line back to the left and ends at (6, 13.5), below the arrowhead at
        // (3, 6).
        path.cubicTo(15, 6, 15, 13.5, 10, 13.5);
        path.lineTo(6, 13.5);
        p.drawPath(path);
        p.drawLine(QPointF(3, 6), QPointF(6, 3));
        p.drawLine(QPointF(3, 6), QPointF(6, 9));
        p.restore();
        break;
    }
    case EditorIcon::Picture:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xcf, 0xe4, 0xf7));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(6.5, 7), QPointF(10, 11), QPointF(12, 9), QPointF(14, 13)}));
        p.setBrush(QColor(0xf0, 0xc0, 0x40));
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        break;
    case EditorIcon::Symbol: letter(p, QString(QChar(0x03A9)), QRectF(0, 0, 16, 16), 14, false, false, Ink); break;
    case EditorIcon::InsertData:
        grid(p, 3, 3);
        band(p, QRectF(2, 3, 12, 3), QColor(0x99, 0xcc, 0xff));
        break;
    case EditorIcon::InsertChart:
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        // Three bars of width 3 rise from y = 14 to tops at 8, 4 and 6. Each is outlined in a
        // darker shade of its own fill.
        for (auto [x, top, c] : {std::tuple{3.0, 8.0, Blue}, std::tuple{7.0, 4.0, QColor(0xd0, 0x6a, 0x1e)}, std::tuple{11.0, 6.0, Green}}) {
            p.setPen(QPen(c.darker(140), 0.8));
            p.setBrush(c);
            p.drawRect(QRectF(x, top, 3, 14 - top));
        }
        break;
    case EditorIcon::Find:
        p.setPen(QPen(Ink, 1.6));
        p.setBrush(QColor(0xcf, 0xe4, 0xf7));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        break;
    case EditorIcon::Spelling:
        letter(p, QStringLiteral("abc"), QRectF(0, -2, 16, 11), 7, true, false, Ink);
        p.setPen(QPen(Green, 1.8));
        p.drawLine(QPointF(3, 11), QPointF(6, 14));
        p.drawLine(QPointF(6, 14), QPointF(13.5, 7.5));
        break;
    case EditorIcon::Chapters:
        page(p);
        lines(p, {{5.5, 11.5}, {5.5, 11.5}, {5.5, 9.5}}, 6, 2.8);
        break;
    case EditorIcon::InsertTable:
        grid(p, 3, 3);
        break;
    case EditorIcon::RowAbove:
    case EditorIcon::RowBelow:
        // The 2-row grid takes the lower half for row above, with the plus in the free top half,
        // and the upper half for row below.
        grid(p, 2, 3, QRectF(1.5, which == EditorIcon::RowAbove ? 7.5 : 1.5, 13, 7));
        plus(p, QPointF(8, which == EditorIcon::RowAbove ? 3.5 : 12.5), Green);
        break;
    case EditorIcon::DeleteRows:
        grid(p, 3, 3);
        // The band spans y = 6.2 to 9.8, the middle row of the default grid, whose dividers fall
        // at about 6.17 and 9.83.
        band(p, QRectF(2, 6.2, 12, 3.6), QColor(0xf5, 0xc6, 0xc0));
        cross(p, QPointF(8, 8), Red);
        break;
    case EditorIcon::ColumnLeft:
    case EditorIcon::ColumnRight:
        // The row layout turned sideways: the grid takes the right half for column left and the
        // plus sits in the free half.
        grid(p, 3, 2, QRectF(which == EditorIcon::ColumnLeft ? 7.5 : 1.5, 1.5, 7, 13));
        plus(p, QPointF(which == EditorIcon::ColumnLeft ? 3.5 : 12.5, 8), Green);
        break;
    case EditorIcon::DeleteColumns:
        grid(p, 3, 3);
        band(p, QRectF(6.2, 3, 3.6, 10), QColor(0xf5, 0xc6, 0xc0));
        cross(p, QPointF(8, 8), Red);
        break;
    case EditorIcon::MergeCells:
        // A 1×1 grid is only the frame; the two arrows point toward the middle.
        grid(p, 1, 1);
        arrow(p, QPointF(2.5, 8), QPointF(7.5, 8), Blue);
        arrow(p, QPointF(13.5, 8), QPointF(8.5, 8), Blue);
        break;
    case EditorIcon::SplitCells:
        grid(p, 1, 2);
        arrow(p, QPointF(7, 8), QPointF(2.5, 8), Blue);
        arrow(p, QPointF(9, 8), QPointF(13.5, 8), Blue);
        break;
    case EditorIcon::GridLines:
        p.setPen(QPen(Ink, 1, Qt::DotLine));
        // Four dotted lines each way, at both edges and roughly at the thirds, with no frame and
        // no fill.
        for (qreal v : {1.5, 5.8, 10.2, 14.5}) {
            p.drawLine(QPointF(v, 1.5), QPointF(v, 14.5));
            p.drawLine(QPointF(1.5, v), QPointF(14.5, v));
        }
        break;
    case EditorIcon::TableProperties:
        grid(p, 3, 3);
        p.setPen(QPen(Blue, 2));
        p.drawLine(QPointF(7, 14), QPointF(14, 7));
        break;
    case EditorIcon::DeleteTable:
        grid(p, 3, 3);
        cross(p, QPointF(11.5, 11.5), Red);
        break;
    }
}

QPixmap render(EditorIcon which, const QColor &swatch, int size)
{
    QPixmap pm(size, size);
    // The pixmap starts transparent, so only the drawn shapes are opaque.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaling by size/16 lets every drawing use 16-unit coordinates: at 24 pixels one unit is 1.5
    // pixels.
    p.scale(size / 16.0, size / 16.0);
    draw(p, which, swatch);
    return pm;
}

} // namespace

QIcon editorIcon(EditorIcon which, const QColor &swatch)
{
    QIcon icon;
    // With three drawn sizes, QIcon can pick the closest pixmap for each use instead of scaling a
    // single one.
    for (int size : {16, 24, 32})
        icon.addPixmap(render(which, swatch, size));
    return icon;
}

} // namespace veltaro
