/*
 * Holds what the calculations of one plan share: the plan link, its settings and the two year-end
 * lists.
 */
#include "calccontext.h"

#include "tdtm.h"

namespace veltaro {

CalcContext::CalcContext(Tdtm &dtm) : m_dtm(dtm), m_country(dtm.country())
{
    if (m_dtm.database().isOpen())
        reloadSettings();
    // Runs after the settings are read, because the lists are sized from years(); with a closed
    // database the default settings size them.
    resetYearEndLists();
}

Database &CalcContext::database() const
{
    return m_dtm.database();
}

TUserMessages &CalcContext::messages() const
{
    return m_dtm.messages();
}

void CalcContext::reloadSettings()
{
    m_settings = PlanSettings::read(m_dtm.database());
}

void CalcContext::resetYearEndLists()
{
    YearEndCash.reset(years());
    YearEndPublicDebt.reset(years());
}

} // namespace veltaro
