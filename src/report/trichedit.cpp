/*
 * Extends QTextEdit with picture insertion under size limits, a clipboard path that carries the
 * program's own document format, editor-owned keyboard shortcuts, dotted grid lines for borderless
 * tables, and a floating marker button beside the linked table or chart at the caret. Most of it
 * is driven by the caret. linkedAtCaret finds a table named with Tabla, or a Grafico chart object
 * next to the caret. updateMarker places or hides the marker from that result, and it runs on
 * caret moves, layout size changes, scrolling and resizing. Pasting tries the stored format first,
 * then HTML, then an image, then Qt's default handling.
 */
#include "trichedit.h"

#include "chartobject.h"
#include "documentformat.h"
#include "imagelist.h"
#include "rendereditems.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>

namespace veltaro {

namespace {

// The format of the character at a position (not of the one before it, as a cursor tells).
QTextCharFormat formatAt(const QTextDocument &doc, int position)
{
    // Scans the fragments of the block that holds the position. A fragment covers position up to
    // position plus length, so a fragment at 10 of length 3 answers for 10, 11 and 12.
    const QTextBlock b = doc.findBlock(position);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position >= f.position() && position < f.position() + f.length())
            return f.charFormat();
    }
    // A position that falls in no fragment gets an empty format, so callers see no object type and
    // no name.
    return {};
}

bool isPicture(const QTextDocument &doc, int position)
{
    // Callers probe position - 1, so -1 appears at the document start and must be rejected before
    // characterAt. Only object replacement characters can carry a picture or chart.
    if (position < 0 || doc.characterAt(position) != QChar::ObjectReplacementCharacter)
        return false;
    const int type = formatAt(doc, position).objectType();
    // Plain images and chart objects both count, so double clicks and size edits treat them alike.
    return type == QTextFormat::ImageObject || type == ChartObjectType;
}

QString chartNameAt(const QTextDocument &doc, int position)
{
    if (position < 0 || doc.characterAt(position) != QChar::ObjectReplacementCharacter)
        return {};
    const QTextCharFormat f = formatAt(doc, position);
    const QString name = f.property(ItemNameProperty).toString();
    // Only chart objects whose name starts with Grafico count as linked. Anything else yields an
    // empty name, which callers read as nothing here.
    return f.objectType() == ChartObjectType && name.startsWith(QLatin1String("Grafico")) ? name : QString();
}

void collectTables(QTextFrame *frame, QList<QTextTable *> &out)
{
    // Recurses into every child frame, so tables nested in cells or other frames are found too. A
    // parent frame is listed before its children.
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child))
            out << t;
        collectTables(child, out);
    }
}

} // namespace

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    prepareDocument(*document());
    document()->setDocumentMargin(24);

    // The marker is a child of the viewport, so updateMarker positions it in viewport coordinates.
    // Its menu's one entry deletes the linked item at the caret.
    m_markerMenu = new QMenu(this);
    QAction *remove = m_markerMenu->addAction(QStringLiteral("&Eliminar"));
    connect(remove, &QAction::triggered, this, [this] { deleteLinkedAtCaret(); });
    m_marker = new QToolButton(viewport());
    m_marker->setAutoRaise(false);
    m_marker->setIconSize(QSize(16, 16));
    m_marker->setPopupMode(QToolButton::InstantPopup);
    m_marker->setMenu(m_markerMenu);
    m_marker->setCursor(Qt::ArrowCursor);
    // NoFocus keeps a click on the marker from taking focus from the text, so the caret, and with
    // it linkedAtCaret, stays where the menu expects it.
    m_marker->setFocusPolicy(Qt::NoFocus);
    m_marker->hide();
    // Caret moves and layout growth can both shift where the linked item is drawn, so either one
    // repositions the marker.
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit::updateMarker);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &TRichEdit::updateMarker);
}

QString TRichEdit::mimeType()
{
    return QStringLiteral("application/x-veltaro-document");
}

void TRichEdit::addEditorShortcut(QAction *action)
{
    m_shortcuts << action;
}

