// Typing into the data panels: bad input of every kind gives a clear message and changes
// nothing, what is typed is never bent silently, and a plan can be entered with the keyboard
// alone.

#include "editors.h"
#include "griddelegate.h"
#include "panelfixture.h"
#include "planundo.h"
#include "tbasicdatapanel.h"
#include "texpensespanel.h"
#include "tinvestmentpanel.h"
#include "tproductspanel.h"
#include "tsalespanel.h"
#include "tworkerspanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <memory>

using namespace veltaro;
using namespace veltaro::test;

namespace {

// The field name that products, costs, expenses, departments and positions share.
const QString kNombre = QStringLiteral("Nombre");

// A plan with one row in every grid: a product sold at 10 in a shop, its costs, an expense,
// a department with a position, an investment and a loan. Three years from January 2027.
struct FilledPlan : PanelsFixture
{
    // Rows go through the table objects with amounts written as text in the Spanish form, such as
    // "0,2". The keys returned link the price to the product, the cost to the price and the
    // position to the department.
    explicit FilledPlan(Country country = Country::ES) : PanelsFixture(country)
    {
        Tdtm &d = dtm();
        const qint64 p = add(*d.tblProducto, {{kNombre, QStringLiteral("Camisas")}});
        const qint64 price = add(*d.tblPrecio, {{QStringLiteral("IdProducto"), p}, {QStringLiteral("Venta"), QStringLiteral("10")},
                                                {QStringLiteral("Compra"), QStringLiteral("4")}});
        add(*d.tblCoste, {{QStringLiteral("IdPrecio"), price}, {kNombre, QStringLiteral("Etiqueta")}, {QStringLiteral("Importe"), QStringLiteral("0,2")}});
        add(*d.tblGasto, {{kNombre, QStringLiteral("Alquiler")}, {QStringLiteral("IdGrupoGasto"), 2}, {QStringLiteral("Importe"), QStringLiteral("900")},
                          {QStringLiteral("IdPeriodicidad"), 2}});
        const qint64 dep = add(*d.tblDepartamento, {{kNombre, QStringLiteral("Tienda")}});
        add(*d.tblPosicion, {{QStringLiteral("IdDepartamento"), dep}, {kNombre, QStringLiteral("Dependiente")},
                             {QStringLiteral("SueldoBruto"), QStringLiteral("1500")}});
        add(*d.tblInversion, {{QStringLiteral("Concepto"), QStringLiteral("Mostrador")}, {QStringLiteral("IdTipoInversión"), 2},
                              {QStringLiteral("Importe"), QStringLiteral("6000")}});
        add(*d.tblFinanciacion, {{QStringLiteral("Concepto"), QStringLiteral("Préstamo")}, {QStringLiteral("IdTipoFinanciación"), 1},
                                 {QStringLiteral("Importe"), QStringLiteral("12000")}, {QStringLiteral("Plazo"), 12}});
        // Clears the messages raised while filling, so each test's help-bar checks start empty.
        plan.rec.reset();
    }
};

// The panel of a data group tag and one of its grids, by name.
struct PanelAndGrid
{
    // Owns the panel; grid comes from one of its accessors and is used only while the panel
    // exists.
    std::unique_ptr<TDataPanel> panel;
    TDataGrid *grid = nullptr;
};

// Each branch builds one panel type and takes the named grid from it. Any name the earlier
// branches do not list, "funding" among them, gets the funding panel. The panel is shown in the
// fixture's window before it is returned.
PanelAndGrid openGrid(PanelsFixture &f, const QString &name)
{
    PanelAndGrid r;
    if (name == QLatin1String("products") || name == QLatin1String("channels") || name == QLatin1String("segments")
        || name == QLatin1String("zones")) {
        auto *p = new TBasicDataPanel(f.ctx);
        r.panel.reset(p);
        r.grid = name == QLatin1String("products") ? p->productsGrid() : name == QLatin1String("channels") ? p->channelsGrid()
               : name == QLatin1String("segments") ? p->segmentsGrid() : p->zonesGrid();
    } else if (name == QLatin1String("prices") || name == QLatin1String("costs") || name == QLatin1String("priceEvolution")) {
        auto *p = new TProductsPanel(f.ctx);
        r.panel.reset(p);
        r.grid = name == QLatin1String("prices") ? p->pricesGrid() : name == QLatin1String("costs") ? p->costsGrid() : p->evolutionGrid();
    } else if (name == QLatin1String("sales") || name == QLatin1String("salesGrowth")) {
        auto *p = new TSalesPanel(f.ctx);
        r.panel.reset(p);
        r.grid = name == QLatin1String("sales") ? p->salesGrid() : p->growthGrid();
    } else if (name == QLatin1String("expenses") || name == QLatin1String("groups") || name == QLatin1String("expenseEvolution")) {
        auto *p = new TExpensesPanel(f.ctx);
        r.panel.reset(p);
        r.grid = name == QLatin1String("expenses") ? p->expensesGrid() : name == QLatin1String("groups") ? p->groupsGrid() : p->evolutionGrid();
    } else if (name == QLatin1String("departments") || name == QLatin1String("positions") || name == QLatin1String("staff")
               || name == QLatin1String("staffGrowth")) {
        auto *p = new TWorkersPanel(f.ctx);
        r.panel.reset(p);
        r.grid = name == QLatin1String("departments") ? p->departmentsGrid() : name == QLatin1String("positions") ? p->positionsGrid()
               : name == QLatin1String("staff") ? p->staffGrid() : p->growthGrid();
    } else if (name == QLatin1String("investments")) {
        auto *p = new TInvestmentPanel(f.ctx);
        r.panel.reset(p);
        r.grid = p->investmentsGrid();
    } else {
        auto *p = new TFundingPanel(f.ctx);
        r.panel.reset(p);
        r.grid = p->fundingGrid();
    }
    f.show(*r.panel);
    return r;
}

// The row a case edits: the first one, or the first group of expenses the user may change
// (the group of incorporation expenses is fixed).
int firstRow(TDataGrid *g)
{
    // GrupoGasto always gives row 1, skipping the fixed first group; other tables give 0 when they
    // have a row and -1 when empty.
    if (g->table().name() == QLatin1String("GrupoGasto"))
        return 1;
    return g->table().recordCount() > 0 ? 0 : -1;
}

} // namespace

