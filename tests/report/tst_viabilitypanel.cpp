// The "Análisis de viabilidad" node: its tabs, the "Escenarios…" button and the settings dialog.

#include "planfixture.h"
#include "tfrmescenarios.h"
#include "ttablesmgr.h"
#include "tresulttable.h"
#include "tviabilitypanel.h"
#include "viabilityscenarios.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using namespace veltaro;
using namespace veltaro::test;

using OptionalDouble = std::optional<double>;
// Registers std::optional<double> with Qt's meta-type system so that QTest::addColumn and QFETCH
// can carry parse results, including the empty optional that stands for refused text.
Q_DECLARE_METATYPE(OptionalDouble)

namespace {

// Holds a plan with one product and one investment, a tables manager built over its data module,
// and a host widget. Members are built in declaration order, so mgr can take plan.dtm() because
// plan already exists.
struct Fixture
{
    PlanFixture plan;
    TTablesMgr mgr{plan.dtm()};
    WorkspaceContext ctx;
    QWidget host;
    Fixture()
    {
        // The product sells 100 units each month, bought at 4 and sold at 10. There is one
        // investment of 20000 with 10 in its amortizacion field, so the viability tables have
        // nonzero figures to work from.
        const qint64 p = plan.addProduct(QStringLiteral("Camisa"));
        plan.addPrice({.product = p, .compra = Money::fromUnits(4), .venta = Money::fromUnits(10)});
        plan.addSales({.product = p, .months = PlanFixture::each(100)});
        plan.addInvestment({.concepto = QStringLiteral("Local"), .importe = Money::fromUnits(20000), .amortizacion = 10});
        // CreateTables runs after reread, so it works over the rows just added rather than over
        // the empty plan.
        plan.reread();
        mgr.CreateTables();
        // The panel reaches the data module, the message sink and the tables only through these
        // pointers. All of them point into this fixture, so a panel built from ctx must not
        // outlive it.
        ctx.dtm = &plan.dtm();
        ctx.messages = &plan.plan().messages;
        ctx.tables = &mgr;
        host.setLayout(new QVBoxLayout);
        host.resize(1000, 700);
    }
    // FreeTables runs in the destructor body, before any member is destroyed, so the tables are
    // released while plan and its data module still exist.
    ~Fixture() { mgr.FreeTables(); }
};

} // namespace

class TestViabilityPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabs();
    void scenariosButtonStoresTheSettings();
    void cancelledDialogChangesNothing();
    void parseNumber_data();
    void parseNumber();
    void dialogRefusesBadInput_data();
    void dialogRefusesBadInput();
    void dialogDefaults();
};

void TestViabilityPanel::tabs()
{
    Fixture f;
    // Five table ids give five tabs, and the first id, 31, is the table that is current after
    // Initialize.
    TViabilityPanel panel(f.ctx, {31, 32, 33, 34, 35}, QStringLiteral("Análisis de viabilidad"));
    panel.Initialize();
    panel.ShowIn(&f.host);
    QStringList captions;
    for (int i = 0; i < panel.tabBar()->count(); ++i)
        captions << panel.tabBar()->tabText(i);
    QCOMPARE(captions.size(), 5);
    QVERIFY(captions.at(0).contains(QStringLiteral("Umbral de rentabilidad")));
    QVERIFY(panel.currentTable());
    QCOMPARE(panel.currentTable()->Id(), 31);
    QCOMPARE(panel.HelpContext(), 5210);
    QVERIFY(panel.findChild<QAction *>(QStringLiteral("actScenarios")));
    // With VELTARO_SCREENSHOT_DIR set (under a virtual display), a picture of every tab.
    const QString shots = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR");
    // The host is shown only when screenshots are wanted; otherwise selectTab is still exercised
    // on a hidden widget.
    if (!shots.isEmpty())
        f.host.show();
    for (int i = 0; i < panel.tabBar()->count(); ++i) {
        panel.selectTab(i);
        // No tab selection may raise a message box; rec.boxes records every box the plan's
        // messages would have shown.
        QVERIFY(f.plan.plan().rec.boxes.isEmpty());
        if (!shots.isEmpty()) {
            // The 200 ms wait lets the newly selected tab paint before grab(). Tab index i is
            // saved as viabilidad-(i+1).png, so the first tab becomes viabilidad-1.png.
            QTest::qWait(200);
            f.host.grab().save(QDir(shots).filePath(QStringLiteral("viabilidad-%1.png").arg(i + 1)));
        }
    }
}

