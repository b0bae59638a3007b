// The report panels: tabs of table and chart views, formatting and chart shaping from the
// toolbars, the 3-D dialog, printing, copying and the exports.

#include "chartsettings.h"
#include "planfixture.h"
#include "rendereditems.h"
#include "tchartview.h"
#include "tfrmconfigchart.h"
#include "treportpanel.h"
#include "ttableview.h"
#include "trptcashpanel.h"
#include "trptsalespanel.h"
#include "ttableconfig.h"
#include "ttablesmgr.h"

#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QLegend>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <quazip/quazip.h>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// A plan with two products, three depreciable investments and a loan, its tables, and a
// workspace to show panels in.
struct Fixture
{
    // The plan owns the data module that mgr is built on; members are constructed in declaration
    // order, so mgr must stay declared after plan.
    PlanFixture plan;
    TTablesMgr mgr{plan.dtm()};
    // The context given to each panel. The constructor points its fields at plan and mgr, so it is
    // valid only while the fixture lives.
    WorkspaceContext ctx;
    // This is the parent widget that the panels are shown into with ShowIn.
    QWidget host;
    // Paths passed to ctx.openDocument, in call order, so that export tests can check which files
    // would have been opened.
    QStringList opened;
    // The default of 3 investments gives the three depreciation tabs that the tests of table id 30
    // expect.
    explicit Fixture(int investments = 3)
    {
        // Product i buys at 5 and sells at 12 + i, with sales from PlanFixture::each(20 + 10 * i).
        // Product 1 sells at 12 from each(20), and product 2 sells at 13 from each(30).
        for (int i = 0; i < 2; ++i) {
            const qint64 p = plan.addProduct(QStringLiteral("Producto %1").arg(i + 1));
            plan.addPrice({.product = p, .compra = Money::fromUnits(5), .venta = Money::fromUnits(12 + i)});
            plan.addSales({.product = p, .months = PlanFixture::each(20 + 10 * i)});
        }
        // Investment i costs 3000 * (i + 1): 3000, 6000 and 9000 for the default three. Each has
        // amortizacion 20, and the captions Equipo 1 to Equipo 3 reappear as depreciation tab
        // captions.
        for (int i = 0; i < investments; ++i)
            plan.addInvestment({.concepto = QStringLiteral("Equipo %1").arg(i + 1), .importe = Money::fromUnits(3000 * (i + 1)),
                                .amortizacion = 20});
        plan.addFunding({.tipo = 2, .concepto = QStringLiteral("Capital"), .importe = Money::fromUnits(20000)});
        // The rows just inserted are read back before CreateTables, so the tables are built from
        // the plan as filled here.
        plan.reread();
        mgr.CreateTables();
        ctx.dtm = &plan.dtm();
        ctx.messages = &plan.plan().messages;
        ctx.tables = &mgr;
        // The handler records the path instead of launching anything and reports success, so
        // exports go on as if an application had opened the file.
        ctx.openDocument = [this](const QString &path) {
            opened << path;
            return true;
        };
        // A vertical layout and a 1000 by 700 size give shown panels room to lay out their views.
        host.setLayout(new QVBoxLayout);
        host.resize(1000, 700);
    }
    // Tables are freed in the destructor body, before any member is destroyed, while the plan they
    // read is still alive.
    ~Fixture() { mgr.FreeTables(); }
    // The message boxes raised so far, and the answer the next box will get, are kept by the plan
    // fixture.
    RecordingMessages &rec() { return plan.plan().rec; }
    // Changes one field of the Empresa table through an edit and post pair. The tests use it to
    // move the first year or the start month of the plan.
    void setEmpresa(const QString &field, const QVariant &value)
    {
        PlanTable &e = *plan.dtm().tblEmpresa;
        e.edit();
        e.field(field).setValue(value);
        e.post();
    }
};

// Returns the captions in tab-bar order, for comparison with the expected list of a data row.
QStringList tabTexts(const TReportPanel &p)
{
    QStringList l;
    for (int i = 0; i < p.tabBar()->count(); ++i)
        l << p.tabBar()->tabText(i);
    return l;
}

// Returns true for each chart tab and false for each table tab, in the order of tabs(). The tests
// expect this order to match the tab bar index for index.
QList<bool> tabKinds(const TReportPanel &p)
{
    QList<bool> l;
    for (const auto &t : p.tabs())
        l << t.isChart;
    return l;
}

// Returns the index of the first tab of the given kind at or after from, or -1 if there is none.
// For example, tabOf(p, true, tabOf(p, true) + 1) finds the second chart tab.
int tabOf(const TReportPanel &p, bool chart, int from = 0)
{
    for (int i = from; i < p.tabs().size(); ++i)
        if (p.tabs().at(i).isChart == chart)
            return i;
    return -1;
}

// Encodes a one-colour image of the given size as PNG in memory. backgroundPicture uses 40 by 30
// as an ordinary picture and 1200 by 40 as one wider than 1000 pixels.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns path so the call can be used inline. The results of open and write are not checked, and
// the file is closed when f is destroyed.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Counts the zip entries that start with prefix and end in .xml, such as ppt/slides/slide1.xml. It
// returns -1 when the file cannot be opened as a zip, so a missing export fails the comparison.
int entriesLike(const QString &zipPath, const QString &prefix)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return -1;
    int n = 0;
    for (const QString &name : zip.getFileNameList())
        n += name.startsWith(prefix) && name.endsWith(QLatin1String(".xml")) ? 1 : 0;
    return n;
}

} // namespace