// Each test builds its own fixture, so no plan state passes between tests or data rows.
class TestDataEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badInputIsRefused_data();
    void badInputIsRefused();
    void typedValuesAreNeverBent_data();
    void typedValuesAreNeverBent();
    void newRowLeftHalfDone();
    void monthsBeyondThePlan_data();
    void monthsBeyondThePlan();
    void refusedTextStaysInTheCell();
    void spinFieldTakesAnyText_data();
    void spinFieldTakesAnyText();
    void monthPickerShowsWholeMonths();
    void keyboardOnlyEntry();
    void refusedDetailKeepsTheMasterRow();
    void deletingAProductSaysWhatGoesWithIt();
    void arrowKeysMoveAndNeverStep();
    void wheelNeverChangesAnOpenCell();
    void escapeAsksBeforeLosingTypedValues_data();
    void escapeAsksBeforeLosingTypedValues();
    void everyRefusalNamesWhatTheUserSees_data();
    void everyRefusalNamesWhatTheUserSees();
    void ratesAndPeriodsKeepToTheirRange_data();
    void ratesAndPeriodsKeepToTheirRange();
    void namesAndMonthsFitTheirCells();
    void periodicitiesByLengthOfPeriod();
};

void TestDataEntry::badInputIsRefused_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Sixty-three characters, over the 50 the text fields take.
    const QString long63 = QString(63, QLatin1Char('x'));
    // Text in a number: the column as its header reads, and what it takes.
    QTest::newRow("price: text") << "prices" << "Compra" << "cuatro"
                                 << "«cuatro» no es un valor válido para Compra: debe ser un importe entre 0 y 1.000.000.000.000.";
    QTest::newRow("cost: text") << "costs" << "Importe" << "n/a"
                                << "«n/a» no es un valor válido para Importe: debe ser un importe entre -1.000.000.000.000 y "
                                   "1.000.000.000.000.";
    QTest::newRow("sales units: fraction") << "sales" << "Mes1" << "12,5"
                                           << "«12,5» no es un valor válido para ENE: debe ser un número entero entre 0 y 2.147.483.647.";
    QTest::newRow("staff: fraction") << "staff" << "Mes3" << "1,5"
                                     << "«1,5» no es un valor válido para MAR: debe ser un número entero entre 0 y 32.767.";
    QTest::newRow("expense: text") << "expenses" << "Importe" << "novecientos"
                                   << "«novecientos» no es un valor válido para Importe: debe ser un importe entre "
                                      "-1.000.000.000.000 y 1.000.000.000.000.";
    QTest::newRow("position: text") << "positions" << "SueldoBruto" << "mil"
                                    << "«mil» no es un valor válido para Sueldo bruto: debe ser un importe entre 0 y 1.000.000.000.000.";
    QTest::newRow("funding: text in rate") << "funding" << "Interés" << "bajo"
                                           << "«bajo» no es un valor válido para Interés: debe ser un porcentaje entre 0 % y 100 %.";
    QTest::newRow("funding: text in term") << "funding" << "Plazo" << "un año"
                                           << "«un año» no es un valor válido para Plazo: debe ser un número entero entre 0 y 600 meses.";
    // Beyond what the field holds.
    QTest::newRow("price: storage period too large") << "prices" << "PerMedAlmacen" << "40000"
                                                     << "El valor de Periodo de almacén debe estar entre 0 y 32.767 días; se ha escrito 40.000.";
    QTest::newRow("sales: units beyond the field") << "sales" << "Mes2" << "3000000000"
                                                   << "El valor de FEB debe estar entre 0 y 2.147.483.647; se ha escrito 3.000.000.000.";
    QTest::newRow("growth: percentage too large") << "salesGrowth" << "Porcentaje" << "12000"
                                                  << "El valor de Porcentaje debe estar entre -100 % y 9.999 %; se ha escrito 12.000 %.";
    QTest::newRow("expense growth: too large") << "expenseEvolution" << "Porcentaje" << "99999"
                                               << "El valor de Porcentaje sobre el año anterior debe estar entre -100 % y 9.999 %; "
                                                  "se ha escrito 99.999 %.";
    // Names longer than 50 characters.
    QTest::newRow("expense name") << "expenses" << "Nombre" << long63 << "El texto de Nombre tiene 63 caracteres; el máximo es 50.";
    QTest::newRow("group name") << "groups" << "Nombre" << long63 << "El texto de Grupos de gastos tiene 63 caracteres; el máximo es 50.";
    QTest::newRow("department name") << "departments" << "Nombre" << long63 << "El texto de Departamento tiene 63 caracteres; el máximo es 50.";
    QTest::newRow("investment concept") << "investments" << "Concepto" << long63 << "El texto de Concepto tiene 63 caracteres; el máximo es 50.";
    QTest::newRow("cost name") << "costs" << "Nombre" << long63 << "El texto de Concepto tiene 63 caracteres; el máximo es 50.";
    // Required fields left empty: refused when the row is posted.
    QTest::newRow("expense without name") << "expenses" << "Nombre" << "" << "El campo Nombre debe tener un valor.";
    QTest::newRow("expense without amount") << "expenses" << "Importe" << "" << "El campo Importe debe tener un valor.";
    QTest::newRow("funding without concept") << "funding" << "Concepto" << "" << "El campo Concepto debe tener un valor.";
    QTest::newRow("position without salary") << "positions" << "SueldoBruto" << "" << "El campo Sueldo bruto debe tener un valor.";
    QTest::newRow("price without purchase price") << "prices" << "Compra" << "" << "El campo Compra debe tener un valor.";
    // The rules' own checks.
    QTest::newRow("expense paid before it is incurred") << "expenses" << "PlazoPago" << "-150"
                                                        << "El valor de Plazo de pago debe estar entre 0 y 32.767 días; se ha escrito -150.";
    QTest::newRow("investment paid in 0 payments") << "investments" << "FormaPago" << "0"
                                                   << "El valor de Forma de pago debe estar entre 1 y 12 meses; se ha escrito 0.";
}

void TestDataEntry::badInputIsRefused()
{
    QFETCH(QString, grid);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, grid);
    TDataGrid *g = pg.grid;
    // t is the grid's table; its rows and keys are the table's, not the view's.
    PlanTable &t = g->table();
    const int row = firstRow(g);
    QVERIFY(row >= 0);
    // Selects the row before the snapshot, so key and values belong to the row typed into.
    t.moveTo(row);
    const qint64 key = t.currentKey();
    const QVariantList before = t.currentRow()->values;
    const qint64 rows = t.totalRowCount();
    // Reset after setup so the message compared is the one this input raised.
    f.plan.rec.reset();
    // The result is not used: some inputs are refused at once, others only when CanLeave posts the
    // row.
    typeInto(g, row, column, typed);
    // Leaving the panel posts what is pending; a refused row keeps the panel on show.
    const bool left = pg.panel->CanLeave();
    QVERIFY2(!f.plan.rec.helpBar.isEmpty(), "ningún mensaje");
    QCOMPARE(f.plan.rec.helpBar.last(), message);
    // A row still in edit was refused on posting; the panel must then refuse to be left, and
    // cancel drops the pending values before the row is compared.
    if (t.isEditing()) {
        QVERIFY(!left);
        t.cancel();
    }
    // Nothing changed: the row, the number of rows.
    QVERIFY(t.locateKey(key));
    QCOMPARE(t.currentRow()->values, before);
    QCOMPARE(t.totalRowCount(), rows);
    pg.panel->HidePanel();
}