void TRichEdit::setShowGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

bool TRichEdit::insertPicture(const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Checks run from cheapest to dearest: byte count, format recognition, header dimensions, and
    // only then decoding. For 25 MB of bytes the message reads 25,0 MB against a maximum of 20.
    if (bytes.size() > MaxPictureBytes)
        return fail(QStringLiteral("La imagen ocupa %1 MB; el máximo es %2 MB.")
                        .arg(QLocale(QLocale::Spanish).toString(double(bytes.size()) / (1024 * 1024), 'f', 1))
                        .arg(MaxPictureBytes / (1024 * 1024)));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return fail(QStringLiteral("El archivo no contiene una imagen que Veltaro pueda leer."));
    const QSize size = reader.size();
    // An invalid size, from a format that cannot report it before decoding, skips this check and
    // leaves the read below to decide.
    if (size.isValid() && (size.width() > MaxPictureSide || size.height() > MaxPictureSide))
        return fail(QStringLiteral("La imagen mide %1 × %2 píxeles; el máximo es %3 píxeles por lado.")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(QLocale(QLocale::Spanish).toString(MaxPictureSide)));
    const QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("El archivo no contiene una imagen que Veltaro pueda leer."));
    QTextImageFormat f;
    f.setName(addDocumentImage(*document(), bytes, image));
    // Wide images are scaled to the page text width with their aspect ratio kept. A 1200×800 image
    // is shown at 600×400. Narrower images get no width or height, so they show at natural size.
    if (image.width() > PageTextWidth) {
        f.setWidth(PageTextWidth);
        f.setHeight(double(image.height()) * PageTextWidth / image.width());
    }
    textCursor().insertImage(f);
    return true;
}

TRichEdit::LinkedAtCaret TRichEdit::linkedAtCaret() const
{
    LinkedAtCaret at;
    const QTextCursor c = textCursor();
    if (QTextTable *t = c.currentTable()) {
        const QString name = t->format().property(ItemNameProperty).toString();
        if (name.startsWith(QLatin1String("Tabla"))) {
            at.name = name;
            at.table = t;
            return at;
        }
    }
    // The chart lookup tries the character after the caret first, then the one before, so a caret
    // on either side of a chart finds it. A named table the caret is in wins over a chart.
    for (int p : {c.position(), c.position() - 1}) {
        const QString name = chartNameAt(*document(), p);
        if (!name.isEmpty()) {
            at.name = name;
            at.chartPosition = p;
            return at;
        }
    }
    return at;
}

