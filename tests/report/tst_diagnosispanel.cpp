// The "Diagnóstico del plan" node: a click on a finding opens the data panel where it is changed.

#include "planfixture.h"
#include "tdiagnosispanel.h"
#include "tdiagnostico.h"
#include "ttablesmgr.h"
#include "ttableview.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// A shop that runs out of cash in its first month (an expense of 50.000 and nothing else).
struct Fixture
{
    PlanFixture plan;
    TTablesMgr mgr{plan.dtm()};
    WorkspaceContext ctx;
    QWidget host;
    QList<int> opened;
    Fixture()
    {
        plan.addExpense({.importe = Money::fromUnits(50000)});
        plan.reread();
        mgr.CreateTables();
        ctx.dtm = &plan.dtm();
        ctx.messages = &plan.plan().messages;
        ctx.tables = &mgr;
        ctx.showDataPanel = [this](int tag) { opened << tag; };
        host.setLayout(new QVBoxLayout);
        host.resize(1000, 700);
        host.show();
    }
    ~Fixture() { mgr.FreeTables(); }
};

} // namespace

class TestDiagnosisPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clickOpensTheDataPanel();
};

void TestDiagnosisPanel::clickOpensTheDataPanel()
{
    Fixture f;
    TDiagnosisPanel panel(f.ctx, {39}, QStringLiteral("Diagnóstico del plan"));
    panel.Initialize();
    panel.ShowIn(&f.host);
    QCOMPARE(panel.tabs().size(), 1);
    TTableView *view = panel.tableView();
    const int offset = view->tableModel()->hasTitle() ? 1 : 0;
    // The first finding blocks: the cash, changed in "Financiación". Its second line is its sentence.
    const Finding *first = panel.findingAtViewRow(offset + 1);
    QVERIFY(first);
    QCOMPARE(first->check, DiagnosisCheck::NegativeCash);
    QCOMPARE(panel.findingAtViewRow(offset + 2), first);
    const QModelIndex sentence = view->model()->index(offset + 2, 0);
    view->scrollTo(sentence);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(sentence).center());
    QCOMPARE(f.opened, QList<int>{int(DataPanel::Funding)});
    // The header and the summary open nothing.
    QVERIFY(!panel.openFinding(offset));
    QVERIFY(!panel.openFinding(view->model()->rowCount() - 1));
    QCOMPARE(f.opened.size(), 1);
    panel.HidePanel();
}

QTEST_MAIN(TestDiagnosisPanel)
#include "tst_diagnosispanel.moc"
