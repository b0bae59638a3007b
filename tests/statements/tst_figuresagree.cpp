// The statements and the engine count the same lines: plans users can make (members deleted,
// repeated names, investments without a kind, orphan rows of stored plans) keep the sales
// table, the cash flow and the income statement in agreement and the balance sheet balanced.

#include "statementstest.h"

#include "datarules.h"
#include "errors.h"
#include "sqlitedb.h"
#include "tablecatalogue.h"
#include "tbalance.h"
#include "tctaresult.h"
#include "tdtm.h"
#include "ttableconfig.h"

using namespace veltaro;
using namespace veltaro::test;

class TestFiguresAgree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memberDeletedThroughTheRules_data();
    void memberDeletedThroughTheRules();
    void orphanRowsOfStoredPlans();
    void repeatedProductNames();
    void investmentWithoutKind();
    void newInvestmentGetsTheDefaultKind();
    void formattingSurvivesAnImplicitRebuild();
    void noOrphanGrowthRows();
    void emptyBlocksKeepTheirLabels();
    void emptyNonCurrentAssetsShowTheSymbol();
    void figuresBeyondTheCountAreReported();
};

namespace {

int count(PlanFixture &f, const QString &sql)
{
    Statement s = f.db().prepare(sql);
    return s.step() ? int(s.int64(0)) : -1;
}

// The income statement, the annual sales table and the balance sheet agree in every year.
void verifyAgreement(Tables &t, int years)
{
    TResultTable &income = t(7);
    TResultTable &sales = t(3);
    TResultTable &balance = t(8);
    // A plan without sales has no sales table to speak of.
    const int totals = rowOf(sales, QStringLiteral("Totales"));
    for (int y = 1; y <= years; ++y) {
        const Money sold = totals < 0 ? Money() : sales.GetCell(y, totals).Value.toMoney();
        QCOMPARE(sold, amountAt(income, QStringLiteral("Ventas"), y));
        QCOMPARE(amountAt(balance, QStringLiteral("TOTAL ACTIVO"), y), amountAt(balance, QStringLiteral("TOTAL PASIVO"), y));
    }
}

// A plan with prices per channel: "Camisa" sold through "Tienda" and "Web", 10 units a month at
// 10 and 20, paid at once.
struct ChannelPlan
{
    PlanFixture f;
    qint64 shop = 0;
    qint64 web = 0;
    ChannelPlan()
    {
        f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("C")}, {QStringLiteral("AñosPlan"), 3}});
        shop = f.addMember(QStringLiteral("Canal"), QStringLiteral("Tienda"));
        web = f.addMember(QStringLiteral("Canal"), QStringLiteral("Web"));
        const qint64 shirt = f.addProduct(QStringLiteral("Camisa"));
        for (const auto &[member, price] : {std::pair{shop, 10}, std::pair{web, 20}}) {
            f.addPrice({.product = shirt, .member = member, .compra = Money::fromUnits(4), .venta = Money::fromUnits(price)});
            const qint64 venta = f.addSales({.product = shirt, .months = PlanFixture::each(10), .member = member});
            for (int y = 2; y <= 3; ++y)
                f.addSalesEvolution(venta, y, 0);
        }
        f.addFunding({.tipo = 2, .importe = Money::fromUnits(1000)});
    }
};

} // namespace

void TestFiguresAgree::memberDeletedThroughTheRules_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("the user agrees") << true;
    QTest::newRow("the user declines") << false;
}

// Deleting a channel with prices used to delete only its chapter: the engine went on counting
// its sales (900 in the income statement against 450 in the sales table) and the balance sheet
// no longer balanced.
void TestFiguresAgree::memberDeletedThroughTheRules()
{
    QFETCH(bool, agree);
    ChannelPlan p;
    PlanFixture &f = p.f;
    f.reread();
    Tdtm &d = f.dtm();
    f.plan().rec.answer = agree ? Answer::Yes : Answer::No;
    QVERIFY(d.tblCanal->locateKey(p.web));
    if (agree) {
        d.tblCanal->remove();
    } else {
        QVERIFY_THROWS_EXCEPTION(SilentAbort, d.tblCanal->remove());
    }
    QCOMPARE(f.plan().rec.boxes.size(), 1);
    QCOMPARE(f.plan().rec.boxes.first().main, QStringLiteral("El canal «Web» tiene precios y ventas."));

    const int left = agree ? 0 : 1;
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM Canal WHERE IdCanal = %1").arg(p.web)), left);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM Precio WHERE IdCanal = %1").arg(p.web)), left);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM Venta WHERE IdCanal = %1").arg(p.web)), left);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM EvoluciónVenta WHERE IdVenta NOT IN (SELECT IdVenta FROM Venta)")), 0);
    QCOMPARE(d.tblVenta->totalRowCount(), count(f, QStringLiteral("SELECT COUNT(*) FROM Venta")));

    Tables t(f);
    verifyAgreement(t, 3);
    QCOMPARE(amountAt(t(7), QStringLiteral("Ventas"), 1), Money::fromUnits(agree ? 1200 : 3600));
}