// QtTest runs the private slots in declaration order, and each _data slot feeds the rows of the
// test with the same name.
class TestReportPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabsOfANode_data();
    void tabsOfANode();
    void noTablesShowsNoData();
    void emptyTableSaysSoLikeItsChart();
    void depreciationTabsTakeTheirCaptions();
    void tabsKeptUntilARecalculation();
    void empresaChangeRedrawsTheView();
    void tableFormatting();
    void sameColourChangesNothing();
    void allTablesAlike_data();
    void allTablesAlike();
    void chartShaping();
    void legendGoesRound();
    void pieStaysAPie();
    void backgroundPicture_data();
    void backgroundPicture();
    void view3D();
    void configDialog();
    void actionsFollowTheView();
    void exportToSpreadsheet();
    void exportToPresentation();
    void exportSaysWhereTheFileIs_data();
    void exportSaysWhereTheFileIs();
    void exportToAFolderThatCannotBeWritten();
    void printsWithoutAPrinter_data();
    void printsWithoutAPrinter();
    void wideTablePrintsEveryColumn();
    void copies();
    void yearPanels_data();
    void yearPanels();
};

// Each row gives the table ids passed to the panel, then the captions and kinds of the tabs it
// should build. Ids 2, 3 and 4 yield five tabs, so one id can give a table tab, a chart tab, or
// both.
void TestReportPanel::tabsOfANode_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<bool>>("charts");
    QTest::newRow("Ventas") << QList<int>{2, 3, 4} << QStringList{"Unidades", "Unidades", "Moneda", "Moneda", "Ventas totales"}
                            << QList<bool>{false, true, false, true, true};
    QTest::newRow("Cuenta de Resultados") << QList<int>{7, 12} << QStringList{"Cuenta de Resultados", "Beneficio"}
                                          << QList<bool>{false, true};
    QTest::newRow("Balance de Situación") << QList<int>{8, 10, 11} << QStringList{"Balance de Situación", "Activo", "Pasivo"}
                                          << QList<bool>{false, true, true};
    // Id 30 yields one table tab per depreciable investment, captioned by that investment's
    // concepto.
    QTest::newRow("three depreciable investments")
        << QList<int>{30} << QStringList{"Equipo 1", "Equipo 2", "Equipo 3"} << QList<bool>{false, false, false};
}

void TestReportPanel::tabsOfANode()
{
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, captions);
    QFETCH(QList<bool>, charts);
    Fixture f;
    TReportPanel panel(f.ctx, ids, QStringLiteral("Informe"));
    panel.ShowIn(&f.host);
    QCOMPARE(tabTexts(panel), captions);
    QCOMPARE(tabKinds(panel), charts);
    // Right after the show, the first tab is current and has a table behind it, whether it is a
    // table tab or a chart tab.
    QCOMPARE(panel.currentTab(), 0);
    QVERIFY(panel.currentTable());
    // The first tab is drawn, with the toolbar of its kind.
    QCOMPARE(panel.reportBar()->isVisibleTo(&panel), !charts.first());
    QCOMPARE(panel.chartBar()->isVisibleTo(&panel), charts.first());
    // A normal show raises no message box.
    QVERIFY(f.rec().boxes.isEmpty());
    panel.HidePanel();
}

void TestReportPanel::noTablesShowsNoData()
{
    Fixture f;
    // With this fixture, id 28 yields no tab at all. The panel then falls back to its text view,
    // reading "Sin datos", with both toolbars hidden.
    TReportPanel panel(f.ctx, {28}, QStringLiteral("Amortizaciones"));   // the plan has no loan
    panel.ShowIn(&f.host);
    QVERIFY(panel.tabs().isEmpty());
    QCOMPARE(panel.textView()->toPlainText(), QStringLiteral("Sin datos"));
    QVERIFY(!panel.reportBar()->isVisibleTo(&panel));
    QVERIFY(!panel.chartBar()->isVisibleTo(&panel));
    panel.HidePanel();
    // Without a tables manager (no plan's tables) the same.
    f.ctx.tables = nullptr;
    // This second panel is built from a context with no tables manager, and it must show the same
    // fallback text.
    TReportPanel bare(f.ctx, {7}, QStringLiteral("Cuenta de Resultados"));
    bare.ShowIn(&f.host);
    QCOMPARE(bare.textView()->toPlainText(), QStringLiteral("Sin datos"));
    bare.HidePanel();
}

// This test builds its own plan with no products or sales instead of using Fixture. Table 3
// therefore exists but is empty, and its table tab must show the same "Sin datos" text as its
// chart.
void TestReportPanel::emptyTableSaysSoLikeItsChart()
{
    // A new plan sells nothing: the sales table tab used to stay blank beside "Sin datos".
    PlanFixture plan;
    TTablesMgr mgr{plan.dtm()};
    mgr.CreateTables();
    WorkspaceContext ctx;
    ctx.dtm = &plan.dtm();
    ctx.messages = &plan.plan().messages;
    ctx.tables = &mgr;
    QWidget host;
    host.setLayout(new QVBoxLayout);
    TReportPanel panel(ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&host);
    panel.selectTab(tabOf(panel, false));
    QCOMPARE(panel.textView()->toPlainText(), QStringLiteral("Sin datos"));
    panel.HidePanel();
    // The tables are freed before mgr and plan go out of scope, as the Fixture destructor does.
    mgr.FreeTables();
}

