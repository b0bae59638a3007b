/*
 * Table-driven checks of the program's small text, number, version and calendar helpers. Each pair
 * of slots follows the QtTest data pattern: the _data slot adds named rows of inputs and expected
 * results, and the matching slot fetches one row at a time and compares a single helper call
 * against it. Currency and number-pattern formatting are checked per Country through variantLocale
 * and formatCurrency. The period checks build a PlanCalendar and compare its labels alongside the
 * month arithmetic.
 */
#include "planperiod.h"
#include "utils.h"

#include <QtTest>

using namespace veltaro;

class TestUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getToken_data();
    void getToken();
    void stripAccents_data();
    void stripAccents();
    void fileBaseName_data();
    void fileBaseName();
    void isValidEmail_data();
    void isValidEmail();
    void localizeNumberText();
    void formatCurrency_data();
    void formatCurrency();
    void monthNameEs();
    void version();
    void periods_data();
    void periods();
};

// GetToken counts fields from 1 and keeps empty fields between adjacent delimiters, so in "a;;c"
// field 2 is empty and "c" is field 3. Both 0 and any field past the last give an empty string.
void TestUtils::getToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << "a;;c" << 1 << "a";
    QTest::newRow("empty between two delimiters") << "a;;c" << 2 << "";
    QTest::newRow("third") << "a;;c" << 3 << "c";
    QTest::newRow("beyond") << "a;;c" << 4 << "";
    QTest::newRow("zero") << "a;;c" << 0 << "";
}

void TestUtils::getToken()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(GetToken(text, n, QLatin1Char(';')), expected);
}

void TestUtils::stripAccents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Only lower-case accented vowels are replaced; the other rows show that an accented capital
    // and the ñ pass through unchanged.
    QTest::newRow("vowels") << QStringLiteral("àáèéìíòóùúûü") << "aaeeiioouuuu";
    QTest::newRow("capitals stay") << QStringLiteral("Álava") << QStringLiteral("Álava");
    QTest::newRow("eñe stays") << QStringLiteral("año") << QStringLiteral("año");
}

void TestUtils::stripAccents()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StripAccents(text), expected);
}

void TestUtils::fileBaseName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // FileBaseName drops the folders, with either kind of slash, and everything from the first
    // point on, so "Mi.plan.vtx" yields "Mi" and not "Mi.plan".
    QTest::newRow("first point") << "/home/ana/Mi.plan.vtx" << "Mi";
    QTest::newRow("no point") << "/home/ana/Plan" << "Plan";
    QTest::newRow("windows folders") << "C:\\Planes\\Tienda.vtx" << "Tienda";
}

void TestUtils::fileBaseName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(FileBaseName(path), expected);
}

void TestUtils::isValidEmail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << "ana@qvo.es" << true;
    QTest::newRow("five characters with both signs") << "a@b.c" << false;
    QTest::newRow("seven characters") << "ab@cd.e" << true;
    QTest::newRow("no at") << "ana.qvo.es" << false;
}

void TestUtils::isValidEmail()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidEmail(text), valid);
}

void TestUtils::localizeNumberText()
{
    // For Spain the pattern's grouping comma and decimal point swap places; for Mexico the pattern
    // comes back as written.
    QCOMPARE(LocalizeNumberText(QStringLiteral("###,##0.00"), variantLocale(Country::ES)), QStringLiteral("###.##0,00"));
    QCOMPARE(LocalizeNumberText(QStringLiteral("###,##0.00"), variantLocale(Country::MX)), QStringLiteral("###,##0.00"));
}

void TestUtils::formatCurrency_data()
{
    QTest::addColumn<int>("country");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Spanish amounts put the euro sign after a no-break space and group every three digits.
    // Mexican amounts put the dollar sign first, with any minus before it.
    QTest::newRow("ES four digits") << int(Country::ES) << 1234.5 << QStringLiteral("1.234,50\u00A0€");
    // The locale's own formatting gives "1850.000,00": every group is separated here.
    QTest::newRow("ES seven digits") << int(Country::ES) << 1850000.0 << QStringLiteral("1.850.000,00\u00A0€");
    QTest::newRow("ES negative") << int(Country::ES) << -12.3 << QStringLiteral("-12,30\u00A0€");
    // -0.001 rounds to zero cents and is shown without a minus sign.
    QTest::newRow("ES rounds to zero") << int(Country::ES) << -0.001 << QStringLiteral("0,00\u00A0€");
    QTest::newRow("MX") << int(Country::MX) << 1850000.0 << QStringLiteral("$1,850,000.00");
    QTest::newRow("MX negative") << int(Country::MX) << -5.0 << QStringLiteral("-$5.00");
}

void TestUtils::formatCurrency()
{
    QFETCH(int, country);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(veltaro::formatCurrency(value, Country(country)), expected);
}

void TestUtils::monthNameEs()
{
    QCOMPARE(MonthNameEs(1), QStringLiteral("Enero"));
    QCOMPARE(MonthNameEs(12), QStringLiteral("Diciembre"));
    // Month 0 has no name of its own and must give the name of the current month.
    QCOMPARE(MonthNameEs(0), MonthNameEs(QDate::currentDate().month()));
}

void TestUtils::version()
{
    // The full version has four dot-separated parts and begins with the short version followed by
    // a point.
    QVERIFY(GetProgramVersion().count(QLatin1Char('.')) == 3);
    QVERIFY(GetProgramVersion().startsWith(GetProgramVersionShort() + QLatin1Char('.')));
}

void TestUtils::periods_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("yearLabel");
    // A plan starting in October 2027: plan month 4 is January of 2028.
    QTest::newRow("october start, month 1") << 10 << 1 << "OCT 2027" << "1º";
    QTest::newRow("october start, month 4") << 10 << 4 << "ENE 2028" << "1º";
    QTest::newRow("october start, month 13") << 10 << 13 << "OCT 2028" << "2º";
    // With a January start the year label is the calendar year. With any other start it is the
    // plan year as an ordinal, as with "1º" and "2º" above.
    QTest::newRow("january start, month 12") << 1 << 12 << "DIC 2027" << "2027";
    // Month 60 is December of the fifth plan year: 2027 + 4 = 2031.
    QTest::newRow("january start, month 60") << 1 << 60 << "DIC 2031" << "2031";
}

void TestUtils::periods()
{
    QFETCH(int, mes);
    QFETCH(int, month);
    QFETCH(QString, label);
    QFETCH(QString, yearLabel);
    // Start month from the row, start year 2027 and five plan years. For example, month 13 of the
    // October plan is October 2028, the first month of plan year 2.
    const PlanCalendar cal{mes, 2027, 5};
    QCOMPARE(MonthLabel(month, cal), label);
    QCOMPARE(YearLabel(YearOfMonth(month), cal), yearLabel);
    // MonthOfYear wraps every 12 months, so 13 gives 1. IsYearStart holds for 13, 25 and so on,
    // but not for month 1.
    QCOMPARE(MonthOfYear(month), (month - 1) % 12 + 1);
    QCOMPARE(IsYearStart(month), month != 1 && (month - 1) % 12 == 0);
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
