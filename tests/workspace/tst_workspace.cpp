/*
 * Qt Test cases for the workspace's grids and panels. They cover PlanTableModel mirroring a
 * PlanTable, open cell editors when inserts are cancelled or saved, and row reordering. They also
 * cover panel initialisation and focus, print preview, the basic data grid layout, the link panel,
 * MoneyField arithmetic and month captions. PanelFixture gives each case a new plan and a context
 * that points at that plan's data module and message sink. Cases read the test recorder (rec) to
 * see help bar messages and message boxes.
 */
#include "editors.h"
#include "plantablemodel.h"
#include "tbasicdatapanel.h"
#include "tbrowserpanel.h"
#include "testplan.h"
#include "tfrmprintdata.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>

using namespace veltaro;
using namespace veltaro::test;

// The panels of a test plan, with the test's recording boxes and help bar.
struct PanelFixture
{
    // plan is declared before ctx, so it is built first and destroyed last, and the pointers that
    // ctx holds into it stay valid.
    TestPlan plan;
    WorkspaceContext ctx;
    PanelFixture()
    {
        plan.newPlan();
        ctx.dtm = plan.dtm.get();
        ctx.messages = &plan.messages;
    }
    PlanTable &products() { return *plan.dtm->tblProducto; }
    void addProduct(const QString &name)
    {
        PlanTable &t = products();
        // Orden is the record count plus one, so products added one after another get the dense
        // order 1, 2, 3 that moveRows relies on.
        const int next = t.recordCount() + 1;
        t.append();
        t.field(QStringLiteral("Nombre")).setValue(name);
        t.field(QStringLiteral("Orden")).setValue(next);
        t.post();
    }
    QStringList productNames()
    {
        QStringList names;
        PlanTable &t = products();
        for (int i = 0; i < t.recordCount(); ++i)
            names << t.valueAt(i, t.field(QStringLiteral("Nombre")).index()).toString();
        return names;
    }
};

class TestWorkspace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelFollowsTheTable();
    void refusedValueLeavesTheRowAsItWas();
    void newItemRowAppends();
    void cancelledRowTakesItsOpenEditorAlong();
    void savingKeepsTheCellBeingTyped();
    void monthColumnShowsTheCalendarMonth();
    void moveRows_data();
    void moveRows();
    void panelInitialisesOnceAndRestoresFocus();
    void printDataNeedsAPrinter_data();
    void printDataNeedsAPrinter();
    void printPreviewPaginates();
    void basicDataGridsTwoByTwo_data();
    void basicDataGridsTwoByTwo();
    void linkPanel_data();
    void linkPanel();
    void moneyFieldCalculates_data();
    void moneyFieldCalculates();
    void monthCaptionsFollowTheStart();
};

void TestWorkspace::modelFollowsTheTable()
{
    PanelFixture f;
    // The model is built over an empty table and must track appends, inserts, cancels, deletes and
    // refreshes without being rebuilt.
    PlanTableModel model(f.products(), {GridColumn::of(QStringLiteral("Nombre")), GridColumn::of(QStringLiteral("Valor"))}, f.plan.messages);
    QCOMPARE(model.rowCount(), 0);
    f.addProduct(QStringLiteral("Camisas"));
    f.addProduct(QStringLiteral("Pantalones"));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Pantalones"));

    // A pending insert shows as a row of its own until it is cancelled.
    f.products().insert();
    QCOMPARE(model.rowCount(), 3);
    f.products().cancel();
    QCOMPARE(model.rowCount(), 2);

    // Deleting the first record shifts Pantalones up to row 0.
    f.products().first();
    f.products().remove();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Pantalones"));

    // Reloading the table must not duplicate or drop rows in the model.
    f.products().refresh();
    QCOMPARE(model.rowCount(), 1);
}

