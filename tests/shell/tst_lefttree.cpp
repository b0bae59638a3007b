/*
 * Checks the navigation tree that TLeftPanel builds over a new test plan. It covers the fixed
 * sections and their captions per country, year nodes that follow the plan's years and start
 * month, and chapter nodes that track the chapter table and the product, segment and channel
 * tables. It also covers the panels behind report and chapter nodes and the field listeners the
 * tree adds and removes. TreeFixture creates the plan, fills the workspace context from it and
 * builds the tree. Each test then changes plan data through PlanTable edit/post or append/remove
 * and reads the tree back. Message boxes end up in plan.rec.boxes, which several tests require to
 * stay empty.
 */
#include "trichedit.h"
#include "tricheditpanel.h"
#include "testplan.h"
#include "tleftpanel.h"

#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace veltaro;
using namespace veltaro::test;

// A tree over a new plan of the test's country.
struct TreeFixture
{
    // Declared first, so the plan is built before the context, tree and panel that refer to it,
    // and destroyed after them.
    TestPlan plan;
    // The year and chapter tests rely on the panel reading this context at BuildTree time:
    // monthListListensWhileTheTreeIsBuilt sets ctx.cc after construction and expects the rebuild
    // to use it.
    WorkspaceContext ctx;
    QTreeWidget tree;
    std::unique_ptr<TLeftPanel> left;
    // Spain is the default; the country-dependent tests pass Country::MX.
    explicit TreeFixture(Country c = Country::ES) : plan(c)
    {
        plan.newPlan();
        ctx.dtm = plan.dtm.get();
        ctx.messages = &plan.messages;
        // The context is filled in before the panel is created over the tree widget and the tree
        // is built.
        left = std::make_unique<TLeftPanel>(&tree, ctx);
        left->BuildTree();
    }
    // The panel goes first, while the tree widget and plan it was built over still exist.
    ~TreeFixture() { left.reset(); }
    // Changes one field of the company record in an edit/post pair. The tree's reaction is checked
    // right after post returns, with no waiting.
    void setEmpresa(const QString &field, const QVariant &value)
    {
        PlanTable &e = *plan.dtm->tblEmpresa;
        e.edit();
        e.field(field).setValue(value);
        e.post();
    }
    // Only direct children, in tree order, column 0; grandchildren are not included.
    QStringList childCaptions(QTreeWidgetItem *item) const
    {
        QStringList l;
        for (int i = 0; i < item->childCount(); ++i)
            l << item->child(i)->text(0);
        return l;
    }
    // Returns the first top-level item with that caption, or nullptr. Only
    // onlineServicesOnlyInSpain tests for null; the other tests dereference the result directly.
    QTreeWidgetItem *topLevel(const QString &caption) const
    {
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            if (tree.topLevelItem(i)->text(0) == caption)
                return tree.topLevelItem(i);
        return nullptr;
    }
};

class TestLeftTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsEverySection();
    void mexicanReportNodes();
    void yearNodesFollowThePlanYears();
    void yearCaptionsFollowTheStart();
    void onlineServicesOnlyInSpain_data();
    void onlineServicesOnlyInSpain();
    void chapterRenameRenamesTheNode();
    void chapterNodesNestByLevel();
    void chaptersFollowTheItemsTheyDescribe_data();
    void chaptersFollowTheItemsTheyDescribe();
    void reportAndChapterPanelsNeverFail();
    void groupNodesHaveNoPanel();
    void chapterPanelOfAGoneChapter();
    void helpContextOfChapters_data();
    void helpContextOfChapters();
    void clearingRemovesTheListeners();
    void monthListListensWhileTheTreeIsBuilt();
};

void TestLeftTree::buildsEverySection()
{
    TreeFixture f;
    // The default node is the first data node.
    QCOMPARE(f.left->DefaultNode()->Panel()->GetCaption(), QStringLiteral("Datos básicos"));
    QCOMPARE(f.childCaptions(f.topLevel(QStringLiteral("Datos"))),
             (QStringList{"Datos básicos", "Precios y stock", "Ventas", "Gastos", "Personal", "Inversiones", "Financiación"}));
    QCOMPARE(f.childCaptions(f.topLevel(QStringLiteral("Informes"))),
             (QStringList{"Ventas", "Cash flow", "Cuenta de Resultados", "Balance de Situación", "Inversiones", "Financiación",
                          "Valoración del Mercado", "Análisis de Ratios", "Análisis de viabilidad",
                          "Cuentas (modelo abreviado)", "Ratios para la financiación", "Diagnóstico del plan"}));
    QVERIFY(f.topLevel(QStringLiteral("Planning anual")));
    QVERIFY(f.topLevel(QStringLiteral("Redacción"))->childCount() > 0);
    // Fixed nodes carry their panels from the start, with quick help 1 to 7.
    QTreeWidgetItem *datos = f.topLevel(QStringLiteral("Datos"));
    // The seven data nodes get quick help 1 to 7 in tree order, so reordering them changes their
    // help.
    for (int i = 0; i < datos->childCount(); ++i) {
        TNodeInfo *r = TLeftPanel::recordOf(datos->child(i));
        QCOMPARE(r->Kind, NodeKind::Fixed);
        QVERIFY(r->Panel());
        QCOMPARE(r->QuickHelp, i + 1);
    }
    // Unlike the fixed data nodes, the sales report node has no panel right after the build, but
    // it already carries its tables and help context.
    TNodeInfo *ventas = TLeftPanel::recordOf(f.left->salesNode());
    QCOMPARE(ventas->Tables, (QList<int>{2, 3, 4}));
    QCOMPARE(ventas->HelpContext, 5201);
    QVERIFY(!ventas->Panel());
}