void TestViabilityPanel::scenariosButtonStoresTheSettings()
{
    Fixture f;
    TViabilityPanel panel(f.ctx, {31, 32, 33, 34, 35}, QStringLiteral("Análisis de viabilidad"));
    panel.Initialize();
    panel.ShowIn(&f.host);
    ViabilitySettings shown;
    // Stands in for the settings dialog. It records the settings it was handed and returns a copy
    // with rate 4 and pessimistic prices -10; returning a value means the dialog was accepted.
    panel.askSettings = [&shown](const ViabilitySettings &current) -> std::optional<ViabilitySettings> {
        shown = current;
        ViabilitySettings s = current;
        s.discountRate = 4;
        s.pessimistic.prices = -10;
        return s;
    };
    panel.findChild<QAction *>(QStringLiteral("actScenarios"))->trigger();
    // The dialog started from what the plan held: the defaults.
    QCOMPARE(shown.discountRate, 10.0);
    QCOMPARE(shown.pessimistic.units, -20.0);
    const ViabilitySettings stored = ViabilitySettings::read(f.plan.db());
    QCOMPARE(stored.discountRate, 4.0);
    // Only prices were changed in the pessimistic scenario, so units keep the default -20 and the
    // other two adjustments stay 0.
    QCOMPARE(stored.pessimistic, (ScenarioAdjustments{-20, -10, 0, 0}));
    // Storing the settings marks the data module modified, so the plan counts as unsaved.
    QVERIFY(f.plan.dtm().Modified());
    // The tables follow the new settings.
    QCOMPARE(f.mgr.viability().settings().discountRate, 4.0);
}

void TestViabilityPanel::cancelledDialogChangesNothing()
{
    Fixture f;
    TViabilityPanel panel(f.ctx, {31, 32, 33, 34, 35}, QStringLiteral("Análisis de viabilidad"));
    // An empty optional plays a cancelled dialog. The panel is neither initialised nor shown,
    // because editScenarios is called directly.
    panel.askSettings = [](const ViabilitySettings &) { return std::optional<ViabilitySettings>(); };
    // Modified is cleared first, so the check that follows can only pass if editScenarios itself
    // leaves it unset.
    f.plan.dtm().SetModified(false);
    panel.editScenarios();
    QVERIFY(!f.plan.dtm().Modified());
    QCOMPARE(ViabilitySettings::read(f.plan.db()).discountRate, 10.0);
}

// Parsing accepts a comma or a dot as the decimal mark, a dot before three digits as a thousands
// mark, a trailing percent sign and surrounding spaces. Empty text, words, inf and nan all give an
// empty optional.
void TestViabilityPanel::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalDouble>("value");
    QTest::newRow("whole") << QStringLiteral("-20") << OptionalDouble(-20);
    QTest::newRow("Spanish decimals") << QStringLiteral("12,5") << OptionalDouble(12.5);
    QTest::newRow("plain decimals") << QStringLiteral("12.5") << OptionalDouble(12.5);
    // Here the dot is followed by three digits, so " 1.000 % " is expected to read as 1000 rather
    // than as 1.0 the way "12.5" reads as 12.5.
    QTest::newRow("thousands and percent") << QStringLiteral(" 1.000 % ") << OptionalDouble(1000);
    QTest::newRow("thousands with decimals") << QStringLiteral("1.000,5") << OptionalDouble(1000.5);
    QTest::newRow("percent sign") << QStringLiteral("15 %") << OptionalDouble(15);
    QTest::newRow("empty") << QString() << OptionalDouble();
    QTest::newRow("words") << QStringLiteral("mucho") << OptionalDouble();
    QTest::newRow("infinity") << QStringLiteral("inf") << OptionalDouble();
    QTest::newRow("not a number") << QStringLiteral("nan") << OptionalDouble();
}