bool TRichEdit::deleteLinkedAtCaret()
{
    const LinkedAtCaret at = linkedAtCaret();
    if (at.name.isEmpty())
        return false;
    QTextCursor c(document());
    if (at.table) {
        // Starting one position before firstPosition and ending one after lastPosition takes in
        // the table's frame boundaries, so the whole table is removed rather than only its cell
        // contents.
        c.setPosition(at.table->firstPosition() - 1);
        c.setPosition(at.table->lastPosition() + 1, QTextCursor::KeepAnchor);
    } else {
        c.setPosition(at.chartPosition);
        c.setPosition(at.chartPosition + 1, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    setTextCursor(c);
    // Called directly so the marker hides even when the caret's position number does not change.
    updateMarker();
    return true;
}

int TRichEdit::pictureAtCaret() const
{
    const QTextCursor c = textCursor();
    // A one-character selection on a picture counts first, as left by a double click. Otherwise
    // the character after the caret is checked, then the one before it.
    if (c.hasSelection() && c.selectionEnd() - c.selectionStart() == 1 && isPicture(*document(), c.selectionStart()))
        return c.selectionStart();
    for (int p : {c.position(), c.position() - 1})
        if (isPicture(*document(), p))
            return p;
    return -1;
}

QMimeData *TRichEdit::createMimeDataFromSelection() const
{
    // Qt's own clipboard data lists only its formats: ours goes into plain data beside them.
    const QTextDocumentFragment fragment = textCursor().selection();
    auto *data = new QMimeData;
    data->setText(fragment.toPlainText());
    data->setHtml(fragment.toHtml());
    // writeFragment stores the selection in the program's format under mimeType().
    // insertFromMimeData prefers that format when pasting.
    data->setData(mimeType(), writeFragment(*document(), fragment));
    return data;
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // Accepting images here lets a pasted bitmap reach insertFromMimeData even when the base class
    // would refuse it.
    return source->hasFormat(mimeType()) || source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (source->hasFormat(mimeType())) {
        QTextCursor c = textCursor();
        // The edit block makes removing the selection and inserting one undo step. When the stored
        // data cannot be inserted, the code falls through to the HTML attempt.
        c.beginEditBlock();
        c.removeSelectedText();
        const bool done = insertStoredFragment(c, source->data(mimeType()));
        c.endEditBlock();
        if (done) {
            setTextCursor(c);
            ensureCursorVisible();
            return;
        }
    }
    // HTML from other programs is read as a chapter's HTML is: tables kept to what the layout
    // can afford (cells spanning thousands of columns, tables nested many levels deep).
    if (source->hasHtml()) {
        QTextCursor c = textCursor();
        c.beginEditBlock();
        c.removeSelectedText();
        const bool done = insertStoredFragment(c, source->html().trimmed().toUtf8());
        c.endEditBlock();
        if (done) {
            setTextCursor(c);
            ensureCursorVisible();
            return;
        }
    }
    // An image that comes with HTML is left to the HTML path or to the base class.
    if (source->hasImage() && !source->hasHtml()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The image is re-encoded as PNG so that insertPicture's size and format checks apply.
        // With a null error pointer, a failure falls silently through to the base class.
        qvariant_cast<QImage>(source->imageData()).save(&buffer, "PNG");
        if (insertPicture(png, nullptr))
            return;
    }
    QTextEdit::insertFromMimeData(source);
}

QAction *TRichEdit::editorAction(const QKeyEvent *e) const
{
    // The pressed key is compared as a single-key sequence, so multi-key shortcuts on an action
    // never match.
    const QKeySequence pressed(e->keyCombination());
    for (QAction *a : m_shortcuts)
        for (const QKeySequence &s : a->shortcuts())
            if (s == pressed)
                return a;
    return nullptr;
}

bool TRichEdit::event(QEvent *e)
{
    // Accepting ShortcutOverride tells Qt the widget wants the key itself. The window's shortcut
    // with the same keys then does not fire, and the key arrives in keyPressEvent.
    if (e->type() == QEvent::ShortcutOverride && editorAction(static_cast<QKeyEvent *>(e))) {
        e->accept();
        return true;
    }
    return QTextEdit::event(e);
}

void TRichEdit::keyPressEvent(QKeyEvent *e)
{
    // A matching action that is disabled still swallows the key, so the key neither types text nor
    // reaches the base class.
    if (QAction *a = editorAction(e)) {
        if (a->isEnabled())
            a->trigger();
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void TRichEdit::paintEvent(QPaintEvent *e)
{
    QTextEdit::paintEvent(e);
    if (!m_gridLines)
        return;
    QList<QTextTable *> tables;
    collectTables(document()->rootFrame(), tables);
    QPainter p(viewport());
    // Layout rectangles are in document coordinates. Shifting by the scroll values maps them onto
    // the viewport.
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    // A pen width of 0 draws cosmetic one-pixel lines.
    p.setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
    for (QTextTable *t : tables)
        if (t->format().border() <= 0 && !t->format().property(ItemNameProperty).toString().startsWith(QLatin1String("Tabla")))
            drawGridLines(p, *t);
}

void TRichEdit::drawGridLines(QPainter &painter, QTextTable &table)
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const qreal padding = table.format().cellPadding();
    // Cells of one row share their top and bottom; each cell spans its columns.
    QList<qreal> top(table.rows(), std::numeric_limits<qreal>::max()), bottom(table.rows(), 0);
    QList<std::pair<QTextTableCell, QRectF>> cells;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // cellAt returns the spanning cell for every slot it covers. Skipping slots that are
            // not its top-left corner visits each cell once.
            if (cell.row() != r || cell.column() != c)
                continue;
            QRectF rect;
            // A cell's rectangle is the union of its blocks' bounding rectangles, grown by the
            // cell padding to reach the cell edge.
            for (QTextBlock b = document()->findBlock(cell.firstPosition()); b.isValid() && b.position() <= cell.lastPosition();
                 b = b.next())
                rect = rect.united(layout->blockBoundingRect(b));
            rect.adjust(-padding, -padding, padding, padding);
            cells << std::pair(cell, rect);
            // Only cells spanning one row define a row's extent, so tall merged cells do not
            // stretch it.
            if (cell.rowSpan() == 1) {
                top[r] = std::min(top[r], rect.top());
                bottom[r] = std::max(bottom[r], rect.bottom());
            }
        }
    }
    // Each cell's top snaps to its first row's top and its bottom extends to its last row's
    // bottom, so neighbouring lines align. A cell starting at row 1 with rowSpan 2 takes top[1]
    // and bottom[2]. Rows made only of merged cells keep the sentinel values, and those cells keep
    // their own edges.
    for (auto &[cell, rect] : cells) {
        const int first = cell.row(), last = cell.row() + cell.rowSpan() - 1;
        if (top[first] < std::numeric_limits<qreal>::max())
            rect.setTop(top[first]);
        if (bottom[last] > 0)
            rect.setBottom(std::max(rect.bottom(), bottom[last]));
        painter.drawRect(rect);
    }
}

void TRichEdit::contextMenuEvent(QContextMenuEvent *e)
{
    if (contextMenuHook)
        contextMenuHook(e);
    else
        QTextEdit::contextMenuEvent(e);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Checks the character after the click point, then the one before, because a click lands
    // between characters.
    const int at = cursorForPosition(e->position().toPoint()).position();
    for (int p : {at, at - 1}) {
        if (pictureDoubleClicked && isPicture(*document(), p)) {
            QTextCursor c(document());
            // The object is selected as a one-character selection before the hook runs, and
            // pictureAtCaret recognises that selection.
            c.setPosition(p);
            c.setPosition(p + 1, QTextCursor::KeepAnchor);
            setTextCursor(c);
            pictureDoubleClicked(p);
            return;
        }
    }
    QTextEdit::mouseDoubleClickEvent(e);
}

void TRichEdit::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    // Scrolling moves the linked item relative to the viewport, so the marker must follow.
    updateMarker();
}

