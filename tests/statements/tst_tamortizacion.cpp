/*
 * Checks the loan schedule tables (id 28) and the depreciation tables (id 30), each fetched by the
 * key of the funding or investment row it shows. A loan schedule has a header row, one row per
 * instalment and a closing total row. A depreciation schedule spreads the investment over calendar
 * years by months of use and has no grand total row. missingLoan builds the tables first, then
 * removes the loan and recalculates its table.
 */
#include "loanpayment.h"
#include "statementstest.h"

using namespace veltaro;
using namespace veltaro::test;

class TestTAmortizacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loanSchedule_data();
    void loanSchedule();
    void depreciationSchedule();
    void missingLoan();
};

void TestTAmortizacion::loanSchedule_data()
{
    QTest::addColumn<Money>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("term");
    QTest::addColumn<QString>("firstInstalment");
    QTest::newRow("12 000 without interest") << M("12000") << 0.0 << 12 << QStringLiteral("1.000,00");
    // The first instalment is compared as formatted text; for example, 12.000 without interest
    // over 12 months gives 1.000,00 a month.
    QTest::newRow("10 000 at 6 % over 24 months") << M("10000") << 6.0 << 24 << QStringLiteral("443,21");
}

void TestTAmortizacion::loanSchedule()
{
    QFETCH(Money, amount);
    QFETCH(double, rate);
    QFETCH(int, term);
    PlanFixture f;
    // No decimals for amounts: the schedules still show cents.
    f.setCompany({{QStringLiteral("DecimalesMoneda"), 0}});
    const qint64 id = f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = amount, .mes = 3,
                                    .plazo = term, .interes = rate});
    Tables tables(f);
    TResultTable *t = tables.mgr.GetTableByKey(28, int(id));
    QVERIFY(t);
    QVERIFY(!t->HasChart());
    // There are term + 2 rows: the header, one row per instalment, and the closing total.
    QCOMPARE(t->RowCount(), term + 2);
    QCOMPARE(t->ColCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << textAt(*t, c, 0);
    QCOMPARE(headers, QStringList({QStringLiteral("Fecha"), QStringLiteral("Cuota"), QStringLiteral("Intereses"),
                                   QStringLiteral("Amortización"), QStringLiteral("Amortizado"), QStringLiteral("Pendiente")}));
    // The loan starts in month 3, so the first date reads MAR 2027.
    QCOMPARE(textAt(*t, 0, 1), QStringLiteral("MAR 2027"));
    QTEST(textAt(*t, 1, 1), "firstInstalment");
    QCOMPARE(t->GetColWidth(3), 65);
    // The last row sums instalments, interest and principal, and leaves the rest blank.
    const int last = t->RowCount() - 1;
    const Money instalment = LoanInstalmentAmount(term, Percent(rate), amount);
    QCOMPARE(t->GetCell(1, last).Value.toMoney(), instalment * term);
    QCOMPARE(t->GetCell(2, last).Value.toMoney(), LoanTotalInterest(term, Percent(rate), amount));
    // The principal total is checked against the cumulative Amortizado of the last instalment row,
    // not against the loan amount.
    QCOMPARE(t->GetCell(3, last).Value.toMoney(), t->GetCell(4, last - 1).Value.toMoney());
    QVERIFY(t->GetCell(4, last).Value.isNull());
    QVERIFY(t->GetCell(5, last).Value.isNull());
    QCOMPARE(textAt(*t, 5, last), QString());
}

void TestTAmortizacion::depreciationSchedule()
{
    PlanFixture f;
    // 12.000 at 25 % is 3.000 a year, or 250 a month. Nine months from April give 2.250 in 2027,
    // and the three months left in 2031 give 750, bringing the cumulative to exactly 12.000.
    const qint64 id = f.addInvestment({.concepto = QStringLiteral("Escaparate"), .importe = M("12000"), .mes = 4,
                                       .amortizacion = 25});
    Tables tables(f);
    TResultTable *t = tables.mgr.GetTableByKey(30, int(id));
    QVERIFY(t);
    // A value of 0 means no grand total row, so the last row is the 2031 line.
    QCOMPARE(t->GrandTotalRowPos(), quint8(0));
    QStringList rows;
    for (int r = 0; r < t->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->ColCount(); ++c)
            cells << textAt(*t, c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    // Four years from April: nine months in the first plan year, three in the last.
    QCOMPARE(rows, QStringList({QStringLiteral("Año|Meses|Amortización|Importe|Acumulado"),
                                QStringLiteral("2027|9|25,00 %|2.250,00|2.250,00"),
                                QStringLiteral("2028|12|25,00 %|3.000,00|5.250,00"),
                                QStringLiteral("2029|12|25,00 %|3.000,00|8.250,00"),
                                QStringLiteral("2030|12|25,00 %|3.000,00|11.250,00"),
                                QStringLiteral("2031|3|25,00 %|750,00|12.000,00")}));
}

void TestTAmortizacion::missingLoan()
{
    PlanFixture f;
    const qint64 id = f.addFunding({.tipo = 1, .concepto = QStringLiteral("Préstamo"), .importe = M("1000"), .mes = 1,
                                    .plazo = 10});
    f.reread();
    // The tables are built and refreshed while the loan still exists, so the manager holds a
    // schedule table for it.
    TTablesMgr mgr(f.dtm());
    mgr.CreateTables();
    mgr.Refresh();
    // The loan goes without a rebuild: its table has no rows and no caption.
    f.exec(QStringLiteral("UPDATE Financiación SET Plazo = 0"));
    f.exec(QStringLiteral("DELETE FROM Financiación WHERE IdFinanciación = ?"), {id});
    // The loan's schedule is the last table the manager holds, and the test asserts that its id is
    // 28.
    TResultTable *t = mgr.GetTableAt(mgr.TableCount() - 1);
    QCOMPARE(t->Id(), 28);
    // Recalculating after the loan is deleted leaves only two rows and an empty title, and exactly
    // one entry lands in the plan's rec.boxes.
    t->Calculate();
    QCOMPARE(t->RowCount(), 2);
    QCOMPARE(t->GetTitle(), QString());
    QCOMPARE(f.plan().rec.boxes.size(), 1);
}

QTEST_GUILESS_MAIN(TestTAmortizacion)
#include "tst_tamortizacion.moc"