void TestDataEntry::typedValuesAreNeverBent_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    // What is typed is stored exactly as typed, or refused with a message; never capped or
    // rounded on the way (the units editor once stopped at 999 999).
    QTest::newRow("sales above 999 999") << "sales" << "Mes1" << "1500000";
    QTest::newRow("sales, largest the field holds") << "sales" << "Mes12" << "2147483647";
    QTest::newRow("sales, negative") << "sales" << "Mes3" << "-5";
    QTest::newRow("initial stock, large") << "prices" << "StockInicial" << "2000000";
    QTest::newRow("price, ten-thousandths") << "prices" << "Venta" << "19,9999";
    QTest::newRow("price, negative") << "prices" << "Compra" << "-3";
    QTest::newRow("price, huge") << "prices" << "Venta" << "99999999999999999";
    QTest::newRow("expense, huge") << "expenses" << "Importe" << "99999999999999999";
    QTest::newRow("VAT, large") << "prices" << "IVA" << "123456,75";
    QTest::newRow("staff, large headcount") << "staff" << "Mes1" << "30000";
    QTest::newRow("staff, negative") << "staff" << "Mes2" << "-1";
    QTest::newRow("expense term, unusual") << "expenses" << "PlazoPago" << "120";
    QTest::newRow("loan term, unusual") << "funding" << "Plazo" << "18";
}

void TestDataEntry::typedValuesAreNeverBent()
{
    QFETCH(QString, grid);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, grid);
    TDataGrid *g = pg.grid;
    PlanTable &t = g->table();
    // Row 0 of each grid; every grid named in the data has a row in FilledPlan.
    t.moveTo(0);
    const qint64 key = t.currentKey();
    // The field is read again after locateKey, so it reports the row with the saved key.
    Field &field = t.field(column);
    const QVariant before = field.value();
    f.plan.rec.reset();
    typeInto(g, 0, column, typed);
    // CanLeave posts any pending row; its result is not needed because the help bar decides which
    // outcome is checked.
    pg.panel->CanLeave();
    if (t.isEditing())
        t.cancel();
    QVERIFY(t.locateKey(key));
    if (f.plan.rec.helpBar.isEmpty()) {
        // Accepted: exactly what was typed.
        const QVariant expected = field.normalized(typed);
        if (field.type() == FieldType::Money)
            QCOMPARE(field.asMoney(), expected.value<Money>());
        else
            QCOMPARE(field.value(), expected);
    } else {
        // Refused: said so, and the old value stays.
        QVERIFY(!f.plan.rec.helpBar.last().isEmpty());
        QCOMPARE(field.value(), before);
    }
    pg.panel->HidePanel();
}

void TestDataEntry::newRowLeftHalfDone()
{
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, QStringLiteral("expenses"));
    TDataGrid *g = pg.grid;
    // totalRowCount counts stored rows, so the new row shows in it only once posted.
    const int rows = g->table().totalRowCount();
    // A name, but no group: the panel cannot be left, and says why.
    QVERIFY(typeInto(g, g->model()->rowCount() - 1, kNombre, QStringLiteral("Seguro")));
    QVERIFY(typeInto(g, g->table().pendingInsertPosition(), QStringLiteral("Importe"), QStringLiteral("300")));
    QVERIFY(!pg.panel->CanLeave());
    QCOMPARE(f.plan.rec.helpBar.last(), QStringLiteral("El campo Grupo debe tener un valor."));
    // What was typed is still there to be completed.
    QCOMPARE(g->table().state(), DataSetState::Insert);
    QCOMPARE(g->table().field(kNombre).asString(), QStringLiteral("Seguro"));
    // The group is chosen by its name, as the list editor offers it.
    QVERIFY(typeInto(g, g->table().pendingInsertPosition(), QStringLiteral("Grupo"), QStringLiteral("Primas de seguros")));
    QVERIFY(pg.panel->CanLeave());
    // Once complete the row posts: one more than at the start.
    QCOMPARE(g->table().totalRowCount(), rows + 1);
    pg.panel->HidePanel();
}

void TestDataEntry::monthsBeyondThePlan_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("message");
    // A three-year plan from January 2027 has months 1 to 36, so 37 and 40 lie just past its end.
    QTest::newRow("investment") << "investments" << 37 << "El valor de Mes debe estar entre 1 y 36; se ha escrito 37.";
    QTest::newRow("funding") << "funding" << 40 << "El valor de Mes debe estar entre 1 y 36; se ha escrito 40.";
}

void TestDataEntry::monthsBeyondThePlan()
{
    QFETCH(QString, grid);
    QFETCH(int, month);
    QFETCH(QString, message);
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, grid);
    TDataGrid *g = pg.grid;
    // The month picker offers the months of the plan and no others.
    const QModelIndex idx = g->gridIndex(0, g->model()->columnOf(QStringLiteral("Mes")));
    QStyleOptionViewItem opt;
    // The editor is made outside the view and owned by the unique_ptr, which deletes it at the end
    // of the test.
    std::unique_ptr<QWidget> editor(g->view()->itemDelegateForIndex(idx)->createEditor(g->view()->viewport(), opt, idx));
    auto *picker = qobject_cast<MonthComboBox *>(editor.get());
    QVERIFY(picker);
    // Thirty-six months, three years × 12, the last being December 2029.
    QCOMPARE(picker->count(), 36);
    QCOMPARE(picker->itemText(35), QStringLiteral("DIC 2029"));
    // A month beyond the plan that reaches the row some other way is refused when posted.
    PlanTable &t = g->table();
    t.moveTo(0);
    const QVariantList before = t.currentRow()->values;
    f.plan.rec.reset();
    // setData bypasses the picker, so a month the picker never offers can reach the row.
    QVERIFY(g->model()->setData(g->model()->index(0, g->model()->columnOf(QStringLiteral("Mes"))), month));
    QVERIFY(!pg.panel->CanLeave());
    QCOMPARE(f.plan.rec.helpBar.last(), message);
    // Cancel drops the refused month; the row must be as it was.
    t.cancel();
    QCOMPARE(t.currentRow()->values, before);
    pg.panel->HidePanel();
}