// Mexico's tree names the statements as its accountants do; under "Financiación" the loans'
// schedules stay "Amortizaciones" (a loan is amortizado in Mexico too), under "Inversiones" the
// assets' are "Depreciaciones".
void TestLeftTree::mexicanReportNodes()
{
    TreeFixture f(Country::MX);
    QTreeWidgetItem *reports = f.topLevel(QStringLiteral("Informes"));
    QCOMPARE(f.childCaptions(reports),
             (QStringList{"Ventas", "Flujo de efectivo", "Estado de Resultados", "Balance General", "Inversiones", "Financiación",
                          "Valoración del Mercado", "Análisis de Razones Financieras", "Análisis de viabilidad",
                          "Estados financieros", "Razones para el financiamiento", "Diagnóstico del plan"}));
    // Index 4 is "Inversiones" and 5 is "Financiación" in the list above; each holds exactly one
    // schedule node.
    QCOMPARE(f.childCaptions(reports->child(4)), QStringList{QStringLiteral("Depreciaciones")});
    QCOMPARE(f.childCaptions(reports->child(5)), QStringList{QStringLiteral("Amortizaciones")});
}

void TestLeftTree::yearNodesFollowThePlanYears()
{
    TreeFixture f;
    // Both the sales and cash-flow reports get one child per plan year. Going from 3 to 5 years
    // adds two nodes to each.
    f.setEmpresa(QStringLiteral("AñosPlan"), 3);
    QCOMPARE(f.left->salesNode()->childCount(), 3);
    QCOMPARE(f.left->cashNode()->childCount(), 3);
    // Kept so the identity check at the end can prove the chapter part was left alone by the year
    // change.
    QTreeWidgetItem *chapter = f.left->chaptersRoot()->child(0);
    f.setEmpresa(QStringLiteral("AñosPlan"), 5);
    QCOMPARE(f.left->salesNode()->childCount(), 5);
    QCOMPARE(f.left->cashNode()->childCount(), 5);
    // The fifth sales year maps to tables 22 and 23, and the fourth cash-flow year to table 26.
    QCOMPARE(TLeftPanel::recordOf(f.left->salesNode()->child(4))->Tables, (QList<int>{22, 23}));
    QCOMPARE(TLeftPanel::recordOf(f.left->cashNode()->child(3))->Tables, (QList<int>{26}));
    // The rest of the tree was not rebuilt.
    QCOMPARE(f.left->chaptersRoot()->child(0), chapter);
}

void TestLeftTree::yearCaptionsFollowTheStart()
{
    TreeFixture f;
    // With the plan starting in January, captions are calendar years: 2010, 2011, 2012 for three
    // children.
    f.setEmpresa(QStringLiteral("Año"), 2010);
    f.setEmpresa(QStringLiteral("Mes"), 1);
    QCOMPARE(f.left->salesNode()->child(0)->text(0), QStringLiteral("Año 2010"));
    QCOMPARE(f.left->cashNode()->child(2)->text(0), QStringLiteral("Año 2012"));
    // With a start in April the same nodes are named by ordinal: "Año 1º" to "Año 3º".
    f.setEmpresa(QStringLiteral("Mes"), 4);
    QCOMPARE(f.left->salesNode()->child(0)->text(0), QStringLiteral("Año 1º"));
    QCOMPARE(f.left->cashNode()->child(2)->text(0), QStringLiteral("Año 3º"));
}

void TestLeftTree::onlineServicesOnlyInSpain_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<bool>("shown");
    QTest::newRow("ES") << Country::ES << true;
    QTest::newRow("MX") << Country::MX << false;
}

