#pragma once

#include "plandiagnosis.h"
#include "tresulttable.h"

#include <vector>

namespace veltaro {

// "Diagnóstico del plan" (id 39): the findings of the plan's diagnosis (plandiagnosis.h), most
// serious first. Each finding is a line with its check and its weight ("Bloquea", "Aviso",
// "Correcto"), then its sentence and what to change, broken into lines that print within a page;
// a last line sums them up. The thresholds are the plan's (DiagnosisSettings), the discount rate
// that of the viability analysis.
class TDiagnostico : public TResultTable
{
public:
    explicit TDiagnostico(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;

    // The diagnosis of the last calculation.
    const PlanDiagnosis &diagnosis() const { return m_diagnosis; }
    // The finding a display row belongs to (header row 0 included in the count); none for the
    // header and the summary.
    const Finding *findingAtRow(int displayRow) const;

    // The longest line of the sentences, in characters.
    static constexpr int LineLength = 88;

private:
    PlanDiagnosis m_diagnosis;
    std::vector<int> m_rowFinding; // by display row: the index of its finding, or -1
};

// A text broken at spaces into lines of at most `length` characters (a longer word stands alone).
QStringList wrapText(const QString &text, int length);

} // namespace veltaro
