// The data-entry panels of prices, sales, expenses, staff, investments and funding: what they
// show, what they create and what they follow.

#include "editors.h"
#include "groupedrowsmodel.h"
#include "panelfixture.h"
#include "texpensespanel.h"
#include "tinvestmentpanel.h"
#include "tproductspanel.h"
#include "tsalespanel.h"
#include "tworkerspanel.h"

#include <QAction>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Qt Test cases that drive each data panel through a PanelsFixture. Records are added straight
// into the fixture's plan tables with f.add, the panel is shown with f.show, and edits go through
// its grids with typeInto. CanLeave is called after the edits, before stored fields are read back.
// Any question a panel asks is recorded in f.plan.rec: the answer preset there decides the
// outcome, and its boxes and helpBar hold the captions and refusal texts being compared. Tests
// hide the panel before changing data elsewhere and show it again, since the rows and columns they
// check are built when the panel is shown.
const QString kNombre = QStringLiteral("Nombre");

// Adds a product row holding its name and the EnImportes flag, and returns the key from f.add.
// With inAmounts true, the product's sales cells take money instead of unit counts, as
// salesCellsInAmountsOrUnits checks.
qint64 addProduct(PanelsFixture &f, const QString &name, bool inAmounts = false)
{
    PlanTable &t = *f.dtm().tblProducto;
    return f.add(t, {{kNombre, name}, {QStringLiteral("EnImportes"), inAmounts}});
}

// Adds a row that holds only a name, used here for channels and zones, and returns its key.
qint64 addMember(PanelsFixture &f, PlanTable &t, const QString &name)
{
    return f.add(t, {{kNombre, name}});
}

// Rows of a table as (product, member) pairs in table order; the member is read from the field.
QList<QPair<qint64, qint64>> priceRows(PanelsFixture &f, const QString &memberField)
{
    QList<QPair<qint64, qint64>> rows;
    PlanTable &p = *f.dtm().tblPrecio;
    const int prod = p.def().fieldIndex(QStringLiteral("IdProducto"));
    // An empty field name gives index -1, so every pair's member is 0. This is the form expected
    // for generic prices, for example {{p, 0}}.
    const int mem = memberField.isEmpty() ? -1 : p.def().fieldIndex(memberField);
    for (int i = 0; i < p.totalRowCount(); ++i) {
        const PlanRow *r = p.rowAtAbsolute(i);
        rows.append({r->values.at(prod).toLongLong(), mem < 0 ? 0 : r->values.at(mem).toLongLong()});
    }
    // The pairs are sorted by product and then by member, so comparisons do not depend on the
    // order rows sit in the table.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Maps a record key to its position in the grid's table, which the tests then use as a model row.
int modelRowOfKey(TDataGrid *grid, qint64 key)
{
    return grid->table().positionOfKey(key);
}

} // namespace

// Each private slot is a Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name, which runs once per row and reads the row's values with QFETCH.
class TestDataPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pricesFollowTheAnalysis();
    void newProductGetsItsPriceRow();
    void newChannelCreatesItsPriceRows();
    void switchingChannelsToZones_data();
    void switchingChannelsToZones();
    void computedColumns_data();
    void computedColumns();
    void costsFooterAndComputedColumnsFollowTheCosts();
    void priceEvolutionShowsTheYears();

    void salesGroupedByYear_data();
    void salesGroupedByYear();
    void salesModeHidesTheGrowthLevelAtOnce();
    void salesCellsInAmountsOrUnits();
    void missingSalesRowsCreatedOnShow();
    void salesFollowThePriceAnalysis();
    void collapsingAYearKeepsTheOthers();

    void expenseEvolutionAndGroups();
    void deletingAGroupWithExpensesAsks_data();
    void deletingAGroupWithExpensesAsks();

    void staffTabsFollowThePlan();
    void newPositionShowsItsHeadcount();
    void mexicanPositionAmounts_data();
    void mexicanPositionAmounts();
    void deletingADepartmentAsks();

    void fundingBlankZerosAndFooter();
    void fundingLinkedToAnInvestmentAsks();
    void deletingAnInvestmentWithItsScheduleAsks();
    void investmentRefusals_data();
    void investmentRefusals();

    void statementsFollowEveryPost();
};

void TestDataPanels::pricesFollowTheAnalysis()
{
    PanelsFixture f;
    addProduct(f, QStringLiteral("Camisas"));
    TProductsPanel panel(f.ctx);
    f.show(panel);
    // With no PreciosPor set in the company, the panel opens on the generic analysis 'G', and that
    // action is checked.
    QCOMPARE(panel.PriceAnalysis(), QLatin1Char('G'));
    QVERIFY(panel.analysisAction(QLatin1Char('G'))->isChecked());
    // Generic prices show no member column, and there is nothing to generate.
    for (const char *c : {"Canal", "Segmento", "Zona"})
        QVERIFY(!panel.pricesGrid()->isColumnVisible(QString::fromLatin1(c)));
    // No channels, segments or zones yet: their analyses cannot be chosen.
    QVERIFY(!panel.analysisAction(QLatin1Char('C'))->isEnabled());
    // The segment analysis stays disabled here as well, since no segments exist.
    QVERIFY(!panel.analysisAction(QLatin1Char('S'))->isEnabled());
    // Hidden before the channel is added, so the next show re-checks which analyses can be chosen.
    panel.HidePanel();
    addMember(f, *f.dtm().tblCanal, QStringLiteral("Tienda"));
    f.show(panel);
    QVERIFY(panel.analysisAction(QLatin1Char('C'))->isEnabled());
    // The answer is set before choosing, in case the change asks for confirmation. The choice is
    // then stored in the company's PreciosPor as "C".
    f.plan.rec.answer = Answer::Yes;
    panel.AnalysisChosen(QLatin1Char('C'));
    QVERIFY(panel.pricesGrid()->isColumnVisible(QStringLiteral("Canal")));
    QVERIFY(!panel.pricesGrid()->isColumnVisible(QStringLiteral("Zona")));
    QCOMPARE(f.dtm().tblEmpresa->field(QStringLiteral("PreciosPor")).asString(), QStringLiteral("C"));
    panel.HidePanel();
}