void TestReportPanel::depreciationTabsTakeTheirCaptions()
{
    Fixture f;
    TReportPanel panel(f.ctx, {30}, QStringLiteral("Amortizaciones"));
    panel.ShowIn(&f.host);
    for (int i = 0; i < 3; ++i) {
        panel.selectTab(i);
        TResultTable *t = panel.currentTable();
        QVERIFY(t);
        // All three tabs share table id 30, so the id alone cannot tell them apart; the caption
        // and the contents do.
        QCOMPARE(t->Id(), 30);
        QCOMPARE(panel.tabBar()->tabText(i), t->GetTitle(false));
        // The view holds that schedule, named by its investment.
        TResultTableModel expected;
        expected.setTable(*t);
        // The view must show exactly what a fresh model of that table renders.
        QCOMPARE(panel.tableView()->tableModel()->plainText(), expected.plainText());
    }
    panel.HidePanel();
}

void TestReportPanel::tabsKeptUntilARecalculation()
{
    Fixture f;
    TReportPanel panel(f.ctx, {8, 10, 11}, QStringLiteral("Balance de Situación"));
    panel.ShowIn(&f.host);
    panel.selectTab(2);
    // LastUpdate marks when the tabs were built. Hiding and showing the panel again must keep both
    // this time and the selected tab.
    const QDateTime built = panel.LastUpdate();
    panel.HidePanel();
    panel.ShowIn(&f.host);
    QCOMPARE(panel.LastUpdate(), built);
    QCOMPARE(panel.currentTab(), 2);
    QCOMPARE(panel.currentTable()->Id(), 11);
    panel.HidePanel();
    // A change of the plan recalculates on the next show: tabs built again, the current kept.
    f.mgr.Invalidate();
    // A short wait lets the rebuilt timestamp be strictly later than built, whatever the clock
    // resolution.
    QTest::qWait(5);
    panel.ShowIn(&f.host);
    QVERIFY(panel.LastUpdate() > built);
    QCOMPARE(panel.currentTab(), 2);
    // Tab 2 of ids 8, 10 and 11 is the Pasivo chart, as the tabsOfANode row shows, so the kept
    // index still points at a chart.
    QVERIFY(panel.currentIsChart());
    panel.HidePanel();
}

void TestReportPanel::empresaChangeRedrawsTheView()
{
    Fixture f;
    TReportPanel panel(f.ctx, {7, 12}, QStringLiteral("Cuenta de Resultados"));
    panel.ShowIn(&f.host);
    // The year 2027 appears in the table while the plan starts in that year; moving Año to 2031
    // must replace it.
    QVERIFY(panel.tableView()->tableModel()->plainText().contains(QStringLiteral("2027")));
    f.setEmpresa(QStringLiteral("Año"), 2031);
    // Calculated being true right after the post shows that a visible panel recalculates at once.
    QVERIFY(f.mgr.Calculated());
    const QString text = panel.tableView()->tableModel()->plainText();
    QVERIFY2(text.contains(QStringLiteral("2031")) && !text.contains(QStringLiteral("2027")), qPrintable(text));
    panel.HidePanel();
    // A hidden panel leaves the recalculation to its next show.
    f.setEmpresa(QStringLiteral("Año"), 2032);
    QVERIFY(!f.mgr.Calculated());
}

void TestReportPanel::tableFormatting()
{
    Fixture f;
    TReportPanel panel(f.ctx, {7}, QStringLiteral("Cuenta de Resultados"));
    panel.ShowIn(&f.host);
    // cfg refers to the current table's own config, so the actions must change this same object
    // for the checks to see them.
    TTableConfig &cfg = panel.currentTable()->GetConfig();
    // The modified flag is cleared here, so the check after the grid toggle proves that the action
    // itself marks the plan modified.
    f.plan.dtm().SetModified(false);
    TResultTableModel &shown = *panel.tableView()->tableModel();
    // actGridLines toggles, and turning it here switches borders off; borders are therefore on
    // when the panel first shows.
    panel.action(QStringLiteral("actGridLines"))->trigger();
    QCOMPARE(cfg.Borders(), false);
    QVERIFY(!shown.grid());
    QVERIFY(f.plan.dtm().Modified());
    panel.action(QStringLiteral("actTitle"))->trigger();
    QCOMPARE(panel.action(QStringLiteral("actTitle"))->isChecked(), cfg.ShowTitle());
    const bool title = cfg.ShowTitle();
    // With a caption, the model has one extra row on top, so a table of 20 rows shows as 21.
    QCOMPARE(shown.rowCount(), panel.currentTable()->RowCount() + (title ? 1 : 0));
    // The caption spans the first row.
    QCOMPARE(panel.tableView()->columnSpan(0, 0), title ? shown.columnCount() : 1);
    panel.action(QStringLiteral("actFixedWidth"))->trigger();
    QCOMPARE(cfg.AutoWidth(), false);
    // Fixed widths are the table's own, the cell padding and the grid line besides.
    for (int c = 0; c < shown.columnCount(); ++c)
        QCOMPARE(panel.tableView()->columnWidth(c) - shown.columnWidth(c), 0);
    // The padding and the grid line are the same for every column, so they cancel in the width
    // difference between columns 1 and 0.
    QCOMPARE(shown.columnWidth(1) - shown.columnWidth(0), panel.currentTable()->GetColWidth(1) - panel.currentTable()->GetColWidth(0));
    // askColor replaces the colour dialog. It answers 0x12, 0x34, 0x56 whatever colour it is
    // offered.
    panel.askColor = [](const QColor &, const QString &) { return std::optional<QColor>(QColor(0x12, 0x34, 0x56)); };
    panel.action(QStringLiteral("actColorTotal"))->trigger();
    // The config keeps red in the lowest byte, so red 0x12, green 0x34 and blue 0x56 read back as
    // 0x563412.
    QCOMPARE(cfg.ColorTotal(), 0x563412);
    // The header row is drawn in the colour of header and total lines.
    const int header = title ? 1 : 0;
    // The header is row 1 when a caption row sits above it, and row 0 otherwise.
    QCOMPARE(shown.data(shown.index(header, 1), Qt::BackgroundRole).value<QColor>(), QColor(0x12, 0x34, 0x56));
    // askFont receives the current font and the dialog title. Only the title "Subtotales" gets 11
    // points; any other title gets 10.
    panel.askFont = [](const QFont &current, const QString &title) {
        QFont f = current;
        f.setPointSize(title == QLatin1String("Subtotales") ? 11 : 10);
        return std::optional<QFont>(f);
    };
    panel.action(QStringLiteral("actFont2"))->trigger();
    // After actFont2, the subtotal font becomes 11 points and the main font keeps its 8, so this
    // action changes only the subtotal font.
    QCOMPARE(cfg.FontSubtotal().size, 11);
    QCOMPARE(cfg.Font().size, 8);
    panel.HidePanel();
}

