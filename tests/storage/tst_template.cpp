// The template plan "Defecto.dat" and the quick-help texts "AyudaRapida.dat": the rows the
// program relies on by identity, the chapter outline with its anchors, the formatting records
// and a quick-help text behind every index that a node, panel or chapter names.
//
// Both country variants are checked: the build's own template for the build's country, and a
// template written by veltaro-mkplan from the same sources for the other country.

#include "country.h"
#include "planarchive.h"
#include "schema.h"
#include "sqlitedb.h"
#include "tconfig.h"
#include "testplan.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

using namespace veltaro;

namespace {

QString binDir() { return qEnvironmentVariable("VELTARO_TEST_BIN"); }
QString srcDir() { return qEnvironmentVariable("VELTARO_TEST_SRC"); }

QList<QVariantList> rows(Database &db, const QString &sql, const QVariantList &params = {})
{
    Statement s = db.prepare(sql);
    s.bindAll(params);
    QList<QVariantList> out;
    while (s.step()) {
        QVariantList row;
        for (int i = 0; i < s.columnCount(); ++i)
            row << s.value(i);
        out << row;
    }
    return out;
}

QVariant scalar(Database &db, const QString &sql, const QVariantList &params = {})
{
    const QList<QVariantList> r = rows(db, sql, params);
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

// A colour as plans store it: 0x00BBGGRR, or a system colour 0xFF0000nn.
bool isStoredColour(qint64 c)
{
    const quint32 u = quint32(c);
    return (u & 0xFF000000u) == 0 || (u & 0xFFFFFF00u) == 0xFF000000u;
}

// Tree nodes and panels name these quick-help lines; chapters created for segments, products and
// channels name 13, 25 and 27.
const std::map<int, const char *> &programQuickHelp()
{
    static const std::map<int, const char *> m{
        {1, "Datos básicos"}, {2, "Precios y stock"}, {3, "Ventas (datos)"}, {4, "Gastos"},
        {5, "Personal"}, {6, "Inversiones (datos)"}, {7, "Financiación (datos)"},
        {8, "Ventas (informe y años)"}, {13, "capítulo de segmento"}, {25, "capítulo de producto"},
        {27, "capítulo de canal"}, {39, "Inversiones (informe)"}, {40, "Financiación (informe)"},
        {41, "Valoración del Mercado"}, {42, "Cash flow (informe y años)"},
        {43, "Cuenta de Resultados"}, {44, "Balance de Situación"}, {50, "Análisis de Ratios"},
        {51, "Servicios en línea"}, {52, "Planning anual"}, {53, "Amortizaciones"}, {63, "Análisis de viabilidad"},
        {64, "Cuentas (modelo abreviado)"}, {65, "Ratios para la financiación"}, {66, "Diagnóstico del plan"},
    };
    return m;
}

// Result-table ids with a chart, with the chart type (0 bars, 1 lines) and bar arrangement
// (0 normal, 2 stacked) a plan starts with.
struct ChartDefault
{
    int id;
    int type;
    int barStyle;
};
const QList<ChartDefault> &chartDefaults()
{
    // Bars of several products or sources stand side by side (1): overlaid (0) they hid one
    // another in the default 3-D view.
    static const QList<ChartDefault> list{
        {0, 0, 1}, {16, 0, 1}, {18, 0, 1}, {20, 0, 1}, {22, 0, 1},
        {1, 0, 1}, {17, 0, 1}, {19, 0, 1}, {21, 0, 1}, {23, 0, 1},
        {2, 0, 1}, {3, 0, 1}, {4, 1, 0},
        {5, 1, 0}, {24, 1, 0}, {25, 1, 0}, {26, 1, 0}, {27, 1, 0}, {6, 1, 0},
        {10, 0, 2}, {11, 0, 2}, {12, 1, 0}, {13, 0, 1}, {14, 0, 1},
    };
    return list;
}

// Every result-table id: 0 to 28, 30 (all depreciation tables share it) and 31 to 39. A table
// without its record got the bare defaults on first use, its caption hidden: linked into a
// chapter, the report's list of tables named a caption its page did not show.
QList<int> tableIds()
{
    QList<int> ids;
    for (int i = 0; i <= 39; ++i)
        if (i != 29)
            ids << i;
    return ids;
}

} // namespace

class TestTemplate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void singleRows_data();
    void singleRows();
    void fixedNames_data();
    void fixedNames();
    void periodicity();
    void companyRates_data();
    void companyRates();