void TestDataEntry::refusedTextStaysInTheCell()
{
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, QStringLiteral("expenses"));
    // The view's own editors need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f.host));
    TDataGrid *g = pg.grid;
    const QString typed = QString(55, QLatin1Char('a'));
    typeInto(g, 0, kNombre, typed);
    // The detached editor of typeInto is refused first, and the stored name stays.
    QCOMPARE(f.plan.rec.helpBar.last(), QStringLiteral("El texto de Nombre tiene 55 caracteres; el máximo es 50."));
    QCOMPARE(g->table().field(kNombre).asString(), QStringLiteral("Alquiler"));
    // Through an editor the view owns: the refused text comes back into the cell.
    const QModelIndex idx = g->gridIndex(0, g->model()->columnOf(kNombre));
    g->view()->setCurrentIndex(idx);
    g->view()->edit(idx);
    auto *line = qobject_cast<QLineEdit *>(openEditor(g));
    QVERIFY(line);
    line->setText(typed);
    QTest::keyClick(line, Qt::Key_Return);
    // Enter went on to the next cell; the refused one is opened again with the text.
    QTRY_VERIFY(qobject_cast<QLineEdit *>(openEditor(g)) != nullptr);
    QCOMPARE(g->view()->currentIndex(), idx);
    auto *again = qobject_cast<QLineEdit *>(openEditor(g));
    QVERIFY(again);
    QCOMPARE(again->text(), typed);
    QCOMPARE(g->table().field(kNombre).asString(), QStringLiteral("Alquiler"));
    pg.panel->HidePanel();
}

void TestDataEntry::spinFieldTakesAnyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("after");
    QTest::newRow("steps up") << "5" << 1 << "6";
    QTest::newRow("steps down below zero") << "0" << -1 << "-1";
    QTest::newRow("large numbers are not capped") << "999999" << 1 << "1000000";
    QTest::newRow("text is left for the field") << "mucho" << 1 << "mucho";
    QTest::newRow("empty starts at zero") << "" << 1 << "1";
}

void TestDataEntry::spinFieldTakesAnyText()
{
    QFETCH(QString, text);
    QFETCH(int, steps);
    QFETCH(QString, after);
    SpinField e(variantLocale(Country::ES), 0);
    // validate accepts any text; stepping moves numbers by steps, leaves other text as it is and
    // counts an empty text as 0.
    e.setText(text);
    QString input = text;
    int pos = 0;
    QCOMPARE(e.validate(input, pos), QValidator::Acceptable);
    e.stepBy(steps);
    QCOMPARE(e.valueText(), after);
}

void TestDataEntry::monthPickerShowsWholeMonths()
{
    FilledPlan f;
    // Five years from August give the picker 60 months, more and longer entries to fit.
    f.setCompany({{QStringLiteral("AñosPlan"), 5}, {QStringLiteral("Mes"), 8}});
    PanelAndGrid pg = openGrid(f, QStringLiteral("investments"));
    QVERIFY(QTest::qWaitForWindowExposed(&f.host));
    TDataGrid *g = pg.grid;
    const int col = g->model()->columnOf(QStringLiteral("Mes"));
    // In the column the panel gives it, the editor shows its widest month whole.
    const QModelIndex idx = g->gridIndex(0, col);
    g->view()->setCurrentIndex(idx);
    g->view()->edit(idx);
    auto *picker = qobject_cast<MonthComboBox *>(openEditor(g));
    QVERIFY(picker);
    QCOMPARE(picker->count(), 60);
    int widest = 0;
    for (int i = 0; i < picker->count(); ++i)
        widest = std::max(widest, picker->fontMetrics().horizontalAdvance(picker->itemText(i)));
    QStyleOptionComboBox opt;
    opt.initFrom(picker);
    opt.rect = picker->rect();
    const QRect field = picker->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, picker);
    // The edit field must hold that text plus the width of an item icon.
    QVERIFY2(field.width() >= widest + picker->iconSize().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(field.width()).arg(widest + picker->iconSize().width())));
    // The column the panels give the months fits the whole picker.
    QVERIFY(MonthComboBox::columnWidth() >= picker->sizeHint().width());
    pg.panel->HidePanel();
}

void TestDataEntry::keyboardOnlyEntry()
{
    PanelsFixture f;
    TInvestmentPanel panel(f.ctx);
    f.show(panel);
    // Key clicks need the window active and the view focused.
    f.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.host));
    TDataGrid *g = panel.investmentsGrid();
    g->view()->setFocus();
    QTRY_VERIFY(g->view()->hasFocus());
    // Insert: a new row with its first cell open.
    QTest::keyClick(g->view(), Qt::Key_Insert);
    QCOMPARE(g->table().state(), DataSetState::Insert);
    QTRY_VERIFY(openEditor(g) != nullptr);
    // Types into the editor's focus proxy when it has one, selecting a line edit's text first so
    // the typing replaces it. An empty text only confirms the cell with Enter.
    auto typeAndEnter = [&](const QString &text) {
        QWidget *e = openEditor(g);
        QVERIFY(e);
        QWidget *target = e->focusProxy() ? e->focusProxy() : e;
        if (!text.isEmpty()) {
            if (auto *line = qobject_cast<QLineEdit *>(target))
                line->selectAll();
            QTest::keyClicks(target, text);
        }
        QTest::keyClick(target, Qt::Key_Return);
    };
    typeAndEnter(QStringLiteral("Mostrador")); // Concepto
    // Enter moved on to the next column, Importe.
    QCOMPARE(g->view()->currentIndex().column(), g->model()->columnOf(QStringLiteral("Importe")));
    typeAndEnter(QStringLiteral("6000"));      // Importe
    typeAndEnter({});                          // IVA, the plan's
    typeAndEnter(QStringLiteral("10"));        // Amortización
    typeAndEnter({});                          // Mes 1
    typeAndEnter({});                          // Forma de pago 1
    {
        QWidget *e = openEditor(g);
        QVERIFY(qobject_cast<QComboBox *>(e));
        // The kind of investment, chosen by typing the start of its name: a new investment starts
        // as "Inmovilizado material" (2); "Inmovilizado intangible" is 1. The arrow keys would
        // move to another row instead.
        QTest::keyClicks(e, QStringLiteral("Inmovilizado i"));
        QTest::keyClick(e, Qt::Key_Return);
    }
    typeAndEnter({});                          // no funding
    // Past the last cell the grid goes on to the next row, which posts this one.
    QTRY_COMPARE(g->table().state(), DataSetState::Browse);
    PlanTable &inv = *f.dtm().tblInversion;
    // Exactly one investment: the row typed with the keyboard, posted by moving past its last
    // cell.
    QCOMPARE(inv.totalRowCount(), 1);
    inv.first();
    QCOMPARE(inv.field(QStringLiteral("Concepto")).asString(), QStringLiteral("Mostrador"));
    QCOMPARE(inv.field(QStringLiteral("Importe")).asMoney(), Money::fromUnits(6000));
    QCOMPARE(inv.field(QStringLiteral("Amortización")).asDouble(), 10.0);
    // 1 confirms that the typed prefix chose "Inmovilizado intangible" over the starting 2.
    QCOMPARE(inv.field(QStringLiteral("IdTipoInversión")).asInt(), 1);
    // No message at all over the whole entry.
    QVERIFY(f.plan.rec.helpBar.isEmpty());
    panel.HidePanel();
}