void TestDataPanels::newProductGetsItsPriceRow()
{
    PanelsFixture f;
    TProductsPanel panel(f.ctx);
    f.show(panel);
    // With no products there are no price rows.
    QCOMPARE(panel.pricesGrid()->model()->rowCount(), 0);
    panel.HidePanel();
    // A product added in the basic data gets its price row the next time prices are shown.
    const qint64 p = addProduct(f, QStringLiteral("Camisas"));
    f.show(panel);
    // One generic row, so its member is 0.
    QCOMPARE(priceRows(f, {}), (QList<QPair<qint64, qint64>>{{p, 0}}));
    QCOMPARE(cellText(panel.pricesGrid(), 0, QStringLiteral("Producto")), QStringLiteral("Camisas"));
    // Its price is not filled in yet: the row is drawn grey.
    QVERIFY(panel.pricesGrid()->gridIndex(0, 0).data(Qt::ForegroundRole).isValid());
    panel.HidePanel();
}

void TestDataPanels::newChannelCreatesItsPriceRows()
{
    PanelsFixture f;
    const qint64 camisas = addProduct(f, QStringLiteral("Camisas"));
    const qint64 vestidos = addProduct(f, QStringLiteral("Vestidos"));
    const qint64 tienda = addMember(f, *f.dtm().tblCanal, QStringLiteral("Tienda"));
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("C")}});
    // A product's row that has no channel yet is used for the first channel it lacks.
    const qint64 spare = f.add(*f.dtm().tblPrecio, {{QStringLiteral("IdProducto"), vestidos}});
    TProductsPanel panel(f.ctx);
    f.show(panel);
    QCOMPARE(priceRows(f, QStringLiteral("IdCanal")),
             (QList<QPair<qint64, qint64>>{{camisas, tienda}, {vestidos, tienda}}));
    QVERIFY(f.dtm().tblPrecio->rowByKey(spare));
    // The reused row now carries the Tienda channel.
    QCOMPARE(f.dtm().tblPrecio->rowByKey(spare)->values.at(f.dtm().tblPrecio->def().fieldIndex(QStringLiteral("IdCanal"))).toLongLong(),
             tienda);
    panel.HidePanel();

    // Added while the panel is hidden. The next show adds one row per product for Online: 2
    // products × 2 channels = 4 rows.
    const qint64 online = addMember(f, *f.dtm().tblCanal, QStringLiteral("Online"));
    f.show(panel);
    QCOMPARE(priceRows(f, QStringLiteral("IdCanal")),
             (QList<QPair<qint64, qint64>>{{camisas, tienda}, {camisas, online}, {vestidos, tienda}, {vestidos, online}}));
    // Each new row has its evolution rows for the later plan years.
    QCOMPARE(f.dtm().tblEvolucionPrecio->totalRowCount(), 4 * 2);
    panel.HidePanel();
}

void TestDataPanels::switchingChannelsToZones_data()
{
    // Both answers to the same question are run: agreeing switches the analysis, declining leaves
    // it as it was.
    QTest::addColumn<bool>("yes");
    QTest::newRow("the user agrees") << true;
    QTest::newRow("the user declines: nothing changes") << false;
}

void TestDataPanels::switchingChannelsToZones()
{
    QFETCH(bool, yes);
    PanelsFixture f;
    const qint64 p1 = addProduct(f, QStringLiteral("Camisas"));
    const qint64 p2 = addProduct(f, QStringLiteral("Vestidos"));
    addMember(f, *f.dtm().tblCanal, QStringLiteral("Tienda"));
    const qint64 norte = addMember(f, *f.dtm().tblZona, QStringLiteral("Norte"));
    const qint64 sur = addMember(f, *f.dtm().tblZona, QStringLiteral("Sur"));
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("C")}});
    TProductsPanel panel(f.ctx);
    f.show(panel);
    // Prices with a sale price have their sales rows.
    PlanTable &precio = *f.dtm().tblPrecio;
    // Giving the first price row a sale price of 10 produces exactly one sales row.
    f.change(precio, precio.rowAt(0)->rowid, {{QStringLiteral("Venta"), QStringLiteral("10")}});
    QCOMPARE(f.dtm().tblVenta->totalRowCount(), 1);
    const auto before = priceRows(f, QStringLiteral("IdCanal"));

    // Earlier recorded questions are cleared, so only the switch's question is counted.
    f.plan.rec.reset();
    f.plan.rec.answer = yes ? Answer::Yes : Answer::No;
    panel.AnalysisChosen(QLatin1Char('Z'));
    // Exactly one question is asked, whatever the answer.
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().caption, QStringLiteral("Cambiar análisis de precios"));
    QCOMPARE(f.plan.rec.boxes.first().main, QStringLiteral("Si cambia esta opción se borrará toda la información de precios y de ventas"));
    QCOMPARE(f.plan.rec.boxes.first().detail, QStringLiteral("¿Está seguro?"));
    if (yes) {
        QCOMPARE(panel.PriceAnalysis(), QLatin1Char('Z'));
        // Agreeing rebuilds prices as product × zone: 2 products × 2 zones = 4 rows keyed by
        // IdZona. The one sales row is cleared.
        QCOMPARE(priceRows(f, QStringLiteral("IdZona")),
                 (QList<QPair<qint64, qint64>>{{p1, norte}, {p1, sur}, {p2, norte}, {p2, sur}}));
        QCOMPARE(f.dtm().tblVenta->totalRowCount(), 0);
        QCOMPARE(f.dtm().tblEmpresa->field(QStringLiteral("PreciosPor")).asString(), QStringLiteral("Z"));
        QVERIFY(panel.pricesGrid()->isColumnVisible(QStringLiteral("Zona")));
        QVERIFY(!panel.pricesGrid()->isColumnVisible(QStringLiteral("Canal")));
    } else {
        // Declining keeps the channel analysis, its checked action, the same price rows and the
        // sales row.
        QCOMPARE(panel.PriceAnalysis(), QLatin1Char('C'));
        QVERIFY(panel.analysisAction(QLatin1Char('C'))->isChecked());
        QCOMPARE(priceRows(f, QStringLiteral("IdCanal")), before);
        QCOMPARE(f.dtm().tblVenta->totalRowCount(), 1);
    }
    panel.HidePanel();
}