void TestReportPanel::sameColourChangesNothing()
{
    Fixture f;
    TReportPanel panel(f.ctx, {7}, QStringLiteral("Cuenta de Resultados"));
    panel.ShowIn(&f.host);
    TTableConfig &cfg = panel.currentTable()->GetConfig();
    // TakeChanged is called first so that any change made while building the panel is taken before
    // the actions run.
    cfg.TakeChanged();
    f.plan.dtm().SetModified(false);
    // One dialog returns the colour it was given and the next is cancelled. Neither may mark the
    // config or the plan as changed.
    panel.askColor = [](const QColor &current, const QString &) { return std::optional<QColor>(current); };
    panel.action(QStringLiteral("actColor"))->trigger();
    panel.askColor = [](const QColor &, const QString &) { return std::optional<QColor>(); };   // cancelled
    panel.action(QStringLiteral("actColorBorders"))->trigger();
    QVERIFY(!cfg.TakeChanged());
    QVERIFY(!f.plan.dtm().Modified());
    panel.HidePanel();
}

void TestReportPanel::allTablesAlike_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestReportPanel::allTablesAlike()
{
    QFETCH(bool, yes);
    Fixture f;
    TReportPanel panel(f.ctx, {7}, QStringLiteral("Cuenta de Resultados"));
    panel.ShowIn(&f.host);
    TTableConfig &cfg = panel.currentTable()->GetConfig();
    // A distinctive colour and a hidden title on the current table make copies recognisable in
    // tables 8 and 30.
    cfg.setColorTotal(0x00112233);
    cfg.setShowTitle(false);
    // The recorded answer is what the confirmation box of actAllSame returns.
    f.rec().answer = yes ? Answer::Yes : Answer::No;
    panel.action(QStringLiteral("actAllSame"))->trigger();
    QCOMPARE(f.rec().boxes.size(), 1);
    QCOMPARE(f.rec().boxes.first().caption, QStringLiteral("Formato tablas"));
    QCOMPARE(f.rec().boxes.first().main, QStringLiteral("¿Está seguro de querer cambiar el formato a todas las tablas?"));
    TTableConfig &balance = f.mgr.GetTable(8, false)->GetConfig();
    TTableConfig &schedule = f.mgr.GetTable(30, false)->GetConfig();
    // With Yes, both the balance table and a depreciation schedule take the colour; with No,
    // neither does.
    QCOMPARE(balance.ColorTotal() == 0x00112233, yes);
    QCOMPARE(schedule.ColorTotal() == 0x00112233, yes);
    // ShowTitle is checked only for Yes, since with No the balance table keeps a setting this test
    // never set.
    if (yes)
        QCOMPARE(balance.ShowTitle(), false);
    panel.HidePanel();
}