void TestDataEntry::refusedDetailKeepsTheMasterRow()
{
    FilledPlan f;
    // With the second product the prices grid shows a second row to move to, checked below.
    const qint64 p2 = f.add(*f.dtm().tblProducto, {{kNombre, QStringLiteral("Vestidos")}});
    Q_UNUSED(p2);
    PanelAndGrid pg = openGrid(f, QStringLiteral("prices"));
    auto *panel = static_cast<TProductsPanel *>(pg.panel.get());
    TDataGrid *prices = panel->pricesGrid();
    QCOMPARE(prices->model()->rowCount(), 2);
    prices->view()->setCurrentIndex(prices->gridIndex(0, 0));
    // Key of the price in row 0, which must stay current after the refused move.
    const qint64 first = f.dtm().tblPrecio->currentKey();
    // A cost without a name cannot be posted: the prices grid stays on its row and the cost
    // stays in the tab to be mended.
    panel->costsGrid()->insertRow();
    QVERIFY(typeInto(panel->costsGrid(), f.dtm().tblCoste->pendingInsertPosition(), QStringLiteral("Importe"), QStringLiteral("1")));
    f.plan.rec.reset();
    // Moving to the other price tries to post the unnamed cost; processEvents lets the change of
    // row run.
    prices->view()->setCurrentIndex(prices->gridIndex(1, 0));
    QCoreApplication::processEvents();
    QCOMPARE(f.dtm().tblPrecio->currentKey(), first);
    QCOMPARE(f.dtm().tblCoste->state(), DataSetState::Insert);
    QCOMPARE(f.plan.rec.helpBar.last(), QStringLiteral("El campo Concepto debe tener un valor."));
    f.dtm().tblCoste->cancel();
    pg.panel->HidePanel();
}

namespace {

qint64 rowsOf(Tdtm &d, const char *table)
{
    // The table name is quoted into the SQL text, so only the fixed names below are passed. Gives
    // -1 if the count returns no row.
    Statement st = d.database().cached(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(table)));
    return st.step() ? st.int64(0) : -1;
}

// The rows a product takes with it, table by table.
QList<qint64> productRows(Tdtm &d)
{
    QList<qint64> n;
    // Capítulo is counted so undo can be compared across every table, but it is left out of the
    // empty-after-delete check below.
    for (const char *t : {"Producto", "Precio", "Coste", "EvoluciónPrecio", "Venta", "EvoluciónVenta", "Capítulo"})
        n << rowsOf(d, t);
    return n;
}

// Opens the cell for editing as F2 does and gives the open editor.
QWidget *openCell(TDataGrid *g, int row, const QString &column)
{
    const QModelIndex idx = g->gridIndex(row, g->model()->columnOf(column));
    g->view()->setCurrentIndex(idx);
    // F2 opens the current cell through the view, so the editor is the view's own.
    QTest::keyClick(g->view(), Qt::Key_F2);
    return openEditor(g);
}

} // namespace