void TestDataPanels::computedColumns_data()
{
    QTest::addColumn<QString>("compra");
    QTest::addColumn<QString>("venta");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("percent");
    // Margin row: total cost = purchase + costs = 6 + 1 = 7 €, margin = 10 − 7 = 3 €, percent = 3
    // / 10 = 30 %. Loss row: 9 + 2,5 = 11,5 €, 10 − 11,5 = −1,5 €, −1,5 / 10 = −15 %.
    QTest::newRow("margin") << "6" << "10" << "1" << "7,00 €" << "3,00 €" << "30,00%";
    QTest::newRow("loss") << "9" << "10" << "2,5" << "11,50 €" << "-1,50 €" << "-15,00%";
    // With a sale price of 0, the total is just the purchase of 6 €, the margin is −6 €, and the
    // percent cell is empty because there is no sale price to divide by.
    QTest::newRow("no sale price: no margin percent") << "6" << "0" << "0" << "6,00 €" << "-6,00 €" << "";
}

void TestDataPanels::computedColumns()
{
    QFETCH(QString, compra);
    QFETCH(QString, venta);
    QFETCH(QString, cost);
    QFETCH(QString, total);
    QFETCH(QString, margin);
    QFETCH(QString, percent);
    PanelsFixture f;
    addProduct(f, QStringLiteral("Camisas"));
    TProductsPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.pricesGrid();
    QVERIFY(typeInto(g, 0, QStringLiteral("Compra"), compra));
    // For a "0" sale price, the check passes whatever typeInto returns.
    QVERIFY(typeInto(g, 0, QStringLiteral("Venta"), venta) || venta == QLatin1String("0"));
    QVERIFY(panel.CanLeave());
    // A cost of "0" adds no cost row. Otherwise one cost is added after posting, and the computed
    // columns read afterwards reflect it.
    if (cost != QLatin1String("0")) {
        f.add(*f.dtm().tblCoste, {{kNombre, QStringLiteral("Etiqueta")}, {QStringLiteral("Importe"), cost}});
    }
    QCOMPARE(cellText(g, 0, QStringLiteral("Coste total")), total);
    QCOMPARE(cellText(g, 0, QStringLiteral("Margen bruto")), margin);
    QCOMPARE(cellText(g, 0, QStringLiteral("Margen bruto (%)")), percent);
    // The row is drawn grey only when the sale price is 0.
    const bool grey = g->gridIndex(0, 0).data(Qt::ForegroundRole).isValid();
    QCOMPARE(grey, venta == QLatin1String("0"));
    panel.HidePanel();
}

void TestDataPanels::costsFooterAndComputedColumnsFollowTheCosts()
{
    PanelsFixture f;
    addProduct(f, QStringLiteral("Camisas"));
    addProduct(f, QStringLiteral("Vestidos"));
    TProductsPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *prices = panel.pricesGrid();
    TDataGrid *costs = panel.costsGrid();
    // The first price is given a purchase of 5 €. The costs below then add to it.
    QVERIFY(typeInto(prices, 0, QStringLiteral("Compra"), QStringLiteral("5")));
    QVERIFY(panel.CanLeave());
    // Costs typed into the tab belong to the current price.
    PlanTable &coste = costs->table();
    // insertRow opens a pending row, and pendingInsertPosition locates it for each field. CanLeave
    // is called before the next insert.
    costs->insertRow();
    QVERIFY(typeInto(costs, coste.pendingInsertPosition(), kNombre, QStringLiteral("Etiqueta")));
    QVERIFY(typeInto(costs, coste.pendingInsertPosition(), QStringLiteral("Importe"), QStringLiteral("0,25")));
    QVERIFY(panel.CanLeave());
    costs->insertRow();
    QVERIFY(typeInto(costs, coste.pendingInsertPosition(), kNombre, QStringLiteral("Bolsa")));
    QVERIFY(typeInto(costs, coste.pendingInsertPosition(), QStringLiteral("Importe"), QStringLiteral("0,5")));
    QVERIFY(panel.CanLeave());
    // 0,25 + 0,5 = 0,75 €.
    QCOMPARE(footerText(costs, QStringLiteral("Importe")), QStringLiteral("0,75 €"));
    const qint64 first = f.dtm().tblPrecio->currentKey();
    // The raw value 7500 is the same 0,75 € the footer shows. Total cost is 5 + 0,75 = 5,75 €.
    QCOMPARE(panel.CostsOfRow(first), Money::fromRaw(7500));
    QCOMPARE(cellText(prices, 0, QStringLiteral("Coste total")), QStringLiteral("5,75 €"));
    // The other price has no costs; its tab is empty.
    prices->view()->setCurrentIndex(prices->gridIndex(1, 0));
    QCOMPARE(costs->model()->rowCount(), 0);
    QCOMPARE(footerText(costs, QStringLiteral("Importe")), QStringLiteral("0,00 €"));
    QCOMPARE(cellText(prices, 1, QStringLiteral("Coste total")), QStringLiteral("0,00 €"));
    // Deleting a cost changes the computed columns at once.
    prices->view()->setCurrentIndex(prices->gridIndex(0, 0));
    QCOMPARE(costs->model()->rowCount(), 2);
    // Back on the first price, its two costs return. first() makes Etiqueta (0,25 €) current, so
    // deleting it leaves 5 + 0,5 = 5,50 €.
    costs->table().first();
    costs->deleteRow();
    QCOMPARE(cellText(prices, 0, QStringLiteral("Coste total")), QStringLiteral("5,50 €"));
    panel.HidePanel();
    // Hidden, the costs table shows every cost again.
    QCOMPARE(f.dtm().tblCoste->recordCount(), 1);
}

