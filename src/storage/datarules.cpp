#include "datarules.h"

#include "tdtm.h"

namespace veltaro {

DataRules::DataRules(Tdtm &dtm) : m_dtm(dtm)
{
    attachCommonSteps();
}

void DataRules::refuse(const QString &text) const
{
    m_dtm.messages().Warn(text);
    throw SilentAbort();
}

void DataRules::attachCommonSteps()
{
    Tdtm &d = m_dtm;
    for (PlanTable *t : d.tables()) {
        const bool bookkeeping = t == d.tblVersion || t == d.tblTipoInversion || t == d.tblFont;
        if (!bookkeeping) {
            t->afterPost.add([this](PlanTable &table) { commonAfterPost(table); });
            t->afterDelete.add([this](PlanTable &table) { m_dtm.DataChanged(table); });
        }
        const bool errorsToCaller = t == d.tblEmpresa || t == d.tblCapitulo || t == d.tblChartType
                                    || t == d.tblTableType || t == d.tblVersion || t == d.tblFont;
        if (!errorsToCaller) {
            // The database's own Spanish message in the help bar; the post is cancelled and the
            // row stays in edit state for the user to mend.
            t->onPostError = [this](PlanTable &, const Error &e) { refuse(e.message()); };
        }
    }
    // Field listeners are told before the row is written, so that a listener may still refuse it.
    for (PlanTable *t : {d.tblEmpresa, d.tblCapitulo})
        t->beforePost.add([this](PlanTable &table) { m_dtm.FireFieldListeners(table); });
}

void DataRules::commonAfterPost(PlanTable &table)
{
    m_dtm.DataChanged(table);
    table.refreshRecord();
    m_dtm.FireTableListeners(table);
    m_dtm.messages().ClearMessage();
}

} // namespace veltaro