void TestWorkspace::refusedValueLeavesTheRowAsItWas()
{
    PanelFixture f;
    f.addProduct(QStringLiteral("Camisas"));
    PlanTableModel model(f.products(), {GridColumn::of(QStringLiteral("Nombre")), GridColumn::of(QStringLiteral("Valor"))}, f.plan.messages);
    // The recorder is cleared so that only the message from this setData is counted.
    f.plan.rec.reset();
    // "mucho" is not a money value: setData refuses it and puts one help bar message that quotes
    // the text.
    QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("mucho")));
    QCOMPARE(f.plan.rec.helpBar.size(), 1);
    QVERIFY2(f.plan.rec.helpBar.first().contains(QStringLiteral("mucho")), qPrintable(f.plan.rec.helpBar.first()));
    // After the refusal the record must be back in browse mode with Valor still null.
    f.products().checkBrowseMode();
    QVERIFY(f.products().field(QStringLiteral("Valor")).isNull());

    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("1234,5")));
    f.products().post();
    // 1234,5 in Spanish format is 1234.5, and the raw value 12345000 is 1234.5 × 10000.
    QCOMPARE(f.products().field(QStringLiteral("Valor")).asMoney(), Money::fromRaw(12345000));
}

void TestWorkspace::newItemRowAppends()
{
    PanelFixture f;
    f.addProduct(QStringLiteral("Camisas"));
    PlanTableModel model(f.products(), {GridColumn::of(QStringLiteral("Nombre"))}, f.plan.messages);
    // The new-item row is an extra blank row after the records: one record plus that row gives 2.
    model.setNewItemRow(true);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.isNewItemRow(1));
    // Typing into the new-item row starts an insert and adds a fresh new-item row after it, which
    // makes 3.
    QVERIFY(model.setData(model.index(1, 0), QStringLiteral("Zapatos")));
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.isNewItemRow(2));
    QCOMPARE(f.products().state(), DataSetState::Insert);
    // Orden is set by hand before posting; the model does not fill it in.
    f.products().field(QStringLiteral("Orden")).setValue(2);
    f.products().post();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(f.productNames(), (QStringList{QStringLiteral("Camisas"), QStringLiteral("Zapatos")}));
}

namespace {

// Opens the editor of a row's first cell and types into it, as the user would. False when no
// editor opened.
bool typeIntoCell(TDataGrid &grid, int row, const QString &text)
{
    const QModelIndex index = grid.model()->index(row, 0);
    grid.view()->setFocus();
    grid.view()->setCurrentIndex(index);
    grid.view()->edit(index);
    // An editor that opens takes focus. If focus stayed on the view, no editor opened.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || editor == grid.view())
        return false;
    QTest::keyClicks(editor, text);
    return true;
}

} // namespace

// A new row is dropped (the table's insert cancelled: by saving, by the master moving on) while
// its cell editor is still open. The view moves to a neighbouring row and commits the editor:
// what was typed must go nowhere, not into the neighbour.
void TestWorkspace::cancelledRowTakesItsOpenEditorAlong()
{
    PanelFixture f;
    f.addProduct(QStringLiteral("Camisas"));
    f.addProduct(QStringLiteral("Pantalones"));
    TDataGrid grid(f.ctx, f.products(), {GridColumn::of(QStringLiteral("Nombre"))});
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Inserting while on row 1 places the pending row at index 1, between the two products, so the
    // text is typed into the new row.
    f.products().moveTo(1);
    f.products().insert();
    QCOMPARE(grid.model()->rowCount(), 3);
    QVERIFY(typeIntoCell(grid, 1, QStringLiteral("Zapatos")));

    int edits = 0;
    // Counts edits started on the table. If the typed text were committed into a neighbouring row,
    // that row would enter edit mode.
    f.products().beforeEdit.add([&edits](PlanTable &) { ++edits; });
    f.products().cancel();
    // Lets the view react to the removed row and commit its editor before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(edits, 0);
    QCOMPARE(f.products().state(), DataSetState::Browse);
    QVERIFY(!f.products().isModified());
    QCOMPARE(f.productNames(), (QStringList{QStringLiteral("Camisas"), QStringLiteral("Pantalones")}));
    QCOMPARE(grid.model()->rowCount(), 2);
}

// The user types a new product's name and saves without leaving the cell: the name is saved
// (the untouched new row was dropped, and with it what was typed).
void TestWorkspace::savingKeepsTheCellBeingTyped()
{
    PanelFixture f;
    f.addProduct(QStringLiteral("Camisas"));
    TDataGrid grid(f.ctx, f.products(), {GridColumn::of(QStringLiteral("Nombre"))});
    grid.resize(400, 300);
    grid.show();
    grid.activateWindow();
    // The window must be active for the key clicks to reach the editor.
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    f.products().append();
    QVERIFY(typeIntoCell(grid, 1, QStringLiteral("Zapatos")));
    // The text is still only in the editor, so the table holds no change yet.
    QVERIFY(!f.products().isModified());

    // settlePendingEdits must commit the open editor into the new row and post it.
    QVERIFY(settlePendingEdits(*f.plan.dtm));
    QCOMPARE(f.products().state(), DataSetState::Browse);
    QCOMPARE(f.productNames(), (QStringList{QStringLiteral("Camisas"), QStringLiteral("Zapatos")}));
}

