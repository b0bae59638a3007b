// A small plan entered through the data panels, as a new user would type it, saved, and its
// income statement read back through the command-line tool.

#include "clirun.h"
#include "panelfixture.h"
#include "tbasicdatapanel.h"
#include "texpensespanel.h"
#include "tinvestmentpanel.h"
#include "tproductspanel.h"
#include "tsalespanel.h"
#include "tworkerspanel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// The figure of year 1 of the income statement's row with that label; NaN when there is none.
double yearOne(const QJsonArray &rows, const QString &label)
{
    for (const QJsonValue &r : rows) {
        const QJsonArray cells = r.toArray();
        if (cells.size() > 1 && cells.at(0).toObject().value(QStringLiteral("text")).toString().trimmed() == label)
            return cells.at(1).toObject().value(QStringLiteral("value")).toDouble();
    }
    return qQNaN();
}

int lastRow(TDataGrid *g)
{
    return g->model()->rowCount() - 1;
}

} // namespace

class TestEnterPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enterAPlanAndReadItsIncomeStatement();
};

void TestEnterPlan::enterAPlanAndReadItsIncomeStatement()
{
    PanelsFixture f;
    // A shop that sells T-shirts: one product, bought at 8 and sold at 20, 100 a month.
    {
        TBasicDataPanel basic(f.ctx);
        f.show(basic);
        QVERIFY(typeInto(basic.productsGrid(), lastRow(basic.productsGrid()), QStringLiteral("Nombre"), QStringLiteral("Camisetas")));
        QVERIFY(basic.CanLeave());
        basic.HidePanel();
    }
    {
        TProductsPanel prices(f.ctx);
        f.show(prices);
        TDataGrid *g = prices.pricesGrid();
        QCOMPARE(g->model()->rowCount(), 1);
        QVERIFY(typeInto(g, 0, QStringLiteral("Compra"), QStringLiteral("8")));
        QVERIFY(typeInto(g, 0, QStringLiteral("Venta"), QStringLiteral("20")));
        QVERIFY(prices.CanLeave());
        QCOMPARE(cellText(g, 0, QStringLiteral("Margen bruto (%)")), QStringLiteral("60,00%"));
        prices.HidePanel();
    }
    {
        TSalesPanel sales(f.ctx);
        f.show(sales);
        TDataGrid *g = sales.salesGrid();
        QCOMPARE(g->table().recordCount(), 1);
        for (int k = 1; k <= 12; ++k)
            QVERIFY(typeInto(g, 0, QStringLiteral("Mes%1").arg(k), QStringLiteral("100")));
        QVERIFY(sales.CanLeave());
        sales.HidePanel();
    }
    // The rent of the shop, 1 000 a month.
    {
        TExpensesPanel expenses(f.ctx);
        f.show(expenses);
        TDataGrid *g = expenses.expensesGrid();
        QVERIFY(typeInto(g, lastRow(g), QStringLiteral("Nombre"), QStringLiteral("Alquiler del local")));
        QVERIFY(typeInto(g, 0, QStringLiteral("Grupo"), QStringLiteral("Arrendamientos")));
        QVERIFY(typeInto(g, 0, QStringLiteral("Importe"), QStringLiteral("1000")));
        QVERIFY(typeInto(g, 0, QStringLiteral("Periodicidad"), QStringLiteral("Mensual")));
        QVERIFY(expenses.CanLeave());
        expenses.HidePanel();
    }
    // One shop assistant at 1 500 a month, with the plan's two extra payments.
    {
        TWorkersPanel staff(f.ctx);
        f.show(staff);
        TDataGrid *deps = staff.departmentsGrid();
        QVERIFY(typeInto(deps, lastRow(deps), QStringLiteral("Nombre"), QStringLiteral("Tienda")));
        QVERIFY(staff.CanLeave());
        TDataGrid *pos = staff.positionsGrid();
        QVERIFY(typeInto(pos, lastRow(pos), QStringLiteral("Nombre"), QStringLiteral("Dependiente")));
        QVERIFY(typeInto(pos, 0, QStringLiteral("SueldoBruto"), QStringLiteral("1500")));
        QVERIFY(staff.CanLeave());
        QCOMPARE(staff.staffGrid()->table().recordCount(), 1);
        staff.HidePanel();
    }
    QVERIFY(f.plan.rec.helpBar.isEmpty());
    // Two extra payments a year, and no company social security to keep the figure plain.
    f.setCompany({{QStringLiteral("PagasExtra"), 2}, {QStringLiteral("SSEmpresa"), 0.0}});

    const QString path = f.plan.path(QStringLiteral("camisetas.vtx"));
    f.plan.ui.saveName = path;
    QVERIFY(f.plan.file->SavePlanAs());

    const CliRun r = runCli({QStringLiteral("table"), path, QStringLiteral("7"), QStringLiteral("--json")});
    QCOMPARE(r.status, 0);
    const QJsonObject statement = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(statement.value(QStringLiteral("title")).toString(), QStringLiteral("Cuenta de Resultados"));
    const QJsonArray rows = statement.value(QStringLiteral("rows")).toArray();
    const QString shown = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    // 1 200 T-shirts at 20, bought at 8.
    QVERIFY2(yearOne(rows, QStringLiteral("Ventas")) == 24000.0, qPrintable(shown));
    QVERIFY2(yearOne(rows, QStringLiteral("Coste de ventas")) == 9600.0, qPrintable(shown));
    // Twelve months of rent.
    QVERIFY2(yearOne(rows, QStringLiteral("Arrendamientos")) == 12000.0, qPrintable(shown));
    // Fourteen payments of 1 500 (twelve months and two extra payments).
    QVERIFY2(yearOne(rows, QStringLiteral("Personal")) == 21000.0, qPrintable(shown));
    // Nothing else costs anything, so the operating profit is what is left.
    QVERIFY2(yearOne(rows, QStringLiteral("Beneficio de explotación")) == 24000.0 - 9600.0 - 12000.0 - 21000.0, qPrintable(shown));
}

QTEST_MAIN(TestEnterPlan)
#include "tst_enterplan.moc"
