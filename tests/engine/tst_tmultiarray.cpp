/*
 * Tests TMultiArray and the row cursor and Execute of TBasicCalc, using ProbeCalc, a calculation
 * whose Calculate counts its runs, records whether the query was open and runs a body the test
 * supplies. Months are addressed as columns 1 to 12 × years, and the fixture's default horizon
 * gives 36 columns. Month 0 and months past the horizon raise CalcError, and the tests compare its
 * messages verbatim. Execute sizes Main by the query's rows when SQL is set, runs Calculate with
 * the query open and closes the query afterwards, even when Calculate throws.
 */
#include "calccontext.h"
#include "planfixture.h"
#include "tbasiccalc.h"

#include <QtTest>

#include <functional>

using namespace veltaro;
using test::PlanFixture;

namespace {

// A calculation whose Calculate runs what the test gives it.
class ProbeCalc : public TBasicCalc
{
public:
    // An empty SQL string is the case where Execute keeps the row count that was set by hand.
    explicit ProbeCalc(CalcContext &context, const QString &sql = {}) : TBasicCalc(context)
    {
        Query().SetSQL(sql);
    }
    // Records the state seen during the run before the body runs, so the tests can check that the
    // query was open at that point.
    void Calculate() override
    {
        ++calculated;
        queryWasOpen = Query().Active();
        if (body)
            body(*this);
    }
    bool queryActive() { return Query().Active(); }
    // The new array is registered with the calculation, which is why Arrays() counts two
    // afterwards.
    TMultiArray *addArray() { return NewArray(); }

    std::function<void(ProbeCalc &)> body;
    int calculated = 0;
    bool queryWasOpen = false;
};

// One unit is 10,000 raw, as the totals test shows: raw 1 plus units(10) plus units(100) gives a
// raw total of 1100001.
Money units(int n)
{
    return Money::fromUnits(n);
}

} // namespace

class TestMultiArray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newCalculationHasOneRowOfZeros();
    void setRowCountKeepsRowsAndAddsZeros();
    void columnsFollowTheHorizonAtTheNextResize();
    void deleteRowMovesLaterRowsUp();
    void totals();
    void outOfRange_data();
    void outOfRange();
    void nextStopsAtTheRowCount();
    void executeSizesMainByTheQuery();
    void executeWithoutSqlKeepsTheRows();
    void executeClosesTheQueryWhenCalculateFails();
};

// A new calculation starts with one zeroed row, and so does every array added to it.
void TestMultiArray::newCalculationHasOneRowOfZeros()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    ProbeCalc calc(ctx);
    TMultiArray *second = calc.addArray();
    QCOMPARE(calc.RowCount(), 1);
    QCOMPARE(calc.ColCount(), 36);
    QCOMPARE(second->RowCount(), 1);
    QCOMPARE(calc.Arrays().size(), size_t(2));
    QCOMPARE(calc.Main().RowTotal(0), Money());
}

void TestMultiArray::setRowCountKeepsRowsAndAddsZeros()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    // A bare TMultiArray has no columns until it has rows. Sizing it takes the column count from
    // the horizon in the context.
    TMultiArray a(ctx);
    QCOMPARE(a.ColCount(), 0); // no rows, no columns
    a.SetRowCount(2);
    a.SetValue(1, 36, units(7));
    a.SetRowName(1, QStringLiteral("Segunda"));
    a.SetRowCount(4);
    QCOMPARE(a.GetValue(1, 36), units(7));
    QCOMPARE(a.GetRowName(1), QStringLiteral("Segunda"));
    QCOMPARE(a.GetValue(3, 36), Money());
    QCOMPARE(a.GetRowName(3), QString());
    // Shrinking to zero rows also drops the columns.
    a.SetRowCount(0);
    QCOMPARE(a.RowCount(), 0);
    QCOMPARE(a.ColCount(), 0);
}

void TestMultiArray::columnsFollowTheHorizonAtTheNextResize()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    TMultiArray a(ctx);
    a.SetRowCount(1);
    a.SetValue(0, 30, units(3));
    // reloadSettings alone leaves existing arrays at 36 columns. The next SetRowCount widens them
    // to 60, keeps month 30, and fills the new months with zeros.
    f.setCompany({{QStringLiteral("AñosPlan"), 5}});
    ctx.reloadSettings();
    QCOMPARE(a.ColCount(), 36);
    a.SetRowCount(1);
    QCOMPARE(a.ColCount(), 60);
    QCOMPARE(a.GetValue(0, 30), units(3));
    QCOMPARE(a.GetValue(0, 60), Money());
}

void TestMultiArray::deleteRowMovesLaterRowsUp()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    TMultiArray a(ctx);
    a.SetRowCount(3);
    for (int r = 0; r < 3; ++r) {
        a.SetRowName(r, QStringLiteral("Fila %1").arg(r));
        a.SetValue(r, 1, units(r + 1));
    }
    // Later rows move up with both their names and their values. An index at or past the row count
    // is ignored.
    a.DeleteRow(0);
    QCOMPARE(a.RowCount(), 2);
    QCOMPARE(a.GetRowName(0), QStringLiteral("Fila 1"));
    QCOMPARE(a.GetValue(0, 1), units(2));
    QCOMPARE(a.GetRowName(1), QStringLiteral("Fila 2"));
    QCOMPARE(a.GetValue(1, 1), units(3));
    a.DeleteRow(2); // no such row: nothing happens
    QCOMPARE(a.RowCount(), 2);
}