void TestReportPanel::chartShaping()
{
    Fixture f;
    // Without a record the chart shows with its defaults and the plan stays as it was; the first
    // change writes the record.
    f.plan.exec(QStringLiteral("DELETE FROM ChartType WHERE IdChartType = 3"));
    f.plan.exec(QStringLiteral("DELETE FROM TableType WHERE IdTableType = 3"));
    f.plan.reread();
    f.plan.dtm().SetModified(false);
    TReportPanel panel(f.ctx, {2, 3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    // Tab 3 of ids 2 and 3 is the Moneda chart, which is table 3.
    panel.selectTab(3);
    QVERIFY(panel.currentIsChart());
    QCOMPARE(panel.currentTable()->Id(), 3);
    // Showing a chart without a record uses defaults but writes nothing, so the plan stays
    // unmodified.
    QVERIFY(!ReadChartSettings(f.plan.dtm(), 3));
    QVERIFY(!f.plan.dtm().Modified());
    QVERIFY(panel.chartBar()->isEnabled());
    TTableConfig &cfg = panel.currentTable()->GetConfig();
    QVERIFY(!cfg.TakeChanged());

    // The first shaping action writes the settings record and marks the plan modified, and the
    // table config reports a change too.
    panel.action(QStringLiteral("actLines"))->trigger();
    QVERIFY(f.plan.dtm().Modified());
    QCOMPARE(ReadChartSettings(f.plan.dtm(), 3)->chartType, ChartKind::Lines);
    QCOMPARE(panel.chart()->series().value(0)->type(), QAbstractSeries::SeriesTypeLine);
    // The stacked and pyramid options apply only to bars, so they are disabled for lines and
    // enabled again for horizontal bars.
    QVERIFY(!panel.action(QStringLiteral("actStacked"))->isEnabled());
    QVERIFY(!panel.action(QStringLiteral("actPyramids"))->isEnabled());
    QVERIFY(cfg.TakeChanged());

    panel.action(QStringLiteral("actHorizontalBars"))->trigger();
    QVERIFY(panel.action(QStringLiteral("actStacked"))->isEnabled());
    panel.action(QStringLiteral("actStacked"))->trigger();
    panel.action(QStringLiteral("actPyramids"))->trigger();
    // act3D toggles. The default chart is 3-D (act3DOptions is enabled in view3D), so this turns
    // it off and disables the 3-D options.
    panel.action(QStringLiteral("act3D"))->trigger();
    QVERIFY(!panel.action(QStringLiteral("act3DOptions"))->isEnabled());
    // actDivisionLines toggles the grid off in the same way.
    panel.action(QStringLiteral("actDivisionLines"))->trigger();
    // Theme actions are named actTheme_ followed by the theme name that is stored in the settings.
    panel.action(QStringLiteral("actTheme_TWebTheme"))->trigger();
    const TChartSettings s = *ReadChartSettings(f.plan.dtm(), 3);
    QCOMPARE(s.chartType, ChartKind::HorizontalBars);
    QCOMPARE(s.barStyle, BarArrangement::Stacked);
    QCOMPARE(s.barType, BarShape::Pyramids);
    QCOMPARE(s.threeD, false);
    QCOMPARE(s.grid, false);
    QCOMPARE(s.theme, QStringLiteral("TWebTheme"));
    QVERIFY(panel.action(QStringLiteral("actTheme_TWebTheme"))->isChecked());
    QVERIFY(panel.action(QStringLiteral("actPyramids"))->isChecked());
    panel.HidePanel();
}

void TestReportPanel::legendGoesRound()
{
    Fixture f;
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, true));
    // Two products give two series, so the legend is shown and its action is enabled.
    QVERIFY(panel.chart()->legend()->isVisible());   // two products, two lines
    QVERIFY(panel.action(QStringLiteral("actLegend"))->isEnabled());
    QList<int> positions;
    for (int i = 0; i < 4; ++i) {
        // Each trigger moves the legend one position and writes it, read back here as its integer
        // value.
        panel.action(QStringLiteral("actLegend"))->trigger();
        positions << int(ReadChartSettings(f.plan.dtm(), 3)->legend);
    }
    QCOMPARE(positions, (QList<int>{0, 2, 1, 3}));   // left, top, right, back to the bottom
    panel.HidePanel();
}

void TestReportPanel::pieStaysAPie()
{
    Fixture f;
    // Setting ChartType to 3 in the row of id 3 makes the chart a pie series, as the next check
    // shows. Toggling division lines must keep that kind and not reset it.
    f.plan.exec(QStringLiteral("UPDATE ChartType SET ChartType = 3 WHERE IdChartType = 3"));
    f.plan.reread();
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, true));
    QCOMPARE(panel.chart()->series().value(0)->type(), QAbstractSeries::SeriesTypePie);
    panel.action(QStringLiteral("actDivisionLines"))->trigger();
    QCOMPARE(ReadChartSettings(f.plan.dtm(), 3)->chartType, ChartKind::Pie);
    panel.HidePanel();
}

void TestReportPanel::backgroundPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("box");
    // Each row gives the file the picker returns, whether the picture is stored, and the message
    // expected, if any. An empty file name stands for a cancelled picker.
    QTest::newRow("a picture") << "fondo.png" << true << "";
    QTest::newRow("a picture wider than 1000 pixels") << "grande.png" << true
                                                     << "La imagen es demasiado grande y ralentizará el programa";
    QTest::newRow("not a picture") << "notas.png" << false << "La imagen no se puede usar como fondo";
    QTest::newRow("cancelled") << "" << false << "";
}

void TestReportPanel::backgroundPicture()
{
    QFETCH(QString, file);
    QFETCH(bool, stored);
    QFETCH(QString, box);
    Fixture f;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("fondo.png")), png(40, 30));
    writeFile(dir.filePath(QStringLiteral("grande.png")), png(1200, 40));
    // notas.png has a picture's extension but text content, so only decoding the file can reject
    // it.
    writeFile(dir.filePath(QStringLiteral("notas.png")), QByteArray("texto, no una imagen"));
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, true));
    // The picker returns an empty string for the cancelled row, and otherwise the named file in
    // the temporary folder.
    panel.askPictureFile = [&] { return file.isEmpty() ? QString() : dir.filePath(file); };
    panel.action(QStringLiteral("actBackground"))->trigger();
    const TChartSettings s = *ReadChartSettings(f.plan.dtm(), 3);
    // A picture wider than 1000 pixels is still stored but raises a warning; an undecodable file
    // is refused with its own message.
    QCOMPARE(s.hasBackImage(), stored);
    QCOMPARE(panel.action(QStringLiteral("actBackground"))->isChecked(), stored);
    if (stored)
        QCOMPARE(s.backImageExt, QStringLiteral(".png"));
    QCOMPARE(f.rec().boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(f.rec().boxes.first().main, box);
    if (stored) {
        // Switching it off removes the picture.
        panel.action(QStringLiteral("actBackground"))->trigger();
        QVERIFY(!ReadChartSettings(f.plan.dtm(), 3)->hasBackImage());
    }
    panel.HidePanel();
}