void TestDataEntry::deletingAProductSaysWhatGoesWithIt()
{
    // Ctrl+Supr on a product used to delete it at once with its prices and sales.
    FilledPlan f;
    Tdtm &d = f.dtm();
    TBasicDataPanel panel(f.ctx);
    f.show(panel);
    TDataGrid *g = panel.productsGrid();
    const QList<qint64> before = productRows(d);
    // rowAt(0) is the first stored product; locating it makes it current for the delete.
    QVERIFY(d.tblProducto->locateKey(d.tblProducto->rowAt(0)->rowid));
    const qint64 product = d.tblProducto->currentKey();
    // The counts come from FilledPlan: one price, one cost and one row of sales for Camisas.
    const QString expected = QStringLiteral("El producto «Camisas» tiene un precio, un coste adicional y una fila de ventas. "
                                            "Si lo elimina, se eliminarán con él.");
    g->view()->setFocus();
    f.plan.rec.reset();
    // The answer given to the next question box: No first, so nothing may be deleted.
    f.plan.rec.answer = Answer::No;
    QTest::keyClick(g->view(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QCOMPARE(f.plan.rec.boxes.first().caption, QStringLiteral("Eliminar producto"));
    QCOMPARE(f.plan.rec.boxes.first().main, expected);
    QCOMPARE(f.plan.rec.boxes.first().detail, QStringLiteral("¿Desea eliminarlo?"));
    QCOMPARE(productRows(d), before);

    f.plan.rec.reset();
    f.plan.rec.answer = Answer::Yes;
    // With Yes the same key deletes the product and every row that depends on it.
    QTest::keyClick(g->view(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.plan.rec.boxes.size(), 1);
    QVERIFY(!d.tblProducto->rowByKey(product));
    for (const char *t : {"Producto", "Precio", "Coste", "EvoluciónPrecio", "Venta", "EvoluciónVenta"})
        QVERIFY2(rowsOf(d, t) == 0, t);

    // The delete and everything it took with it come back in one undo, and go again in one redo.
    d.undoRedo().undo();
    QCOMPARE(productRows(d), before);
    QVERIFY(d.tblProducto->rowByKey(product));
    QCOMPARE(d.tblPrecio->totalRowCount(), 1);
    d.undoRedo().redo();
    QCOMPARE(rowsOf(d, "Venta"), 0);
    QVERIFY(!d.tblProducto->rowByKey(product));
    panel.HidePanel();
}

void TestDataEntry::arrowKeysMoveAndNeverStep()
{
    // Down in a VAT cell opened for editing used to lower the rate by one and store it.
    FilledPlan f;
    f.add(*f.dtm().tblProducto, {{kNombre, QStringLiteral("Vestidos")}});
    PanelAndGrid pg = openGrid(f, QStringLiteral("prices"));
    TDataGrid *g = pg.grid;
    PlanTable &prices = g->table();
    QCOMPARE(prices.recordCount(), 2);
    f.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.host));
    const int iva = g->model()->columnOf(QStringLiteral("IVA"));
    const QVariant vat0 = prices.valueAt(0, prices.def().fieldIndex(QStringLiteral("IVA")));
    const QVariant vat1 = prices.valueAt(1, prices.def().fieldIndex(QStringLiteral("IVA")));

    struct Step
    {
        Qt::Key key;
        int row;
        int column;
    };
    const int right = g->model()->columnOf(QStringLiteral("StockInicial"));
    // Right must land on the next column, so StockInicial has to sit right after IVA.
    QCOMPARE(right, iva + 1);
    // Each step opens the cell where the previous one ended, presses a key and expects the editor
    // closed with the current cell at row, column. Rows are table rows, mapped to view rows with
    // gridRowOf.
    const QList<Step> steps = {
        {Qt::Key_Down, 1, iva},
        {Qt::Key_Up, 0, iva},
        // The number shown is selected for typing over: Right leaves the cell at once.
        {Qt::Key_Right, 0, right},
        {Qt::Key_Left, 0, iva},
    };
    int row = 0;
    int column = iva;
    for (const Step &step : steps) {
        // Cells are opened by field name, taken from the model's column list.
        QWidget *e = openCell(g, row, g->model()->columns().at(column).field);
        QVERIFY2(e, "la celda no se abrió");
        QWidget *target = e->focusProxy() ? e->focusProxy() : e;
        QTest::keyClick(target, step.key);
        QTRY_VERIFY(!g->view()->isEditing());
        QCOMPARE(g->view()->currentIndex().row(), g->gridRowOf(step.row));
        QCOMPARE(g->view()->currentIndex().column(), step.column);
        // Focus is back on the view, so the next key goes to the grid.
        QVERIFY(g->view()->hasFocus());
        row = step.row;
        column = step.column;
    }
    // Nothing was pending, and both VAT rates are as stored.
    QVERIFY(pg.panel->CanLeave());
    QCOMPARE(prices.valueAt(0, prices.def().fieldIndex(QStringLiteral("IVA"))), vat0);
    QCOMPARE(prices.valueAt(1, prices.def().fieldIndex(QStringLiteral("IVA"))), vat1);
    QVERIFY(f.plan.rec.helpBar.isEmpty());

    // A typed value is stored on the way out, as Enter would.
    QWidget *e = openCell(g, 0, QStringLiteral("IVA"));
    QVERIFY(e);
    QWidget *target = e->focusProxy() ? e->focusProxy() : e;
    QTest::keyClicks(target, QStringLiteral("10"));
    QTest::keyClick(target, Qt::Key_Down);
    QTRY_VERIFY(!g->view()->isEditing());
    // Down still moves to the next row after typing.
    QCOMPARE(g->view()->currentIndex().row(), g->gridRowOf(1));
    QVERIFY(pg.panel->CanLeave());
    // The typed 10 was stored on leaving the cell.
    QCOMPARE(prices.valueAt(0, prices.def().fieldIndex(QStringLiteral("IVA"))).toDouble(), 10.0);
    pg.panel->HidePanel();
}

void TestDataEntry::wheelNeverChangesAnOpenCell()
{
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, QStringLiteral("investments"));
    TDataGrid *g = pg.grid;
    f.host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.host));
    for (const QString &column : {QStringLiteral("IVA"), QStringLiteral("Mes"), QStringLiteral("FormaPago"), QStringLiteral("TipoInversión")}) {
        QWidget *e = openCell(g, 0, column);
        QVERIFY2(e, qPrintable(column));
        const QVariant before = g->table().currentRow()->values;
        // One notch of the wheel: an angle delta of -120 on the vertical axis.
        QWheelEvent wheel(QPointF(5, 5), e->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(e, &wheel);
        // What the editor holds now is what leaving the cell would store.
        const QModelIndex idx = g->view()->currentIndex();
        // Writes whatever the editor holds after the wheel, so a change the wheel made would be
        // stored and caught below.
        g->view()->itemDelegateForIndex(idx)->setModelData(e, g->view()->model(), idx);
        QTest::keyClick(e->focusProxy() ? e->focusProxy() : e, Qt::Key_Escape);
        QTRY_VERIFY(!g->view()->isEditing());
        QVERIFY(pg.panel->CanLeave());
        QVERIFY2(!g->table().isModified(), qPrintable(column));
        QCOMPARE(QVariant(g->table().currentRow()->values), before);
    }
    pg.panel->HidePanel();
}

void TestDataEntry::escapeAsksBeforeLosingTypedValues_data()
{
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<QStringList>("typed"); // column=value
    QTest::addColumn<QString>("question");  // empty: none
    // One typed value is discarded by Esc without a question; two or more bring one that gives
    // their count.
    QTest::newRow("new row, one value") << true << QStringList{"Nombre=Seguro"} << QString();
    QTest::newRow("new row, two values")
        << true << QStringList{"Nombre=Seguro", "Importe=300"}
        << "¿Descartar la fila nueva? Tiene 2 valores escritos que aún no se han guardado.";
    QTest::newRow("changed row, one value") << false << QStringList{"Importe=950"} << QString();
    QTest::newRow("changed row, three values")
        << false << QStringList{"Nombre=Local", "Importe=950", "IVA=10"}
        << "¿Descartar los cambios de esta fila? Tiene 3 valores cambiados que aún no se han guardado.";
}