    void anchors_data();
    void anchors();
    void outline_data();
    void outline();
    void mexicanChaptersUseMexicanWords();

    void reportFonts_data();
    void reportFonts();
    void tableFormats_data();
    void tableFormats();
    void chartSettings_data();
    void chartSettings();

    void quickHelpLayout();
    void quickHelpOfProgram_data();
    void quickHelpOfProgram();
    void quickHelpOfChapters_data();
    void quickHelpOfChapters();

    void newPlanOpens();

private:
    Database &plan(Country c) { return *m_plans.at(c); }
    void addCountryRows();

    QTemporaryDir m_dir;
    std::map<Country, std::unique_ptr<Database>> m_plans;
    QStringList m_quickHelp;
};

void TestTemplate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const Country built = buildCountry();
    for (Country c : {Country::ES, Country::MX}) {
        const QString code = countryCode(c);
        QString archive = QDir(binDir()).filePath(QStringLiteral("Defecto.dat"));
        if (c != built) {
            archive = m_dir.filePath(QStringLiteral("Defecto-%1.dat").arg(code));
            QStringList args{QStringLiteral("--country"), code, archive,
                             srcDir() + QStringLiteral("/resources/template/defecto.sql")};
            if (c == Country::MX)
                args << srcDir() + QStringLiteral("/resources/template/defecto-mx.sql");
            QProcess mkplan;
            mkplan.start(QDir(binDir()).filePath(QStringLiteral("veltaro-mkplan")), args);
            QVERIFY2(mkplan.waitForFinished(60000), "veltaro-mkplan no terminó");
            QVERIFY2(mkplan.exitStatus() == QProcess::NormalExit && mkplan.exitCode() == 0,
                     mkplan.readAllStandardError().constData());
        }
        const QString dbPath = m_dir.filePath(code + QStringLiteral(".mdb"));
        QVERIFY2(!PlanArchive::extractDatabase(archive, defaultPlanPassword(), dbPath).isEmpty(),
                 qPrintable(archive));
        auto db = std::make_unique<Database>();
        db->open(dbPath);
        m_plans[c] = std::move(db);
    }

    QFile qh(QDir(binDir()).filePath(QStringLiteral("AyudaRapida.dat")));
    QVERIFY(qh.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(qh.readAll());
    m_quickHelp = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        m_quickHelp.removeLast();
}

void TestTemplate::addCountryRows()
{
    QTest::addColumn<Country>("country");
    QTest::newRow("ES") << Country::ES;
    QTest::newRow("MX") << Country::MX;
}

void TestTemplate::singleRows_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("version");
    QTest::newRow("ES") << Country::ES << QStringLiteral("3.4");
    QTest::newRow("MX") << Country::MX << QStringLiteral("3.4.1");
}

void TestTemplate::singleRows()
{
    QFETCH(Country, country);
    QFETCH(QString, version);
    Database &db = plan(country);
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Empresa\"")).toInt(), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Versión\"")).toInt(), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT \"Archivo\" FROM \"Versión\"")).toString(), version);
    QCOMPARE(version, currentFileVersion(country == Country::MX));
}

void TestTemplate::fixedNames_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    const auto row = [](Country c, const char *table, int id, const char *name) {
        QTest::addRow("%s %s %d", qPrintable(countryCode(c)), table, id)
            << c << QString::fromUtf8(table) << id << QString::fromUtf8(name);
    };
    for (Country c : {Country::ES, Country::MX}) {
        row(c, "TipoFinanciación", 1, "Préstamo");
        row(c, "TipoFinanciación", 2, "Capital social");
        row(c, "GrupoGasto", 1, "Gastos de constitución");
    }
    row(Country::ES, "TipoFinanciación", 3, "Subvención");
    row(Country::ES, "TipoInversión", 1, "Inmovilizado intangible");
    row(Country::ES, "TipoInversión", 2, "Inmovilizado material");
    row(Country::ES, "TipoInversión", 3, "Inversiones inmobiliarias");
    row(Country::ES, "TipoInversión", 4, "Inversiones financieras a L/P");
    row(Country::MX, "TipoFinanciación", 3, "Apoyo o subsidio");
    row(Country::MX, "TipoInversión", 1, "Activo intangible");
    row(Country::MX, "TipoInversión", 2, "Activo fijo");
    row(Country::MX, "TipoInversión", 3, "Propiedades de inversión");
    row(Country::MX, "TipoInversión", 4, "Inversiones a largo plazo");
}

