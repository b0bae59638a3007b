#include "enginetest.h"
#include "tcalcpersonal.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

using Months = std::array<qint64, 12>;

Months hiredIn(int month)
{
    Months m{};
    for (int k = month; k <= 12; ++k)
        m[size_t(k - 1)] = 1;
    return m;
}

// The personnel calculation of a fixture plan, executed.
struct Run
{
    explicit Run(PlanFixture &f, Country country = Country::ES) : context(f.dtm()), personal(context)
    {
        context.setCountry(country);
        context.reloadSettings();
        context.resetYearEndLists();
        personal.Execute();
    }
    Money gross(int m) const
    {
        // Net pay plus the withholdings paid the month after: the gross of month m.
        return personal.Main().GetValue(0, m) + personal.Main().GetValue(2, m + 1);
    }
    Money cost(int m) const { return personal.PersonnelCost().GetFirstRowValue(m); }
    CalcContext context;
    TCalcPersonal personal;
};

struct OnePosition
{
    qint64 department = 0;
    qint64 position = 0;
};

OnePosition addPosition(PlanFixture &f, Money salary, std::optional<double> ss = {},
                        std::optional<double> irpf = {})
{
    OnePosition p;
    p.department = f.addDepartment(QStringLiteral("Tienda"));
    p.position = f.addPosition({.department = p.department, .sueldo = salary, .ss = ss, .irpf = irpf});
    return p;
}

} // namespace

Q_DECLARE_METATYPE(Months)

class TestCalcPersonal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noStaffRows();
    void extraPayments_data();
    void extraPayments();
    void spanishRatesAndPaymentMonths();
    void emptyRateTakesTheCompanyRate();
    void departmentGrowthRoundsToEven();
    void salaryGrowsInYearsWithAGrowthRow();
    void yearlyStaffRows();
    void thirdPaymentCountsThePositionOnly();
    void thirdPaymentCountsEachRowOnce();
    void onePaymentWithYearlyRowsPaysTheMonthsOfTheYearBefore();
    void mexicanFixedAmounts();
    void mexicanYearlyRowsChargeTheirOwnYear();
};

void TestCalcPersonal::noStaffRows()
{
    PlanFixture f;
    addPosition(f, M("1000")); // a position alone has no staff rows
    Run r(f);
    QCOMPARE(r.personal.RowCount(), 0);
    QCOMPARE(r.personal.PersonnelCost().RowTotal(0), Money());
    for (int y = 1; y <= 3; ++y)
        QCOMPARE(r.context.YearEndPublicDebt[y], Money());
}

void TestCalcPersonal::extraPayments_data()
{
    QTest::addColumn<int>("pagasExtra");
    QTest::addColumn<Months>("headcount");
    QTest::addColumn<QList<Money>>("gross"); // months 3, 7, 12, 15, 19
    const Money s = M("1000");
    QTest::newRow("none") << 0 << PlanFixture::each(1) << QList<Money>{s, s, s, s, s};
    QTest::newRow("two, from month 1: months 7 and 12 pay one salary more")
        << 2 << PlanFixture::each(1) << QList<Money>{s, s * 2, s * 2, s, s * 2};
    QTest::newRow("two, hired in month 4: 3/6 extra in month 7")
        << 2 << hiredIn(4) << QList<Money>{M("0"), M("1500"), s * 2, M("0"), M("1500")};
    // One extra payment a year used to pay the months since the previous one over six: a whole
    // salary in month 7 for six months' work, and two salaries a year from then on.
    QTest::newRow("one: half a salary for the first six months, then one a year")
        << 1 << PlanFixture::each(1) << QList<Money>{s, M("1500"), s, s, M("2000")};
    // Every year has the first year's headcounts: nobody in months 13 … 15 either.
    QTest::newRow("one, hired in month 4: 3/12 in month 7, 9/12 in month 19")
        << 1 << hiredIn(4) << QList<Money>{M("0"), M("1250"), s, M("0"), M("1750")};
    QTest::newRow("three: month 15 adds a twelfth of year 1, month 3 nothing")
        << 3 << PlanFixture::each(1) << QList<Money>{s, s * 2, s * 2, s * 2, s * 2};
}

void TestCalcPersonal::extraPayments()
{
    QFETCH(int, pagasExtra);
    QFETCH(Months, headcount);
    QFETCH(QList<Money>, gross);
    PlanFixture f;
    f.setCompany({{QStringLiteral("PagasExtra"), pagasExtra}});
    const OnePosition p = addPosition(f, M("1000"), 0.0, 0.0);
    f.addStaff({.position = p.position, .months = headcount});
    Run r(f);
    const int months[] = {3, 7, 12, 15, 19};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r.gross(months[i]), gross.at(i));
}

