// The row block and the result table: sizes, totals, the display grid and the chart data,
// on blocks of fixed values.

#include "statementstest.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Rows = std::vector<std::vector<CellValue>>;

// A block of fixed rows: label column on the left, totals column on the right, totals row
// above (or the positions given).
class FixedBlock : public TMyTable
{
public:
    // cols is the number of data columns. Each entry of rows must hold at least cols values,
    // because LoadRow reads that many from every row.
    FixedBlock(TResultTable &owner, int cols, Rows rows, QString title = QStringLiteral("Bloque"))
        : TMyTable(owner), m_cols(cols), m_rows(std::move(rows)), m_title(std::move(title))
    {
    }
    // Prepare copies these slot positions into the block, and tests may change them before
    // Calculate. As displayGrid shows, the defaults put the label on the left, the totals column
    // on the right, the totals row above and no header row. In headerAndTotalsBelow, 4 puts the
    // label on the right, 0 leaves out the totals column, 2 puts totals below and 1 shows a header
    // row.
    quint8 labelPos = 3;
    quint8 totalsColPos = 4;
    quint8 totalsRowPos = 1;
    quint8 headerRowPos = 0;
    QString format = QStringLiteral("###,##0");

    void Prepare() override
    {
        // SetSize comes first because it sizes the cell, total, width and header arrays that the
        // loop below indexes.
        SetSize(m_cols, int(m_rows.size()));
        setListSource(int(m_rows.size()));
        m_labelColPos = labelPos;
        m_totalsColPos = totalsColPos;
        m_totalsRowPos = totalsRowPos;
        m_headerRowPos = headerRowPos;
        // The loop runs from c = 0 to cols + 1, which is cols + 2 slots: the label slot, the data
        // columns and the totals slot. With two data columns the widths are 10, 11, 12 and 13.
        for (int c = 0; c <= m_cols + 1; ++c) {
            m_colWidths[size_t(c)] = 10 + c;
            m_colHeaders[size_t(c)].Value = QStringLiteral("h%1").arg(c);
        }
    }
    void LoadRow() override
    {
        // Row labels are 1-based, so row 0 becomes Fila 1.
        setLabel(m_curRow, QStringLiteral("Fila %1").arg(m_curRow + 1));
        for (int c = 0; c < m_cols; ++c) {
            TCellType &x = cell(c, m_curRow);
            x.Value = m_rows[size_t(m_curRow)][size_t(c)];
            // Only numbers take the block's format; texts and blanks keep the default format.
            if (x.Value.isNumber())
                x.Format = format;
        }
    }
    void Complete() override
    {
        // Slot 0 of the column totals is the label of the totals row. It is written after the base
        // Complete has filled the other totals.
        TMyTable::Complete();
        m_colTotals[0].Value = m_title;
    }

private:
    int m_cols;
    Rows m_rows;
    QString m_title;
};

class FixedTable : public TResultTable
{
public:
    // sum sets m_sumBlocks; with it, a grand total row adds up the blocks' totals rows and is
    // shown last, as displayGrid expects.
    FixedTable(TTablesMgr &mgr, bool sum) : TResultTable(mgr, 13) { m_sumBlocks = sum; }
    QString GetTitle(bool) const override { return QStringLiteral("Prueba"); }
    std::vector<FixedBlock *> blocks;
    // add keeps a raw pointer to the block before AddBlock takes ownership, so tests can still
    // tune the block. The pointer stays valid as long as the table lives.
    FixedBlock &add(int cols, Rows rows, const QString &title = QStringLiteral("Bloque"))
    {
        auto b = std::make_unique<FixedBlock>(*this, cols, std::move(rows), title);
        blocks.push_back(b.get());
        AddBlock(std::move(b));
        return *blocks.back();
    }
    void Calculate() override
    {
        // An empty table returns right after the base calculation, so it keeps no header and no
        // grand total row and stays 0 by 0, which outsideTheGrid relies on.
        TResultTable::Calculate();
        if (m_blocks.empty())
            return;
        // Once the base calculation has sized the table, the header and grand total rows are
        // placed. Every display column then gets a header H0, H1 and so on, and the grand total
        // row is labelled Totales.
        m_headerRowPos = 1;
        m_grandTotalRowPos = 2;
        for (int k = 0; k < ColCount(); ++k)
            setHeader(k, QStringLiteral("H%1").arg(k));
        m_grandTotalRow[0].Value = QStringLiteral("Totales");
    }
};