void TestTemplate::fixedNames()
{
    QFETCH(Country, country);
    QFETCH(QString, table);
    QFETCH(int, id);
    QFETCH(QString, name);
    const QString sql = QStringLiteral("SELECT \"Nombre\" FROM %1 WHERE %2 = ?")
                            .arg(Database::quoted(table), Database::quoted(QStringLiteral("Id") + table));
    QCOMPARE(scalar(plan(country), sql, {id}).toString(), name);
}

// The planner and the expense calculation read these ids; both variants share them.
void TestTemplate::periodicity()
{
    struct Expected
    {
        int id;
        const char *name;
        int days, months, years;
    };
    const Expected expected[] = {
        {1, "Pago único", 0, 0, 0}, {2, "Mensual", 0, 1, 0}, {3, "Bimestral", 0, 2, 0},
        {4, "Semanal", 7, 0, 0}, {5, "Quincenal", 15, 0, 0}, {6, "Semestral", 0, 6, 0},
        {7, "Anual", 0, 0, 1}, {8, "Trimestral", 0, 3, 0},
    };
    for (Country c : {Country::ES, Country::MX}) {
        const QList<QVariantList> r = rows(plan(c), QStringLiteral(
            "SELECT \"IdPeriodicidad\", \"Nombre\", \"Dias\", \"Meses\", \"Años\" FROM \"Periodicidad\" "
            "ORDER BY \"IdPeriodicidad\""));
        QCOMPARE(r.size(), int(std::size(expected)));
        for (int i = 0; i < r.size(); ++i) {
            const Expected &e = expected[i];
            QCOMPARE(r[i][0].toInt(), e.id);
            QCOMPARE(r[i][1].toString(), QString::fromUtf8(e.name));
            QCOMPARE(r[i][2].toInt(), e.days);
            QCOMPARE(r[i][3].toInt(), e.months);
            QCOMPARE(r[i][4].toInt(), e.years);
        }
    }
}

void TestTemplate::companyRates_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    const auto row = [](Country c, const char *field, double v) {
        QTest::addRow("%s %s", qPrintable(countryCode(c)), field) << c << QString::fromUtf8(field) << v;
    };
    for (Country c : {Country::ES, Country::MX}) {
        row(c, "Mes", 1);
        row(c, "Año", 0);   // left open: a new plan takes the coming year
        row(c, "AñosPlan", 3);
    }
    row(Country::ES, "IVA", 21);
    row(Country::ES, "ImpuestoSociedad", 25);
    row(Country::MX, "IVA", 16);
    row(Country::MX, "ImpuestoSociedad", 30);
    // Mexican staff costs are amounts per position; company-wide rates would never apply.
    row(Country::MX, "SSEmpresa", 0);
    row(Country::MX, "IRPF", 0);
}

void TestTemplate::companyRates()
{
    QFETCH(Country, country);
    QFETCH(QString, field);
    QFETCH(double, value);
    const QString sql = QStringLiteral("SELECT %1 FROM \"Empresa\"").arg(Database::quoted(field));
    QCOMPARE(scalar(plan(country), sql).toDouble(), value);
}

void TestTemplate::anchors_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("level");
    for (Country c : {Country::ES, Country::MX}) {
        const QString code = countryCode(c);
        QTest::addRow("%s segmentos", qPrintable(code)) << c << 3 << 1;
        QTest::addRow("%s productos", qPrintable(code)) << c << 16 << 2;
        QTest::addRow("%s canales", qPrintable(code)) << c << 18 << 2;
    }
}