void TestCalcPersonal::spanishRatesAndPaymentMonths()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("PagasExtra"), 2}});
    const OnePosition p = addPosition(f, M("1000"), 30.0, 15.0);
    f.addStaff({.position = p.position});
    Run r(f);
    const TMultiArray &main = r.personal.Main();
    QCOMPARE(main.GetRowName(0), QStringLiteral("Personal"));
    QCOMPARE(main.GetRowName(1), QStringLiteral("Seguridad Social"));
    QCOMPARE(main.GetRowName(2), QStringLiteral("Hacienda Pública"));
    // Nothing accrued before month 1 is paid in it.
    QCOMPARE(main.GetValue(1, 1), Money());
    QCOMPARE(main.GetValue(2, 1), Money());
    QCOMPARE(main.GetValue(0, 1), M("850"));
    QCOMPARE(main.GetValue(1, 2), M("300"));
    QCOMPARE(main.GetValue(2, 2), M("150"));
    // Month 7 pays two salaries; their contributions and withholdings go in month 8.
    QCOMPARE(main.GetValue(0, 7), M("1700"));
    QCOMPARE(r.cost(7), M("2600"));
    QCOMPARE(main.GetValue(1, 8), M("600"));
    QCOMPARE(main.GetValue(2, 8), M("300"));
    // Those of each twelfth month are owed at the year end; the horizon's last are never paid.
    QCOMPARE(r.context.YearEndPublicDebt[1], M("900"));
    QCOMPARE(r.context.YearEndPublicDebt[3], M("900"));
    QCOMPARE(main.GetValue(1, 36), M("300"));
    QCOMPARE(main.GetValue(0, 36), M("1700"));
}

void TestCalcPersonal::emptyRateTakesTheCompanyRate()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("SSEmpresa"), 31.5}, {QStringLiteral("IRPF"), 12.0}});
    const OnePosition p = addPosition(f, M("1000"), 20.0, std::nullopt);
    f.addStaff({.position = p.position});
    Run r(f);
    QCOMPARE(r.personal.Main().GetValue(1, 2), M("200")); // the position's own 20 %
    QCOMPARE(r.personal.Main().GetValue(2, 2), M("120")); // the company's 12 %
}

void TestCalcPersonal::departmentGrowthRoundsToEven()
{
    PlanFixture f;
    const OnePosition p = addPosition(f, M("1000"), 0.0, 0.0);
    Months heads{};
    heads[0] = 1;
    heads[1] = 3;
    f.addStaff({.position = p.position, .months = heads});
    f.addStaffEvolution(p.department, 2, 50);
    Run r(f);
    QCOMPARE(r.gross(13), M("2000")); // 1.5 people round to 2
    QCOMPARE(r.gross(14), M("4000")); // 4.5 people round to 4
    QCOMPARE(r.gross(25), M("2000")); // no row for year 3: as year 2
}

void TestCalcPersonal::salaryGrowsInYearsWithAGrowthRow()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("EvoluciónSueldos"), 10.0}});
    const OnePosition p = addPosition(f, M("1000"), 0.0, 0.0);
    f.addStaff({.position = p.position});
    f.addStaffEvolution(p.department, 2, 0);
    f.addStaffEvolution(p.department, 3, 0);
    Run r(f);
    QCOMPARE(r.gross(12), M("1000"));
    QCOMPARE(r.gross(13), M("1100"));
    QCOMPARE(r.gross(25), M("1210"));
}

void TestCalcPersonal::yearlyStaffRows()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("PersonalAnual"), true},
                  {QStringLiteral("EvoluciónSueldos"), 10.0},
                  {QStringLiteral("PagasExtra"), 3}});
    const OnePosition p = addPosition(f, M("1000"), 0.0, 0.0);
    // Year 2 is read first: the rows of a position are taken in year order all the same.
    f.addStaff({.position = p.position, .year = 2, .months = PlanFixture::each(1)});
    f.addStaff({.position = p.position, .year = 1, .months = PlanFixture::each(2)});
    Run r(f);
    QCOMPARE(r.gross(1), M("2000"));
    QCOMPARE(r.gross(13), M("1100"));
    // The third payment: 24 headcount-months of year 1 over twelve, at year 2's salary.
    QCOMPARE(r.gross(15), M("1100") + M("2200"));
    QCOMPARE(r.gross(25), Money()); // no row for year 3
}

