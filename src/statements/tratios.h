#pragma once

#include "tresulttable.h"

namespace veltaro {

// The ratios ("Análisis de Ratios", id 15): the rows of the ratios calculation per plan year,
// percentages with "%", the two section headings ("Ratios de liquidez", "Ratios de estructura
// financiera") without figures. A ratio whose divisor is 0 or negative shows "—", and a note
// below the ratios names, for each such ratio, the years and the divisor. Table only.
class TRatios : public TResultTable
{
public:
    explicit TRatios(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

class TSubRatios : public TMyTable
{
public:
    explicit TSubRatios(TResultTable &owner);
    void Prepare() override;
    void LoadRow() override;
};

} // namespace veltaro
