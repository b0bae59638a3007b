// The balance sheet balances: over many generated plans, "TOTAL ACTIVO" equals "TOTAL PASIVO"
// to the ten-thousandth at the end of every plan year, the annual cash flow's cash equals the
// closing cash of the monthly tables, and the sales table, the cash flow and the income
// statement count the same sales and purchases as the engine; the statements in the official
// abbreviated models have the same totals and net profit. A plan whose figures pass the
// 64-bit count is refused with AmountOverflow, never shown wrapped.

#include "randomplan.h"
#include "errors.h"
#include "glossary.h"
#include "statementstest.h"
#include "tbalance.h"
#include "tcashflow.h"
#include "ttablesmgr.h"

#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

class TestBalanceProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void balancesInEveryYear();
};

namespace {

// Every row of the balance sheet with its figures, for a failure's message.
QString dump(TBalance &b)
{
    QString out;
    for (int r = 0; r < b.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < b.ColCount(); ++c) {
            const TCellType cell = b.GetCell(c, r);
            cells << (cell.Value.isNumber() ? cell.Value.toMoney().toString() : cell.Value.text());
        }
        out += cells.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
    return out;
}

} // namespace

void TestBalanceProperty::balancesInEveryYear()
{
    const int plans = qEnvironmentVariableIntValue("VELTARO_BALANCE_PLANS") > 0
        ? qEnvironmentVariableIntValue("VELTARO_BALANCE_PLANS")
        : 250;
    int years = 0;
    int refused = 0;
    for (int seed = 1; seed <= plans; ++seed) {
        PlanFixture f;
        const RandomPlanSummary summary = FillRandomPlan(f, {quint32(seed), 1, 0});
        TTablesMgr manager(f.dtm());
        // One plan in four follows the Mexican staff rules, and reads in Mexican words.
        const Country country = seed % 4 == 0 ? Country::MX : Country::ES;
        manager.engine().context().setCountry(country);
        const QString totalLiabilities = term(Term::TotalLiabilities, country);
        const QString netCashOfMonth = term(Term::MonthCashFlow, country);
        const QString netCashOfYear = term(Term::YearCashFlow, country);
        const QString cash = term(Term::CumulativeCashFlow, country);
        manager.CreateTables();
        try {
            manager.Refresh();
            manager.Balance();
        } catch (const AmountOverflow &) {
            QVERIFY2(summary.large, qPrintable(QStringLiteral("Plan %1 (%2)").arg(seed).arg(summary.describe())));
            ++refused;
            continue;
        }
        TBalance *balance = manager.Balance();
        QVERIFY(balance);
        TCashFlowAnual *annual = manager.CashFlowAnual();
        TResultTable &income = *manager.GetTable(7, true);
        TResultTable &sales = *manager.GetTable(3, true);
        TResultTable &abridged = *manager.GetTable(36, true);
        TResultTable &abridgedIncome = *manager.GetTable(37, true);
        const TComprasVentas &engineSales = manager.engine().Sales();
        const int collections = rowOf(*annual, QStringLiteral("Cobros"));
        const int purchases = rowOf(*annual, QStringLiteral("Compras"));
        for (int y = 1; y <= summary.years; ++y) {
            const Money assets = balance->TotalAssets(y);
            const Money liabilities = balance->TotalLiabilities(y);
            const QString plan = QStringLiteral("Plan %1 (%2), año %3").arg(seed).arg(summary.describe()).arg(y);
            if (assets != liabilities) {
                QFAIL(qPrintable(QStringLiteral("%1: activo %2, pasivo %3, diferencia %4\n%5")
                                     .arg(plan, assets.toString(), liabilities.toString(),
                                          (assets - liabilities).toString(), dump(*balance))));
            }
            QCOMPARE(amountAt(*balance, QStringLiteral("TOTAL ACTIVO"), y), amountAt(*balance, totalLiabilities, y));
            // The statement adds up as shown: the totals of its blocks make up its two totals.
            const auto shown = [&](int block) { return balance->Block(block).ColTotal(y).Value.toMoney(); };
            QCOMPARE(shown(TBalance::BlockNonCurrentAssets) + shown(TBalance::BlockCurrentAssets),
                     amountAt(*balance, QStringLiteral("TOTAL ACTIVO"), y));
            QCOMPARE(shown(TBalance::BlockEquity) + shown(TBalance::BlockNonCurrentLiabilities)
                         + shown(TBalance::BlockCurrentLiabilities),
                     amountAt(*balance, totalLiabilities, y));
            // Cash: every month's net flow is what the blocks above it list (collections less
            // payments), and the annual and monthly tables close the year with the same cash.
            TCashFlow &monthly = *manager.CashFlowOfYear(y);
            for (int c = 1; c <= 12; ++c)
                QVERIFY2(amountAt(monthly, netCashOfMonth, c)
                             == amountAt(monthly, QStringLiteral("Cobros"), c) - amountAt(monthly, QStringLiteral("Pagos"), c),
                         qPrintable(QStringLiteral("%1, mes %2").arg(plan).arg(c)));
            QVERIFY2(amountAt(*annual, netCashOfYear, y)
                         == amountAt(*annual, QStringLiteral("Cobros"), y) - amountAt(*annual, QStringLiteral("Pagos"), y),
                     qPrintable(plan));
            QCOMPARE(amountAt(monthly, cash, 12), amountAt(*annual, cash, y));
            QCOMPARE(amountAt(*annual, cash, y), manager.engine().YearEndCash()[y]);

            // Sales: the sales table, the income statement and the engine.
            const Money sold = engineSales.YearSales(y);
            if (rowOf(sales, QStringLiteral("Totales")) >= 0)
                QVERIFY2(amountAt(sales, QStringLiteral("Totales"), y) == sold, qPrintable(plan));
            QVERIFY2(amountAt(income, QStringLiteral("Ventas"), y) == sold, qPrintable(plan));
            // Collections of every product and purchases paid: the cash flow and the engine.
            Money collected, paid;
            for (int m = 12 * y - 11; m <= 12 * y; ++m) {
                collected += engineSales.MonthCollections(m);
                paid += engineSales.MonthPurchasePayments(m);
            }
            Money products;
            for (int r = collections + 1; r < annual->RowCount(); ++r) {
                if (!annual->GetCell(0, r).Value.text().startsWith(QStringLiteral("Producto")))
                    break;
                products += annual->GetCell(y, r).Value.toMoney();
            }
            QVERIFY2(products == collected, qPrintable(plan + QStringLiteral(": cobros %1, motor %2").arg(products.toString(), collected.toString())));
            QVERIFY2(annual->GetCell(y, purchases).Value.toMoney() == paid, qPrintable(plan));

            // The official abbreviated models lay the same figures out elsewhere: their two
            // totals are the balance sheet's, their last line the net profit.
            const QString assetsTotal = seed % 4 == 0 ? QStringLiteral("Total activo") : QStringLiteral("TOTAL ACTIVO (A + B)");
            QVERIFY2(amountAt(abridged, assetsTotal, y) == assets, qPrintable(plan));
            QVERIFY2(abridged.GetCell(y, abridged.RowCount() - 1).Value.toMoney() == liabilities, qPrintable(plan));
            QVERIFY2(abridgedIncome.GetCell(y, abridgedIncome.RowCount() - 1).Value.toMoney()
                         == manager.engine().Figures().year(PlanFigures::Year::NetProfit, y),
                     qPrintable(plan));
            ++years;
        }
    }
    QVERIFY2(refused < plans / 10 + 1, qPrintable(QStringLiteral("%1 planes rechazados").arg(refused)));
    qInfo("%d planes y %d años comprobados: el balance cuadra en todos (%d rechazados por cifras demasiado grandes).",
          plans, years, refused);
}

QTEST_GUILESS_MAIN(TestBalanceProperty)
#include "tst_balanceproperty.moc"