// Chapters created for segments take the anchor's chapter number and their order as sub-chapter
// number; products and channels take the anchor's numbers and their order as sub-sub-chapter
// number. A fixed child there would collide with the first created chapter.
void TestTemplate::anchors()
{
    QFETCH(Country, country);
    QFETCH(int, id);
    QFETCH(int, level);
    Database &db = plan(country);
    const QList<QVariantList> r = rows(db, QStringLiteral(
        "SELECT \"Capítulo\", \"SubCapítulo\", \"SubSubCapítulo\" FROM \"Capítulo\" WHERE \"IdCapítulo\" = ?"), {id});
    QCOMPARE(r.size(), 1);
    const int a = r[0][0].toInt(), b = r[0][1].toInt(), c = r[0][2].toInt();
    QVERIFY(a > 0);
    QCOMPARE(c, 0);
    QCOMPARE(b != 0 ? 2 : 1, level);
    const QVariant children = level == 1
        ? scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Capítulo\" WHERE \"Capítulo\" = ? AND \"SubCapítulo\" <> 0"), {a})
        : scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Capítulo\" WHERE \"Capítulo\" = ? AND \"SubCapítulo\" = ? "
                                    "AND \"SubSubCapítulo\" <> 0"), {a, b});
    QCOMPARE(children.toInt(), 0);
}

void TestTemplate::outline_data()
{
    addCountryRows();
}

// Numbers are dense within each parent and every child has its parent, as the chapter dialog
// keeps them; titles fit their field; every text is HTML guidance.
void TestTemplate::outline()
{
    QFETCH(Country, country);
    const QList<QVariantList> r = rows(plan(country), QStringLiteral(
        "SELECT \"Capítulo\", \"SubCapítulo\", \"SubSubCapítulo\", \"Título\", \"TextoRVF\" FROM \"Capítulo\" "
        "ORDER BY \"Capítulo\", \"SubCapítulo\", \"SubSubCapítulo\""));
    QVERIFY(r.size() >= 20);
    int chapter = 0, sub = 0, subSub = 0;
    for (const QVariantList &row : r) {
        const int a = row[0].toInt(), b = row[1].toInt(), c = row[2].toInt();
        const QString where = QStringLiteral("%1.%2.%3").arg(a).arg(b).arg(c);
        if (b == 0) {
            QVERIFY2(c == 0, qPrintable(where));
            QVERIFY2(a == chapter + 1, qPrintable(where));
            chapter = a;
            sub = 0;
        } else if (c == 0) {
            QVERIFY2(a == chapter && b == sub + 1, qPrintable(where));
            sub = b;
            subSub = 0;
        } else {
            QVERIFY2(a == chapter && b == sub && c == subSub + 1, qPrintable(where));
            subSub = c;
        }
        const QString title = row[3].toString();
        QVERIFY2(!title.isEmpty() && title.size() <= 50, qPrintable(where));
        const QByteArray text = row[4].toByteArray();
        QVERIFY2(text.startsWith("<p>") && text.size() > 100, qPrintable(where));
    }
}