void TestReportPanel::view3D()
{
    Fixture f;
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, true));
    QVERIFY(panel.action(QStringLiteral("act3DOptions"))->isEnabled());
    int applied = 0;
    // askView3D receives the settings to edit and an apply callback. Here it changes orthogonal
    // and rotation, applies once and accepts, and the panel must write those values to the plan.
    panel.askView3D = [&](TChartSettings &s, const std::function<void()> &apply) {
        s.orthogonal = false;
        s.rotation = 300;
        apply();
        ++applied;
        return true;
    };
    panel.action(QStringLiteral("act3DOptions"))->trigger();
    QCOMPARE(applied, 1);
    const TChartSettings s = *ReadChartSettings(f.plan.dtm(), 3);
    QCOMPARE(s.orthogonal, false);
    QCOMPARE(s.rotation, 300);
    panel.HidePanel();
}

void TestReportPanel::configDialog()
{
    // With default settings, the dialog opens on automatic with the rotation slider disabled.
    TChartSettings s;
    int applied = 0;
    TfrmConfigChart dialog(s, [&] { ++applied; });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Vista 3D"));
    QVERIFY(dialog.automatic()->isChecked());
    QVERIFY(!dialog.rotation()->isEnabled());
    QCOMPARE(dialog.rotation()->minimum(), 270);
    QCOMPARE(dialog.perspective()->maximum(), 100);
    dialog.automatic()->setChecked(false);
    QVERIFY(dialog.rotation()->isEnabled());
    // Each change calls the apply callback at once and writes straight into s. Unchecking
    // automatic and setting the elevation make two calls.
    dialog.elevation()->setValue(280);
    QCOMPARE(s.elevation, 280);
    QCOMPARE(s.orthogonal, false);
    QCOMPARE(applied, 2);
    int help = 0;
    // openHelp replaces the help viewer, and clicking the Ayuda button passes it the dialog's help
    // topic.
    dialog.openHelp = [&](int topic) { help = topic; };
    dialog.findChild<QPushButton *>(QString(), Qt::FindChildrenRecursively);
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Ayuda"))
            b->click();
    QCOMPARE(help, 5502);
    dialog.reject();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));   // something changed
    TChartSettings untouched;
    // This dialog gets an empty apply callback and no change, and rejecting it gives Rejected.
    TfrmConfigChart quiet(untouched, {});
    quiet.reject();
    QCOMPARE(quiet.result(), int(QDialog::Rejected));
}

void TestReportPanel::actionsFollowTheView()
{
    Fixture f;
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, false));
    QVERIFY(panel.action(QStringLiteral("actExcel"))->isEnabled());
    // Actions prefixed ctx follow the current view. On a table, ctxExcel is enabled and
    // ctxPowerPoint is not; on a chart, ctxExcel is disabled.
    QVERIFY(panel.action(QStringLiteral("ctxExcel"))->isEnabled());
    QVERIFY(!panel.action(QStringLiteral("ctxPowerPoint"))->isEnabled());
    // Printing goes to a printer or to a PDF file: there is no printer to wait for.
    QVERIFY(panel.action(QStringLiteral("actPrint"))->isEnabled());
    QVERIFY(panel.action(QStringLiteral("actCopy"))->isEnabled());
    panel.selectTab(tabOf(panel, true));
    QVERIFY(!panel.action(QStringLiteral("ctxExcel"))->isEnabled());
    QVERIFY(panel.action(QStringLiteral("actPowerPoint"))->isEnabled());
    QVERIFY(panel.chartBar()->isVisibleTo(&panel));
    QVERIFY(!panel.reportBar()->isVisibleTo(&panel));
    panel.HidePanel();
}

void TestReportPanel::exportToSpreadsheet()
{
    Fixture f;
    QTemporaryDir dir;
    // The handler answers "cuenta" without an extension, and the file that appears is cuenta.xlsx.
    const QString path = dir.filePath(QStringLiteral("cuenta.xlsx"));
    TReportPanel panel(f.ctx, {7}, QStringLiteral("Cuenta de Resultados"));
    panel.ShowIn(&f.host);
    int asked = 0;
    // Only a suggestion ending in the panel caption plus .xlsx gets a path; any other suggestion
    // gets an empty string.
    panel.askSaveFile = [&](const QString &suggested, const QString &) {
        ++asked;
        return suggested.endsWith(QLatin1String("Cuenta de Resultados.xlsx")) ? dir.filePath(QStringLiteral("cuenta")) : QString();
    };
    // Three exports in a row ask for a file only once. Each adds a numbered sheet to the same
    // workbook and opens the file again.
    for (int i = 0; i < 3; ++i)
        panel.action(QStringLiteral("actExcel"))->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(panel.workbook().sheetNames(), (QStringList{"Cuenta de Resultados1", "Cuenta de Resultados2", "Cuenta de Resultados3"}));
    QCOMPARE(f.opened, (QStringList{path, path, path}));
    QVERIFY(QFile::exists(path));
    // A workbook the user changed since is never written over: the next export starts anew.
    QTest::qWait(20);
    writeFile(path, QByteArray("cambiado por el usuario"));
    // The modification time is pushed 5 seconds ahead, so the file counts as changed after the
    // panel's last write whatever the clock resolution.
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    panel.askSaveFile = [&](const QString &, const QString &) { return dir.filePath(QStringLiteral("otra.xlsx")); };
    panel.action(QStringLiteral("actExcel"))->trigger();
    // The next export starts a fresh workbook with sheet 1 in otra.xlsx, leaves the changed file
    // as it is and raises no box.
    QCOMPARE(panel.workbook().sheetNames(), QStringList{"Cuenta de Resultados1"});
    QFile changed(path);
    changed.open(QIODevice::ReadOnly);
    QCOMPARE(changed.readAll(), QByteArray("cambiado por el usuario"));
    QVERIFY(f.rec().boxes.isEmpty());
    panel.HidePanel();
}

