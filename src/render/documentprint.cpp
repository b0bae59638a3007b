#include "documentprint.h"

#include "chartbuilder.h"
#include "tablerenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QChart>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

namespace veltaro {

namespace {

// Resolution of the document's units: the device it is laid out for, else the screen's.
qreal documentDpi(const QTextDocument &doc)
{
    if (QPaintDevice *d = doc.documentLayout()->paintDevice())
        return d->logicalDpiX();
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInchX();
    return 96;
}

} // namespace

void printDocument(QTextDocument &doc, QPagedPaintDevice &device)
{
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    // The document keeps its units (screen pixels); the painter scales them to the device.
    const qreal scale = device.logicalDpiX() / documentDpi(doc);
    const QSizeF page(device.width() / scale, device.height() / scale);
    const QSizeF previous = doc.pageSize();
    doc.setPageSize(page);
    const int pages = doc.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -p * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, p * page.height(), page.width(), page.height());
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    doc.setPageSize(previous);
}

void printTable(TResultTable &table, QPagedPaintDevice &device)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    QTextCursor cursor(&doc);
    InsertTable(table, cursor);
    printDocument(doc, device);
}

void printChart(QChart &chart, QPagedPaintDevice &device)
{
    QPainter painter(&device);
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    const QSizeF size = chart.size();
    if (size.isEmpty())
        return;
    const qreal scale = page.width() / size.width();
    renderChart(chart, painter, QRectF(page.topLeft(), QSizeF(page.width(), std::min(page.height(), size.height() * scale))));
}

} // namespace veltaro