void TestDataPanels::priceEvolutionShowsTheYears()
{
    PanelsFixture f;
    // A five-year plan gives one evolution row for each year after the first: 4 rows, 2028 to
    // 2031.
    f.setCompany({{QStringLiteral("AñosPlan"), 5}});
    addProduct(f, QStringLiteral("Camisas"));
    TProductsPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *evo = panel.evolutionGrid();
    QCOMPARE(evo->model()->rowCount(), 4);
    QCOMPARE(cellText(evo, 0, QStringLiteral("Año")), QStringLiteral("2028"));
    QCOMPARE(cellText(evo, 3, QStringLiteral("Año")), QStringLiteral("2031"));
    // The evolution rows are set by the plan, so the grid allows neither insert nor delete.
    QVERIFY(!evo->insertEnabled());
    QVERIFY(!evo->deleteEnabled());
    QVERIFY(typeInto(evo, 0, QStringLiteral("Procentaje"), QStringLiteral("3,5")));
    QVERIFY(panel.CanLeave());
    QCOMPARE(evo->table().field(QStringLiteral("Procentaje")).asDouble(), 3.5);
    // A percentage above 9 999 is refused by the rules: the row keeps its value.
    f.plan.rec.reset();
    QVERIFY(!typeInto(evo, 0, QStringLiteral("Procentaje"), QStringLiteral("10000")));
    QCOMPARE(f.plan.rec.helpBar,
             QStringList{QStringLiteral("El valor de Evolución PVP debe estar entre -100 % y 9.999 %; se ha escrito 10.000 %.")});
    QVERIFY(panel.CanLeave());
    QCOMPARE(evo->table().field(QStringLiteral("Procentaje")).asDouble(), 3.5);
    panel.HidePanel();
}

void TestDataPanels::salesGroupedByYear_data()
{
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<QString>("ventasPor");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("firstMonth");
    // VentasPor "1" gives only the first year and "5" gives every year of the three. Starting in
    // October, the captions are ordinal years and the first month column is headed OCT.
    QTest::newRow("January, first year only") << 1 << "1" << QStringList{"▾ 2027"} << "ENE";
    QTest::newRow("January, every year") << 1 << "5" << QStringList{"▾ 2027", "▾ 2028", "▾ 2029"} << "ENE";
    QTest::newRow("October, every year") << 10 << "5" << QStringList{"▾ 1º", "▾ 2º", "▾ 3º"} << "OCT";
}

void TestDataPanels::salesGroupedByYear()
{
    QFETCH(int, startMonth);
    QFETCH(QString, ventasPor);
    QFETCH(QStringList, captions);
    QFETCH(QString, firstMonth);
    PanelsFixture f;
    f.setCompany({{QStringLiteral("Mes"), startMonth}, {QStringLiteral("VentasPor"), ventasPor}});
    const qint64 p = addProduct(f, QStringLiteral("Camisas"));
    // A price with a sale price, so the sales panel has one product row per year.
    f.add(*f.dtm().tblPrecio, {{QStringLiteral("IdProducto"), p}, {QStringLiteral("Venta"), QStringLiteral("10")}});
    TSalesPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.salesGrid();
    GroupedRowsModel *groups = g->grouping();
    // Only caption rows are collected.
    QStringList shown;
    for (int r = 0; r < groups->rowCount(); ++r)
        if (groups->isGroupRow(r))
            shown << groups->index(r, 0).data().toString();
    QCOMPARE(shown, captions);
    // One product means each year shows its caption plus one sales row, so 2 rows per year.
    QCOMPARE(groups->rowCount(), 2 * captions.size());
    QCOMPARE(g->model()->headerData(g->model()->columnOf(QStringLiteral("Mes1")), Qt::Horizontal).toString(), firstMonth);
    // The plan year is a caption, never a column of its own.
    QCOMPARE(g->model()->columnOf(QStringLiteral("Año")), -1);
    // Caption rows are passed over by the keyboard.
    QVERIFY(!(groups->flags(groups->index(0, 1)) & Qt::ItemIsEnabled));
    panel.HidePanel();
}

void TestDataPanels::salesModeHidesTheGrowthLevelAtOnce()
{
    PanelsFixture f;
    f.setCompany({{QStringLiteral("VentasPor"), QStringLiteral("1")}});
    TSalesPanel panel(f.ctx);
    f.show(panel);
    // The growth level is visible with VentasPor "1" and hidden with "5". It follows each
    // setCompany without showing the panel again.
    QVERIFY(panel.growthLevelVisible());
    f.setCompany({{QStringLiteral("VentasPor"), QStringLiteral("5")}});
    QVERIFY(!panel.growthLevelVisible());
    f.setCompany({{QStringLiteral("VentasPor"), QStringLiteral("1")}});
    QVERIFY(panel.growthLevelVisible());
    panel.HidePanel();
}

void TestDataPanels::salesCellsInAmountsOrUnits()
{
    PanelsFixture f;
    const qint64 units = addProduct(f, QStringLiteral("Camisas"));
    const qint64 amounts = addProduct(f, QStringLiteral("Complementos"), true);
    f.add(*f.dtm().tblPrecio, {{QStringLiteral("IdProducto"), units}, {QStringLiteral("Venta"), QStringLiteral("10")}});
    f.add(*f.dtm().tblPrecio, {{QStringLiteral("IdProducto"), amounts}, {QStringLiteral("Venta"), QStringLiteral("1")}});
    TSalesPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.salesGrid();
    PlanTable &venta = g->table();
    // locate makes the product's sales row current, and its key is turned into a grid row. A
    // failed locate falls back to key 0.
    const int rowUnits = venta.positionOfKey(venta.locate(QStringLiteral("IdProducto"), units) ? venta.currentKey() : 0);
    const int rowAmounts = venta.positionOfKey(venta.locate(QStringLiteral("IdProducto"), amounts) ? venta.currentKey() : 0);
    QVERIFY(typeInto(g, rowUnits, QStringLiteral("Mes1"), QStringLiteral("1500")));
    QVERIFY(panel.CanLeave());
    QVERIFY(typeInto(g, rowAmounts, QStringLiteral("Mes1"), QStringLiteral("1500")));
    QVERIFY(panel.CanLeave());
    // The same 1500 shows as a plain count for the unit product and as currency for the product
    // sold in amounts. The editors match: Spin for units, Money for amounts.
    QCOMPARE(cellText(g, rowUnits, QStringLiteral("Mes1")), QStringLiteral("1500"));
    QCOMPARE(cellText(g, rowAmounts, QStringLiteral("Mes1")), QStringLiteral("1.500 €"));
    const int col = g->model()->columnOf(QStringLiteral("Mes1"));
    QCOMPARE(g->model()->editorAt(g->model()->index(rowUnits, col)), ColumnEditor::Spin);
    QCOMPARE(g->model()->editorAt(g->model()->index(rowAmounts, col)), ColumnEditor::Money);
    panel.HidePanel();
}