void TestViabilityPanel::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(OptionalDouble, value);
    QCOMPARE(TfrmEscenarios::parseNumber(text), value);
}

void TestViabilityPanel::dialogRefusesBadInput_data()
{
    // A scenario of -1 selects the rate field. Otherwise scenario and adjustment index the grid:
    // by the messages, scenario 0 is pessimistic and 1 optimistic, and adjustment 0 is units, 1
    // prices and 3 staff.
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("adjustment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("rate above 100") << -1 << 0 << QStringLiteral("120")
                                    << QStringLiteral("La tasa de descuento debe estar entre 0 % y 100 %; se ha indicado 120 %.");
    QTest::newRow("rate not a number") << -1 << 0 << QStringLiteral("diez")
                                       << QStringLiteral("«diez» no es un número válido para la tasa de descuento.");
    QTest::newRow("units below -100") << 0 << 0 << QStringLiteral("-120")
                                      << QStringLiteral("El ajuste «Unidades vendidas» del escenario pesimista debe estar "
                                                        "entre -100 % y 1.000 %; se ha indicado -120 %.");
    QTest::newRow("staff above 1000") << 1 << 3 << QStringLiteral("1001")
                                      << QStringLiteral("El ajuste «Personal y gastos» del escenario optimista debe estar "
                                                        "entre -100 % y 1.000 %; se ha indicado 1001 %.");
    QTest::newRow("prices empty") << 1 << 1 << QString()
                                  << QStringLiteral("«» no es un número válido para «Precios de venta» del escenario optimista.");
}

void TestViabilityPanel::dialogRefusesBadInput()
{
    QFETCH(int, scenario);
    QFETCH(int, adjustment);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TfrmEscenarios dialog{ViabilitySettings(), Country::ES};
    QLineEdit *field = scenario < 0 ? dialog.rateField() : dialog.adjustmentField(scenario, adjustment);
    field->setText(text);
    // accept() with bad input keeps the dialog open with result Rejected and puts the problem in
    // the message label instead of closing.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.messageLabel()->text(), message);
    // Mended, the same dialog is accepted.
    field->setText(QStringLiteral("5"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.settings().problem().isEmpty());
}

void TestViabilityPanel::dialogDefaults()
{
    ViabilitySettings s;
    s.discountRate = 3.25;
    s.optimistic.costs = -7;
    // With Country::ES the fields are written in Spanish style, so the rate 3.25 appears as
    // "3,25".
    TfrmEscenarios dialog{s, Country::ES};
    QCOMPARE(dialog.rateField()->text(), QStringLiteral("3,25"));
    QCOMPARE(dialog.adjustmentField(1, 2)->text(), QStringLiteral("-7"));
    // The defaults button rewrites every field: rate 10, pessimistic units -20, optimistic units
    // 20, and the optimistic field (1, 2), set to -7 above, back to 0.
    dialog.findChild<QPushButton *>(QStringLiteral("btnDefectos"))->click();
    QCOMPARE(dialog.rateField()->text(), QStringLiteral("10"));
    QCOMPARE(dialog.adjustmentField(0, 0)->text(), QStringLiteral("-20"));
    QCOMPARE(dialog.adjustmentField(1, 0)->text(), QStringLiteral("20"));
    QCOMPARE(dialog.adjustmentField(1, 2)->text(), QStringLiteral("0"));
    // The accepted settings are read back from the field texts, so the reset rate comes out as
    // 10.0.
    dialog.accept();
    QCOMPARE(dialog.settings().discountRate, 10.0);
}

QTEST_MAIN(TestViabilityPanel)
#include "tst_viabilitypanel.moc"