void TestDataEntry::escapeAsksBeforeLosingTypedValues()
{
    // One Esc used to throw away a new row with seven typed values without a word.
    QFETCH(bool, newRow);
    QFETCH(QStringList, typed);
    QFETCH(QString, question);
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, QStringLiteral("expenses"));
    TDataGrid *g = pg.grid;
    PlanTable &t = g->table();
    const int rows = t.totalRowCount();
    const QVariantList stored = t.rowAt(0)->values;
    // A new row starts in the last view row; a changed row is row 0, Alquiler.
    int row = newRow ? g->model()->rowCount() - 1 : 0;
    for (const QString &cell : typed) {
        const QStringList parts = cell.split(QLatin1Char('='));
        QVERIFY(typeInto(g, row, parts.at(0), parts.at(1)));
        // Once the new row holds a value it may sit elsewhere, so later values go to
        // pendingInsertPosition.
        if (newRow)
            row = t.pendingInsertPosition();
    }
    QVERIFY(t.isEditing());
    g->view()->setFocus();
    // Answered No first, then Yes; with no question expected, the first Esc discards silently and
    // the loop stops.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        f.plan.rec.reset();
        f.plan.rec.answer = answer;
        QTest::keyClick(g->view(), Qt::Key_Escape);
        if (question.isEmpty()) {
            QVERIFY(f.plan.rec.boxes.isEmpty());
            break;
        }
        QCOMPARE(f.plan.rec.boxes.size(), 1);
        QCOMPARE(f.plan.rec.boxes.first().main, question);
        // "No" keeps every typed value where it was.
        QCOMPARE(t.isEditing(), answer == Answer::No);
        if (answer == Answer::No)
            QCOMPARE(t.field(kNombre).asString(), typed.first().section(QLatin1Char('='), 1));
    }
    // After Yes or the silent discard: no edit in progress, no new row, row 0 as stored.
    QVERIFY(!t.isEditing());
    QCOMPARE(t.totalRowCount(), rows);
    QCOMPARE(t.rowAt(0)->values, stored);
    pg.panel->HidePanel();
}

void TestDataEntry::everyRefusalNamesWhatTheUserSees_data()
{
    QTest::addColumn<Country>("country");
    QTest::newRow("ES") << Country::ES;
    QTest::newRow("MX") << Country::MX;
}

// Every column a user types into, in every grid of every data panel, refuses bad input with a
// message that names the column as its header reads (month columns by their month), the value
// typed and, for numbers, what the column takes.
void TestDataEntry::everyRefusalNamesWhatTheUserSees()
{
    QFETCH(Country, country);
    const QStringList grids = {"products", "channels", "segments", "zones", "prices", "costs", "priceEvolution",
                               "sales", "salesGrowth", "expenses", "expenseEvolution", "groups", "departments",
                               "positions", "staff", "staffGrowth", "investments", "funding"};
    int walked = 0;
    for (const QString &name : grids) {
        // A fresh plan for each grid, with a channel, a segment and a zone named Centro so those
        // grids have a row.
        FilledPlan f(country);
        for (PlanTable *members : {f.dtm().tblCanal, f.dtm().tblSegmento, f.dtm().tblZona})
            f.add(*members, {{kNombre, QStringLiteral("Centro")}});
        PanelAndGrid pg = openGrid(f, name);
        TDataGrid *g = pg.grid;
        PlanTableModel *m = g->model();
        const int row = firstRow(g);
        QVERIFY2(row >= 0, qPrintable(name));
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex idx = m->index(row, c);
            if (g->view()->isColumnHidden(c) || !(m->flags(idx) & Qt::ItemIsEditable))
                continue;
            const ColumnEditor editor = m->editorAt(idx);
            // Lists of names and months offer nothing wrong to choose.
            if (editor == ColumnEditor::Month || editor == ColumnEditor::Lookup || editor == ColumnEditor::Check)
                continue;
            const Field *field = m->fieldOf(c);
            // The caption as the header shows it, trimmed; month columns show a month such as ENE.
            const QString caption = m->headerData(c, Qt::Horizontal).toString().trimmed();
            const bool isText = field->type() == FieldType::Text;
            // The same number as the second typed text, formatted by plainNumber in the country's
            // style to match the message.
            const double huge = 99999999999999.0;
            // Text columns get 60 characters, over the 50 limit; number columns get a word and a
            // number beyond their range.
            const QStringList typed = isText ? QStringList{QString(60, QLatin1Char('x'))}
                                             : QStringList{QStringLiteral("abc"), QStringLiteral("99999999999999")};
            for (const QString &t : typed) {
                f.plan.rec.reset();
                typeInto(g, row, field->name(), t);
                const QString where = QStringLiteral("%1, %2: %3").arg(name, caption, t);
                QVERIFY2(!f.plan.rec.helpBar.isEmpty(), qPrintable(where + QStringLiteral(" — sin mensaje")));
                const QString message = f.plan.rec.helpBar.last();
                // The space before the caption keeps a match inside another word from passing.
                QVERIFY2(message.contains(QStringLiteral(" ") + caption), qPrintable(where + QStringLiteral(" — ") + message));
                if (!isText) {
                    const QString shown = t == QLatin1String("abc") ? QStringLiteral("«abc»") : plainNumber(huge, country);
                    QVERIFY2(message.contains(shown), qPrintable(where + QStringLiteral(" — ") + message));
                    QVERIFY2(message.contains(QStringLiteral(" entre ")), qPrintable(where + QStringLiteral(" — ") + message));
                }
                // A refusal on posting leaves the row in edit; cancel it so the next column starts
                // from a stored row.
                if (g->table().isEditing())
                    g->table().cancel();
                ++walked;
            }
        }
        pg.panel->HidePanel();
    }
    // More than 40 refusals shows the walk reached the columns and did not skip them all.
    QVERIFY(walked > 40);
}