// A stored plan whose member went without its prices and sales: engine and tables leave those
// rows out alike.
void TestFiguresAgree::orphanRowsOfStoredPlans()
{
    ChannelPlan p;
    p.f.exec(QStringLiteral("DELETE FROM Canal WHERE IdCanal = ?"), {p.web});
    Tables t(p.f);
    verifyAgreement(t, 3);
    QCOMPARE(amountAt(t(7), QStringLiteral("Ventas"), 1), Money::fromUnits(1200));
    QCOMPARE(t.mgr.engine().Sales().LineCount(), 1);
}

// Two products of the same name were merged by name and counted twice (3 120 in the income
// statement against 1 440 in the sales table).
void TestFiguresAgree::repeatedProductNames()
{
    PlanFixture f;
    for (int price : {10, 30}) {
        const qint64 id = f.addProduct(QStringLiteral("Camisa"));
        f.addPrice({.product = id, .compra = Money::fromUnits(2), .venta = Money::fromUnits(price), .periodoCobro = 30});
        f.addSales({.product = id, .months = PlanFixture::each(5)});
    }
    f.addFunding({.tipo = 2, .importe = Money::fromUnits(500)});
    Tables t(f);
    verifyAgreement(t, 3);
    QCOMPARE(amountAt(t(7), QStringLiteral("Ventas"), 1), Money::fromUnits(2400));
    // The cash flow collects each product on its own line.
    TResultTable &cash = t(monthlyCashFlowId(1));
    const int first = rowOf(cash, QStringLiteral("Camisa"));
    QVERIFY(first > 0);
    QCOMPARE(rowOf(cash, QStringLiteral("Camisa"), first + 1), first + 1);
    // Sales of month 1 with VAT, collected a month later.
    QCOMPARE(cash.GetCell(2, first).Value.toMoney(), M("60.5"));
    QCOMPARE(cash.GetCell(2, first + 1).Value.toMoney(), M("181.5"));
}

// An investment without a kind was depreciated and paid by the engine but left out of the
// non-current assets and the investment and funding tables (assets 15 000 against 19 500).
void TestFiguresAgree::investmentWithoutKind()
{
    PlanFixture f;
    f.addFunding({.tipo = 2, .importe = Money::fromUnits(20000)});
    f.addInvestment({.concepto = QStringLiteral("Furgoneta"), .importe = Money::fromUnits(15000), .amortizacion = 20});
    f.exec(QStringLiteral("UPDATE Inversión SET IdTipoInversión = NULL"));
    Tables t(f);
    verifyAgreement(t, 3);
    TResultTable &balance = t(8);
    const int heading = rowOf(balance, QStringLiteral("Inmovilizado material"));
    QVERIFY(heading > 0);
    QCOMPARE(rowOf(balance, QStringLiteral("Furgoneta")), heading + 1);
    QCOMPARE(amountAt(balance, QStringLiteral("Furgoneta"), 1), Money::fromUnits(12000));
    QCOMPARE(amountAt(t(9), QStringLiteral("Furgoneta"), 1), Money::fromUnits(15000));
    QCOMPARE(amountAt(t(13), QStringLiteral("Inversión"), 1), Money::fromUnits(15000));
}

void TestFiguresAgree::newInvestmentGetsTheDefaultKind()
{
    PlanFixture f;
    f.reread();
    PlanTable &inv = *f.dtm().tblInversion;
    inv.append();
    QCOMPARE(inv.field(QStringLiteral("IdTipoInversión")).asInt(), DefaultInvestmentKind);
    inv.field(QStringLiteral("Concepto")).setValue(QStringLiteral("Ordenador"));
    inv.field(QStringLiteral("Importe")).setValue(QStringLiteral("900"));
    // Cleared by the user: the post puts the default back.
    inv.field(QStringLiteral("IdTipoInversión")).clear();
    inv.post();
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM Inversión WHERE IdTipoInversión = %1").arg(DefaultInvestmentKind)), 1);
}

// Adding a depreciable investment makes new tables; the rebuild used to drop the formatting
// changed since the last save, and the saved plan kept the old colour.
void TestFiguresAgree::formattingSurvivesAnImplicitRebuild()
{
    PlanFixture f;
    TestPlan &plan = f.plan();
    const QString path = plan.path(QStringLiteral("color.vtx"));
    {
        Tables t(f);
        t.mgr.attachFileCommands(*plan.file);
        t(8).GetConfig().setColor(0x00123456);
        f.addInvestment({.concepto = QStringLiteral("Máquina"), .importe = Money::fromUnits(1000), .amortizacion = 10});
        f.reread();
        t.mgr.Invalidate();
        QVERIFY(t.mgr.GetTable(7, true));
        QCOMPARE(t(8).GetConfig().Color(), 0x00123456);
        plan.ui.saveName = path;
        QVERIFY(plan.file->SavePlanAs());
        plan.file->ClosePlan();
    }
    QVERIFY(plan.file->OpenFile(path));
    QCOMPARE(TTableConfig(f.dtm(), 8).Color(), 0x00123456);
}

