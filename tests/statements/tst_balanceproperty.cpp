// The balance sheet balances: over many generated plans, "TOTAL ACTIVO" equals "TOTAL PASIVO"
// to the ten-thousandth at the end of every plan year, and the annual cash flow's cash equals
// the closing cash of the monthly tables.

#include "randomplan.h"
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
    for (int seed = 1; seed <= plans; ++seed) {
        PlanFixture f;
        const RandomPlanSummary summary = FillRandomPlan(f, {quint32(seed), 1, 0});
        TTablesMgr manager(f.dtm());
        // One plan in four follows the Mexican staff rules.
        if (seed % 4 == 0)
            manager.engine().context().setCountry(Country::MX);
        manager.CreateTables();
        manager.Refresh();
        TBalance *balance = manager.Balance();
        QVERIFY(balance);
        TCashFlowAnual *annual = manager.CashFlowAnual();
        for (int y = 1; y <= summary.years; ++y) {
            const Money assets = balance->TotalAssets(y);
            const Money liabilities = balance->TotalLiabilities(y);
            if (assets != liabilities) {
                QFAIL(qPrintable(QStringLiteral("Plan %1 (%2), año %3: activo %4, pasivo %5, diferencia %6\n%7")
                                     .arg(seed)
                                     .arg(summary.describe())
                                     .arg(y)
                                     .arg(assets.toString(), liabilities.toString(),
                                          (assets - liabilities).toString(), dump(*balance))));
            }
            manager.CashFlowOfYear(y);
            QCOMPARE(annual->CashAtYearEnd[y], manager.engine().YearEndCash()[y]);
            ++years;
        }
    }
    qInfo("%d planes y %d años comprobados: el balance cuadra en todos.", plans, years);
}

QTEST_GUILESS_MAIN(TestBalanceProperty)
#include "tst_balanceproperty.moc"
