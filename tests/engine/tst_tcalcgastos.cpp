/*
 * Tests of TCalcGastos and of PeriodicAmount, the function that spreads an amount by periodicity.
 * TCalcGastos turns expense lines into payments with VAT, expenses by group, VAT, incorporation
 * expenses and year-end payables. Run builds the context from the fixture, prepares it and
 * executes once, so each test only adds expenses and reads arrays. Main holds one payment row per
 * expense group. ExpensesByGroup holds the net charge of groups with anything over the horizon,
 * and ExpensePayables what is still owed at each year end.
 */
#include "enginetest.h"
#include "tcalcgastos.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Periodicidad rows of the template.
enum Periodicity { Single = 1, Monthly, TwoMonthly, Weekly, Fortnightly, SixMonthly, Yearly, Quarterly };

struct Run
{
    // gastos is built on context. This works only because context is declared first and so
    // constructed first; swapping the two fields would hand TCalcGastos an unconstructed context.
    explicit Run(PlanFixture &f) : context(f.dtm()), gastos(context)
    {
        // The context is reloaded and its year-end lists reset before Execute runs against them.
        context.reloadSettings();
        context.resetYearEndLists();
        gastos.Execute();
    }
    CalcContext context;
    TCalcGastos gastos;
};

} // namespace

class TestCalcGastos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periodicAmount_data();
    void periodicAmount();
    void monthlyExpensePaidLater();
    void payablesWhateverTheDelay();
    void negativeTermPaysAtOnce();
    void evolutionCountsFromTheExpensesFirstMonth();
    void groupsByNameInSpanishOrder();
    void incorporationExpensesArePaidButNotCharged();
    void noExpenses();
};

void TestCalcGastos::periodicAmount_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("years");
    QTest::addColumn<QList<int>>("paidIn"); // months of life 1 … 14 with the amount
    QTest::addColumn<Money>("amount");      // what each of those months gets
    // PeriodicAmount(k, days, months, years, amount) is evaluated for month of life k. The period
    // comes from whichever of days, months or years is set, and all zero means one payment in
    // month 1.
    QTest::newRow("one-off") << 0 << 0 << 0 << QList<int>{1} << M("10");
    QTest::newRow("yearly") << 0 << 0 << 1 << QList<int>{1, 13} << M("10");
    QTest::newRow("monthly") << 0 << 1 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << M("10");
    QTest::newRow("every two months") << 0 << 2 << 0 << QList<int>{1, 3, 5, 7, 9, 11, 13} << M("10");
    QTest::newRow("quarterly") << 0 << 3 << 0 << QList<int>{1, 4, 7, 10, 13} << M("10");
    QTest::newRow("every six months") << 0 << 6 << 0 << QList<int>{1, 7, 13} << M("10");
    // Seven days counts as 4.33 payments a month, so 10 becomes 43.3 in every month; fifteen days
    // counts as two.
    QTest::newRow("weekly: 4.33 a month") << 7 << 0 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << M("43.3");
    QTest::newRow("fortnightly: twice a month") << 15 << 0 << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << M("20");
    // A mix of days and months that matches no periodicity gives nothing in any month.
    QTest::newRow("an unknown periodicity: nothing") << 10 << 4 << 0 << QList<int>{} << M("0");
}

void TestCalcGastos::periodicAmount()
{
    QFETCH(int, days);
    QFETCH(int, months);
    QFETCH(int, years);
    QFETCH(QList<int>, paidIn);
    QFETCH(Money, amount);
    for (int k = 1; k <= 14; ++k)
        QCOMPARE(PeriodicAmount(k, days, months, years, M("10")), paidIn.contains(k) ? amount : Money());
}

void TestCalcGastos::monthlyExpensePaidLater()
{
    PlanFixture f;
    // 100 plus 21 % VAT from month 3, paid 60 days later, gives 121 from month 5 onward.
    f.addExpense({.importe = M("100"), .iva = 21, .mes = 3, .plazoPago = 60, .periodicidad = Monthly});
    Run r(f);
    const TCalcGastos &g = r.gastos;
    QCOMPARE(g.RowCount(), 1);
    QCOMPARE(g.ExpensesByGroup().RowCount(), 1);
    for (int m = 1; m <= 36; ++m) {
        QCOMPARE(g.ExpensesByGroup().GetValue(0, m), m >= 3 ? M("100") : Money());
        QCOMPARE(g.ExpenseVAT().GetFirstRowValue(m), m >= 3 ? M("21") : Money());
        // The last two payments fall beyond the horizon.
        QCOMPARE(g.Main().GetValue(0, m), m >= 5 ? M("121") : Money());
    }
    // At each year end, the charges of months 11 and 12 are still unpaid: 2 × 121 = 242. This
    // holds for year 3 too, whose payments fall beyond the horizon.
    for (int y = 1; y <= 3; ++y)
        QCOMPARE(g.ExpensePayables()[y], M("242"));
}

void TestCalcGastos::payablesWhateverTheDelay()
{
    PlanFixture f;
    // Incurred in month 12, paid 13 months later in month 25.
    f.addExpense({.importe = M("100"), .iva = 10, .mes = 12, .plazoPago = 400, .periodicidad = Single});
    Run r(f);
    QCOMPARE(r.gastos.Main().GetValue(0, 25), M("110"));
    // The amount is still owed at the ends of years 1 and 2, and is paid in month 25, before year
    // 3 ends.
    QCOMPARE(r.gastos.ExpensePayables()[1], M("110"));
    QCOMPARE(r.gastos.ExpensePayables()[2], M("110"));
    QCOMPARE(r.gastos.ExpensePayables()[3], Money());
}