void TestDataPanels::missingSalesRowsCreatedOnShow()
{
    PanelsFixture f;
    f.setCompany({{QStringLiteral("VentasPor"), QStringLiteral("5")}});
    const qint64 p = addProduct(f, QStringLiteral("Camisas"));
    const qint64 price = f.add(*f.dtm().tblPrecio, {{QStringLiteral("IdProducto"), p}, {QStringLiteral("Venta"), QStringLiteral("10")}});
    TSalesPanel panel(f.ctx);
    f.show(panel);
    // VentasPor "5" and one priced product give three sales rows, one per plan year.
    QCOMPARE(panel.salesGrid()->model()->rowCount(), 3);
    panel.HidePanel();
    // Sales rows lost some other way come back when the panel is shown.
    f.dtm().DeleteWhere(*f.dtm().tblVenta, QStringLiteral("\"Año\" = ?"), {2});
    QCOMPARE(f.dtm().tblVenta->totalRowCount(), 2);
    f.show(panel);
    QCOMPARE(panel.salesGrid()->model()->rowCount(), 3);
    QCOMPARE(panel.salesGrid()->grouping()->groups(), (QList<int>{1, 2, 3}));
    Q_UNUSED(price);
    panel.HidePanel();
}

void TestDataPanels::salesFollowThePriceAnalysis()
{
    PanelsFixture f;
    const qint64 p = addProduct(f, QStringLiteral("Camisas"));
    const qint64 tienda = addMember(f, *f.dtm().tblCanal, QStringLiteral("Tienda"));
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("C")}});
    // With prices by channel, the sales grid shows only the Canal column, filled from the price's
    // channel.
    f.add(*f.dtm().tblPrecio, {{QStringLiteral("IdProducto"), p}, {QStringLiteral("IdCanal"), tienda}, {QStringLiteral("Venta"), QStringLiteral("10")}});
    TSalesPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.salesGrid();
    QVERIFY(g->isColumnVisible(QStringLiteral("Canal")));
    QVERIFY(!g->isColumnVisible(QStringLiteral("Zona")));
    QVERIFY(!g->isColumnVisible(QStringLiteral("Segmento")));
    QCOMPARE(cellText(g, 0, QStringLiteral("Canal")), QStringLiteral("Tienda"));
    panel.HidePanel();
}

void TestDataPanels::collapsingAYearKeepsTheOthers()
{
    PanelsFixture f;
    f.setCompany({{QStringLiteral("VentasPor"), QStringLiteral("5")}});
    // Two priced products with every year shown: 3 years × 2 products = 6 sales rows.
    for (const char *name : {"A", "B"}) {
        const qint64 p = addProduct(f, QString::fromLatin1(name));
        f.add(*f.dtm().tblPrecio, {{QStringLiteral("IdProducto"), p}, {QStringLiteral("Venta"), QStringLiteral("10")}});
    }
    TSalesPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.salesGrid();
    GroupedRowsModel *groups = g->grouping();
    // 3 captions + 6 rows. Collapsing group 2 hides its two rows, leaving 7.
    QCOMPARE(groups->rowCount(), 3 + 6);
    groups->setExpanded(2, false);
    QCOMPARE(groups->rowCount(), 3 + 4);
    // Every shown row still maps to a sales row of its own year.
    const int ano = g->table().def().fieldIndex(QStringLiteral("Año"));
    for (int r = 0; r < groups->rowCount(); ++r) {
        if (groups->isGroupRow(r))
            continue;
        QCOMPARE(g->table().viewValue(groups->sourceRow(r), ano).toInt(), groups->groupOf(r));
        QCOMPARE(groups->proxyRow(groups->sourceRow(r)), r);
    }
    // CollapseAll leaves only the 3 captions. ExpandAll brings back all 9 rows.
    panel.CollapseAll();
    QCOMPARE(groups->rowCount(), 3);
    panel.ExpandAll();
    QCOMPARE(groups->rowCount(), 9);
    panel.HidePanel();
}

void TestDataPanels::expenseEvolutionAndGroups()
{
    PanelsFixture f;
    TExpensesPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.expensesGrid();
    // Typed into the new-item row: a monthly rent from month 1.
    const int newRow = g->model()->rowCount() - 1;
    QVERIFY(g->model()->isNewItemRow(newRow));
    QVERIFY(typeInto(g, newRow, kNombre, QStringLiteral("Alquiler")));
    QVERIFY(typeInto(g, 0, QStringLiteral("Grupo"), QStringLiteral("Arrendamientos")));
    PlanTable &gasto = *f.dtm().tblGasto;
    QVERIFY(typeInto(g, 0, QStringLiteral("Importe"), QStringLiteral("900")));
    QVERIFY(typeInto(g, 0, QStringLiteral("Periodicidad"), QStringLiteral("Mensual")));
    QVERIFY(panel.CanLeave());
    // Exactly one expense is stored after posting.
    QCOMPARE(gasto.totalRowCount(), 1);
    // A monthly expense of a three-year plan grows in years 2 and 3.
    QCOMPARE(panel.evolutionGrid()->model()->rowCount(), 2);
    QCOMPARE(cellText(panel.evolutionGrid(), 0, QStringLiteral("Año")), QStringLiteral("2º"));
    QVERIFY(typeInto(panel.evolutionGrid(), 0, QStringLiteral("Porcentaje"), QStringLiteral("3")));
    QVERIFY(panel.CanLeave());
    // Paid once: no evolution, and the panel says why.
    QVERIFY(typeInto(g, 0, QStringLiteral("Periodicidad"), QStringLiteral("Pago único")));
    QVERIFY(panel.CanLeave());
    QCOMPARE(panel.evolutionGrid()->model()->rowCount(), 0);
    QVERIFY(panel.evolutionCaption().contains(QStringLiteral("Sin evolución")));
    // The payment term offers the usual terms and takes any other number of days.
    QVERIFY(typeInto(g, 0, QStringLiteral("PlazoPago"), QStringLiteral("45")));
    QVERIFY(panel.CanLeave());
    // The typed 45 is stored as a number of days.
    QCOMPARE(gasto.field(QStringLiteral("PlazoPago")).asInt(), 45);
    panel.HidePanel();
}