// The status bar of a test: the last text shown.
struct RecordingStatus : IStatusDisplay
{
    // Each setter overwrites text, so only the last message survives; progress is ignored.
    QString text;
    void SetReady() override { text = QStringLiteral("Listo"); }
    void SetProgress(int) override {}
    void SetStatus(int, const QString &t) override { text = t; }
    void SetStatusText(const QString &t) override { text = t; }
};

void TestReportPanel::exportSaysWhereTheFileIs_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened by an application") << true;
    // Nothing used to tell the user where the file went.
    QTest::newRow("no application") << false;
}

void TestReportPanel::exportSaysWhereTheFileIs()
{
    QFETCH(bool, opens);
    Fixture f;
    RecordingStatus status;
    f.ctx.status = &status;
    // In this test, openDocument returns the row's value to say whether an application opened the
    // file.
    f.ctx.openDocument = [opens](const QString &) { return opens; };
    QTemporaryDir dir;
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, false));
    QString suggested;
    panel.askSaveFile = [&](const QString &name, const QString &) {
        suggested = name;
        // The file is saved under the suggested name inside the temporary folder, so its name can
        // be checked.
        return dir.filePath(QFileInfo(name).fileName());
    };
    panel.action(QStringLiteral("actExcel"))->trigger();
    // The caption cut for a sheet name ended in a blank: "Previsiones de Ventas Anuales .xlsx".
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Previsiones de Ventas Anuales.xlsx"));
    const QString written = dir.filePath(QStringLiteral("Previsiones de Ventas Anuales.xlsx"));
    QVERIFY(QFile::exists(written));
    // In both rows the status line names the full path, and it adds the no-application note only
    // when opening failed.
    QVERIFY2(status.text.contains(written), qPrintable(status.text));
    QCOMPARE(status.text.contains(QStringLiteral("no hay ninguna aplicación")), !opens);
    panel.HidePanel();
}

void TestReportPanel::exportToPresentation()
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ventas.pptx"));
    // Ids 3 and 4 each give a chart tab, and each export adds one slide and one chart to the same
    // file.
    TReportPanel panel(f.ctx, {3, 4}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.askSaveFile = [&](const QString &, const QString &) { return path; };
    panel.selectTab(tabOf(panel, true));
    panel.action(QStringLiteral("actPowerPoint"))->trigger();
    // The search for the second chart tab starts just after the first one.
    panel.selectTab(tabOf(panel, true, tabOf(panel, true) + 1));
    panel.action(QStringLiteral("actPowerPoint"))->trigger();
    // slideCounter holds the number the next slide gets: after two slides it is 3, and after a
    // fresh file with one slide it is 2.
    QCOMPARE(panel.slideCounter(), 3);
    QCOMPARE(entriesLike(path, QStringLiteral("ppt/slides/slide")), 2);
    QCOMPARE(entriesLike(path, QStringLiteral("ppt/charts/chart")), 2);
    // Each export opens the file once, which gives two recorded opens.
    QCOMPARE(f.opened.size(), 2);
    // The presentation was closed and removed: a new one, from slide 1.
    QFile::remove(path);
    panel.action(QStringLiteral("actPowerPoint"))->trigger();
    QCOMPARE(entriesLike(path, QStringLiteral("ppt/slides/slide")), 1);
    QCOMPARE(panel.slideCounter(), 2);
    panel.HidePanel();
}

void TestReportPanel::exportToAFolderThatCannotBeWritten()
{
    Fixture f;
    QTemporaryDir dir;
    TReportPanel panel(f.ctx, {7}, QStringLiteral("Cuenta de Resultados"));
    panel.ShowIn(&f.host);
    // The folder falta does not exist, so the write fails. The panel reports this in one box,
    // opens nothing and leaves the workbook without sheets.
    panel.askSaveFile = [&](const QString &, const QString &) { return dir.filePath(QStringLiteral("falta/cuenta.xlsx")); };
    panel.action(QStringLiteral("actExcel"))->trigger();
    QCOMPARE(f.rec().boxes.size(), 1);
    QCOMPARE(f.rec().boxes.first().main, QStringLiteral("No se ha podido exportar a Excel"));
    QVERIFY(f.rec().boxes.first().detail.contains(QStringLiteral("No existe la carpeta")));
    QVERIFY(f.opened.isEmpty());
    QVERIFY(panel.workbook().sheets().isEmpty());
    panel.HidePanel();
}

void TestReportPanel::printsWithoutAPrinter_data()
{
    QTest::addColumn<bool>("chart");
    QTest::newRow("table") << false;
    QTest::newRow("chart") << true;
}

