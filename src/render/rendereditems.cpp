/*
 * Names and finds the rendered tables and charts of a rich-text document. The name functions build
 * the string a table or chart item is tagged with, and the two finders look for that string in
 * ItemNameProperty. Tables are found by walking the frame tree and then sorting by start position.
 * Charts are found by scanning every fragment of every block.
 */
#include "rendereditems.h"

#include "tablecatalogue.h"
#include "tresulttable.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace veltaro {

namespace {

// Recurses into every child frame, tables included, so that a table nested inside a cell is found
// as well.
void collectTables(QTextFrame *frame, const QString &name, QList<QTextTable *> &out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            if (table->format().property(ItemNameProperty).toString() == name)
                out << table;
        collectTables(child, name, out);
    }
}

} // namespace

QString TableItemName(const TResultTable &table)
{
    QString name = QStringLiteral("Tabla") + QString::number(table.Id());
    const TableCatalogueEntry *e = catalogueEntry(table.Id());
    // Only the two schedule kinds append the key: id 12 with key 5 gives "Tabla125", while any
    // other kind with id 12 gives "Tabla12".
    if (e && (e->kind == TableKind::LoanSchedule || e->kind == TableKind::DepreciationSchedule))
        name += QString::number(table.Key());
    return name;
}

QString ChartItemName(const TResultTable &table)
{
    return QStringLiteral("Grafico") + QString::number(table.Id());
}

QList<QTextTable *> findTableItems(QTextDocument &doc, const QString &name)
{
    QList<QTextTable *> out;
    collectTables(doc.rootFrame(), name, out);
    // Sorting by start position puts the tables in document order, however deep each one was
    // found.
    std::sort(out.begin(), out.end(), [](QTextTable *a, QTextTable *b) { return a->firstPosition() < b->firstPosition(); });
    return out;
}

QList<int> findChartItems(QTextDocument &doc, const QString &name)
{
    QList<int> out;
    // Each character of a matching fragment is one chart object, so every one of them is reported.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.objectType() != ChartObjectType || cf.property(ItemNameProperty).toString() != name)
                continue;
            // Consecutive charts with the same format share one fragment.
            for (int i = 0; i < f.length(); ++i)
                out << f.position() + i;
        }
    }
    return out;
}

} // namespace veltaro