void TestMultiArray::totals()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    TMultiArray a(ctx);
    a.SetRowCount(2);
    a.SetValue(0, 1, Money::fromRaw(1));
    a.SetValue(0, 12, units(10));
    a.SetValue(0, 13, units(100));
    a.AddValue(1, 12, units(5));
    // Year 1 is months 1 to 12, giving raw 1 + 100000 = 100001. Year 2 begins at month 13. The
    // column total for year 1 also adds row 1's 5 units: 150001.
    QCOMPARE(a.RowYearTotal(0, 1), Money::fromRaw(100001));
    QCOMPARE(a.RowYearTotal(0, 2), units(100));
    QCOMPARE(a.RowTotal(0), Money::fromRaw(1100001));
    QCOMPARE(a.YearTotal(1), Money::fromRaw(150001));
}

void TestMultiArray::outOfRange_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("viaAddToMonth");
    QTest::addColumn<QString>("message");
    const QString addMessage = QStringLiteral("Fila o columna fuera de rango en la llamada a AddToMonth");
    // AddToMonth writes to the current row, so a cursor at Eof or a calculation with no rows fails
    // with the same message as a bad month. The GetValue message names the month instead.
    QTest::newRow("AddToMonth past the last month") << 1 << 0 << 37 << true << addMessage;
    QTest::newRow("AddToMonth at month 0") << 1 << 0 << 0 << true << addMessage;
    QTest::newRow("AddToMonth on Eof") << 2 << 2 << 1 << true << addMessage;
    QTest::newRow("AddToMonth without rows") << 0 << 0 << 1 << true << addMessage;
    QTest::newRow("GetValue past the last month") << 1 << 0 << 37 << false
                                                  << QStringLiteral("No hay datos para el mes 37");
    QTest::newRow("GetValue at month 0") << 1 << 0 << 0 << false << QStringLiteral("No hay datos para el mes 0");
}

void TestMultiArray::outOfRange()
{
    QFETCH(int, rows);
    QFETCH(int, currentRow);
    QFETCH(int, month);
    QFETCH(bool, viaAddToMonth);
    QFETCH(QString, message);
    PlanFixture f;
    CalcContext ctx(f.dtm());
    ProbeCalc calc(ctx);
    calc.SetRowCount(rows);
    // Each Next moves the cursor one row down, so currentRow equal to rows leaves it at Eof.
    for (int i = 0; i < currentRow; ++i)
        calc.Next();
    try {
        if (viaAddToMonth)
            calc.AddToMonth(month, units(1));
        else
            calc.Main().GetValue(currentRow, month);
        QFAIL("no error raised");
    } catch (const CalcError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestMultiArray::nextStopsAtTheRowCount()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    ProbeCalc calc(ctx);
    calc.SetRowCount(2);
    // Eof becomes true only once the cursor passes the last row. A further Next stays at the row
    // count, and First goes back to row 0.
    calc.Next();
    QVERIFY(!calc.Eof());
    calc.Next();
    QVERIFY(calc.Eof());
    calc.Next();
    QCOMPARE(calc.CurrentRow(), 2);
    calc.First();
    QCOMPARE(calc.CurrentRow(), 0);
}

void TestMultiArray::executeSizesMainByTheQuery()
{
    PlanFixture f;
    f.addDepartment(QStringLiteral("Ventas"));
    f.addDepartment(QStringLiteral("Almacén"));
    f.addDepartment(QStringLiteral("Oficina"));
    CalcContext ctx(f.dtm());
    // The query returns three departments, so Execute must size Main to three rows. It relies on a
    // collation named es being available in the fixture's database.
    ProbeCalc calc(ctx, QStringLiteral("SELECT Nombre FROM Departamento ORDER BY Nombre COLLATE es"));
    calc.body = [](ProbeCalc &c) {
        // The second Execute runs without a body, so a value still present in this cell would show
        // that values are not cleared between runs.
        c.Main().SetValue(0, 1, units(1)); // cleared by the next run
        c.SetName(QStringLiteral("primera"));
    };
    calc.Execute();
    QCOMPARE(calc.calculated, 1);
    QVERIFY(calc.queryWasOpen);
    QVERIFY(!calc.queryActive());
    QCOMPARE(calc.RowCount(), 3);
    QCOMPARE(calc.CurrentRow(), 0);
    calc.body = {};
    calc.Execute();
    QCOMPARE(calc.Main().GetValue(0, 1), Money());
    // SetName set the caption of the current row 0, and that caption survives the rerun even
    // though the values are zeroed.
    QCOMPARE(calc.Main().GetRowName(0), QStringLiteral("primera")); // captions are kept
}

void TestMultiArray::executeWithoutSqlKeepsTheRows()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    ProbeCalc calc(ctx);
    // Without SQL, Execute still calls Calculate exactly once and leaves the four rows as they
    // were.
    calc.SetRowCount(4);
    calc.Execute();
    QCOMPARE(calc.calculated, 1);
    QCOMPARE(calc.RowCount(), 4);
}

void TestMultiArray::executeClosesTheQueryWhenCalculateFails()
{
    PlanFixture f;
    CalcContext ctx(f.dtm());
    ProbeCalc calc(ctx, QStringLiteral("SELECT IdEmpresa FROM Empresa"));
    // Month 99 lies past the horizon, so Calculate throws CalcError. Execute must still close the
    // query it opened before the exception leaves it.
    calc.body = [](ProbeCalc &c) { c.AddToMonth(99, units(1)); };
    QVERIFY_THROWS_EXCEPTION(CalcError, calc.Execute());
    QVERIFY(!calc.queryActive());
}

QTEST_GUILESS_MAIN(TestMultiArray)
#include "tst_tmultiarray.moc"