void TestReportPanel::printsWithoutAPrinter()
{
    QFETCH(bool, chart);
    Fixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("informe.pdf"));
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, chart));
    QString jobName;
    // askPrint replaces the print dialog. It records the document name set on the printer and
    // sends the output to a PDF file.
    panel.askPrint = [&](QPrinter &printer) {
        jobName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // Charts print through actChartPrint and tables through actPrint.
    panel.action(chart ? QStringLiteral("actChartPrint") : QStringLiteral("actPrint"))->trigger();
    // Both the table and the chart of id 3 name the job after the table title.
    QCOMPARE(jobName, QStringLiteral("Previsiones de Ventas Anuales (en moneda)"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    // A PDF header and more than 2000 bytes show that the file holds a drawn page and not only a
    // bare header.
    QVERIFY(file.size() > 2000);
    panel.HidePanel();
}

void TestReportPanel::wideTablePrintsEveryColumn()
{
    Fixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("caja.pdf"));
    // The monthly cash flow of the first year: the month columns and the total. Printed in
    // portrait it used to stop after October.
    TReportPanel panel(f.ctx, {monthlyCashFlowId(1)}, QStringLiteral("Cash flow"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, false));
    // Columns of the fixed width make the table wider than a portrait page.
    if (!panel.action(QStringLiteral("actFixedWidth"))->isChecked())
        panel.action(QStringLiteral("actFixedWidth"))->trigger();
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    panel.askPrint = [&](QPrinter &printer) {
        // The panel offers landscape for this wide table. The handler notes the offer and then
        // forces portrait, so the column checks run on the narrower page.
        offered = printer.pageLayout().orientation();
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    panel.action(QStringLiteral("actPrint"))->trigger();
    QCOMPARE(offered, QPageLayout::Landscape);
    QProcess text;
    // pdftotext with -layout writes the page text to standard output, which is then searched for
    // each column header. The tool must be installed for this test to pass.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    TResultTable *table = f.mgr.GetTable(monthlyCashFlowId(1));
    QVERIFY(table);
    // Headers come from row 0 of columns 1 onward; column 0 is skipped.
    for (int col = 1; col < table->ColCount(); ++col) {
        const QString header = table->GetCell(col, 0).Value.text();
        QVERIFY2(printed.contains(header), qPrintable(QStringLiteral("column \"%1\" missing from:\n%2").arg(header, printed)));
    }
    panel.HidePanel();
}

void TestReportPanel::copies()
{
    Fixture f;
    TReportPanel panel(f.ctx, {3}, QStringLiteral("Ventas"));
    panel.ShowIn(&f.host);
    panel.selectTab(tabOf(panel, false));
    // Copying a table puts HTML and plain text on the clipboard, and the text includes the second
    // product's row.
    panel.action(QStringLiteral("actCopy"))->trigger();
    const QMimeData *table = QApplication::clipboard()->mimeData();
    QVERIFY(table->hasHtml());
    QVERIFY(table->text().contains(QStringLiteral("Producto 2")));
    panel.selectTab(tabOf(panel, true));
    // Copying a chart puts an image on the clipboard and also an SVG rendering under
    // image/svg+xml.
    panel.action(QStringLiteral("actCopy"))->trigger();
    const QMimeData *chart = QApplication::clipboard()->mimeData();
    QVERIFY(chart->hasImage());
    QVERIFY(chart->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    panel.HidePanel();
}

void TestReportPanel::yearPanels_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("quickHelp");
    QTest::addColumn<int>("helpContext");
    QTest::addColumn<int>("tabs");
    // Each row gives the ids, the start month set in Empresa, the expected caption, the help
    // numbers and the tab count. A quickHelp of 42 selects the cash panel.
    QTest::newRow("sales of year 1") << QList<int>{0, 1} << 1 << "Año 2027" << 8 << 5201 << 4;
    QTest::newRow("cash of year 2") << QList<int>{24} << 1 << "Año 2028" << 42 << 5202 << 2;
    // With a start month of 4, the caption becomes the ordinal "Año 3º" instead of a calendar
    // year.
    QTest::newRow("a plan starting in April") << QList<int>{18, 19} << 4 << "Año 3º" << 8 << 5201 << 4;
}

void TestReportPanel::yearPanels()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, month);
    QFETCH(QString, caption);
    QFETCH(int, quickHelp);
    QFETCH(int, helpContext);
    QFETCH(int, tabs);
    Fixture f;
    // The start month is set before the panel is built, so GetCaption, which is checked before any
    // show, already sees it.
    f.setEmpresa(QStringLiteral("Mes"), month);
    std::unique_ptr<TReportPanel> panel;
    // The cash panel serves the row with quickHelp 42; the other rows use the sales panel.
    if (quickHelp == 42)
        panel = std::make_unique<TRptCashPanel>(f.ctx, ids);
    else
        panel = std::make_unique<TRptSalesPanel>(f.ctx, ids);
    QCOMPARE(panel->GetCaption(), caption);
    QCOMPARE(panel->QuickHelp(), quickHelp);
    QCOMPARE(panel->HelpContext(), helpContext);
    // The image index is checked to be 12 for both panel kinds.
    QCOMPARE(panel->ImageIndex(), 12);
    panel->ShowIn(&f.host);
    // The tab count is checked only after ShowIn, because the panel builds its tabs when it is
    // shown.
    QCOMPARE(panel->tabs().size(), tabs);
    panel->HidePanel();
}

QTEST_MAIN(TestReportPanel)
#include "tst_reportpanel.moc"