void TRichEdit::resizeEvent(QResizeEvent *e)
{
    QTextEdit::resizeEvent(e);
    updateMarker();
}

void TRichEdit::updateMarker()
{
    const LinkedAtCaret at = linkedAtCaret();
    if (at.name.isEmpty()) {
        m_marker->hide();
        return;
    }
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QPoint corner;
    if (at.table) {
        // The table's frame rectangle is in document coordinates, so the scroll is subtracted.
        // cursorRect in the chart branch already returns viewport coordinates.
        corner = document()->documentLayout()->frameBoundingRect(at.table).topLeft().toPoint() - scroll;
        m_marker->setIcon(ImageList::icon(13));
        m_marker->setToolTip(QStringLiteral("Tabla"));
    } else {
        QTextCursor c(document());
        c.setPosition(at.chartPosition);
        corner = cursorRect(c).topLeft();
        m_marker->setIcon(ImageList::icon(51));
        m_marker->setToolTip(QStringLiteral("Gráfico"));
    }
    const QSize size = m_marker->sizeHint();
    m_marker->resize(size);
    // The marker sits to the left of the item with a 2-pixel gap, clamped at 0. A corner at x 30
    // with a 24-wide button gives x 4, and a corner at x 10 gives 0.
    m_marker->move(std::max(0, corner.x() - size.width() - 2), std::max(0, corner.y()));
    m_marker->show();
    // Raised so the marker is drawn above other children of the viewport.
    m_marker->raise();
}

} // namespace veltaro
