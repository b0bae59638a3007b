// The main window's ways to start and shape a plan: "&Nuevo" with the new-plan wizard and
// "&Propiedades" with the plan properties dialog.

#include "mainfixture.h"
#include "tablecatalogue.h"
#include "tfrmproperties.h"
#include "editors.h"
#include "tnewplan.h"
#include "ttablesmgr.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace veltaro;
using namespace veltaro::test;

class TestMainPlanActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's test mode sends settings and other standard paths to test locations, so WriteUser does
    // not touch the user's real configuration.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The hook is static and captures locals of the test that set it, so it is cleared after every
    // test.
    void cleanup() { TNewPlan::execHook = nullptr; }
    void newPlanRunsTheWizardWhenAsked_data();
    void newPlanRunsTheWizardWhenAsked();
    void propertiesNeedAPlan();
    void propertiesChangeThePlanAndItsTree();
};

void TestMainPlanActions::newPlanRunsTheWizardWhenAsked_data()
{
    QTest::addColumn<bool>("showWizard");
    QTest::newRow("ShowWizard on") << true;
    QTest::newRow("ShowWizard off") << false;
}

void TestMainPlanActions::newPlanRunsTheWizardWhenAsked()
{
    QFETCH(bool, showWizard);
    MainFixture f;
    // This setting alone decides whether actNew runs the wizard, as the count of hook calls shows.
    f.main->config().WriteUser(QStringLiteral("ShowWizard"), showWizard);
    int shown = 0;
    bool planOpenMeanwhile = false;
    // Replaces the wizard's exec: it fills in the name, jumps to the Capital page, presses Next
    // and returns the dialog's result.
    TNewPlan::execHook = [&](TNewPlan &w) -> int {
        ++shown;
        // The hook records whether the new plan is already open while the wizard runs.
        planOpenMeanwhile = f.file->IsOpen();
        w.show();
        w.nameEdit()->setText(QStringLiteral("Talleres Gómez"));
        // setText does not emit editingFinished, so it is emitted by hand to commit the name.
        Q_EMIT w.nameEdit()->editingFinished();
        w.goToPage(TNewPlan::Capital);
        w.Next();
        return w.result();
    };
    f.main->action(QStringLiteral("actNew"))->trigger();
    QVERIFY(f.file->IsOpen());
    QCOMPARE(shown, showWizard ? 1 : 0);
    if (!showWizard)
        return;
    QVERIFY(planOpenMeanwhile);
    QCOMPARE(f.dtm->tblEmpresa->field(QStringLiteral("Nombre")).asString(), QStringLiteral("Talleres Gómez"));
    // The wizard leaves the company record posted, not in edit.
    QVERIFY(!f.dtm->tblEmpresa->isEditing());
    // The wizard's data is the new plan's, not yet saved.
    QVERIFY(f.main->action(QStringLiteral("actSave"))->isEnabled());
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Sin título - Qvo Veltaro"));
}

void TestMainPlanActions::propertiesNeedAPlan()
{
    MainFixture f;
    QAction *props = f.main->action(QStringLiteral("actProperties"));
    QVERIFY(!props->isEnabled());
    f.main->actNewExecute();
    QVERIFY(props->isEnabled());
    // The recorded answer to the question raised on close is No.
    f.rec.answer = Answer::No;
    f.main->actCloseExecute();
    QVERIFY(!props->isEnabled());
    // Without a plan the command does nothing.
    f.main->actPropertiesExecute();
    // With no plan, actPropertiesExecute opens no modal dialog.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainPlanActions::propertiesChangeThePlanAndItsTree()
{
    MainFixture f;
    f.main->show();
    f.main->actNewExecute();
    // A new plan starts with three years, hence three sales nodes.
    QCOMPARE(f.main->treeController()->salesNode()->childCount(), 3);
    // A statement on show while its tables are made again.
    f.main->treeView()->setCurrentItem(f.node(QStringLiteral("Cuenta de Resultados")));
    QTRY_COMPARE(f.main->CurrentPanel()->GetCaption(), QStringLiteral("Cuenta de Resultados"));
    bool seen = false;
    // The properties dialog is modal and trigger blocks until it closes. This timer runs inside
    // the dialog's event loop every 20 ms and drives it.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (auto *dlg = qobject_cast<TfrmProperties *>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            dlg->titleEdit()->setText(QStringLiteral("Plan de Talleres Gómez"));
            Q_EMIT dlg->titleEdit()->editingFinished();
            // Index 2 of the years list gives AñosPlan 5, as checked below.
            dlg->yearsList()->setCurrentIndex(2);
            dlg->okButton()->click();
        }
    });
    poll.start(20);
    f.main->action(QStringLiteral("actProperties"))->trigger();
    QVERIFY(seen);
    QCOMPARE(f.dtm->tblEmpresa->field(QStringLiteral("Título")).asString(), QStringLiteral("Plan de Talleres Gómez"));
    QCOMPARE(f.dtm->tblEmpresa->field(QStringLiteral("AñosPlan")).asInt(), 5);
    // Five years: the tree shows a node per year, and the tables were made for them.
    QCOMPARE(f.main->treeController()->salesNode()->childCount(), 5);
    // A monthly sales table for year 5 now exists in the tables manager.
    QVERIFY(f.main->tablesManager()->GetTable(monthlySalesUnitsId(5), false));
    QCOMPARE(f.main->statusText(), QStringLiteral("Listo"));
    // Lets pending updates run, then checks that the statement shown before is still the current
    // panel after its tables were made again.
    QTest::qWait(50);
    QCOMPARE(f.main->CurrentPanel()->GetCaption(), QStringLiteral("Cuenta de Resultados"));
    // Forces the current panel to paint after the rebuild.
    f.main->CurrentPanel()->grab();
    QVERIFY(f.main->action(QStringLiteral("actSave"))->isEnabled());
}

QTEST_MAIN(TestMainPlanActions)
#include "tst_mainplanactions.moc"
