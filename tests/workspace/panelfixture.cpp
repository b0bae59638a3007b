/*
 * Sets up a plan for panel tests and drives its grids as a user would. A Spanish fixture opens a
 * new plan from the template; any other country saves a template plan with its Versión row changed
 * and reopens that file. The constructor then points the workspace context at the plan, sets the
 * company to January 2027, readies the host window and clears what setup recorded. setCompany, add
 * and change edit rows through edit or append and post, so the tables' rules run; the free
 * functions work a grid's delegate directly and read back cell and footer texts with no-break
 * spaces turned into plain spaces.
 */
#include "panelfixture.h"
#include "editors.h"
#include "griddelegate.h"
#include "temptypanel.h"

#include <QAbstractItemDelegate>
#include <QVBoxLayout>
#include <QtTest>

namespace veltaro::test {

PanelsFixture::PanelsFixture(Country country) : plan(country)
{
    if (country == Country::ES) {
        if (!plan.newPlan())
            qFatal("no se pudo abrir la plantilla");
    } else {
        // The template of this build is Spanish: a Mexican plan is a copy that says it is one.
        const QString path = plan.path(QStringLiteral("mexico.vtx"));
        {
            // The Spanish plan lives only in this block, so it is destroyed before plan opens the
            // file it saved.
            TestPlan es;
            if (!es.newPlan())
                qFatal("no se pudo abrir la plantilla");
            // Writes that Archivo value into the Versión row before the plan is saved as
            // mexico.vtx.
            es.dtm->execSql(QStringLiteral("UPDATE \"Versión\" SET \"Archivo\" = '3.4.1'"));
            es.ui.saveName = path;
            if (!es.file->SavePlanAs())
                qFatal("no se pudo guardar el plan");
        }
        if (!plan.file->OpenFile(path))
            qFatal("no se pudo abrir el plan mexicano");
    }
    // ctx holds raw pointers into plan; plan is declared before ctx, so it outlives them.
    ctx.dtm = plan.dtm.get();
    ctx.messages = &plan.messages;
    // Every fixture starts in January 2027, which the tests' month lists and messages rely on.
    setCompany({{QStringLiteral("Año"), 2027}, {QStringLiteral("Mes"), 1}});
    auto *lay = new QVBoxLayout(&host);
    lay->setContentsMargins(0, 0, 0, 0);
    host.resize(1300, 760);
    // Drops whatever the setup recorded, so a test's first message or box is its own.
    plan.rec.reset();
}

PanelsFixture::~PanelsFixture() = default;

void PanelsFixture::setCompany(Values values)
{
    PlanTable &e = *plan.dtm->tblEmpresa;
    // All values go into one edit and are posted once, in the order given.
    e.edit();
    for (const auto &[field, value] : values)
        e.field(field).setValue(value);
    e.post();
}

qint64 PanelsFixture::add(PlanTable &table, Values values)
{
    table.append();
    for (const auto &[field, value] : values)
        table.field(field).setValue(value);
    table.post();
    // Read after post, so the key is that of the row just appended.
    return table.currentKey();
}

void PanelsFixture::change(PlanTable &table, qint64 key, Values values)
{
    // A missing key stops the whole test run instead of editing whichever row is current.
    if (!table.locateKey(key))
        qFatal("no existe la fila");
    table.edit();
    for (const auto &[field, value] : values)
        table.field(field).setValue(value);
    table.post();
}

void PanelsFixture::show(TEmptyPanel &panel)
{
    panel.ShowIn(&host);
    host.show();
}

void PanelsFixture::hide(TEmptyPanel &panel)
{
    panel.HidePanel();
}

namespace {

void putText(QWidget *editor, const QString &text)
{
    // The casts run in this order and the first that succeeds picks the branch. In list editors
    // findText gives -1 for a text not offered, and setCurrentIndex(-1) leaves no item chosen.
    if (auto *e = qobject_cast<MonthComboBox *>(editor)) {
        e->setCurrentIndex(e->findText(text));
    } else if (auto *e = qobject_cast<SpinField *>(editor)) {
        e->setText(text);
    } else if (auto *e = qobject_cast<ListField *>(editor)) {
        e->setEditText(text);
    } else if (auto *e = qobject_cast<QComboBox *>(editor)) {
        e->setCurrentIndex(e->findText(text));
    } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        e->setText(text);
    } else {
        qFatal("editor desconocido");
    }
}

} // namespace

QWidget *openEditor(TDataGrid *grid)
{
    if (!grid->view()->isEditing())
        return nullptr;
    const QList<QWidget *> children = grid->view()->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Editors the view has let go are hidden until they are deleted.
    for (QWidget *w : children)
        if (!w->isHidden())
            return w;
    return nullptr;
}

bool typeInto(TDataGrid *grid, int row, const QString &column, const QString &text)
{
    // column is a field name; a negative col means the model has no such column.
    const int col = grid->model()->columnOf(column);
    if (col < 0)
        qFatal("no existe la columna %s", qPrintable(column));
    const QModelIndex idx = grid->gridIndex(row, col);
    // A row outside the grid returns false before any editor is made.
    if (!idx.isValid())
        return false;
    QAbstractItemDelegate *d = grid->view()->itemDelegateForIndex(idx);
    QStyleOptionViewItem opt;
    opt.rect = grid->view()->visualRect(idx);
    // The delegate's own editor, created and filled as the view would do it, but held here rather
    // than by the view, so it is deleted below.
    QWidget *editor = d->createEditor(grid->view()->viewport(), opt, idx);
    d->setEditorData(editor, idx);
    putText(editor, text);
    const QVariant before = idx.data(PlanTableModel::ValueRole);
    d->setModelData(editor, grid->view()->model(), idx);
    delete editor;
    // A refused text opens its cell again after the editor closed: let that happen, then
    // close it as Escape would, so the next step starts from a grid at rest.
    QCoreApplication::processEvents();
    if (QWidget *open = openEditor(grid))
        QMetaObject::invokeMethod(grid->view(), "closeEditor", Q_ARG(QWidget *, open),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    // True when the shown value changed or the table holds an unposted edit; typing the value a
    // posted row already has gives false.
    return idx.data(PlanTableModel::ValueRole) != before || grid->table().isModified();
}

QString cellText(TDataGrid *grid, int row, const QString &column)
{
    const int col = grid->model()->columnOf(column);
    // Falls back to the first column whose caption equals column, so a column can be asked for as
    // its header reads.
    int c = col;
    for (int i = 0; c < 0 && i < grid->model()->columns().size(); ++i)
        if (grid->model()->columns().at(i).caption == column)
            c = i;
    if (c < 0)
        qFatal("no existe la columna %s", qPrintable(column));
    // Amounts are written with a no-break space before the currency symbol.
    return grid->gridIndex(row, c).data().toString().replace(QChar(0x00A0), QLatin1Char(' '));
}

QString footerText(TDataGrid *grid, const QString &column)
{
    return grid->footer()->textOf(grid->model()->columnOf(column)).replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace veltaro::test
