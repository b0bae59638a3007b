/*
 * Lets rich-text documents draw charts stored as SVG. registerChartObjects installs one handler on
 * a document's layout, and the document owns it. insertChartObject registers that handler if
 * needed, then inserts a single object character whose format carries the chart's name, SVG bytes
 * and size. InsertChart builds the table's chart off screen and inserts its SVG. When painting,
 * the layout asks the handler for the size stored in the format and has it render the SVG, which
 * is parsed once per distinct content.
 */
#include "chartobject.h"

#include "chartbuilder.h"
#include "rendereditems.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace veltaro {

namespace {

// Draws the chart objects of one document. Parsed pictures are kept by content, since a
// document repaints its charts at every scroll.
class ChartObjectHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit ChartObjectHandler(QObject *parent) : QObject(parent) {}

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        // A missing or unreadable size property gives an invalid QSizeF, which falls back to 500 ×
        // 300.
        const QSizeF size = format.property(ChartSizeProperty).toSizeF();
        return size.isValid() ? size : QSizeF(DocumentChartSize);
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        QSvgRenderer *r = renderer(format.property(ChartSvgProperty).toByteArray());
        // Empty or unparsable SVG draws a grey frame instead. A linked chart placeholder, for
        // example, is inserted with empty bytes. The frame is pulled in one pixel so its right and
        // bottom edges stay inside `rect`.
        if (!r || !r->isValid()) {
            painter->save();
            painter->setPen(Qt::gray);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        r->render(painter, rect);
    }

private:
    QSvgRenderer *renderer(const QByteArray &svg)
    {
        // The SHA-1 of the bytes is the key, so identical charts share one parsed renderer.
        const QByteArray key = QCryptographicHash::hash(svg, QCryptographicHash::Sha1);
        auto it = m_cache.find(key);
        if (it != m_cache.end())
            return it->get();
        // The whole cache is dropped rather than one entry, so it never holds more than 65
        // renderers.
        if (m_cache.size() > 64)
            m_cache.clear();
        auto r = std::make_shared<QSvgRenderer>(svg);
        return m_cache.insert(key, r)->get();
    }

    QHash<QByteArray, std::shared_ptr<QSvgRenderer>> m_cache;
};

} // namespace

void registerChartObjects(QTextDocument &doc)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    // Repeated calls find the existing handler and add no second one.
    if (layout->handlerForObject(ChartObjectType))
        return;
    layout->registerHandler(ChartObjectType, new ChartObjectHandler(&doc));
}

void insertChartObject(QTextCursor &cursor, const QString &name, const QByteArray &svg, const QSizeF &size)
{
    registerChartObjects(*cursor.document());
    QTextCharFormat f;
    f.setObjectType(ChartObjectType);
    f.setProperty(ItemNameProperty, name);
    f.setProperty(ChartSvgProperty, svg);
    f.setProperty(ChartSizeProperty, size);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

void InsertChart(TResultTable &table, QTextCursor &cursor)
{
    TOffscreenChart chart(DocumentChartSize);
    chart.build(table);
    insertChartObject(cursor, ChartItemName(table), chart.toSvg(table.GetTitle(false)), QSizeF(DocumentChartSize));
}

void InsertChart(TResultTable &table, QTextEdit &editor)
{
    // The work is done on a copy of the editor's cursor, which then moves past the inserted
    // character. Setting it back leaves the editor's caret after the chart.
    QTextCursor cursor = editor.textCursor();
    InsertChart(table, cursor);
    editor.setTextCursor(cursor);
}

} // namespace veltaro

#include "chartobject.moc"
