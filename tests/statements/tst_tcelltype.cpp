/*
 * Exercises cell formatting and arithmetic. FormatNumberMask renders a Money through a number mask
 * in a country's locale, and FormatCellText turns a TCellType into display text by its value kind
 * and format. CellValue::plus adds two cell values, and ScheduleAmountFormat derives a two-decimal
 * mask from an amounts mask. Each slot is data-driven, pairing inputs with the expected text or
 * value.
 */
#include "tableformats.h"
#include "tcelltype.h"

#include <QtTest>

using namespace veltaro;

class TestTCellType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberMask_data();
    void numberMask();
    void cellText_data();
    void cellText();
    void sums_data();
    void sums();
    void scheduleFormat_data();
    void scheduleFormat();
};

namespace {

// Builds an exact Money from decimal text through Money::parse for the data rows.
Money money(const char *text)
{
    Money m;
    Money::parse(QString::fromLatin1(text), &m);
    return m;
}

} // namespace

void TestTCellType::numberMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<Money>("value");
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("expected");
    // In this mask the comma groups thousands and the final 0 forces at least one digit. Spain's
    // locale prints groups with a dot.
    const QString amounts = QStringLiteral("###,##0");
    QTest::newRow("thousands, no decimals") << amounts << money("1234567.4999") << Country::ES << QStringLiteral("1.234.567");
    // Halves round away from zero on both signs: 2.5 gives 3 and -1 234.5 gives -1 235.
    QTest::newRow("half rounds away from zero") << amounts << money("2.5") << Country::ES << QStringLiteral("3");
    QTest::newRow("negative") << amounts << money("-1234.5") << Country::ES << QStringLiteral("-1.235");
    // -0.4 rounds to 0 and prints without a minus sign.
    QTest::newRow("negative rounding to nothing has no sign") << amounts << money("-0.4") << Country::ES << QStringLiteral("0");
    QTest::newRow("zero keeps its last 0") << amounts << Money() << Country::ES << QStringLiteral("0");
    // Characters outside the digit pattern, such as " €", "$" or "%", are copied as literals. "%"
    // does not scale the value, so 12.345 shows as 12,35%.
    QTest::newRow("symbol after, two decimals") << QStringLiteral("###,##0.00 €") << money("1234.567") << Country::ES
                                                << QStringLiteral("1.234,57 €");
    // Mexico's locale swaps the separators, and the minus sign goes before a leading symbol.
    QTest::newRow("Mexico, symbol before") << QStringLiteral("$###,##0.00") << money("-1234.5") << Country::MX
                                           << QStringLiteral("-$1,234.50");
    QTest::newRow("percent is a literal") << QStringLiteral("##0.00%") << money("12.345") << Country::ES
                                          << QStringLiteral("12,35%");
    // "#" decimals are optional: 1234.5 keeps one decimal, while 7 keeps none and loses its
    // decimal separator.
    QTest::newRow("optional decimals") << QStringLiteral("0.####") << money("1234.5") << Country::ES
                                       << QStringLiteral("1234,5");
    QTest::newRow("whole value, optional decimals") << QStringLiteral("0.####") << money("7") << Country::ES
                                                    << QStringLiteral("7");
    // ";" separates the positive, negative and zero sections. The negative section prints the
    // absolute value, and a quoted text replaces the number.
    QTest::newRow("sections: negative without sign") << QStringLiteral("0;(0)") << money("-5") << Country::ES
                                                     << QStringLiteral("(5)");
    QTest::newRow("sections: zero") << QStringLiteral("0;-0;\"nada\"") << Money() << Country::ES
                                    << QStringLiteral("nada");
}

void TestTCellType::numberMask()
{
    QFETCH(QString, mask);
    QFETCH(Money, value);
    QFETCH(Country, country);
    QTEST(FormatNumberMask(mask, value, variantLocale(country)), "expected");
}