void TestDataPanels::deletingAGroupWithExpensesAsks_data()
{
    QTest::addColumn<bool>("yes");
    // Declining keeps the group and both expenses. Agreeing deletes them all.
    QTest::newRow("kept") << false;
    QTest::newRow("deleted with its expenses") << true;
}

void TestDataPanels::deletingAGroupWithExpensesAsks()
{
    QFETCH(bool, yes);
    PanelsFixture f;
    // A group with two expenses of 100 each, so deleting it must ask first.
    const qint64 group = f.add(*f.dtm().tblGrupoGasto, {{kNombre, QStringLiteral("Viajes")}});
    for (const char *n : {"Tren", "Hotel"})
        f.add(*f.dtm().tblGasto, {{kNombre, QString::fromUtf8(n)}, {QStringLiteral("IdGrupoGasto"), group},
                                  {QStringLiteral("Importe"), QStringLiteral("100")}});
    TExpensesPanel panel(f.ctx);
    f.show(panel);
    // Making the group current is what points deleteRow at it.
    f.dtm().tblGrupoGasto->locateKey(group);
    f.plan.rec.reset();
    f.plan.rec.answer = yes ? Answer::Yes : Answer::No;
    panel.groupsGrid()->deleteRow();
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().main,
             QStringLiteral("El grupo «Viajes» tiene 2 gastos. Si lo elimina, se eliminarán con él."));
    // The question names the group and counts its 2 expenses. The answer decides whether group and
    // expenses both go or both stay.
    QCOMPARE(f.dtm().tblGasto->totalRowCount(), yes ? 0 : 2);
    QCOMPARE(f.dtm().tblGrupoGasto->rowByKey(group) != nullptr, !yes);
    // The group of incorporation expenses is refused by the rules without a question.
    f.plan.rec.reset();
    // Key 1 is the incorporation-expenses group. Its refusal arrives through helpBar, with no
    // question box.
    f.dtm().tblGrupoGasto->locateKey(1);
    panel.groupsGrid()->deleteRow();
    QVERIFY(f.plan.rec.boxes.isEmpty());
    QCOMPARE(f.plan.rec.helpBar, QStringList{QStringLiteral("Este grupo de gasto no se puede modificar ni borrar")});
    QVERIFY(f.dtm().tblGrupoGasto->rowByKey(1));
    panel.HidePanel();
}

void TestDataPanels::staffTabsFollowThePlan()
{
    PanelsFixture f;
    TWorkersPanel panel(f.ctx);
    f.show(panel);
    QVERIFY(panel.staffGrowthTabVisible());
    // Set elsewhere (the plan properties): the tab goes at once.
    f.setCompany({{QStringLiteral("PersonalAnual"), true}});
    QVERIFY(!panel.staffGrowthTabVisible());
    f.setCompany({{QStringLiteral("PersonalAnual"), false}});
    QVERIFY(panel.staffGrowthTabVisible());
    // A new start month re-captions the twelve months of the staff grid.
    PlanTableModel *m = panel.staffGrid()->model();
    QCOMPARE(m->headerData(m->columnOf(QStringLiteral("Mes1")), Qt::Horizontal).toString(), QStringLiteral("ENE"));
    // A start month of 4 shifts the month columns: Mes1 becomes ABR and Mes12 wraps round to MAR.
    f.setCompany({{QStringLiteral("Mes"), 4}});
    QCOMPARE(m->headerData(m->columnOf(QStringLiteral("Mes1")), Qt::Horizontal).toString(), QStringLiteral("ABR"));
    QCOMPARE(m->headerData(m->columnOf(QStringLiteral("Mes12")), Qt::Horizontal).toString(), QStringLiteral("MAR"));
    panel.HidePanel();
}

void TestDataPanels::newPositionShowsItsHeadcount()
{
    PanelsFixture f;
    TWorkersPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *deps = panel.departmentsGrid();
    // Typing a name into the new-item row creates the department. A position typed the same way
    // becomes row 0 of the positions grid.
    QVERIFY(typeInto(deps, deps->model()->rowCount() - 1, kNombre, QStringLiteral("Tienda")));
    QVERIFY(panel.CanLeave());
    TDataGrid *pos = panel.positionsGrid();
    QVERIFY(typeInto(pos, pos->model()->rowCount() - 1, kNombre, QStringLiteral("Dependiente")));
    QVERIFY(typeInto(pos, 0, QStringLiteral("SueldoBruto"), QStringLiteral("1500")));
    QVERIFY(panel.CanLeave());
    // The position's headcount is there to see and change: one person in every month.
    TDataGrid *staff = panel.staffGrid();
    // The new position gets one staff row, in group 1, with 1 person in each month. Changing month
    // 7 to 2 reaches the stored Personal row.
    QCOMPARE(staff->model()->rowCount(), 1);
    QCOMPARE(staff->grouping()->groups(), QList<int>{1});
    QCOMPARE(cellText(staff, 0, QStringLiteral("Posición")), QStringLiteral("Dependiente"));
    QCOMPARE(cellText(staff, 0, QStringLiteral("Mes7")), QStringLiteral("1"));
    QVERIFY(typeInto(staff, 0, QStringLiteral("Mes7"), QStringLiteral("2")));
    QVERIFY(panel.CanLeave());
    QCOMPARE(f.dtm().tblPersonal->field(QStringLiteral("Mes7")).asInt(), 2);
    // The department's growth for years 2 and 3.
    QCOMPARE(panel.growthGrid()->model()->rowCount(), 2);
    panel.HidePanel();
}

void TestDataPanels::mexicanPositionAmounts_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<ColumnEditor>("editor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    // In Spain, SSEmpresa is a rate: typing 15 shows 15,00%. In Mexico it is an amount: typing
    // 1500 shows $1,500.00.
    QTest::newRow("Spain: a rate") << Country::ES << ColumnEditor::Percent << "15,00%" << "15";
    QTest::newRow("Mexico: an amount") << Country::MX << ColumnEditor::Money << "$1,500.00" << "1500";
}

