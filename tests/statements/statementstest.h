#pragma once

#include "planfixture.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QtTest>

// Shared by the statements' tests: a fixture plan with its tables, and readings of a table's
// display grid by row label.
namespace veltaro::test {

inline Money M(const char *text)
{
    return PlanFixture::money(text);
}

// The tables of a fixture plan, created and recalculated.
class Tables
{
public:
    explicit Tables(PlanFixture &f) : mgr(f.dtm())
    {
        f.reread();
        mgr.CreateTables();
        mgr.Refresh();
    }
    TResultTable &operator()(int id)
    {
        TResultTable *t = mgr.GetTable(id, true);
        if (!t)
            qFatal("La tabla %d no existe", id);
        return *t;
    }
    TTablesMgr mgr;
};

// The first display row at or after `from` whose first cell, blanks removed, is the label; -1
// when there is none.
inline int rowOf(const TResultTable &t, const QString &label, int from = 0)
{
    for (int r = from; r < t.RowCount(); ++r)
        if (t.GetCell(0, r).Value.text().trimmed() == label)
            return r;
    return -1;
}

// The value at display column col of the row with that label, as an amount.
inline Money amountAt(const TResultTable &t, const QString &label, int col)
{
    const int r = rowOf(t, label);
    if (r < 0)
        qFatal("La tabla %d no tiene la fila %s", t.Id(), qPrintable(label));
    return t.GetCell(col, r).Value.toMoney();
}

// The display text of a cell, in the plan's locale.
inline QString textAt(TResultTable &t, int col, int row)
{
    return FormatCellText(t.GetCell(col, row), t.Manager().formats().locale);
}

// The labels of the display rows, blanks kept.
inline QStringList labels(const TResultTable &t)
{
    QStringList out;
    for (int r = 0; r < t.RowCount(); ++r)
        out << t.GetCell(0, r).Value.text();
    return out;
}

} // namespace veltaro::test
