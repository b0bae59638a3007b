#pragma once

#include <QString>

namespace veltaro {

class Field;
class PlanTable;
class Tdtm;

// The data rules of a plan: the steps every post and delete runs (modified flag, invalidation of
// the result tables, listeners, help bar), defaults of new rows, checks that refuse a value or a
// row, the cascades that keep dependent rows in step, chapter upkeep and derived values. They
// hang on the table objects' events from the moment the data module exists, so every user of
// Tdtm (desktop, command-line tool, tests) gets them.
//
// A refusal shows its Spanish text through TUserMessages::Warn (the help bar, or a warning box
// when there is none) and throws SilentAbort. The operation's transaction puts the database and
// the rows back as they were (a refused post leaves the row in edit state with the user's
// values); callers catch SilentAbort and do nothing more. A failure of the database while
// posting is shown the same way, except for the tables whose errors go to the general error
// handling (Empresa, Capítulo, ChartType, TableType, Versión, Font), which get the Error itself.
class DataRules
{
public:
    explicit DataRules(Tdtm &dtm);
    DataRules(const DataRules &) = delete;
    DataRules &operator=(const DataRules &) = delete;

    // Shows the text as a refusal and cancels the operation at hand.
    [[noreturn]] void refuse(const QString &text) const;

private:
    void attachCommonSteps();
    void commonAfterPost(PlanTable &table);

    Tdtm &m_dtm;
};

} // namespace veltaro