void TestLeftTree::onlineServicesOnlyInSpain()
{
    QFETCH(Country, country);
    QFETCH(bool, shown);
    TreeFixture f(country);
    QTreeWidgetItem *online = f.topLevel(QStringLiteral("Servicios en línea"));
    QCOMPARE(online != nullptr, shown);
    if (shown) {
        // The online group appears only for Spain. Its third child is identified by its LinkKey,
        // and the group node itself is a Group, not a link.
        QCOMPARE(f.childCaptions(online), (QStringList{"zodurIRI", "Emprendedores y parados", "Grupo en LinkedIn"}));
        QCOMPARE(TLeftPanel::recordOf(online->child(2))->LinkKey, QStringLiteral("linkedin"));
        QCOMPARE(TLeftPanel::recordOf(online)->Kind, NodeKind::Group);
    }
}

void TestLeftTree::chapterRenameRenamesTheNode()
{
    TreeFixture f;
    PlanTable &cap = *f.plan.dtm->tblCapitulo;
    cap.first();
    // The id ties the table record to its tree node through TNodeInfo::ChapterId.
    const int id = cap.field(QStringLiteral("IdCapítulo")).asInt();
    cap.edit();
    cap.field(QStringLiteral("Título")).setValue(QStringLiteral("Resumen del proyecto"));
    cap.post();
    // Set when at least one node matched, so the check also fails when no node had the renamed
    // chapter's id.
    bool found = false;
    for (TNodeInfo *r : f.left->NodeRecords()) {
        if (r->ChapterId == id) {
            QCOMPARE(f.left->itemOf(r)->text(0), QStringLiteral("Resumen del proyecto"));
            found = true;
        }
    }
    QVERIFY(found);
}

void TestLeftTree::chapterNodesNestByLevel()
{
    TreeFixture f;
    // The outline as nodes: every level-2 record is a child of the chapter before it.
    PlanTable &cap = *f.plan.dtm->tblCapitulo;
    int chapters = 0;
    // Records whose SubCapítulo is 0 are top-level chapters. They alone become direct children of
    // the chapters root.
    for (int i = 0; i < cap.recordCount(); ++i)
        chapters += cap.valueAt(i, cap.field(QStringLiteral("SubCapítulo")).index()).toInt() == 0 ? 1 : 0;
    QCOMPARE(f.left->chaptersRoot()->childCount(), chapters);
    int nodes = 0;
    // Every chapter record, of any level, must have exactly one Chapter node.
    for (TNodeInfo *r : f.left->NodeRecords())
        nodes += r->Kind == NodeKind::Chapter ? 1 : 0;
    QCOMPARE(nodes, cap.recordCount());
}

void TestLeftTree::chaptersFollowTheItemsTheyDescribe_data()
{
    QTest::addColumn<QString>("table");
    // A new product's chapter used to appear in the tree only after the plan was reopened.
    QTest::newRow("product") << QStringLiteral("Producto");
    QTest::newRow("segment") << QStringLiteral("Segmento");
    QTest::newRow("channel") << QStringLiteral("Canal");
}

void TestLeftTree::chaptersFollowTheItemsTheyDescribe()
{
    QFETCH(QString, table);
    TreeFixture f;
    // Finds a Chapter node by caption. itemOf is checked because a record may have no item.
    auto chapterNode = [&f](const QString &caption) -> QTreeWidgetItem * {
        for (TNodeInfo *r : f.left->NodeRecords())
            if (r->Kind == NodeKind::Chapter && f.left->itemOf(r) && f.left->itemOf(r)->text(0) == caption)
                return f.left->itemOf(r);
        return nullptr;
    };
    PlanTable &t = *f.plan.dtm->table(table);
    t.append();
    t.field(QStringLiteral("Nombre")).setValue(QStringLiteral("Camisas de lino"));
    t.post();
    // QTRY_VERIFY keeps the event loop running until the node shows up, so the tree may update
    // some time after post returns.
    QTRY_VERIFY(chapterNode(QStringLiteral("Camisas de lino")));
    // Removes the record just appended; its chapter node must then go away as well.
    t.remove();
    QTRY_VERIFY(!chapterNode(QStringLiteral("Camisas de lino")));
}

void TestLeftTree::reportAndChapterPanelsNeverFail()
{
    TreeFixture f;
    QWidget host;
    host.setLayout(new QVBoxLayout);
    // Iterates over a copy of the record list, not the live list, while panels are created.
    for (TNodeInfo *r : QList<TNodeInfo *>(f.left->NodeRecords())) {
        if (r->Kind != NodeKind::Report && r->Kind != NodeKind::Chapter)
            continue;
        // Each panel is shown in a host that has a layout and hidden again before the next, so
        // only one is on show at a time.
        TEmptyPanel *p = r->ShowPanel(&host);
        QVERIFY(p);
        QVERIFY(!p->GetCaption().isEmpty());
        // A chapter's text is for writing.
        if (auto *chapter = qobject_cast<TRichEditPanel *>(p))
            QVERIFY(!chapter->editor()->isReadOnly());
        p->HidePanel();
    }
    QVERIFY(f.plan.rec.boxes.isEmpty());
}

