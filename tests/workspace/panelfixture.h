#pragma once

#include "datagrid.h"
#include "temptypanel.h"
#include "testplan.h"
#include "workspacecontext.h"

#include <QPair>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace veltaro::test {

// The data panels of a new plan, shown in a window of their own, with the test's recording
// boxes and help bar. Rows are added through the table objects, so the data rules run as they
// do when a user types them.
struct PanelsFixture
{
    using Values = std::initializer_list<QPair<QString, QVariant>>;

    explicit PanelsFixture(Country country = Country::ES);
    ~PanelsFixture();

    Tdtm &dtm() { return *plan.dtm; }
    // Edits the Empresa row (the change tracker and the panels' listeners run).
    void setCompany(Values values);
    // Appends a row with these values and posts it; its key.
    qint64 add(PlanTable &table, Values values);
    // Edits the row with that key and posts it.
    void change(PlanTable &table, qint64 key, Values values);
    // Shows a panel in the fixture's window, as the main window does.
    void show(TEmptyPanel &panel);
    void hide(TEmptyPanel &panel);

    TestPlan plan;
    WorkspaceContext ctx;
    QWidget host;
};

// Types a text into a cell as a user does: the cell's own editor, the text, Enter. The row is
// a row of the table's view; the text is what goes into the editor (for a list of names, the
// name to choose). True when the value reached the table.
bool typeInto(TDataGrid *grid, int row, const QString &column, const QString &text);
// The editor open in a grid, if any.
QWidget *openEditor(TDataGrid *grid);
// The text a grid shows in a cell (row of the table's view).
QString cellText(TDataGrid *grid, int row, const QString &column);
// The text of a grid's footer under a column.
QString footerText(TDataGrid *grid, const QString &column);

} // namespace veltaro::test
