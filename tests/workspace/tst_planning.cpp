/*
 * Qt Test cases for the planning events built from a plan's tables and for the year view that
 * draws them. Each case makes a fresh TestPlan and adds rows to its financing, expense, investment
 * or company tables. It then either counts what buildPlanningEvents returns by kind and checks
 * months, resources and text, or drives TPlanningPanel and YearView directly. The helpers below
 * set the plan's span and count events of one kind.
 */
#include "planningevents.h"
#include "testplan.h"
#include "tplanningpanel.h"
#include "utils.h"
#include "yearview.h"

#include <QAction>
#include <QTest>
#include <QVBoxLayout>

using namespace veltaro;
using namespace veltaro::test;

class TestPlanning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loanGivesReceiptAndInstalments();
    void expensesRepeatByPeriodicity_data();
    void expensesRepeatByPeriodicity();
    void investmentPaymentsAreSpread();
    void yearButtonsStayInsideThePlan();
    void labelsAreWhole_data();
    void labelsAreWhole();
};

namespace {

// Puts the company record into edit mode, sets the plan's start month and its length in years, and
// posts it, so events built afterwards are bounded by that span.
void setPlan(TestPlan &plan, int startMonth, int years)
{
    PlanTable &e = *plan.dtm->tblEmpresa;
    e.edit();
    e.field(QStringLiteral("Mes")).setValue(startMonth);
    e.field(QStringLiteral("AñosPlan")).setValue(years);
    e.post();
}

// std::count_if yields a difference type; it is cast to int so QCOMPARE compares values of the
// same type.
int count(const QList<PlanningEvent> &events, PlanningEvent::Kind kind)
{
    return int(std::count_if(events.begin(), events.end(), [kind](const PlanningEvent &e) { return e.kind == kind; }));
}

} // namespace

void TestPlanning::loanGivesReceiptAndInstalments()
{
    TestPlan plan;
    QVERIFY(plan.newPlan());
    PlanTable &f = *plan.dtm->tblFinanciacion;
    f.append();
    f.field(QStringLiteral("IdTipoFinanciación")).setValue(1);
    f.field(QStringLiteral("Concepto")).setValue(QStringLiteral("Préstamo ICO"));
    f.field(QStringLiteral("Importe")).setValue(12000);
    f.field(QStringLiteral("Mes")).setValue(3);
    f.field(QStringLiteral("Plazo")).setValue(12);
    f.field(QStringLiteral("Interés")).setValue(5.0);
    f.post();

    // A loan of 12000 received in month 3 with a term of 12 gives one funding event and one
    // instalment per month of the term.
    const QList<PlanningEvent> events = buildPlanningEvents(*plan.dtm);
    QCOMPARE(count(events, PlanningEvent::Kind::Funding), 1);
    QCOMPARE(count(events, PlanningEvent::Kind::Instalment), 12);
    QList<int> months;
    for (const PlanningEvent &e : events)
        if (e.kind == PlanningEvent::Kind::Instalment)
            months << e.planMonth;
    // The instalments run from the receipt month through 3 + 12 - 1 = 14.
    QCOMPARE(months.first(), 3);
    QCOMPARE(months.last(), 14);
    // The receipt and the first instalment share their days: the second goes to resource 2.
    QCOMPARE(events.at(0).resource, 1);
    // Resource acts as a lane: the event that overlaps the first one's days is moved off resource
    // 1.
    QCOMPARE(events.at(1).resource, 2);
    QCOMPARE(events.at(0).start.day(), 1);
    // The instalment text stacks the concept, the caption and then the amount, which starts with a
    // minus sign because it is a payment.
    QVERIFY(events.at(1).text.startsWith(QStringLiteral("Préstamo ICO\nPago de la cuota\n-")));
}

void TestPlanning::expensesRepeatByPeriodicity_data()
{
    QTest::addColumn<int>("periodicity");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("events");
    // The plan spans 36 months from month 1, so the counts follow: monthly from month 10 covers
    // months 10 to 36 (27), yearly gives one per year (3), quarterly gives 36 / 3 (12), and
    // two-monthly from month 36 fits only once.
    QTest::newRow("monthly from month 10") << 2 << 10 << 27;
    QTest::newRow("yearly") << 7 << 1 << 3;
    QTest::newRow("quarterly") << 8 << 1 << 12;
    QTest::newRow("two-monthly from the last month") << 3 << 36 << 1;
    QTest::newRow("single payment") << 1 << 5 << 1;
    QTest::newRow("weekly counts once") << 4 << 5 << 1;
}

