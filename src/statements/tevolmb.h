#pragma once

#include "planfigures.h"
#include "tresulttable.h"

namespace veltaro {

// The evolution of margins over sales ("Beneficio", id 12), a chart only: three figures of the
// income statement as percentages of the year's sales — "Margen bruto", "Beneficio de
// explotación" and "Beneficio antes de impuestos", picked by meaning from the engine's
// figures. A year without sales shows 0.
class TEvolMB : public TResultTable
{
public:
    explicit TEvolMB(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// One line: a figure of the income statement over the sales.
class TSubEvolMB : public TMyTable
{
public:
    TSubEvolMB(TResultTable &owner, const QString &title, PlanFigures::Year figure);
    void Execute() override;

private:
    QString m_title;
    PlanFigures::Year m_figure;
};

} // namespace veltaro
