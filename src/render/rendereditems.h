#pragma once

#include <QList>
#include <QString>
#include <QTextFormat>

class QTextDocument;
class QTextTable;

namespace veltaro {

class TResultTable;

// The names under which rendered tables and charts live in a rich-text document, so that a
// chapter can find its tables and charts again and draw them afresh.
//
// A rendered table is a table item whose format carries ItemNameProperty "Tabla" + id (+ the key
// for the loan and depreciation schedules: the schedule of investment 7 is "Tabla307"); a chart
// is an object of type ChartObjectType whose character format carries "Grafico" + id.
// StyleNameProperty marks the text of a named text style (TTextStyles). FormatStampProperty
// records the formatting an item was drawn with, LinkErrorProperty the text that says an item
// could not be drawn again (linkeditems.h).
enum RenderedItemProperty {
    ItemNameProperty = QTextFormat::UserProperty + 100,
    StyleNameProperty = QTextFormat::UserProperty + 101,
    ChartSvgProperty = QTextFormat::UserProperty + 102,
    ChartSizeProperty = QTextFormat::UserProperty + 103,
    FormatStampProperty = QTextFormat::UserProperty + 104,
    LinkErrorProperty = QTextFormat::UserProperty + 105,
};
inline constexpr int ChartObjectType = QTextFormat::UserObject + 1;

QString TableItemName(const TResultTable &table);
QString ChartItemName(const TResultTable &table);

// The table items of the document with that name, in document order.
QList<QTextTable *> findTableItems(QTextDocument &doc, const QString &name);
// Positions (of the object character) of the chart items with that name, in document order.
QList<int> findChartItems(QTextDocument &doc, const QString &name);

} // namespace veltaro