// Mexico's guidance texts point at Mexico's tables ("Estado de Resultados", "Balance General")
// and use its accounting words; a loan's "tabla de amortización" is Mexican too.
void TestTemplate::mexicanChaptersUseMexicanWords()
{
    const char *const spainWords[] = {"coste", "beneficio", "existencias", "subvenci", "inmovilizado", "tesorería",
                                      "ratios", "Seguridad Social", "Hacienda", "IRPF", "patrimonio",
                                      "Cuenta de Resultados", "Balance de Situación", "cuadro de amortización",
                                      "Registro Mercantil", "fondos propios", "activo corriente"};
    QStringList found;
    for (const QVariantList &row : rows(plan(Country::MX), QStringLiteral("SELECT \"Título\", \"TextoRVF\" FROM \"Capítulo\""))) {
        const QString text = row[0].toString() + QLatin1Char(' ') + QString::fromUtf8(row[1].toByteArray());
        for (const char *word : spainWords)
            if (text.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
                found << QStringLiteral("%1: %2").arg(row[0].toString(), QString::fromUtf8(word));
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void TestTemplate::reportFonts_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("bold");
    for (Country c : {Country::ES, Country::MX}) {
        for (int id = 1; id <= 7; ++id) {
            // 2 to 4 are the chapter, sub-chapter and sub-sub-chapter headings.
            QTest::addRow("%s %d", qPrintable(countryCode(c)), id) << c << id << (id >= 2 && id <= 4);
        }
    }
}

void TestTemplate::reportFonts()
{
    QFETCH(Country, country);
    QFETCH(int, id);
    QFETCH(bool, bold);
    const QList<QVariantList> r = rows(plan(country), QStringLiteral(
        "SELECT \"Name\", \"Size\", \"Color\", \"Bold\", \"StrikeOut\" FROM \"Font\" WHERE \"IdFont\" = ?"), {id});
    QCOMPARE(r.size(), 1);
    QVERIFY(!r[0][0].toString().isEmpty());
    QVERIFY(r[0][1].toInt() >= 8 && r[0][1].toInt() <= 24);
    QVERIFY(isStoredColour(r[0][2].toLongLong()));
    QCOMPARE(r[0][3].toBool(), bold);
    QCOMPARE(r[0][4].toBool(), false);
}

void TestTemplate::tableFormats_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("id");
    for (Country c : {Country::ES, Country::MX}) {
        for (int id : tableIds())
            QTest::addRow("%s %d", qPrintable(countryCode(c)), id) << c << id;
    }
}

// Each kind of result table has its record, and its header/total and subtotal fonts are rows of
// its own above the report styles: saving a table's fonts edits those rows in place, so a shared
// row would carry one table's change into another table or into the report text.
void TestTemplate::tableFormats()
{
    QFETCH(Country, country);
    QFETCH(int, id);
    Database &db = plan(country);
    const QList<QVariantList> r = rows(db, QStringLiteral(
        "SELECT \"Color\", \"ColorTotal\", \"ColorSubtotal\", \"ColorText\", \"ColorBorders\", \"Font\", \"Size\", "
        "\"IdFontTotal\", \"IdFontSubtotal\" FROM \"TableType\" WHERE \"IdTableType\" = ?"), {id});
    QCOMPARE(r.size(), 1);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(isStoredColour(r[0][i].toLongLong()), qPrintable(QString::number(r[0][i].toLongLong(), 16)));
    QVERIFY(!r[0][5].toString().isEmpty());
    QVERIFY(r[0][6].toInt() > 0);

    for (int col : {7, 8}) {
        const qint64 fontId = r[0][col].toLongLong();
        QVERIFY(fontId > 7);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"Font\" WHERE \"IdFont\" = ?"), {fontId}).toInt(), 1);
        const int users = scalar(db, QStringLiteral(
            "SELECT COUNT(*) FROM \"TableType\" WHERE \"IdFontTotal\" = ? OR \"IdFontSubtotal\" = ? OR \"IdFont\" = ?"),
            {fontId, fontId, fontId}).toInt();
        QCOMPARE(users, 1);
    }
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"TableType\"")).toInt(), int(tableIds().size()));
}

void TestTemplate::chartSettings_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("barStyle");
    for (Country c : {Country::ES, Country::MX}) {
        for (const ChartDefault &d : chartDefaults())
            QTest::addRow("%s %d", qPrintable(countryCode(c)), d.id) << c << d.id << d.type << d.barStyle;
    }
}

void TestTemplate::chartSettings()
{
    QFETCH(Country, country);
    QFETCH(int, id);
    QFETCH(int, type);
    QFETCH(int, barStyle);
    Database &db = plan(country);
    const QList<QVariantList> r = rows(db, QStringLiteral(
        "SELECT \"ChartType\", \"BarStyle\", \"3D\", \"BarType\", \"Orthogonal\", \"Rotation\", \"Elevation\", "
        "\"Perspective\", \"Legend\", \"Grid\", \"BackImageExt\", \"Theme\" FROM \"ChartType\" WHERE \"IdChartType\" = ?"),
        {id});
    QCOMPARE(r.size(), 1);
    const QVariantList &v = r[0];
    QCOMPARE(v[0].toInt(), type);
    QCOMPARE(v[1].toInt(), barStyle);
    QCOMPARE(v[2].toInt(), 1);
    QCOMPARE(v[3].toInt(), 0);
    QCOMPARE(v[4].toInt(), 1);
    QCOMPARE(v[5].toInt(), 360);
    QCOMPARE(v[6].toInt(), 360);
    QCOMPARE(v[7].toInt(), 15);
    QCOMPARE(v[8].toInt(), 3);
    QCOMPARE(v[9].toInt(), 1);
    QVERIFY(v[10].toString().isEmpty());
    QCOMPARE(v[11].toString(), QStringLiteral("TBusinessTheme"));
    // Tables without a chart get no record.
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"ChartType\"")).toInt(), int(chartDefaults().size()));
}