void TestTCellType::cellText_data()
{
    QTest::addColumn<CellValue>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << CellValue(QStringLiteral("Ventas")) << QString() << QStringLiteral("Ventas");
    QTest::newRow("empty with a format") << CellValue() << QStringLiteral("###,##0") << QString();
    QTest::newRow("empty text with a format") << CellValue(QString()) << QStringLiteral("###,##0") << QString();
    QTest::newRow("null") << CellValue::null() << QStringLiteral("###,##0.00") << QString();
    // An undefined value under a number format shows a dash, while empty, empty-text and null
    // cells show nothing.
    QTest::newRow("undefined under a number format") << CellValue::undefined() << QStringLiteral("##0.00%")
                                                     << QStringLiteral("—");
    // Without a format, an amount prints with the locale's decimal comma and no grouping.
    QTest::newRow("amount without format") << CellValue(money("-12.5")) << QString() << QStringLiteral("-12,5");
    QTest::newRow("units") << CellValue::number(1234.5) << QStringLiteral("##,##0") << QStringLiteral("1.235");
    QTest::newRow("integer") << CellValue::integer(0) << QStringLiteral("###,###,##0") << QStringLiteral("0");
    // Text under a number format renders as "ERROR".
    QTest::newRow("text under a number format") << CellValue(QStringLiteral("8 años")) << QStringLiteral("##0")
                                                << QStringLiteral("ERROR");
}

void TestTCellType::cellText()
{
    QFETCH(CellValue, value);
    QFETCH(QString, format);
    TCellType cell;
    cell.Value = value;
    cell.setFormat(format);
    QTEST(FormatCellText(cell, variantLocale(Country::ES)), "expected");
}

void TestTCellType::sums_data()
{
    QTest::addColumn<CellValue>("a");
    QTest::addColumn<CellValue>("b");
    QTest::addColumn<CellValue>("sum");
    QTest::newRow("integers") << CellValue::integer(2) << CellValue::integer(3) << CellValue::integer(5);
    // An integer with an amount gives an amount, and any floating operand makes the sum floating.
    QTest::newRow("integer and amount give an amount") << CellValue::integer(0) << CellValue(money("1.5"))
                                                       << CellValue(money("1.5"));
    // Amounts add exactly, so 0.1 + 0.2 is exactly 0.3.
    QTest::newRow("amounts stay exact") << CellValue(money("0.1")) << CellValue(money("0.2")) << CellValue(money("0.3"));
    QTest::newRow("a floating value makes it floating") << CellValue(money("1")) << CellValue::number(0.5)
                                                        << CellValue::number(1.5);
}

void TestTCellType::sums()
{
    QFETCH(CellValue, a);
    QFETCH(CellValue, b);
    // plus returns an empty result when the sum cannot be formed, so the dereference relies on
    // each data row being addable.
    QTEST(*a.plus(b), "sum");
    // Neither a text nor a figure without a value can be added.
    QVERIFY(!a.plus(CellValue(QStringLiteral("x"))));
    QVERIFY(!a.plus(CellValue::undefined()));
    QVERIFY(!CellValue().plus(a));
}

void TestTCellType::scheduleFormat_data()
{
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("expected");
    // A mask without decimals gets ".00" before any trailing symbol, and a mask that already has
    // decimals is returned unchanged.
    QTest::newRow("no decimals") << QStringLiteral("###,##0") << QStringLiteral("###,##0.00");
    QTest::newRow("symbol after") << QStringLiteral("###,##0 €") << QStringLiteral("###,##0.00 €");
    QTest::newRow("symbol before") << QStringLiteral("$###,##0") << QStringLiteral("$###,##0.00");
    QTest::newRow("decimals already") << QStringLiteral("###,##0.000") << QStringLiteral("###,##0.000");
}

void TestTCellType::scheduleFormat()
{
    QFETCH(QString, amounts);
    QTEST(ScheduleAmountFormat(amounts), "expected");
}

QTEST_GUILESS_MAIN(TestTCellType)
#include "tst_tcelltype.moc"
