/*
 * Runs the veltaro-fillwords tool once per country in initTestCase, writing Spanish and Mexican
 * copies of every help page and of the quick help into a temporary folder; every other slot reads
 * those copies. Each data panel is built in a PanelsFixture, and its visible grid captions are
 * looked up as bold words on the page its HelpContext names. The Mexican copies are scanned for
 * Spanish accounting words, and the quick help's blank lines are compared line by line with its
 * source. Table-driven rows check that chosen pages contain one phrase and lack another.
 */
#include "panelfixture.h"

#include "tbasicdatapanel.h"
#include "texpensespanel.h"
#include "tinvestmentpanel.h"
#include "tproductspanel.h"
#include "tsalespanel.h"
#include "tworkerspanel.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace veltaro;
using namespace veltaro::test;

// The help pages each build ships, written from their common source: every page fills in, a
// data panel's page explains every column the panel shows, and Mexico's pages speak Mexico's
// words and leave out what its build does not show.
class TestHelpPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void panelPagesExplainEveryColumn_data();
    void panelPagesExplainEveryColumn();
    void mexicanPagesUseMexicanWords();
    void quickHelpKeepsOneTextPerLine();
    void pagesDescribeTheirBuild_data();
    void pagesDescribeTheirBuild();

private:
    // Reads the filled page of a topic for a country from the temporary folder. It returns an
    // empty string when the file cannot be opened, which the callers' checks then treat as a
    // missing page.
    QString page(Country country, int topic) const;
    // Holds both countries' filled copies for the whole run, each in a subfolder named by
    // countryCode. The folder is removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

namespace {

// Both folders come from the environment. When the variables are unset the paths built from them
// start at the root, and initTestCase's check for more than ten sources is what reports it.
QString srcDir() { return qEnvironmentVariable("VELTARO_TEST_SRC"); }
QString binDir() { return qEnvironmentVariable("VELTARO_TEST_BIN"); }

// The text a reader sees: tags dropped, blanks collapsed.
QString plainText(const QString &html)
{
    // Static, so each pattern is compiled once for all calls. Tags become a space rather than
    // nothing so the words on either side stay apart: "a<br>b" gives "a b", and runs of blanks
    // then shrink to one.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(html).replace(tag, QStringLiteral(" ")).replace(blanks, QStringLiteral(" "));
}

// Maps the data-driven tags 1 to 6 to the named panels; any other value, 7 included, builds the
// funding panel. The caller owns the panel through the returned pointer.
std::unique_ptr<TEmptyPanel> makePanel(WorkspaceContext &ctx, int tag)
{
    switch (tag) {
    case 1: return std::make_unique<TBasicDataPanel>(ctx);
    case 2: return std::make_unique<TProductsPanel>(ctx);
    case 3: return std::make_unique<TSalesPanel>(ctx);
    case 4: return std::make_unique<TExpensesPanel>(ctx);
    case 5: return std::make_unique<TWorkersPanel>(ctx);
    case 6: return std::make_unique<TInvestmentPanel>(ctx);
    default: return std::make_unique<TFundingPanel>(ctx);
    }
}

} // namespace

void TestHelpPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Only the .html files directly in the help source folder are filled. Requiring more than ten
    // of them fails the run early when the folder is wrong or empty.
    const QStringList sources = QDir(srcDir() + QStringLiteral("/resources/help")).entryList({QStringLiteral("*.html")});
    QVERIFY(sources.size() > 10);
    // One tool run per country. The arguments are the country code, then source and target path
    // pairs, with the quick help last, so every output lands under that country's own subfolder.
    for (Country c : {Country::ES, Country::MX}) {
        QStringList args{QStringLiteral("--country"), countryCode(c)};
        for (const QString &name : sources)
            args << srcDir() + QStringLiteral("/resources/help/") + name << m_dir.filePath(countryCode(c) + u'/' + name);
        args << srcDir() + QStringLiteral("/resources/AyudaRapida.txt") << m_dir.filePath(countryCode(c) + QStringLiteral("/AyudaRapida.txt"));
        QProcess tool;
        tool.start(QDir(binDir()).filePath(QStringLiteral("veltaro-fillwords")), args);
        // A run that has not ended within a minute fails the setup.
        QVERIFY(tool.waitForFinished(60000));
        // A word or a range the pages name and the program does not know stops the build.
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, tool.readAllStandardError().constData());
    }
}