void TestWorkspace::monthColumnShowsTheCalendarMonth()
{
    PanelFixture f;
    PlanTable &e = *f.plan.dtm->tblEmpresa;
    e.edit();
    e.field(QStringLiteral("Año")).setValue(2027);
    e.field(QStringLiteral("Mes")).setValue(11);
    e.post();
    PlanTable &inv = *f.plan.dtm->tblInversion;
    inv.append();
    inv.field(QStringLiteral("IdTipoInversión")).setValue(2);
    inv.field(QStringLiteral("Concepto")).setValue(QStringLiteral("Mostrador"));
    inv.field(QStringLiteral("Importe")).setValue(1000);
    inv.field(QStringLiteral("IVA")).setValue(21);
    inv.field(QStringLiteral("FormaPago")).setValue(1);
    inv.field(QStringLiteral("Amortización")).setValue(10);
    inv.field(QStringLiteral("Mes")).setValue(3);
    inv.post();
    PlanTableModel model(inv, {GridColumn::of(QStringLiteral("Mes"), {}, ColumnEditor::Month)}, f.plan.messages);
    // Plan month 3 of a plan starting in November 2027 is January of the next year.
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("ENE 2028"));
    // ValueRole returns the stored plan month rather than the shown caption.
    QCOMPARE(model.index(0, 0).data(PlanTableModel::ValueRole).toInt(), 3);
}

void TestWorkspace::moveRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("current");
    // Each row gives the start row, the direction, the expected order, and the name of the current
    // record after the move, which follows the moved row. Moves past either end leave the order
    // unchanged.
    QTest::newRow("first row up changes nothing") << 0 << true << QStringList{"A", "B", "C"} << "A";
    QTest::newRow("last row down changes nothing") << 2 << false << QStringList{"A", "B", "C"} << "C";
    QTest::newRow("middle row up") << 1 << true << QStringList{"B", "A", "C"} << "B";
    QTest::newRow("middle row down") << 1 << false << QStringList{"A", "C", "B"} << "B";
    QTest::newRow("last row up") << 2 << true << QStringList{"A", "C", "B"} << "C";
}

void TestWorkspace::moveRows()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QStringList, expected);
    QFETCH(QString, current);
    PanelFixture f;
    for (const char *n : {"A", "B", "C"})
        f.addProduct(QString::fromLatin1(n));
    // MoveUp and MoveDown act on the current record.
    f.products().moveTo(row);
    if (up)
        TBasicDataPanel::MoveUp(f.products(), f.plan.messages);
    else
        TBasicDataPanel::MoveDown(f.products(), f.plan.messages);
    QCOMPARE(f.productNames(), expected);
    QCOMPARE(f.products().field(QStringLiteral("Nombre")).asString(), current);
    // The order stays dense, so the next move exchanges neighbours again.
    QList<int> orden;
    for (int i = 0; i < 3; ++i)
        orden << f.products().valueAt(i, f.products().field(QStringLiteral("Orden")).index()).toInt();
    QCOMPARE(orden, (QList<int>{1, 2, 3}));
}

// Counts the first show of a panel.
class CountingPanel : public TEmptyPanel
{
public:
    using TEmptyPanel::TEmptyPanel;
    // Number of Initialize calls, which stays at 1 when the panel is shown again.
    int initializations = 0;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    void Initialize() override
    {
        // The count is taken before the base initialisation runs.
        ++initializations;
        TEmptyPanel::Initialize();
    }
};