// A negative payment term is refused on entry; one stored by another program must not stop
// the calculation (it asked for month -3 of the plan).
void TestCalcGastos::negativeTermPaysAtOnce()
{
    PlanFixture f;
    f.addExpense({.importe = M("100"), .iva = 10, .mes = 2, .plazoPago = -150, .periodicidad = Single});
    Run r(f);
    QCOMPARE(r.gastos.Main().GetValue(0, 2), M("110"));
    // Paid in the month it is incurred, so nothing is owed at the year end.
    QCOMPARE(r.gastos.ExpensePayables()[1], Money());
}

void TestCalcGastos::evolutionCountsFromTheExpensesFirstMonth()
{
    PlanFixture f;
    const qint64 g = f.addExpense({.importe = M("100"), .iva = 0, .mes = 6, .periodicidad = Monthly});
    // The 10 % growth rows for years 2 and 3 count from the expense's first month, month 6. Month
    // 18 is its first month of year 2, and month 30 its first of year 3.
    f.addExpenseEvolution(g, 2, 10);
    f.addExpenseEvolution(g, 3, 10);
    Run r(f);
    const TMultiArray &net = r.gastos.ExpensesByGroup();
    QCOMPARE(net.GetValue(0, 17), M("100"));
    QCOMPARE(net.GetValue(0, 18), M("110"));
    QCOMPARE(net.GetValue(0, 29), M("110"));
    QCOMPARE(net.GetValue(0, 30), M("121")); // growth compounds
}

void TestCalcGastos::groupsByNameInSpanishOrder()
{
    PlanFixture f;
    const qint64 publicidad = f.addExpenseGroup(QStringLiteral("Publicidad"));
    const qint64 arboles = f.addExpenseGroup(QStringLiteral("Árboles"));
    const qint64 alquiler = f.addExpenseGroup(QStringLiteral("Alquiler"));
    const qint64 zero = f.addExpenseGroup(QStringLiteral("Cero"));
    f.addExpense({.group = publicidad, .importe = M("5"), .iva = 0, .periodicidad = Monthly});
    f.addExpense({.group = arboles, .importe = M("7"), .iva = 0});
    f.addExpense({.group = publicidad, .importe = M("1"), .iva = 0});
    f.addExpense({.group = alquiler, .importe = M("3"), .iva = 0});
    f.addExpense({.group = zero, .importe = M("0"), .iva = 0});
    Run r(f);
    const TCalcGastos &g = r.gastos;
    // Rows sort by Spanish collation, so Árboles falls between Alquiler and Cero rather than after
    // Publicidad.
    QCOMPARE(g.Main().RowNames(), (QStringList{QStringLiteral("Alquiler"), QStringLiteral("Árboles"),
                                               QStringLiteral("Cero"), QStringLiteral("Publicidad")}));
    // Publicidad's monthly 5 and its one-off 1 both fall in month 1, giving 6.
    QCOMPARE(g.Main().GetValue(3, 1), M("6"));
    QCOMPARE(g.CurrentRow(), 0);
    // A group with nothing over the horizon has no row of expenses by group.
    QCOMPARE(g.ExpensesByGroup().RowNames(), (QStringList{QStringLiteral("Alquiler"), QStringLiteral("Árboles"),
                                                          QStringLiteral("Publicidad")}));
    // Publicidad over 36 months: 5 × 36 + 1 = 181.
    QCOMPARE(g.ExpensesByGroup().RowTotal(2), M("181"));
}

void TestCalcGastos::incorporationExpensesArePaidButNotCharged()
{
    PlanFixture f;
    // Group 1 holds incorporation expenses: paid with VAT (600 + 126 = 726) and recorded apart,
    // but never charged in ExpensesByGroup.
    f.addExpense({.group = 1, .importe = M("600"), .iva = 21, .mes = 2});
    Run r(f);
    const TCalcGastos &g = r.gastos;
    QCOMPARE(g.RowCount(), 1);
    QCOMPARE(g.Main().GetRowName(0), QStringLiteral("Gastos de constitución"));
    QCOMPARE(g.Main().GetValue(0, 2), M("726"));
    QCOMPARE(g.ExpenseVAT().GetFirstRowValue(2), M("126"));
    QCOMPARE(g.IncorporationExpenses().GetFirstRowValue(2), M("600"));
    QCOMPARE(g.ExpensesByGroup().RowCount(), 0);
}

void TestCalcGastos::noExpenses()
{
    PlanFixture f;
    Run r(f);
    // No row at all: a row without a caption showed as an unlabelled line of zeros among the
    // cash flow's payments.
    QCOMPARE(r.gastos.RowCount(), 0);
    QCOMPARE(r.gastos.ExpensesByGroup().RowCount(), 0);
    // ExpensePayables keeps size three even with no expenses.
    QCOMPARE(r.gastos.ExpensePayables().size(), 3);
}

QTEST_GUILESS_MAIN(TestCalcGastos)
#include "tst_tcalcgastos.moc"