// Line n of the file is text n; line 0 is never shown. A blank or stray line would shift every
// later text against its index, so every line holds a text and the last one is the last index
// in use.
void TestTemplate::quickHelpLayout()
{
    const int lastIndex = std::max(programQuickHelp().rbegin()->first,
                                   scalar(plan(buildCountry()), QStringLiteral("SELECT MAX(\"AyudaRápida\") FROM \"Capítulo\"")).toInt());
    QCOMPARE(m_quickHelp.size(), lastIndex + 1);
    for (int i = 0; i < m_quickHelp.size(); ++i) {
        const QString &line = m_quickHelp.at(i);
        QVERIFY2(!line.trimmed().isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(!line.contains(QLatin1Char('\r')), qPrintable(QString::number(i)));
    }
    // Spot checks that the texts did not shift against their indices.
    QVERIFY(m_quickHelp.at(1).startsWith(QStringLiteral("Datos básicos")));
    QVERIFY(m_quickHelp.at(13).startsWith(QStringLiteral("Segmento de mercado:")));
    QVERIFY(m_quickHelp.at(25).startsWith(QStringLiteral("Producto o servicio:")));
    QVERIFY(m_quickHelp.at(27).startsWith(QStringLiteral("Canal de distribución:")));
    QVERIFY(m_quickHelp.at(52).startsWith(QStringLiteral("Planning anual")));
}

void TestTemplate::quickHelpOfProgram_data()
{
    QTest::addColumn<int>("index");
    for (const auto &[index, subject] : programQuickHelp())
        QTest::addRow("%d %s", index, subject) << index;
}

void TestTemplate::quickHelpOfProgram()
{
    QFETCH(int, index);
    QVERIFY(index < m_quickHelp.size());
    QVERIFY(!m_quickHelp.at(index).trimmed().isEmpty());
}

void TestTemplate::quickHelpOfChapters_data()
{
    addCountryRows();
}

// Each standard chapter has a quick-help line of its own: not 0, not one of the lines the
// program gives to nodes, panels or created chapters, and not shared with another chapter.
void TestTemplate::quickHelpOfChapters()
{
    QFETCH(Country, country);
    const QList<QVariantList> r = rows(plan(country), QStringLiteral(
        "SELECT \"IdCapítulo\", \"AyudaRápida\" FROM \"Capítulo\" ORDER BY \"IdCapítulo\""));
    QSet<int> seen;
    for (const QVariantList &row : r) {
        const int index = row[1].toInt();
        const QString chapter = QStringLiteral("IdCapítulo %1, AyudaRápida %2").arg(row[0].toInt()).arg(index);
        QVERIFY2(index > 0 && index < m_quickHelp.size(), qPrintable(chapter));
        QVERIFY2(!m_quickHelp.at(index).trimmed().isEmpty(), qPrintable(chapter));
        QVERIFY2(programQuickHelp().count(index) == 0, qPrintable(chapter));
        QVERIFY2(!seen.contains(index), qPrintable(chapter));
        seen.insert(index);
    }
}

// The template passes the program's opening check and every table object opens on it.
void TestTemplate::newPlanOpens()
{
    test::TestPlan opened(buildCountry());
    QVERIFY(opened.newPlan());
    QVERIFY(opened.rec.boxes.isEmpty());
    QCOMPARE(opened.dtm->tblCapitulo->recordCount(),
             scalar(plan(buildCountry()), QStringLiteral("SELECT COUNT(*) FROM \"Capítulo\"")).toInt());
}

QTEST_GUILESS_MAIN(TestTemplate)
#include "tst_template.moc"