void TestCalcPersonal::thirdPaymentCountsThePositionOnly()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("PagasExtra"), 3}});
    const qint64 d = f.addDepartment(QStringLiteral("Tienda"));
    const qint64 big = f.addPosition({.department = d, .sueldo = M("1000"), .ss = 0.0, .irpf = 0.0});
    const qint64 small = f.addPosition({.department = d, .sueldo = M("1200"), .ss = 0.0, .irpf = 0.0});
    f.addStaff({.position = big, .months = PlanFixture::each(5)});
    f.addStaff({.position = small, .months = PlanFixture::each(1)});
    Run r(f);
    // 5 × 1000 + 1 × 1200 of pay, plus 60/12 × 1000 and 12/12 × 1200 of third payment.
    QCOMPARE(r.gross(15), M("6200") + M("5000") + M("1200"));
}

// Two staff rows of one position: the third payment of each counted the headcount-months of
// every row of the position read so far, so the first row's months were paid twice.
void TestCalcPersonal::thirdPaymentCountsEachRowOnce()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("PagasExtra"), 3}});
    const OnePosition p = addPosition(f, M("1000"), 0.0, 0.0);
    f.addStaff({.position = p.position, .months = PlanFixture::each(1)});
    f.addStaff({.position = p.position, .months = PlanFixture::each(2)});
    Run r(f);
    // 3 × 1000 of pay, plus 12/12 and 24/12 of a salary of third payment.
    QCOMPARE(r.gross(15), M("3000") + M("1000") + M("2000"));
    // The year's two half-year payments and the third one: three salaries a person.
    Money extra;
    for (int m = 13; m <= 24; ++m)
        extra += r.gross(m) - M("3000");
    QCOMPARE(extra, M("9000"));
}

// Yearly staff rows with one extra payment: the months a row's people work after month 7 are
// paid in month 19 of the next year, at that year's salary, by the row that earned them.
void TestCalcPersonal::onePaymentWithYearlyRowsPaysTheMonthsOfTheYearBefore()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("PersonalAnual"), true},
                  {QStringLiteral("EvoluciónSueldos"), 10.0},
                  {QStringLiteral("PagasExtra"), 1}});
    const OnePosition p = addPosition(f, M("1000"), 0.0, 0.0);
    f.addStaff({.position = p.position, .year = 1, .months = hiredIn(10)});
    f.addStaff({.position = p.position, .year = 2, .months = PlanFixture::each(1)});
    f.addStaff({.position = p.position, .year = 3, .months = Months{}});
    Run r(f);
    QCOMPARE(r.gross(7), Money());
    QCOMPARE(r.gross(12), M("1000"));
    // 1 100 of pay, 3/12 of year 2's salary for months 10 … 12 and 6/12 for months 13 … 18.
    QCOMPARE(r.gross(19), M("1100") + M("275") + M("550"));
    // Year 2's last six months, at year 3's salary, although nobody works in year 3.
    QCOMPARE(r.gross(31), M("605"));
}

void TestCalcPersonal::mexicanFixedAmounts()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("SSEmpresa"), 30.0}, {QStringLiteral("IRPF"), 15.0}});
    const OnePosition p = addPosition(f, M("8000"), 500.0, std::nullopt);
    f.addStaff({.position = p.position, .months = hiredIn(4)});
    Run r(f, Country::MX);
    // Fixed amounts, never the company rates, and only in months with someone in the post.
    QCOMPARE(r.cost(3), Money());
    QCOMPARE(r.cost(4), M("8500"));
    QCOMPARE(r.personal.Main().GetValue(1, 4), Money());
    QCOMPARE(r.personal.Main().GetValue(1, 5), M("500"));
    QCOMPARE(r.personal.Main().GetValue(2, 5), Money()); // an empty withholding counts 0
    QCOMPARE(r.context.YearEndPublicDebt[1], M("500"));
}

void TestCalcPersonal::mexicanYearlyRowsChargeTheirOwnYear()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("PersonalAnual"), true}});
    const OnePosition p = addPosition(f, M("8000"), 500.0, 100.0);
    f.addStaff({.position = p.position, .year = 2, .months = PlanFixture::each(1)});
    Run r(f, Country::MX);
    QCOMPARE(r.cost(12), Money());
    QCOMPARE(r.cost(13), M("8500"));
    QCOMPARE(r.cost(25), Money());
    QCOMPARE(r.personal.Main().GetValue(0, 13), M("7900"));
    QCOMPARE(r.context.YearEndPublicDebt[2], M("600"));
    QCOMPARE(r.context.YearEndPublicDebt[1], Money());
}

QTEST_GUILESS_MAIN(TestCalcPersonal)
#include "tst_tcalcpersonal.moc"