void TestDataEntry::ratesAndPeriodsKeepToTheirRange_data()
{
    QTest::addColumn<Country>("country");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // A negative interest used to be taken as 0 % when the instalment was worked out.
    QTest::newRow("negative interest") << Country::ES << "funding" << "Interés" << "-5"
                                       << "El valor de Interés debe estar entre 0 % y 100 %; se ha escrito -5 %.";
    QTest::newRow("VAT over 100 %") << Country::ES << "prices" << "IVA" << "121"
                                    << "El valor de IVA debe estar entre 0 % y 100 %; se ha escrito 121 %.";
    QTest::newRow("collection period named as shown") << Country::ES << "prices" << "PeriodoCobro" << "abc"
                                                      << "«abc» no es un valor válido para Periodo de cobro: debe ser un número "
                                                         "entero entre 0 y 32.767 días.";
    QTest::newRow("storage period below 0") << Country::ES << "prices" << "PerMedAlmacen" << "-1"
                                            << "El valor de Periodo de almacén debe estar entre 0 y 32.767 días; se ha escrito -1.";
    QTest::newRow("sale price below 0") << Country::ES << "prices" << "Venta" << "-2"
                                        << "El valor de Venta debe estar entre 0 y 1.000.000.000.000; se ha escrito -2.";
    QTest::newRow("month named as shown") << Country::ES << "sales" << "Mes3" << "-10"
                                          << "El valor de MAR debe estar entre 0 y 2.147.483.647; se ha escrito -10.";
    QTest::newRow("amount beyond the limit") << Country::ES << "expenses" << "Importe" << "5000000000000"
                                             << "El valor de Importe debe estar entre -1.000.000.000.000 y 1.000.000.000.000; "
                                                "se ha escrito 5.000.000.000.000.";
    QTest::newRow("growth too large") << Country::ES << "salesGrowth" << "Porcentaje" << "12000"
                                      << "El valor de Porcentaje debe estar entre -100 % y 9.999 %; se ha escrito 12.000 %.";
    QTest::newRow("growth below -100 %") << Country::ES << "priceEvolution" << "Procentaje" << "-150"
                                         << "El valor de Evolución PVP debe estar entre -100 % y 9.999 %; se ha escrito -150 %.";
    QTest::newRow("no payments") << Country::ES << "investments" << "FormaPago" << "0"
                                 << "El valor de Forma de pago debe estar entre 1 y 12 meses; se ha escrito 0.";
    QTest::newRow("depreciation over 100 %") << Country::ES << "investments" << "Amortización" << "150"
                                             << "El valor de Amortización debe estar entre 0 % y 100 %; se ha escrito 150 %.";
    QTest::newRow("term of fifty years and more") << Country::ES << "funding" << "Plazo" << "601"
                                                  << "El valor de Plazo debe estar entre 0 y 600 meses; se ha escrito 601.";
    QTest::newRow("Spanish social security rate") << Country::ES << "positions" << "SSEmpresa" << "-3"
                                                  << "El valor de Seg. social debe estar entre 0 % y 100 %; se ha escrito -3 %.";
    // In Mexico a position's withholding is an amount, and no amount withheld is below 0.
    QTest::newRow("Mexican withholding") << Country::MX << "positions" << "IRPF" << "-300"
                                         << "El valor de ISR sobre salarios debe estar entre 0 y 1,000,000,000,000; se ha escrito -300.";
}

void TestDataEntry::ratesAndPeriodsKeepToTheirRange()
{
    QFETCH(Country, country);
    QFETCH(QString, grid);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    FilledPlan f(country);
    PanelAndGrid pg = openGrid(f, grid);
    TDataGrid *g = pg.grid;
    PlanTable &t = g->table();
    const int row = firstRow(g);
    t.moveTo(row);
    const QVariantList before = t.currentRow()->values;
    f.plan.rec.reset();
    // false means the value never reached the table; CanLeave is then true because nothing is
    // pending.
    QVERIFY(!typeInto(g, row, column, typed));
    QVERIFY(!f.plan.rec.helpBar.isEmpty());
    QCOMPARE(f.plan.rec.helpBar.last(), message);
    QVERIFY(pg.panel->CanLeave());
    QCOMPARE(t.currentRow()->values, before);
    pg.panel->HidePanel();
}

void TestDataEntry::namesAndMonthsFitTheirCells()
{
    FilledPlan f;
    const QString longName = QStringLiteral("Venta por catálogo y tienda en línea");
    // With prices set by 'C', both grids must show a Canal column, checked below as not hidden.
    f.setCompany({{QStringLiteral("PreciosPor"), QStringLiteral("C")}});
    f.add(*f.dtm().tblCanal, {{kNombre, longName}});
    for (const QString &name : {QStringLiteral("prices"), QStringLiteral("sales")}) {
        PanelAndGrid pg = openGrid(f, name);
        QVERIFY(QTest::qWaitForWindowExposed(&f.host));
        TDataGrid *g = pg.grid;
        const int col = g->model()->columnOf(QStringLiteral("Canal"));
        QVERIFY2(!g->view()->isColumnHidden(col), qPrintable(name));
        const QFontMetrics fm = g->view()->fontMetrics();
        const int width = g->view()->columnWidth(col);
        // Wide enough for the long name plus 8 pixels, and no narrower than the header's own size
        // hint.
        QVERIFY2(width >= fm.horizontalAdvance(longName) + 8, qPrintable(QStringLiteral("%1: %2").arg(name).arg(width)));
        QVERIFY(width >= g->view()->horizontalHeader()->sectionSizeHint(col));
        pg.panel->HidePanel();
    }
    // The month picker of an investment opens within its cell.
    PanelAndGrid pg = openGrid(f, QStringLiteral("investments"));
    TDataGrid *g = pg.grid;
    const int col = g->model()->columnOf(QStringLiteral("Mes"));
    const QModelIndex idx = g->gridIndex(0, col);
    g->view()->setCurrentIndex(idx);
    g->view()->edit(idx);
    auto *picker = qobject_cast<MonthComboBox *>(openEditor(g));
    QVERIFY(picker);
    const QRect cell = g->view()->visualRect(idx);
    // The picker's geometry must lie inside the cell's rectangle, and its size hint must fit the
    // cell's width.
    QVERIFY2(cell.contains(picker->geometry()), qPrintable(QStringLiteral("%1 fuera de %2").arg(picker->geometry().width()).arg(cell.width())));
    QVERIFY(picker->sizeHint().width() <= cell.width());
    pg.panel->HidePanel();
    // The storage period is named with its accent wherever its own label is shown.
    QCOMPARE(f.dtm().tblPrecio->field(QStringLiteral("PerMedAlmacen")).displayLabel(), QStringLiteral("Per. almacén."));
}

void TestDataEntry::periodicitiesByLengthOfPeriod()
{
    FilledPlan f;
    PanelAndGrid pg = openGrid(f, QStringLiteral("expenses"));
    TDataGrid *g = pg.grid;
    const QModelIndex idx = g->gridIndex(0, g->model()->columnOf(QStringLiteral("Periodicidad")));
    QStyleOptionViewItem opt;
    std::unique_ptr<QWidget> editor(g->view()->itemDelegateForIndex(idx)->createEditor(g->view()->viewport(), opt, idx));
    auto *list = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    // Listed by length of period, from a single payment to yearly.
    QCOMPARE(shown, (QStringList{"Pago único", "Semanal", "Quincenal", "Mensual", "Bimestral", "Trimestral", "Semestral", "Anual"}));
    // Only the order changes: choosing "Semanal" stores its id, 4.
    list->setCurrentIndex(shown.indexOf(QStringLiteral("Semanal")));
    // Stores through the delegate, as leaving the cell would.
    g->view()->itemDelegateForIndex(idx)->setModelData(list, g->view()->model(), idx);
    QVERIFY(pg.panel->CanLeave());
    // Example: Semanal is second in the list, yet the id stored is 4.
    QCOMPARE(g->table().field(QStringLiteral("IdPeriodicidad")).asInt(), 4);
    pg.panel->HidePanel();
}

QTEST_MAIN(TestDataEntry)
#include "tst_dataentry.moc"
