/*
 * Checks the table catalogue and its caption helpers without building any plan. The catalogue must
 * list ids 0 to 39 in order, with 29 absent. The per-year helpers must map plan years onto fixed
 * table ids and give -1 for years that do not exist. tableCaption must build each caption from an
 * id, a calendar, a country, a short-caption flag and a row concept.
 */
#include "tablecatalogue.h"

#include <QTest>

using namespace veltaro;

class TestTableCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idsAreUniqueAndComplete();
    void monthlyIds_data();
    void monthlyIds();
    void captions_data();
    void captions();
};

// Ids are collected in catalogue order, so the comparison fails on a duplicate, a gap, a
// reordering or an extra id. Lookups of the absent 29 and of the ids just outside the range must
// return no entry.
void TestTableCatalogue::idsAreUniqueAndComplete()
{
    QList<int> ids;
    for (const TableCatalogueEntry &e : tableCatalogue())
        ids << e.id;
    QList<int> expected;
    for (int id = 0; id <= 39; ++id)
        if (id != 29)
            expected << id;
    QCOMPARE(ids, expected);
    QVERIFY(!catalogueEntry(29));
    QVERIFY(!catalogueEntry(40));
    QVERIFY(!catalogueEntry(-1));
}

// Each row gives, for one plan year, the ids of the monthly units, monthly money and monthly
// cash-flow tables. Years 0 and 6 give -1 from all three helpers.
void TestTableCatalogue::monthlyIds_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("cash");
    QTest::newRow("year 1") << 1 << 0 << 1 << 5;
    QTest::newRow("year 2") << 2 << 16 << 17 << 24;
    QTest::newRow("year 5") << 5 << 22 << 23 << 27;
    QTest::newRow("year 6 does not exist") << 6 << -1 << -1 << -1;
    QTest::newRow("year 0 does not exist") << 0 << -1 << -1 << -1;
}

void TestTableCatalogue::monthlyIds()
{
    QFETCH(int, year);
    QFETCH(int, units);
    QFETCH(int, money);
    QFETCH(int, cash);
    QCOMPARE(monthlySalesUnitsId(year), units);
    QCOMPARE(monthlySalesMoneyId(year), money);
    QCOMPARE(monthlyCashFlowId(year), cash);
    // The units table's catalogue entry must carry the same year back. The check is skipped for
    // -1, since catalogueEntry(-1) returns no entry.
    if (units >= 0)
        QCOMPARE(catalogueEntry(units)->year, year);
}

// The calendar in captions() starts in 2027, so plan year 2 reads 2028 and plan year 4 (cash-flow
// id 26) reads 2030. With an April start, the short caption expects the ordinal "Año 3º" rather
// than a calendar year.
void TestTableCatalogue::captions_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<bool>("shortCaption");
    QTest::addColumn<QString>("rowConcept");
    QTest::addColumn<QString>("expected");
    const Country ES = Country::ES;
    const Country MX = Country::MX;
    QTest::newRow("monthly units, January start")
        << ES << 16 << 1 << false << QString() << QStringLiteral("Previsiones de Ventas Mensuales - Año 2028 (en unidades)");
    QTest::newRow("monthly money, April start, short")
        << ES << 19 << 4 << true << QString() << QStringLiteral("Año 3º (en moneda)");
    QTest::newRow("annual units short") << ES << 2 << 1 << true << QString() << QStringLiteral("Unidades");
    QTest::newRow("annual money") << ES << 3 << 1 << false << QString() << QStringLiteral("Previsiones de Ventas Anuales (en moneda)");
    QTest::newRow("cash flow year 4")
        << ES << 26 << 1 << false << QString() << QStringLiteral("Previsiones de Tesorería - Año 2030");
    QTest::newRow("short caption equals full for others") << ES << 8 << 1 << true << QString() << QStringLiteral("Balance de Situación");
    // A loan table takes its whole caption from rowConcept.
    QTest::newRow("loan named by its rowConcept") << ES << 28 << 1 << false << QStringLiteral("Préstamo ICO") << QStringLiteral("Préstamo ICO");
    // Id 29 has no catalogue entry, so its caption is empty.
    QTest::newRow("unused id") << ES << 29 << 1 << false << QString() << QString();
    // Mexico names the statements as its accountants do.
    QTest::newRow("MX income statement") << MX << 7 << 1 << false << QString() << QStringLiteral("Estado de Resultados");
    QTest::newRow("MX cash flow year 4")
        << MX << 26 << 1 << false << QString() << QStringLiteral("Presupuesto de Efectivo - Año 2030");
    QTest::newRow("MX depreciation schedule without its investment")
        << MX << 30 << 1 << false << QString() << QStringLiteral("Tabla de depreciación del activo fijo");
    QTest::newRow("MX sales tables keep their caption")
        << MX << 3 << 1 << false << QString() << QStringLiteral("Previsiones de Ventas Anuales (en moneda)");
}

void TestTableCatalogue::captions()
{
    QFETCH(Country, country);
    QFETCH(int, id);
    QFETCH(int, startMonth);
    QFETCH(bool, shortCaption);
    QFETCH(QString, rowConcept);
    QFETCH(QString, expected);
    // Only startMonth changes from row to row; every row uses the year 2027 and five plan years.
    PlanCalendar cal;
    cal.mes = startMonth;
    cal.ano = 2027;
    cal.years = 5;
    QCOMPARE(tableCaption(id, cal, country, shortCaption, rowConcept), expected);
}

QTEST_GUILESS_MAIN(TestTableCatalogue)
#include "tst_tablecatalogue.moc"
