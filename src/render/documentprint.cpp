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

qreal fitToWidth(QTextDocument &doc, qreal pageWidth)
{
    const QSizeF previous = doc.pageSize();
    doc.setPageSize(QSizeF(pageWidth, previous.height() > 0 ? previous.height() : 1e6));
    const qreal used = std::max(doc.idealWidth(), doc.documentLayout()->documentSize().width());
    doc.setPageSize(previous);
    return used > pageWidth + 0.5 ? pageWidth / used : 1.0;
}

void printDocument(QTextDocument &doc, QPagedPaintDevice &device)
{
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    // The document keeps its units (screen pixels); the painter scales them to the device. A
    // document wider than the page (the monthly statements' fourteen columns) is drawn smaller
    // so that no column is cut.
    qreal scale = device.logicalDpiX() / documentDpi(doc);
    scale *= fitToWidth(doc, device.width() / scale);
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
    // As wide as the page, unless that would make it taller than the page.
    const qreal scale = std::min(page.width() / size.width(), page.height() / size.height());
    renderChart(chart, painter, QRectF(page.topLeft(), size * scale));
}

} // namespace veltaro