void TestPlanning::expensesRepeatByPeriodicity()
{
    QFETCH(int, periodicity);
    QFETCH(int, month);
    QFETCH(int, events);
    TestPlan plan;
    QVERIFY(plan.newPlan());
    // Three years from month 1 fix the 36-month bound that the repeat counts depend on.
    setPlan(plan, 1, 3);
    PlanTable &g = *plan.dtm->tblGasto;
    g.append();
    g.field(QStringLiteral("IdGrupoGasto")).setValue(2);
    g.field(QStringLiteral("Nombre")).setValue(QStringLiteral("Alquiler"));
    g.field(QStringLiteral("Importe")).setValue(800);
    g.field(QStringLiteral("IdPeriodicidad")).setValue(periodicity);
    g.field(QStringLiteral("Mes")).setValue(month);
    g.field(QStringLiteral("IVA")).setValue(21);
    g.field(QStringLiteral("PlazoPago")).setValue(0);
    // A refused post throws Error; catching it turns it into a test failure that carries its
    // message.
    try {
        g.post();
    } catch (const Error &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(count(buildPlanningEvents(*plan.dtm), PlanningEvent::Kind::Expense), events);
}

void TestPlanning::investmentPaymentsAreSpread()
{
    TestPlan plan;
    QVERIFY(plan.newPlan());
    PlanTable &inv = *plan.dtm->tblInversion;
    inv.append();
    inv.field(QStringLiteral("IdTipoInversión")).setValue(2);
    inv.field(QStringLiteral("Concepto")).setValue(QStringLiteral("Furgoneta"));
    inv.field(QStringLiteral("Importe")).setValue(9000);
    inv.field(QStringLiteral("Mes")).setValue(2);
    // This payment form splits 9000 into three events of 3000, one per month from month 2, so the
    // third falls in month 4.
    inv.field(QStringLiteral("FormaPago")).setValue(3);
    inv.field(QStringLiteral("IVA")).setValue(21);
    inv.field(QStringLiteral("Amortización")).setValue(10);
    inv.post();
    const QList<PlanningEvent> events = buildPlanningEvents(*plan.dtm);
    QCOMPARE(count(events, PlanningEvent::Kind::Investment), 3);
    QCOMPARE(events.at(2).planMonth, 4);
    // section(..., 2) takes everything from the third text line onward: the amount in Spanish
    // format, with a no-break space before the euro sign.
    QCOMPARE(events.at(0).text.section(QLatin1Char('\n'), 2), QString(QStringLiteral("-3.000,00") + QChar(0x00A0) + QChar(0x20AC)));
}

void TestPlanning::yearButtonsStayInsideThePlan()
{
    TestPlan plan;
    QVERIFY(plan.newPlan());
    setPlan(plan, 4, 3);
    WorkspaceContext ctx;
    ctx.dtm = plan.dtm.get();
    ctx.messages = &plan.messages;
    QWidget host;
    host.setLayout(new QVBoxLayout);
    TPlanningPanel panel(ctx);
    panel.ShowIn(&host);
    QVERIFY(panel.eventsBuilt());
    // The company's year is the first calendar year of the plan, and the panel opens on it.
    const int first = plan.dtm->tblEmpresa->field(QStringLiteral("Año")).asInt();
    QCOMPARE(panel.yearView()->year(), first);
    QVERIFY(!panel.actPrevious()->isEnabled());
    // Calling the handler directly checks that the year is clamped even when the disabled action
    // is bypassed.
    panel.actPreviousExecute();
    QCOMPARE(panel.yearView()->year(), first);
    // Five presses exceed the plan's years, yet the view must stop at the third year.
    for (int i = 0; i < 5; ++i)
        panel.actNextExecute();
    QCOMPARE(panel.yearView()->year(), first + 2);
    QVERIFY(!panel.actNext()->isEnabled());
    QVERIFY(panel.actPrevious()->isEnabled());
    panel.HidePanel();
}

void TestPlanning::labelsAreWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("whole");
    // At 900 pixels the whole label fits; at 420 it reaches past the view's right edge.
    QTest::newRow("a workspace's width") << 900 << true;
    // Only the view's edge cuts a label.
    QTest::newRow("narrower than the label") << 420 << false;
}

// The bars are three days wide: their labels used to be cut at the bar's end ("Prést…"), and
// the bold month names at the end of the narrower regular "Septiembre".
void TestPlanning::labelsAreWhole()
{
    QFETCH(int, width);
    QFETCH(bool, whole);
    PlanningEvent e;
    e.kind = PlanningEvent::Kind::Instalment;
    e.planMonth = 9;
    e.start = QDate(2027, 9, 1);
    e.text = QStringLiteral("Préstamo para la reforma del obrador\nPago de la cuota\n-1.027,29 €");
    e.color = QColor(160, 210, 100);
    // The copy falls in the next year, so while 2027 is shown it must have no label.
    PlanningEvent other = e;
    other.start = QDate(2028, 9, 1);
    YearView view;
    view.setEvents({e, other});
    view.setYear(2027);
    view.resize(width, view.sizeHint().height());
    // The shown label joins the text's lines with a middle dot.
    const QString full = QStringLiteral("Préstamo para la reforma del obrador · Pago de la cuota · -1.027,29 €");
    if (whole)
        QCOMPARE(view.shownLabel(0), full);
    else
        QVERIFY2(view.shownLabel(0).endsWith(QChar(0x2026)) && view.shownLabel(0).size() > 20, qPrintable(view.shownLabel(0)));
    QCOMPARE(view.shownLabel(1), QString());
    QFont bold = view.font();
    bold.setBold(true);
    // Every bold month name must fit its column with 8 pixels to spare.
    for (int m = 1; m <= 12; ++m)
        QVERIFY(QFontMetrics(bold).horizontalAdvance(MonthNameEs(m)) <= view.monthColumnWidth() - 8);
}

QTEST_MAIN(TestPlanning)
#include "tst_planning.moc"