// Setting a price to 0 and deleting a product left their sales' growth rows behind.
void TestFiguresAgree::noOrphanGrowthRows()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("AñosPlan"), 4}, {QStringLiteral("VentasPor"), QStringLiteral("1")}});
    f.reread();
    Tdtm &d = f.dtm();
    const auto orphans = [&] {
        return count(f, QStringLiteral("SELECT COUNT(*) FROM EvoluciónVenta WHERE IdVenta NOT IN (SELECT IdVenta FROM Venta)"));
    };
    d.tblProducto->append();
    d.tblProducto->field(QStringLiteral("Nombre")).setValue(QStringLiteral("Camisa"));
    d.tblProducto->post();
    const qint64 product = d.tblProducto->currentKey();
    d.tblPrecio->append();
    d.tblPrecio->field(QStringLiteral("IdProducto")).setValue(product);
    d.tblPrecio->field(QStringLiteral("Venta")).setValue(QStringLiteral("10"));
    d.tblPrecio->post();
    QVERIFY(count(f, QStringLiteral("SELECT COUNT(*) FROM EvoluciónVenta")) > 0);

    d.tblPrecio->edit();
    d.tblPrecio->field(QStringLiteral("Venta")).setValue(QStringLiteral("0"));
    d.tblPrecio->post();
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM Venta")), 0);
    QCOMPARE(orphans(), 0);

    d.tblPrecio->edit();
    d.tblPrecio->field(QStringLiteral("Venta")).setValue(QStringLiteral("12"));
    d.tblPrecio->post();
    // Sales entered per year, then for the first year only.
    f.dtm().tblEmpresa->edit();
    f.dtm().tblEmpresa->field(QStringLiteral("VentasPor")).setValue(QStringLiteral("5"));
    f.dtm().tblEmpresa->post();
    f.dtm().tblEmpresa->edit();
    f.dtm().tblEmpresa->field(QStringLiteral("VentasPor")).setValue(QStringLiteral("1"));
    f.dtm().tblEmpresa->post();
    QCOMPARE(orphans(), 0);

    QVERIFY(d.tblProducto->locateKey(product));
    d.tblProducto->remove();
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM EvoluciónVenta")), 0);
    QCOMPARE(d.tblEvolucionVenta->totalRowCount(), 0);
}

// A plan without collections showed its cash flow's first line as "0", and an empty plan's
// annual cash flow an unlabelled line of zeros among the payments.
void TestFiguresAgree::emptyBlocksKeepTheirLabels()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("SimboloMoneda"), true}});
    Tables t(f);
    for (int id : {monthlyCashFlowId(1), 6}) {
        TResultTable &cash = t(id);
        const int collections = rowOf(cash, QStringLiteral("Cobros"));
        QVERIFY2(collections > 0, qPrintable(QString::number(id)));
        QCOMPARE(textAt(cash, 1, collections), QStringLiteral("0 €"));
        QCOMPARE(textAt(cash, 1, rowOf(cash, QStringLiteral("Cash flow acumulado"))), QStringLiteral("0 €"));
        for (int r = 1; r < cash.RowCount(); ++r)
            QVERIFY2(!cash.GetCell(0, r).Value.text().trimmed().isEmpty(),
                     qPrintable(QStringLiteral("tabla %1, fila %2").arg(id).arg(r)));
        QCOMPARE(cash.ChartData().series.value(0).title, QStringLiteral("Cobros"));
    }
}

// A new plan's balance sheet showed "Activo no corriente" (and "Pasivo no corriente") as a bare 0
// beside amounts with the currency symbol.
void TestFiguresAgree::emptyNonCurrentAssetsShowTheSymbol()
{
    PlanFixture f;
    f.setCompany({{QStringLiteral("SimboloMoneda"), true}});
    Tables t(f);
    TResultTable &balance = t(8);
    const int current = rowOf(balance, QStringLiteral("Activo corriente"));
    for (const char *label : {"Activo no corriente", "Pasivo no corriente"}) {
        const int r = rowOf(balance, QString::fromUtf8(label));
        QVERIFY(r > 0);
        for (int c = 1; c < balance.ColCount(); ++c) {
            QCOMPARE(balance.GetCell(c, r).Format, balance.GetCell(c, current).Format);
            QCOMPARE(textAt(balance, c, r), QStringLiteral("0 €"));
        }
    }
}

// Amounts and units within their fields' ranges can still multiply beyond the count: the
// recalculation says so instead of showing wrapped numbers.
void TestFiguresAgree::figuresBeyondTheCountAreReported()
{
    PlanFixture f;
    const qint64 id = f.addProduct(QStringLiteral("Avión"));
    f.addPrice({.product = id, .compra = Money::fromUnits(1), .venta = Money::fromUnits(Money::MaxEntered)});
    f.addSales({.product = id, .months = PlanFixture::each(2000000000)});
    QVERIFY_THROWS_EXCEPTION(AmountOverflow, Tables t(f));
}

QTEST_GUILESS_MAIN(TestFiguresAgree)
#include "tst_figuresagree.moc"
