#include "randomplan.h"
#include "statementstest.h"

#include "sqlitedb.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>

using namespace veltaro;
using namespace veltaro::test;

// Mexico's statements are written in Mexico's accounting words: no caption, row label, heading
// or chart series of any result table of the Mexican build uses Spain's.
class TestVariantWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mexicoShowsNoneOfSpainsWords();
    void spainKeepsItsWords();
};

namespace {

// Spain's words, and the tables whose own meaning of the word both countries share: a loan's
// schedule calls the principal repaid its "Amortización" in Mexico too, and Mexico's income
// statement names the intangibles' "amortización" beside the depreciation.
struct SpainWord
{
    const char *word;
    std::array<int, 2> sharedInTables = {-1, -1};

    bool sharedIn(int table) const
    {
        return std::find(sharedInTables.begin(), sharedInTables.end(), table) != sharedInTables.end();
    }
};

const SpainWord SpainWords[] = {
    {"Amortiz", {28, 37}},   {"Hacienda"},       {"Seguridad Social"},     {"Existencias"},
    {"Coste"},               {"Beneficio"},      {"Patrimonio"},           {"Acreedores comerciales"},
    {"Acreedores L/P"},      {"Acreedores C/P"}, {"Subvenci"},             {"Inmovilizado"},
    {"Tesorería"},           {"Ratios"},         {"Cash"},                 {"no corriente"},
    {"Fondos propios"},      {"Pérdidas y Ganancias"}, {"Cuenta de Resultados"}, {"Balance de Situación"},
    {"Administraciones"},
};

// Plans with staff, loans, investments, grants, capital and sales, so that every row the
// statements can show is shown.
constexpr quint32 Seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

// A text a table shows, with the table it is in.
struct Shown
{
    int table;
    QString text;
};

// The names the plan holds (products, loans, kinds of funding…): they are the user's words,
// not the program's.
QSet<QString> planNames(Database &db)
{
    QSet<QString> names;
    const char *const sources[] = {"SELECT Nombre FROM Producto",       "SELECT Nombre FROM Segmento",
                                   "SELECT Nombre FROM Canal",          "SELECT Nombre FROM Zona",
                                   "SELECT Nombre FROM GrupoGasto",     "SELECT Nombre FROM Gasto",
                                   "SELECT Concepto FROM Financiación", "SELECT Concepto FROM Inversión",
                                   "SELECT Nombre FROM TipoFinanciación", "SELECT Nombre FROM TipoInversión",
                                   "SELECT Nombre FROM Departamento",   "SELECT Nombre FROM Posición"};
    for (const char *sql : sources) {
        Statement s = db.prepare(QString::fromUtf8(sql));
        while (s.step())
            names.insert(s.text(0).trimmed());
    }
    return names;
}

// Every text of every result table of a random plan in the country's build: titles, the text
// cells of the display grid and the chart's series and categories.
QList<Shown> shownTexts(Country country, quint32 seed)
{
    PlanFixture f(country);
    if (country == Country::MX) {
        // The Mexican build's template names its fixed rows (kinds of funding and investment,
        // expense groups) in Mexican words.
        QFile mx(qEnvironmentVariable("VELTARO_TEST_SRC") + QStringLiteral("/resources/template/defecto-mx.sql"));
        if (!mx.open(QIODevice::ReadOnly))
            qFatal("defecto-mx.sql no se puede leer");
        f.db().exec(QString::fromUtf8(mx.readAll()));
    }
    FillRandomPlan(f, {seed, 1, 0});
    const QSet<QString> names = planNames(f.db());
    Tables tables(f);
    QList<Shown> out;
    const auto add = [&](int id, const QString &text) {
        if (!text.trimmed().isEmpty() && !names.contains(text.trimmed()))
            out.push_back({id, text});
    };
    for (int i = 0; i < tables.mgr.TableCount(); ++i) {
        TResultTable &t = tables.mgr.GetTableAt(i)->Calculated();
        add(t.Id(), t.GetTitle(false));
        add(t.Id(), t.GetTitle(true));
        for (int r = 0; r < t.RowCount(); ++r)
            for (int c = 0; c < t.ColCount(); ++c)
                if (const CellValue v = t.GetCell(c, r).Value; v.isText())
                    add(t.Id(), v.text());
        const TChartData chart = t.ChartData();
        for (const QString &category : chart.categories)
            add(t.Id(), category);
        for (const TChartData::Series &s : chart.series)
            add(t.Id(), s.title);
    }
    return out;
}

} // namespace

void TestVariantWords::mexicoShowsNoneOfSpainsWords()
{
    QStringList found;
    for (quint32 seed : Seeds) {
        for (const Shown &shown : shownTexts(Country::MX, seed)) {
            for (const SpainWord &w : SpainWords) {
                if (!w.sharedIn(shown.table) && shown.text.contains(QString::fromUtf8(w.word), Qt::CaseInsensitive))
                    found << QStringLiteral("tabla %1: «%2»").arg(shown.table).arg(shown.text);
            }
        }
    }
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

// The same plans in Spain show every word of the list: the walk above reaches the rows where
// Spain's words would be.
void TestVariantWords::spainKeepsItsWords()
{
    QSet<QString> missing;
    for (const SpainWord &w : SpainWords)
        missing.insert(QString::fromUtf8(w.word));
    for (quint32 seed : Seeds)
        for (const Shown &shown : shownTexts(Country::ES, seed))
            for (const SpainWord &w : SpainWords)
                if (shown.text.contains(QString::fromUtf8(w.word), Qt::CaseInsensitive))
                    missing.remove(QString::fromUtf8(w.word));
    QStringList list(missing.begin(), missing.end());
    list.sort();
    QVERIFY2(list.isEmpty(), qPrintable(list.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestVariantWords)
#include "tst_variantwords.moc"