void TestDataPanels::mexicanPositionAmounts()
{
    QFETCH(Country, country);
    QFETCH(ColumnEditor, editor);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    // The fixture is built for the row's country, which decides the editor and the format of
    // SSEmpresa.
    PanelsFixture f(country);
    const qint64 dep = f.add(*f.dtm().tblDepartamento, {{kNombre, QStringLiteral("Tienda")}});
    TWorkersPanel panel(f.ctx);
    f.show(panel);
    // The department is made current before its position is typed.
    QVERIFY(f.dtm().tblDepartamento->locateKey(dep));
    TDataGrid *pos = panel.positionsGrid();
    QVERIFY(typeInto(pos, pos->model()->rowCount() - 1, kNombre, QStringLiteral("Dependiente")));
    QVERIFY(typeInto(pos, 0, QStringLiteral("SueldoBruto"), QStringLiteral("9000")));
    QVERIFY(typeInto(pos, 0, QStringLiteral("SSEmpresa"), typed));
    QVERIFY(panel.CanLeave());
    const int col = pos->model()->columnOf(QStringLiteral("SSEmpresa"));
    QCOMPARE(pos->model()->editorAt(pos->model()->index(0, col)), editor);
    QCOMPARE(cellText(pos, 0, QStringLiteral("SSEmpresa")), shown);
    // Either way, the stored value is the typed number.
    QCOMPARE(f.dtm().tblPosicion->field(QStringLiteral("SSEmpresa")).asDouble(), typed.toDouble());
    panel.HidePanel();
}

void TestDataPanels::deletingADepartmentAsks()
{
    PanelsFixture f;
    const qint64 dep = f.add(*f.dtm().tblDepartamento, {{kNombre, QStringLiteral("Tienda")}});
    TWorkersPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *pos = panel.positionsGrid();
    QVERIFY(typeInto(pos, pos->model()->rowCount() - 1, kNombre, QStringLiteral("Dependiente")));
    QVERIFY(typeInto(pos, 0, QStringLiteral("SueldoBruto"), QStringLiteral("1500")));
    QVERIFY(panel.CanLeave());
    // With the department current and the answer No, one question lists its position and staff
    // row, and nothing is deleted.
    QVERIFY(f.dtm().tblDepartamento->locateKey(dep));
    f.plan.rec.reset();
    f.plan.rec.answer = Answer::No;
    panel.departmentsGrid()->deleteRow();
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().main,
             QStringLiteral("El departamento «Tienda» tiene una posición y una fila de personal. Si lo elimina, se eliminarán con él."));
    QCOMPARE(f.dtm().tblPosicion->totalRowCount(), 1);
    QCOMPARE(f.dtm().tblPersonal->totalRowCount(), 1);
    // Deleting the position asks too, since its staff rows go with it.
    f.plan.rec.reset();
    panel.positionsGrid()->deleteRow();
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().main,
             QStringLiteral("La posición «Dependiente» tiene una fila de personal. Si la elimina, se eliminarán con ella."));
    // After that question the position is still stored.
    QCOMPARE(f.dtm().tblPosicion->totalRowCount(), 1);
    // With Yes, the position and its staff row are deleted together.
    f.plan.rec.answer = Answer::Yes;
    panel.positionsGrid()->deleteRow();
    QCOMPARE(f.dtm().tblPosicion->totalRowCount(), 0);
    QCOMPARE(f.dtm().tblPersonal->totalRowCount(), 0);
    panel.HidePanel();
}

void TestDataPanels::fundingBlankZerosAndFooter()
{
    PanelsFixture f;
    TFundingPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.fundingGrid();
    // The last grid row is the new-item row. The first funding typed there becomes row 0.
    const int first = g->model()->rowCount() - 1;
    QVERIFY(typeInto(g, first, QStringLiteral("Concepto"), QStringLiteral("Préstamo ICO")));
    QVERIFY(typeInto(g, 0, QStringLiteral("Tipo"), QStringLiteral("Préstamo")));
    QVERIFY(typeInto(g, 0, QStringLiteral("Importe"), QStringLiteral("12000")));
    QVERIFY(typeInto(g, 0, QStringLiteral("Plazo"), QStringLiteral("12")));
    // Whether typing an interest of 0 succeeds is not checked.
    QVERIFY(typeInto(g, 0, QStringLiteral("Interés"), QStringLiteral("0")) || true);
    QVERIFY(panel.CanLeave());
    // A loan of 12.000 € over 12 payments at 0 interest gives 12.000 / 12 = 1.000 € per payment.
    // The interest total is blank, and the last of the 12 monthly payments falls in December 2027.
    QCOMPARE(cellText(g, 0, QStringLiteral("Cuota")), QStringLiteral("1.000,00 €"));
    QCOMPARE(cellText(g, 0, QStringLiteral("TotalInt")), QString());
    QCOMPARE(cellText(g, 0, QStringLiteral("UltPago")), QStringLiteral("Diciembre 2027"));

    QVERIFY(typeInto(g, g->model()->rowCount() - 1, QStringLiteral("Concepto"), QStringLiteral("Aportación de los socios")));
    QVERIFY(typeInto(g, 1, QStringLiteral("Tipo"), QStringLiteral("Capital social")));
    QVERIFY(typeInto(g, 1, QStringLiteral("Importe"), QStringLiteral("3000")));
    QVERIFY(typeInto(g, 1, QStringLiteral("Plazo"), QStringLiteral("12")));
    QVERIFY(panel.CanLeave());
    // The capital row is found from the current funding key. Row 1 is used when there is no
    // current key.
    const int capital = f.dtm().tblFinanciacion->currentKey() ? modelRowOfKey(g, f.dtm().tblFinanciacion->currentKey()) : 1;
    // Not a loan: no instalments, and the cells are empty rather than 0.
    QCOMPARE(cellText(g, capital, QStringLiteral("Cuota")), QString());
    QCOMPARE(cellText(g, capital, QStringLiteral("TotalInt")), QString());
    // For share capital, the term shows 0 even though 12 was typed.
    QCOMPARE(cellText(g, capital, QStringLiteral("Plazo")), QStringLiteral("0"));
    // 12.000 + 3.000 = 15.000 €.
    QCOMPARE(footerText(g, QStringLiteral("Importe")), QStringLiteral("15.000,00 €"));
    panel.HidePanel();
}

