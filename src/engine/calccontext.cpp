#include "calccontext.h"

#include "tdtm.h"

namespace veltaro {

CalcContext::CalcContext(Tdtm &dtm) : m_dtm(dtm)
{
    if (m_dtm.database().isOpen())
        reloadSettings();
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

Country CalcContext::country() const
{
    return m_dtm.country();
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
