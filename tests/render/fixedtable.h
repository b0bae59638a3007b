#pragma once

#include "planfixture.h"
#include "tmytable.h"
#include "tresulttable.h"
#include "ttablesmgr.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace veltaro::test {

// A plan of the template with its tables; fixed tables are made on its manager.
struct TablesFixture
{
    PlanFixture plan;
    TTablesMgr mgr{plan.dtm()};
    TablesFixture()
    {
        plan.reread();
        mgr.CreateTables();
    }
    // Products with sales, so that the sales tables have one body line per product.
    void addProducts(int count)
    {
        for (int i = 0; i < count; ++i) {
            const qint64 p = plan.addProduct(QStringLiteral("Producto %1").arg(i + 1));
            plan.addPrice({.product = p, .compra = Money::fromUnits(5), .venta = Money::fromUnits(10 + i)});
            plan.addSales({.product = p, .months = PlanFixture::each(10 * (i + 1))});
        }
        plan.reread();
        mgr.Invalidate();
    }
    TResultTable &table(int id)
    {
        TResultTable *t = mgr.GetTable(id, true);
        if (!t)
            qFatal("no table %d", id);
        return *t;
    }
};

// A result table whose cells a test states: body lines (row blocks) of labelled rows under a
// header row, each block with its totals row below, so that a case shows exactly the cells it
// is about (a text under a number format, a percent, a line kind).
struct FixedRow
{
    QString label;
    QList<CellValue> values;
    QString format;
    int lineKind = NormalLine;
};

struct FixedLine
{
    QString total;        // the label of the block's totals row (the chart's series title)
    QList<FixedRow> rows;
};

class FixedBlock : public TMyTable
{
public:
    FixedBlock(TResultTable &owner, FixedLine line, int columns)
        : TMyTable(owner), m_line(std::move(line)), m_columns(columns)
    {
        setListSource(int(m_line.rows.size()));
    }

    void Prepare() override
    {
        SetSize(m_columns, int(m_line.rows.size()));
        m_labelColPos = 3;
        m_totalsRowPos = 2;
        m_totalsColPos = 4;
        setColWidths(120, 60, 70);
    }

    void LoadRow() override
    {
        const FixedRow &r = m_line.rows.at(CurRow());
        setLabel(CurRow(), r.label, r.lineKind);
        for (int c = 0; c < m_columns && c < r.values.size(); ++c) {
            TCellType &x = cell(c, CurRow());
            x.Value = r.values.at(c);
            x.setFormat(r.format);
            x.Align = AlignRight;
            x.LineKind = r.lineKind;
        }
    }

    void Complete() override
    {
        TMyTable::Complete();
        m_colTotals[0].Value = m_line.total;
    }

private:
    FixedLine m_line;
    int m_columns;
};

class FixedTable : public TResultTable
{
public:
    FixedTable(TTablesMgr &manager, int id, QString title, QStringList headers, QList<FixedLine> lines, int key = 0)
        : TResultTable(manager, id, key), m_title(std::move(title)), m_headers(std::move(headers)), m_lines(std::move(lines))
    {
    }

    QString GetTitle(bool) const override { return m_title; }

    void Calculate() override
    {
        ClearBlocks();
        for (const FixedLine &l : m_lines)
            AddBlock(std::make_unique<FixedBlock>(*this, l, int(m_headers.size())));
        TResultTable::Calculate();
        m_headerRowPos = 1;
        setHeader(0, QStringLiteral("Concepto"), AlignLeft);
        for (int k = 0; k < m_headers.size(); ++k)
            setHeader(k + 1, m_headers.at(k));
        setHeader(int(m_headers.size()) + 1, QStringLiteral("Total"));
    }

private:
    QString m_title;
    QStringList m_headers;
    QList<FixedLine> m_lines;
};

} // namespace veltaro::test