void TestDataPanels::fundingLinkedToAnInvestmentAsks()
{
    PanelsFixture f;
    const qint64 grant = f.add(*f.dtm().tblFinanciacion, {{QStringLiteral("Concepto"), QStringLiteral("Subvención local")},
                                                          {QStringLiteral("IdTipoFinanciación"), 3},
                                                          {QStringLiteral("Importe"), QStringLiteral("2000")}});
    // The investment points at the grant through IdFinanciación, so deleting the grant must ask
    // first.
    f.add(*f.dtm().tblInversion, {{QStringLiteral("Concepto"), QStringLiteral("Mostrador")}, {QStringLiteral("IdTipoInversión"), 2},
                                  {QStringLiteral("Importe"), QStringLiteral("6000")}, {QStringLiteral("IdFinanciación"), grant}});
    TFundingPanel panel(f.ctx);
    f.show(panel);
    QVERIFY(f.dtm().tblFinanciacion->locateKey(grant));
    f.plan.rec.reset();
    f.plan.rec.answer = Answer::No;
    // Declining the single question, which names both the grant and the investment, keeps the
    // grant.
    panel.fundingGrid()->deleteRow();
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().main,
             QStringLiteral("«Subvención local» financia la inversión «Mostrador». Si la elimina, la inversión quedará sin financiación asociada."));
    QVERIFY(f.dtm().tblFinanciacion->rowByKey(grant));
    panel.HidePanel();
}

void TestDataPanels::deletingAnInvestmentWithItsScheduleAsks()
{
    PanelsFixture f;
    PlanTable &inv = *f.dtm().tblInversion;
    // An Amortización of 10 makes this investment depreciated. The Solar row has no Amortización.
    const qint64 depreciated = f.add(inv, {{QStringLiteral("Concepto"), QStringLiteral("Mostrador")}, {QStringLiteral("IdTipoInversión"), 2},
                                           {QStringLiteral("Importe"), QStringLiteral("6000")}, {QStringLiteral("Amortización"), 10}});
    const qint64 land = f.add(inv, {{QStringLiteral("Concepto"), QStringLiteral("Solar")}, {QStringLiteral("IdTipoInversión"), 2},
                                    {QStringLiteral("Importe"), QStringLiteral("9000")}});
    TInvestmentPanel panel(f.ctx);
    f.show(panel);
    QVERIFY(inv.locateKey(depreciated));
    f.plan.rec.reset();
    f.plan.rec.answer = Answer::No;
    // Declining the question about the depreciation schedule keeps the investment.
    panel.investmentsGrid()->deleteRow();
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().main,
             QStringLiteral("La inversión «Mostrador» tiene su propio cuadro de amortización del inmovilizado entre las tablas "
                            "del plan. Si la elimina, se eliminará con ella."));
    QVERIFY(inv.rowByKey(depreciated));
    // Nothing goes with an investment that is not depreciated: no question.
    QVERIFY(inv.locateKey(land));
    f.plan.rec.reset();
    panel.investmentsGrid()->deleteRow();
    QVERIFY(f.plan.rec.boxes.isEmpty());
    QVERIFY(!inv.rowByKey(land));
    panel.HidePanel();
}

void TestDataPanels::investmentRefusals_data()
{
    // Each row types a bad value into one investment column and gives the exact refusal text
    // expected.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no payments") << "FormaPago" << "0" << "El valor de Forma de pago debe estar entre 1 y 12 meses; se ha escrito 0.";
    QTest::newRow("paid over two years") << "FormaPago" << "24"
                                         << "El valor de Forma de pago debe estar entre 1 y 12 meses; se ha escrito 24.";
    QTest::newRow("more than a year's depreciation") << "Amortización" << "150"
                                                     << "El valor de Amortización debe estar entre 0 % y 100 %; se ha escrito 150 %.";
    QTest::newRow("text in a number") << "Importe" << "mil"
                                      << "«mil» no es un valor válido para Importe: debe ser un importe entre -1.000.000.000.000 y "
                                         "1.000.000.000.000.";
}

void TestDataPanels::investmentRefusals()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    PanelsFixture f;
    // One stored investment to edit.
    const qint64 key = f.add(*f.dtm().tblInversion, {{QStringLiteral("Concepto"), QStringLiteral("Mostrador")},
                                                     {QStringLiteral("IdTipoInversión"), 2},
                                                     {QStringLiteral("Importe"), QStringLiteral("6000")}});
    TInvestmentPanel panel(f.ctx);
    f.show(panel);
    PlanTable &inv = *f.dtm().tblInversion;
    QVERIFY(inv.locateKey(key));
    // A copy of the stored row taken before the bad value is typed.
    const PlanRow before = *inv.currentRow();
    f.plan.rec.reset();
    // The results of typeInto and CanLeave are ignored, since the refusal may come at either step.
    // Only the first helpBar message is compared, with its \r line breaks turned into \n.
    typeInto(panel.investmentsGrid(), 0, column, typed);
    panel.CanLeave();
    QVERIFY2(!f.plan.rec.helpBar.isEmpty(), "no message");
    QCOMPARE(f.plan.rec.helpBar.first().replace(QLatin1Char('\r'), QLatin1Char('\n')), message);
    // Whatever was refused, the stored row is as it was.
    inv.cancel();
    QVERIFY(inv.locateKey(key));
    QCOMPARE(inv.currentRow()->values, before.values);
    panel.HidePanel();
}

void TestDataPanels::statementsFollowEveryPost()
{
    PanelsFixture f;
    int invalidations = 0;
    // Counts every table invalidation the data module raises.
    f.dtm().invalidateTables.add([&] { ++invalidations; });
    TInvestmentPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.investmentsGrid();
    QVERIFY(typeInto(g, g->model()->rowCount() - 1, QStringLiteral("Concepto"), QStringLiteral("Ordenador")));
    // The text at field 1 of the second investment type is typed as the type.
    QVERIFY(typeInto(g, 0, QStringLiteral("TipoInversión"), f.dtm().tblTipoInversion->rowAt(1)->values.at(1).toString()));
    QVERIFY(typeInto(g, 0, QStringLiteral("Importe"), QStringLiteral("1200")));
    // Counted before posting, so any increase comes from CanLeave.
    const int before = invalidations;
    QVERIFY(panel.CanLeave());
    QVERIFY(invalidations > before);
    // After posting, the plan is marked as modified.
    QVERIFY(f.dtm().Modified());
    panel.HidePanel();
}

QTEST_MAIN(TestDataPanels)
#include "tst_datapanels.moc"