void TestLeftTree::groupNodesHaveNoPanel()
{
    TreeFixture f;
    TNodeInfo *datos = TLeftPanel::recordOf(f.topLevel(QStringLiteral("Datos")));
    QVERIFY(!datos->isSelectable());
    // Asking a group node for a panel returns null and records exactly one box with this text.
    QVERIFY(!datos->GetPanel());
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().main, QStringLiteral("No se puede crear el panel"));
    // Even with a kind that has panels, a node marked failed gets no panel from ShowPanel.
    datos->Kind = NodeKind::Report;
    datos->MarkFailed();
    QWidget host;
    QVERIFY(!datos->ShowPanel(&host));
}

void TestLeftTree::chapterPanelOfAGoneChapter()
{
    TreeFixture f;
    PlanTable &cap = *f.plan.dtm->tblCapitulo;
    cap.first();
    const int id = cap.field(QStringLiteral("IdCapítulo")).asInt();
    // The panel is built directly from a chapter id, with no tree node involved.
    TRichEditPanel panel(f.ctx, id);
    QCOMPARE(panel.GetCaption(), cap.field(QStringLiteral("Título")).asString());
    cap.remove();
    // The caption is looked up again on each call, so it reflects that the record is gone.
    QCOMPARE(panel.GetCaption(), QStringLiteral("Capítulo no encontrado"));
    QWidget host;
    host.setLayout(new QVBoxLayout);
    panel.ShowIn(&host);
    // A panel whose chapter no longer exists shows an empty editor.
    QVERIFY(panel.editor()->toPlainText().isEmpty());
    panel.HidePanel();
}

void TestLeftTree::helpContextOfChapters_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("context");
    // Ids 5 and 6 share 5404. Ids 9, 13, 32 and 999 fall to 5401, while 11 and 31 get 5411 and
    // 5431. Id 1000 gives 6400.
    QTest::newRow("5") << 5 << 5404;
    QTest::newRow("6") << 6 << 5404;
    QTest::newRow("9") << 9 << 5401;
    QTest::newRow("13") << 13 << 5401;
    QTest::newRow("11") << 11 << 5411;
    QTest::newRow("31") << 31 << 5431;
    QTest::newRow("32") << 32 << 5401;
    QTest::newRow("999") << 999 << 5401;
    QTest::newRow("1000") << 1000 << 6400;
}

void TestLeftTree::helpContextOfChapters()
{
    QFETCH(int, id);
    QFETCH(int, context);
    QCOMPARE(chapterHelpContext(id), context);
}

void TestLeftTree::clearingRemovesTheListeners()
{
    TreeFixture f;
    // Counts the listeners on the plan-years field of the company table.
    const auto count = [&] {
        return f.plan.dtm->listenerCount(f.plan.dtm->tblEmpresa->field(QStringLiteral("AñosPlan")));
    };
    const int built = count();
    f.left->ClearTree();
    // ClearTree removes exactly one listener from that field, empties the widget and drops all
    // node records.
    QCOMPARE(count(), built - 1);
    QCOMPARE(f.tree.topLevelItemCount(), 0);
    QVERIFY(f.left->NodeRecords().isEmpty());
    // Changing the plan years after the tree is gone must not touch it.
    f.setEmpresa(QStringLiteral("AñosPlan"), 4);
    QCOMPARE(f.tree.topLevelItemCount(), 0);
    f.left->BuildTree();
    // Building the tree again restores the count, so repeated clear/build cycles do not pile up
    // listeners.
    QCOMPARE(count(), built);
}

void TestLeftTree::monthListListensWhileTheTreeIsBuilt()
{
    TreeFixture f;
    // A Tcc over the plan's data module, attached to the context after the fixture has built the
    // tree once.
    Tcc cc(*f.plan.dtm);
    f.ctx.cc = &cc;
    f.left->BuildTree();
    QVERIFY(cc.isListening());
    // The month list holds twelve entries per plan year: 3 years give 36, and after the change 4
    // years give 48.
    QCOMPARE(int(cc.monthList()->items().size()), planCalendar(*f.plan.dtm).years * 12);
    f.setEmpresa(QStringLiteral("AñosPlan"), 4);
    QCOMPARE(int(cc.monthList()->items().size()), 48);
    f.left->ClearTree();
    // ClearTree also stops the month list from listening.
    QVERIFY(!cc.isListening());
    // cc is destroyed before f at the end of the test, so the context must not keep pointing at
    // it.
    f.ctx.cc = nullptr;
}

QTEST_MAIN(TestLeftTree)
#include "tst_lefttree.moc"
