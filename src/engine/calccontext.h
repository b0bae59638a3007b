#pragma once

#include "plansettings.h"
#include "yearamounts.h"

namespace veltaro {

class Database;
class Tdtm;
class TUserMessages;

// What every calculation of one open plan shares: the plan connection, the plan's settings as
// read at the start of the last recalculation, and the two year-end lists that the cash flow,
// the personnel and tax calculations and the balance sheet exchange.
class CalcContext
{
public:
    explicit CalcContext(Tdtm &dtm);

    Tdtm &dtm() const { return m_dtm; }
    Database &database() const;
    TUserMessages &messages() const;
    // The variant's rules (staff costs, formats); the data module's unless set otherwise.
    Country country() const { return m_country; }
    void setCountry(Country country) { m_country = country; }

    // Reads the Empresa row again; done at the start of every full recalculation.
    void reloadSettings();
    const PlanSettings &settings() const { return m_settings; }
    // Replaces the settings (tests that vary one setting without touching the plan).
    void setSettings(const PlanSettings &settings) { m_settings = settings; }
    // A scenario's changes to the figures (none for the plan itself); kept across
    // recalculations.
    const ScenarioAdjustments &adjustments() const { return m_adjustments; }
    void setAdjustments(const ScenarioAdjustments &adjustments) { m_adjustments = adjustments; }
    int years() const { return m_settings.years; }
    int months() const { return m_settings.months(); }
    PlanCalendar calendar() const { return m_settings.calendar(); }

    // Sizes both year-end lists to the horizon and sets them to 0.
    void resetYearEndLists();
    // Cash at the end of each planning year, written by the monthly cash-flow tables.
    YearAmounts YearEndCash;
    // Owed to the tax office and social security at the end of each planning year: staff
    // contributions and withholdings of each twelfth month and a VAT debt at year end.
    YearAmounts YearEndPublicDebt;

private:
    Tdtm &m_dtm;
    Country m_country;
    PlanSettings m_settings;
    ScenarioAdjustments m_adjustments;
};

} // namespace veltaro