// Wraps an amount given as decimal text into a cell value.
CellValue A(const char *text)
{
    return CellValue(M(text));
}

// The display grid as text: numbers as amounts, texts as they are, "·" for blanks.
QStringList grid(const TResultTable &t)
{
    // Each row's cells are joined with |, so grid(t)[r] is display row r. Numbers print with four
    // decimals, as in 1.0000.
    QStringList rows;
    for (int r = 0; r < t.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.ColCount(); ++c) {
            const CellValue v = t.GetCell(c, r).Value;
            cells << (v.isNumber() ? v.toMoney().toString() : v.isBlank() ? QStringLiteral("·") : v.text());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestTResultTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void setSizeDefaults();
    void displayGrid();
    void totalsSkipWhatCannotBeAdded();
    void blockWithoutRowsIsNotCompleted();
    void headerAndTotalsBelow();
    void chartData();
    void outsideTheGrid();
    void plainQueryBlock();

private:
    std::unique_ptr<PlanFixture> m_plan;
    std::unique_ptr<TTablesMgr> m_mgr;
};

// Builds a fresh plan for each test, with a table manager over its dtm and the tables already
// created.
void TestTResultTable::init()
{
    m_plan = std::make_unique<PlanFixture>();
    m_mgr = std::make_unique<TTablesMgr>(m_plan->dtm());
    m_mgr->CreateTables();
}

void TestTResultTable::cleanup()
{
    // The manager is released first because it was built from the plan's dtm.
    m_mgr.reset();
    m_plan.reset();
}

void TestTResultTable::setSizeDefaults()
{
    FixedTable t(*m_mgr, false);
    // The row list is empty; SetSize is called directly to read the values a new cell and its
    // totals get before anything is loaded.
    FixedBlock &b = t.add(2, {});
    b.SetSize(2, 1);
    // A fresh cell holds an empty string aligned left. Row totals start as integer 0 in the
    // default format, aligned right.
    QCOMPARE(b.Cell(0, 0).Value, CellValue(QString()));
    QCOMPARE(b.Cell(0, 0).Align, quint8(AlignLeft));
    QCOMPARE(b.RowTotal(0).Value, CellValue::integer(0));
    QCOMPARE(b.RowTotal(0).Format, DefaultFormat());
    QCOMPARE(b.RowTotal(0).Align, quint8(AlignRight));
    QCOMPARE(b.ColHeader(1).Align, quint8(AlignLeft));
    QCOMPARE(b.ColHeader(2).Align, quint8(AlignRight));
    QCOMPARE(b.ColHeader(3).Align, quint8(AlignRight));
    // Column total 0 is the label slot and has no format; the others take the default format and
    // the subtotal line kind.
    QCOMPARE(b.ColTotal(0).Format, QString());
    QCOMPARE(b.ColTotal(3).Format, DefaultFormat());
    QCOMPARE(b.ColTotal(1).LineKind, int(SubtotalLine));
}

void TestTResultTable::displayGrid()
{
    FixedTable t(*m_mgr, true);
    t.add(2, {{A("1"), A("2")}, {A("3"), A("4")}}, QStringLiteral("Uno"));
    t.add(2, {{A("10"), A("20")}}, QStringLiteral("Dos"));
    t.Calculate();
    QCOMPARE(t.ColCount(), 4);
    // There is one table header row, then for each block a totals row above its data rows (1 + 2,
    // then 1 + 1), then the grand total row.
    QCOMPARE(t.RowCount(), 1 + 3 + 2 + 1);
    // Block Uno: the rows total 1 + 2 = 3 and 3 + 4 = 7, the columns 1 + 3 = 4 and 2 + 4 = 6, and
    // the corner 10. Block Dos: 10 + 20 = 30. The grand totals add both totals rows: 14, 26 and
    // 40.
    QCOMPARE(grid(t), QStringList({QStringLiteral("H0|H1|H2|H3"),
                                   QStringLiteral("Uno|4.0000|6.0000|10.0000"),
                                   QStringLiteral("Fila 1|1.0000|2.0000|3.0000"),
                                   QStringLiteral("Fila 2|3.0000|4.0000|7.0000"),
                                   QStringLiteral("Dos|10.0000|20.0000|30.0000"),
                                   QStringLiteral("Fila 1|10.0000|20.0000|30.0000"),
                                   QStringLiteral("Totales|14.0000|26.0000|40.0000")}));
    // Totals take the format of the column's first number; the table's widths are the first
    // block's.
    QCOMPARE(t.GetCell(1, 1).Format, QStringLiteral("###,##0"));
    QCOMPARE(t.GrandTotalRow()[1].Format, QStringLiteral("###,##0"));
    // The table header row and the grand total row both take the total line kind.
    QCOMPARE(t.GetCell(0, 0).LineKind, int(TotalLine));
    QCOMPARE(t.GetCell(2, t.RowCount() - 1).LineKind, int(TotalLine));
    QCOMPARE(t.GetColWidth(3), 13);
    // The widths are 10 + c for c = 0 to 3, which makes 46 in all.
    QCOMPARE(t.TotalWidth(), 10 + 11 + 12 + 13);
    QVERIFY(t.Valid());
}

void TestTResultTable::totalsSkipWhatCannotBeAdded()
{
    FixedTable t(*m_mgr, false);
    // A text in a row is skipped; a row whose first cell is no number keeps its total; a column
    // without numbers keeps 0.
    t.add(3, {{A("1"), CellValue(QStringLiteral("x")), A("5")}, {CellValue(QStringLiteral("y")), CellValue(), A("2")}});
    t.Calculate();
    const TMyTable &b = t.Block(0);
    // Row 0 adds 1 and 5 and skips x, giving 6. Row 1 starts with y, so its total stays integer 0
    // and its 2 is not added.
    QCOMPARE(b.RowTotal(0).Value, CellValue(M("6")));
    QCOMPARE(b.RowTotal(1).Value, CellValue::integer(0));
    // Column totals are shifted by one because slot 0 is the label. Slot 1 is column 0, where y is
    // skipped, giving 1. Slot 2 is column 1, which has no number, so it stays 0 in the default
    // format. Slot 3 is 5 + 2 = 7, and slot 4 adds the row totals, 6 + 0 = 6.
    QCOMPARE(b.ColTotal(1).Value, CellValue(M("1")));
    QCOMPARE(b.ColTotal(2).Value, CellValue::integer(0));
    QCOMPARE(b.ColTotal(2).Format, DefaultFormat());
    QCOMPARE(b.ColTotal(3).Value, CellValue(M("7")));
    QCOMPARE(b.ColTotal(4).Value, CellValue(M("6")));
}

void TestTResultTable::blockWithoutRowsIsNotCompleted()
{
    FixedTable t(*m_mgr, true);
    t.add(2, {}, QStringLiteral("Vacío"));
    t.Calculate();
    const TMyTable &b = t.Block(0);
    QCOMPARE(b.RowCount(), 0);
    QCOMPARE(b.ColTotal(0).Value, CellValue::integer(0)); // its label is set by Complete
    QCOMPARE(b.ColTotal(1).Value, CellValue::integer(0));
    QCOMPARE(b.ColTotal(1).Format, DefaultFormat());
    // The table still has three rows even though the block has no data rows.
    QCOMPARE(t.RowCount(), 1 + 1 + 1);
}

void TestTResultTable::headerAndTotalsBelow()
{
    FixedTable t(*m_mgr, false);
    FixedBlock &b = t.add(2, {{A("1"), A("2")}});
    // Totals row below, header row shown, label on the right, no totals column: the block
    // therefore shows three display columns.
    b.totalsRowPos = 2;
    b.headerRowPos = 1;
    b.labelPos = 4;
    b.totalsColPos = 0;
    t.Calculate();
    // Header and totals rows go by display column; the data rows have the label on the right.
    QCOMPARE(grid(t).mid(1, 3), QStringList({QStringLiteral("h0|h1|h2"), QStringLiteral("1.0000|2.0000|Fila 1"),
                                             QStringLiteral("Bloque|1.0000|2.0000")}));
}

void TestTResultTable::chartData()
{
    FixedTable t(*m_mgr, true);
    t.add(2, {{A("1"), A("2")}}, QStringLiteral("Uno"));
    t.add(2, {{A("3"), CellValue(QStringLiteral("n/d"))}}, QStringLiteral("Dos"));
    t.Calculate();
    const TChartData chart = t.ChartData();
    // The categories are the table headers of the data columns, leaving out the label column H0
    // and the totals column H3.
    QCOMPARE(chart.categories, QStringList({QStringLiteral("H1"), QStringLiteral("H2")}));
    QCOMPARE(chart.series.size(), 2);
    // There is one series per block, named by its totals-row label and valued by its column
    // totals. The n/d column of Dos totals 0.
    QCOMPARE(chart.series[1].title, QStringLiteral("Dos"));
    QCOMPARE(chart.series[1].values[0], CellValue(M("3")));
    QCOMPARE(chart.series[1].values[1], CellValue::integer(0));
    // The value format is the format of the blocks' numbers.
    QCOMPARE(chart.valueFormat, QStringLiteral("###,##0"));
}

void TestTResultTable::outsideTheGrid()
{
    FixedTable t(*m_mgr, true);
    t.add(1, {{A("1")}});
    t.Calculate();
    // Each point lies one step outside the grid, before the first column or row or at ColCount or
    // RowCount. Every one of them gives an empty value.
    for (const QPoint &p : {QPoint(-1, 0), QPoint(0, -1), QPoint(t.ColCount(), 0), QPoint(0, t.RowCount())})
        QVERIFY(t.GetCell(p.x(), p.y()).Value.isEmpty());
    FixedTable empty(*m_mgr, true);
    // With no blocks, Calculate returns early, so the table has no size and its chart has no
    // series.
    empty.Calculate();
    QCOMPARE(empty.RowCount(), 0);
    QCOMPARE(empty.ColCount(), 0);
    QVERIFY(empty.ChartData().series.isEmpty());
}

void TestTResultTable::plainQueryBlock()
{
    // A block left to its default slots shows its query: field names as headers, values as
    // centred texts.
    FixedTable t(*m_mgr, false);
    auto block = std::make_unique<TMyTable>(t);
    // The values 2 and 4 bind to the two placeholders in order.
    block->SetSQL(QStringLiteral("SELECT Nombre, Dias FROM Periodicidad WHERE IdPeriodicidad IN (?, ?) "
                                 "ORDER BY IdPeriodicidad"),
                  {2, 4});
    TMyTable &b = t.AddBlock(std::move(block));
    b.Execute();
    QCOMPARE(b.ColCount(), 2);
    QCOMPARE(b.RowCount(), 2);
    // Row 0 holds the field names, so the second query row is display row 2. Its Dias value comes
    // back as text, not as a number.
    QCOMPARE(b.GetCell(0, 0).Value, CellValue(QStringLiteral("Nombre")));
    QCOMPARE(b.GetCell(1, 2).Value, CellValue(QStringLiteral("7")));
    QCOMPARE(b.GetCell(0, 1).Align, quint8(AlignCenter));
    QCOMPARE(b.GetColWidth(0), 100);
    QCOMPARE(b.GetColWidth(1), 50);
}

QTEST_GUILESS_MAIN(TestTResultTable)
#include "tst_tresulttable.moc"
