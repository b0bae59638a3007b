/*
 * Builds the "Personal" panel: a splitter with the departments grid above a tab widget holding the
 * positions, the monthly staff and the staff-growth grids. All three grids follow the current
 * department through linkDetail. Listeners on the Empresa fields PersonalAnual, Año and Mes keep
 * the growth tab's visibility and the month and year captions in step with the plan. The
 * destructor removes these listeners. ShowIn reapplies both updates after the base class shows the
 * panel.
 */
#include "tworkerspanel.h"
#include "gridcolumns.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace veltaro {

TWorkersPanel::TWorkersPanel(WorkspaceContext &ctx) : TDataPanel(ctx, 5)
{
    setCaption(QStringLiteral("Personal"));
    setImageIndex(8);
    setHelpContext(5105);
    Tdtm &dtm = *ctx.dtm;
    using namespace columns;

    QSplitter *splitter = addSplitter();

    m_departments = addGrid(*dtm.tblDepartamento, {text(QStringLiteral("Nombre"), QStringLiteral("Departamento"))});
    m_departments->setNewItemRow(true);
    m_departments->setConfirmDelete(false);
    // Before the current department changes, settleDetails runs, so edits pending in the detail
    // grids are handled while they still belong to the old department.
    m_departments->setRowChangeGuard([this] { return settleDetails(); });
    splitter->addWidget(m_departments);

    m_tabs = new QTabWidget;
    m_tabs->setTabPosition(QTabWidget::North);
    // With the Mexican rules a position's social security and withholding are amounts.
    const ColumnEditor rate = dtm.country() == Country::MX ? ColumnEditor::Money : ColumnEditor::Percent;
    m_positions = addGrid(*dtm.tblPosicion, {text(QStringLiteral("Nombre"), QStringLiteral("Posición")),
                                             money(QStringLiteral("SueldoBruto"), QStringLiteral("Sueldo bruto"), 120),
                                             GridColumn::of(QStringLiteral("SSEmpresa"), {}, rate, 120),
                                             GridColumn::of(QStringLiteral("IRPF"), {}, rate, 140)});
    m_positions->setNewItemRow(true);
    m_positions->setConfirmDelete(false);
    m_tabs->addTab(m_positions, QStringLiteral("Posiciones"));
    linkDetail(*dtm.tblPosicion, *dtm.tblDepartamento, QStringLiteral("IdDepartamento"));

    QList<GridColumn> staff = {readOnly(text(QStringLiteral("Posición"), QStringLiteral("Posición")))};
    staff << months(ColumnEditor::Spin, 62);
    m_staff = addGrid(*dtm.tblPersonal, staff);
    // The staff and growth grids get fixRows; their rows come from the plan, one per position or
    // year.
    fixRows(m_staff);
    // Each group label is computed from the plan calendar at the moment it is drawn; this is why
    // UpdateMonthCaptions refreshes the whole model after Año or Mes changes.
    m_staff->setGrouping(QStringLiteral("Año"), [this](int year) { return YearLabel(year, planCalendar(*context().dtm)); });
    m_tabs->addTab(m_staff, QStringLiteral("Personal por posición"));
    linkDetail(*dtm.tblPersonal, *dtm.tblDepartamento, QStringLiteral("IdDepartamento"));

    m_growth = addGrid(*dtm.tblEvolPersonal, {readOnly(text(QStringLiteral("Año"), QStringLiteral("Año"), 150)),
                                              percent(QStringLiteral("Porcentaje"), QStringLiteral("Porcentaje"), 0)});
    fixRows(m_growth);
    // The tab index is kept so that UpdateStaffGrowthTab can show or hide this one tab.
    m_growthTab = m_tabs->addTab(m_growth, QStringLiteral("Evolución de personal"));
    linkDetail(*dtm.tblEvolPersonal, *dtm.tblDepartamento, QStringLiteral("IdDepartamento"));
    splitter->addWidget(m_tabs);
    // The tabs get three quarters of the height and the departments one quarter.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    SetLastControl(m_departments->view());
    setMasterView(m_departments->view());
    addExpandActions();

    dtm.AddFieldListener(dtm.tblEmpresa->field(QStringLiteral("PersonalAnual")),
                         TListener::of<&TWorkersPanel::UpdateStaffGrowthTab>(this));
    // One listener is registered per field, both with the same handler; the destructor's single
    // RemoveListeners call accounts for both.
    for (const char *f : {"Año", "Mes"})
        dtm.AddFieldListener(dtm.tblEmpresa->field(QString::fromUtf8(f)), TListener::of<&TWorkersPanel::UpdateMonthCaptions>(this));
    // The initial state is applied here because the listeners fire only on later changes.
    UpdateMonthCaptions();
    UpdateStaffGrowthTab();
}

TWorkersPanel::~TWorkersPanel()
{
    Tdtm &dtm = *context().dtm;
    dtm.RemoveListeners(TListener::of<&TWorkersPanel::UpdateStaffGrowthTab>(this));
    // One occurrence in each of the two entries.
    dtm.RemoveListeners(TListener::of<&TWorkersPanel::UpdateMonthCaptions>(this));
}

void TWorkersPanel::UpdateStaffGrowthTab()
{
    // The growth tab is hidden while PersonalAnual is true.
    m_tabs->setTabVisible(m_growthTab, !context().dtm->PersonalAnual());
}

bool TWorkersPanel::staffGrowthTabVisible() const
{
    return m_tabs->isTabVisible(m_growthTab);
}

void TWorkersPanel::UpdateMonthCaptions()
{
    SetMonthCaptions(m_staff);
    // The year captions of the groups follow the start too.
    m_staff->model()->refreshAll();
}

void TWorkersPanel::ShowIn(QWidget *host)
{
    // The captions and tab are refreshed after the base ShowIn, since the plan may have changed
    // while the panel was hidden.
    TDataPanel::ShowIn(host);
    UpdateMonthCaptions();
    UpdateStaffGrowthTab();
}

void TWorkersPanel::ExpandAll()
{
    // Expanding also makes the tabs visible; CollapseAll only collapses the staff groups and
    // leaves the tabs as they are.
    m_tabs->setVisible(true);
    m_staff->expandAll();
}

void TWorkersPanel::CollapseAll()
{
    m_staff->collapseAll();
}

} // namespace veltaro