void TestWorkspace::panelInitialisesOnceAndRestoresFocus()
{
    PanelFixture f;
    QWidget host;
    host.setLayout(new QVBoxLayout);
    host.resize(400, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    CountingPanel panel(f.ctx);
    // The panel's first child widget holds the two line edits that focus moves between.
    auto *lay = new QVBoxLayout(panel.findChild<QWidget *>());
    panel.first = new QLineEdit;
    panel.second = new QLineEdit;
    lay->addWidget(panel.first);
    lay->addWidget(panel.second);

    panel.ShowIn(&host);
    panel.second->setFocus();
    // QTRY_COMPARE retries until the panel has recorded the focus change.
    QTRY_COMPARE(panel.LastControl(), static_cast<QWidget *>(panel.second));
    panel.HidePanel();
    QVERIFY(!panel.isVisible());
    panel.ShowIn(&host);
    QCOMPARE(panel.initializations, 1);
    // Showing the panel again must give focus back to the last control that had it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel.second));
    panel.HidePanel();
}

void TestWorkspace::printDataNeedsAPrinter_data()
{
    QTest::addColumn<bool>("printer");
    QTest::newRow("no printer") << false;
    QTest::newRow("a printer") << true;
}

// The preview used to be disabled without a printer; only printing needs one.
void TestWorkspace::printDataNeedsAPrinter()
{
    QFETCH(bool, printer);
    PanelFixture f;
    // Replaces printer detection with this row's answer. The empty check set at the end restores
    // it for later cases.
    TDataPanel::setPrinterCheck([printer] { return printer; });
    TBasicDataPanel panel(f.ctx);
    // The print-data action stays enabled with or without a printer; only the preview's print
    // action depends on one.
    QVERIFY(panel.PrintData()->isEnabled());
    TfrmPrintData preview(f.ctx, QStringLiteral("Datos básicos"), 1);
    QVERIFY(preview.pageCount() >= 1);
    QCOMPARE(preview.printAction()->isEnabled(), printer);
    if (!printer)
        QCOMPARE(preview.printAction()->toolTip(), QStringLiteral("No hay ninguna impresora instalada"));
    TDataPanel::setPrinterCheck({});
}

void TestWorkspace::printPreviewPaginates()
{
    PanelFixture f;
    // 120 products are enough to spread the document over more than one page.
    for (int i = 1; i <= 120; ++i)
        f.addProduct(QStringLiteral("Producto %1").arg(i));
    TfrmPrintData dlg(f.ctx, QStringLiteral("Datos básicos"), 1);
    QVERIFY(dlg.document().toPlainText().contains(QStringLiteral("PRODUCTOS")));
    QVERIFY(dlg.document().toPlainText().contains(QStringLiteral("Producto 120")));
    QVERIFY2(dlg.pageCount() > 1, qPrintable(QString::number(dlg.pageCount())));
    QCOMPARE(dlg.statusText(), QStringLiteral("Página 1 de %1").arg(dlg.pageCount()));
    // Going back from page 1 stays on page 1.
    dlg.previousPage();
    QCOMPARE(dlg.currentPage(), 1);
    dlg.nextPage();
    QCOMPARE(dlg.currentPage(), 2);
    const qreal z = dlg.zoom();
    dlg.zoomIn();
    QVERIFY(dlg.zoom() > z);
}

void TestWorkspace::basicDataGridsTwoByTwo_data()
{
    QTest::addColumn<QSize>("area");
    // The area is both even and odd in size, to check the halving and rounding. The host is made
    // 200 pixels taller than the area.
    QTest::newRow("even") << QSize(804, 604);
    QTest::newRow("odd") << QSize(1001, 701);
}

void TestWorkspace::basicDataGridsTwoByTwo()
{
    QFETCH(QSize, area);
    PanelFixture f;
    TBasicDataPanel panel(f.ctx);
    QWidget host;
    host.setLayout(new QVBoxLayout);
    host.layout()->setContentsMargins(0, 0, 0, 0);
    panel.ShowIn(&host);
    host.resize(area + QSize(0, 200));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    panel.LayoutGrids();
    // Positions are measured against the grids' shared parent.
    const QSize c = panel.productsGrid()->parentWidget()->size();
    const int w = c.width(), h = c.height();
    // Each grid is half the width and height minus 2, and the right and lower grids start at half
    // plus 2. For w = 1001 the left grid is 498 wide and the right one starts at 502.
    QCOMPARE(panel.productsGrid()->geometry(), QRect(0, 0, w / 2 - 2, h / 2 - 2));
    QCOMPARE(panel.channelsGrid()->geometry(), QRect(w / 2 + 2, 0, w / 2 - 2, h / 2 - 2));
    QCOMPARE(panel.segmentsGrid()->geometry(), QRect(0, h / 2 + 2, w / 2 - 2, h / 2 - 2));
    QCOMPARE(panel.zonesGrid()->geometry(), QRect(w / 2 + 2, h / 2 + 2, w / 2 - 2, h / 2 - 2));
    // The gap between neighbours is 4 pixels.
    QCOMPARE(panel.channelsGrid()->x() - (panel.productsGrid()->geometry().right() + 1), 4);
    panel.HidePanel();
}

void TestWorkspace::linkPanel_data()
{
    QTest::addColumn<QString>("address");
    // With no address the panel shows a connection message and asks again on the next show; with
    // an address it asks only once.
    QTest::newRow("the service has no address") << QString();
    QTest::newRow("an address") << QStringLiteral("https://example.org/grupo");
}

void TestWorkspace::linkPanel()
{
    QFETCH(QString, address);
    PanelFixture f;
    QStringList asked, opened;
    // Records each key that is asked for and answers with this row's address.
    f.ctx.linkUrl = [&](const QString &key) {
        asked << key;
        return address;
    };
    // Records each document that is opened and reports success.
    f.ctx.openDocument = [&](const QString &a) {
        opened << a;
        return true;
    };
    TBrowserPanel panel(f.ctx, QStringLiteral("linkedin"), QStringLiteral("Grupo en LinkedIn"));
    // The constructor asks for the address once, using the panel's key.
    QCOMPARE(asked, QStringList{QStringLiteral("linkedin")});
    QCOMPARE(panel.startAddress(), address);
    QVERIFY(!panel.Back()->isEnabled());
    QVERIFY(!panel.Forward()->isEnabled());
    if (address.isEmpty()) {
        QCOMPARE(f.plan.rec.boxes.size(), 1);
        QCOMPARE(f.plan.rec.boxes.first().main, QStringLiteral("Compruebe su conexión a Internet"));
    } else {
        QVERIFY(f.plan.rec.boxes.isEmpty());
    }
    // Showing it again asks once more when there was no address.
    QWidget host;
    host.setLayout(new QVBoxLayout);
    panel.ShowIn(&host);
    QCOMPARE(asked.size(), address.isEmpty() ? 2 : 1);
    panel.OpenBrowserExecute();
    // Opening the browser does nothing when there is no address.
    QCOMPARE(opened, address.isEmpty() ? QStringList() : QStringList{address});
    panel.HidePanel();
}

void TestWorkspace::moneyFieldCalculates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("result");
    // evaluate succeeds only on an expression that has an operator, and it works left to right, so
    // 10+5*2 gives 30. A dot groups thousands, and division by zero and words make it fail.
    QTest::newRow("plain number is not a sum") << "1234,5" << false << 0.0;
    QTest::newRow("sum") << "100+20,5" << true << 120.5;
    QTest::newRow("left to right") << "10+5*2" << true << 30.0;
    QTest::newRow("negative first") << "-10+4" << true << -6.0;
    QTest::newRow("thousands separators") << "1.000*3" << true << 3000.0;
    QTest::newRow("division by zero") << "5/0" << false << 0.0;
    QTest::newRow("text") << "diez+2" << false << 0.0;
}

void TestWorkspace::moneyFieldCalculates()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, result);
    double r = 0;
    // The Spanish locale makes the comma the decimal mark and the dot the thousands separator.
    QCOMPARE(MoneyField::evaluate(text, variantLocale(Country::ES), &r), ok);
    if (ok)
        QCOMPARE(r, result);
}

void TestWorkspace::monthCaptionsFollowTheStart()
{
    PanelFixture f;
    PlanTable &e = *f.plan.dtm->tblEmpresa;
    e.edit();
    e.field(QStringLiteral("Mes")).setValue(10);
    e.post();
    TDataPanel panel(f.ctx, 3);
    QList<GridColumn> cols;
    for (int k = 1; k <= 12; ++k)
        cols << GridColumn::of(QStringLiteral("Mes%1").arg(k));
    TDataGrid grid(f.ctx, *f.plan.dtm->tblVenta, cols);
    panel.SetMonthCaptions(&grid);
    // With the plan starting in month 10, the first month column is October and the fourth (index
    // 3) is January: Oct, Nov, Dec, Jan.
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("OCT"));
    QCOMPARE(grid.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("ENE"));
}

QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
