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
    m_departments->setDeleteCheck([this] { return ConfirmDepartmentDelete(); });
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
    m_positions->setDeleteCheck([this] { return ConfirmPositionDelete(); });
    m_tabs->addTab(m_positions, QStringLiteral("Posiciones"));
    linkDetail(*dtm.tblPosicion, *dtm.tblDepartamento, QStringLiteral("IdDepartamento"));

    QList<GridColumn> staff = {readOnly(text(QStringLiteral("Posición"), QStringLiteral("Posición")))};
    staff << months(ColumnEditor::Spin, 62);
    m_staff = addGrid(*dtm.tblPersonal, staff);
    fixRows(m_staff);
    m_staff->setGrouping(QStringLiteral("Año"), [this](int year) { return YearLabel(year, planCalendar(*context().dtm)); });
    m_tabs->addTab(m_staff, QStringLiteral("Personal por posición"));
    linkDetail(*dtm.tblPersonal, *dtm.tblDepartamento, QStringLiteral("IdDepartamento"));

    m_growth = addGrid(*dtm.tblEvolPersonal, {readOnly(text(QStringLiteral("Año"), QStringLiteral("Año"), 150)),
                                              percent(QStringLiteral("Porcentaje"), QStringLiteral("Porcentaje"), 0)});
    fixRows(m_growth);
    m_growthTab = m_tabs->addTab(m_growth, QStringLiteral("Evolución de personal"));
    linkDetail(*dtm.tblEvolPersonal, *dtm.tblDepartamento, QStringLiteral("IdDepartamento"));
    splitter->addWidget(m_tabs);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    SetLastControl(m_departments->view());
    setMasterView(m_departments->view());
    addExpandActions();

    dtm.AddFieldListener(dtm.tblEmpresa->field(QStringLiteral("PersonalAnual")),
                         TListener::of<&TWorkersPanel::UpdateStaffGrowthTab>(this));
    for (const char *f : {"Año", "Mes"})
        dtm.AddFieldListener(dtm.tblEmpresa->field(QString::fromUtf8(f)), TListener::of<&TWorkersPanel::UpdateMonthCaptions>(this));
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
    TDataPanel::ShowIn(host);
    UpdateMonthCaptions();
    UpdateStaffGrowthTab();
}

void TWorkersPanel::ExpandAll()
{
    m_tabs->setVisible(true);
    m_staff->expandAll();
}

void TWorkersPanel::CollapseAll()
{
    m_staff->collapseAll();
}

bool TWorkersPanel::ConfirmDepartmentDelete()
{
    Tdtm &dtm = *context().dtm;
    const qint64 dep = dtm.tblDepartamento->currentKey();
    const PlanTable &pos = *dtm.tblPosicion;
    const int idx = pos.def().fieldIndex(QStringLiteral("IdDepartamento"));
    int count = 0;
    for (int i = 0; i < pos.totalRowCount(); ++i)
        if (pos.rowAtAbsolute(i)->values.at(idx).toLongLong() == dep)
            ++count;
    if (count == 0)
        return true;
    const QString name = dtm.tblDepartamento->field(QStringLiteral("Nombre")).asString();
    return context().messages->AskYesNo(
        QStringLiteral("Eliminar departamento"),
        count == 1 ? QStringLiteral("El departamento «%1» tiene una posición. Si lo elimina, se eliminarán también la posición, "
                                    "su personal y la evolución del departamento.").arg(name)
                   : QStringLiteral("El departamento «%1» tiene %2 posiciones. Si lo elimina, se eliminarán también las posiciones, "
                                    "su personal y la evolución del departamento.").arg(name).arg(count),
        QStringLiteral("¿Desea eliminarlo?"));
}

bool TWorkersPanel::ConfirmPositionDelete()
{
    Tdtm &dtm = *context().dtm;
    PlanTable &pos = *dtm.tblPosicion;
    if (pos.state() == DataSetState::Insert)
        return true;
    const qint64 position = pos.currentKey();
    const PlanTable &staff = *dtm.tblPersonal;
    const int idx = staff.def().fieldIndex(QStringLiteral("IdPosición"));
    QList<int> months;
    for (int k = 1; k <= 12; ++k)
        months << staff.def().fieldIndex(QStringLiteral("Mes%1").arg(k));
    // Only headcount the user would lose is worth a question.
    bool staffed = false;
    for (int i = 0; i < staff.totalRowCount() && !staffed; ++i) {
        const PlanRow *r = staff.rowAtAbsolute(i);
        if (r->values.at(idx).toLongLong() != position)
            continue;
        for (int m : months)
            staffed = staffed || r->values.at(m).toInt() != 0;
    }
    if (!staffed)
        return true;
    const QString name = pos.field(QStringLiteral("Nombre")).asString();
    return context().messages->AskYesNo(
        QStringLiteral("Eliminar posición"),
        QStringLiteral("La posición «%1» tiene personal en la plantilla. Si la elimina, se eliminará también su personal.").arg(name),
        QStringLiteral("¿Desea eliminarla?"));
}

} // namespace veltaro