QString TestHelpPages::page(Country country, int topic) const
{
    // Topic numbers name the files: topic 5105 for Mexico reads "MX/5105.html".
    QFile f(m_dir.filePath(QStringLiteral("%1/%2.html").arg(countryCode(country)).arg(topic)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void TestHelpPages::panelPagesExplainEveryColumn_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("tag");
    // Fourteen rows in all: tags 1 to 7 for each of the two countries.
    for (Country c : {Country::ES, Country::MX})
        for (int tag = 1; tag <= 7; ++tag)
            QTest::addRow("%s panel %d", qPrintable(countryCode(c)), tag) << c << tag;
}

// Every column a panel's grids show is named, in bold, on the panel's page; the month columns
// are explained together ("Un mes por columna").
void TestHelpPages::panelPagesExplainEveryColumn()
{
    QFETCH(Country, country);
    QFETCH(int, tag);
    // The fixture is built for the row's country, so the panel shows that country's columns.
    PanelsFixture f(country);
    std::unique_ptr<TEmptyPanel> panel = makePanel(f.ctx, tag);
    f.show(*panel);
    // The page is found through the panel's own help topic. A panel whose topic points at the
    // wrong page therefore fails on its columns.
    const QString html = page(country, panel->HelpContext());
    QVERIFY2(!html.isEmpty(), qPrintable(QString::number(panel->HelpContext())));
    QVERIFY(html.contains(QStringLiteral("Valores admitidos")));
    const QString text = plainText(html);
    QStringList missing;
    // findChildren searches recursively, so grids nested inside other widgets of the panel are
    // checked as well.
    const QList<TDataGrid *> grids = panel->findChildren<TDataGrid *>();
    QVERIFY(!grids.isEmpty());
    for (TDataGrid *grid : grids) {
        const QHeaderView *header = grid->view()->horizontalHeader();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            // Hidden columns are never seen by the user and need no entry on the page.
            if (header->isSectionHidden(c))
                continue;
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString().trimmed();
            // Any caption of exactly three characters is skipped, not only month names.
            if (caption.isEmpty() || caption.size() == 3) // a month: "ENE", "FEB" …
                continue;
            // The caption is HTML-escaped before the search, so a caption holding & or < must
            // appear escaped between the bold tags. The match is exact and case-sensitive.
            if (!html.contains(QStringLiteral("<b>%1</b>").arg(caption.toHtmlEscaped())))
                missing << caption;
        }
    }
    panel->HidePanel();
    // Every missing caption of every grid is listed at once in the failure message.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    // Only the sales panel (tag 3) and the staff panel (tag 5) must carry the month phrase. It is
    // looked for in the tag-free text, so markup inside the phrase does not hide it.
    if (tag == 3 || tag == 5)
        QVERIFY(text.contains(QStringLiteral("Un mes por columna")));
}

// Spain's accounting words are not in Mexico's pages nor in its quick help. A loan's repayment
// is its amortización in both countries: the loan schedules keep the word.
void TestHelpPages::mexicanPagesUseMexicanWords()
{
    // Matching is by case-insensitive substring. "coste" therefore also catches "Coste" and
    // "costes", and the cut "subvenci" catches every word that begins so.
    const char *const spainWords[] = {"Hacienda", "Seguridad Social", "IRPF", "Existencias", "coste", "beneficio",
                                      "Patrimonio", "Acreedores comerciales", "sociedades", "subvenci", "inmovilizado",
                                      "Cuenta de resultados", "Balance de situación", "ratios", "Seg. social",
                                      "se amortiza", "amortizaciones de", "cuadro de amortización"};
    QStringList found;
    // Both the HTML pages and the quick help of the Mexican folder are scanned. Because tags
    // become single spaces, a phrase split by a tag, such as "Seguridad <b>Social", still matches.
    for (const QString &name :
         QDir(m_dir.filePath(QStringLiteral("MX"))).entryList({QStringLiteral("*.html"), QStringLiteral("AyudaRapida.txt")})) {
        QFile file(m_dir.filePath(QStringLiteral("MX/") + name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = plainText(QString::fromUtf8(file.readAll()));
        for (const char *word : spainWords) {
            // Only the first hit of each word in each file is reported.
            qsizetype at = text.indexOf(QString::fromUtf8(word), 0, Qt::CaseInsensitive);
            if (at >= 0)
                found << QStringLiteral("%1: …%2…").arg(name, text.mid(std::max<qsizetype>(0, at - 30), 70));
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

// The quick help is read by line number: each country's copy keeps every text on the line of its
// source, even where a passage of one country only is left out.
void TestHelpPages::quickHelpKeepsOneTextPerLine()
{
    const auto lines = [](const QString &path) {
        QFile f(path);
        // A file that cannot be opened gives an empty list, which then fails the size checks
        // below.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n') : QStringList();
    };
    const QStringList source = lines(srcDir() + QStringLiteral("/resources/AyudaRapida.txt"));
    QVERIFY(source.size() > 50);
    for (Country c : {Country::ES, Country::MX}) {
        const QStringList filled = lines(m_dir.filePath(countryCode(c) + QStringLiteral("/AyudaRapida.txt")));
        // The line counts must be equal: a filled copy neither drops nor adds lines, even where it
        // leaves a passage out.
        QCOMPARE(filled.size(), source.size());
        // Only emptiness is compared, not wording, since each country's words differ. The
        // comparison runs from the second line on.
        for (qsizetype i = 1; i < source.size(); ++i)
            QVERIFY2(source.at(i).trimmed().isEmpty() == filled.at(i).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1, línea %2").arg(countryCode(c)).arg(i)));
    }
}

void TestHelpPages::pagesDescribeTheirBuild_data()
{
    // Each row names a country, a topic page, a text the page must contain and a text it must not.
    // Both are raw substring checks on the HTML with its markup, so bold tags in the texts must
    // match the page exactly.
    QTest::addColumn<Country>("country");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("neverSays");
    const Country ES = Country::ES;
    const Country MX = Country::MX;
    QTest::newRow("ES positions: rates") << ES << 5105 << QStringLiteral("<b>Seg. social</b>") << QStringLiteral("IMSS");
    QTest::newRow("MX positions: amounts") << MX << 5105 << QStringLiteral("<b>Cuota IMSS</b>") << QStringLiteral("porcentaje del sueldo");
    QTest::newRow("MX withholding") << MX << 5105 << QStringLiteral("<b>ISR sobre salarios</b>") << QStringLiteral("<b>IRPF</b>");
    // The values a column accepts are the ones its field refuses others with.
    QTest::newRow("ES loan interest") << ES << 5107 << QStringLiteral("Un porcentaje entre 0 % y 100 %") << QStringLiteral("32.767");
    QTest::newRow("ES collection period") << ES << 5102 << QStringLiteral("Un número entero entre 0 y 32.767 días")
                                          << QStringLiteral("Un número no negativo");
    QTest::newRow("MX amounts withheld") << MX << 5105 << QStringLiteral("Un importe entre 0 y 1,000,000,000,000")
                                         << QStringLiteral("porcentaje entre 0 % y 100 %. Puede");
    // Mexico's properties dialog has no company-wide social security or withholding rates.
    QTest::newRow("ES properties: company rates")
        << ES << 5501 << QStringLiteral("porcentajes de Seguridad Social y de IRPF") << QStringLiteral("IMSS");
    QTest::newRow("MX properties: no company rates")
        << MX << 5501 << QStringLiteral("se indican en cada puesto") << QStringLiteral("Seguridad Social");
    QTest::newRow("MX income statement") << MX << 5203 << QStringLiteral("<b>Utilidad de operación</b>")
                                         << QStringLiteral("explotación");
    QTest::newRow("ES income statement") << ES << 5203 << QStringLiteral("<b>Beneficio de explotación</b>")
                                         << QStringLiteral("Utilidad");
    // The same figure in each country's notation: Mexico's with a dollar sign and comma grouping,
    // Spain's with dot grouping and no dollar sign anywhere on the page.
    QTest::newRow("MX numbers") << MX << 5106 << QStringLiteral("$18,000") << QStringLiteral("18.000");
    QTest::newRow("ES numbers") << ES << 5106 << QStringLiteral("18.000") << QStringLiteral("$");
    // The legal cause of dissolution of each country's companies.
    QTest::newRow("ES diagnosis: half the capital") << ES << 5213 << QStringLiteral("inferior a la mitad del capital social")
                                                    << QStringLiteral("tercera parte");
    QTest::newRow("MX diagnosis: two thirds of the capital lost")
        << MX << 5213 << QStringLiteral("inferior a la tercera parte del capital social") << QStringLiteral("mitad");
}

void TestHelpPages::pagesDescribeTheirBuild()
{
    QFETCH(Country, country);
    QFETCH(int, topic);
    QFETCH(QString, says);
    QFETCH(QString, neverSays);
    // A missing page reads as empty and fails the first check, whose message is the phrase looked
    // for.
    const QString html = page(country, topic);
    QVERIFY2(html.contains(says), qPrintable(says));
    QVERIFY2(!html.contains(neverSays), qPrintable(neverSays));
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
