#pragma once

#include "tresulttable.h"

namespace veltaro {

// The evolution of margins over sales ("Beneficio", id 12), a chart only: three lines of the
// income statement as percentages of the year's sales — "Margen bruto", the row eight rows
// from the statement's end, and "Beneficio antes de impuestos". A year without sales shows 0.
class TEvolMB : public TResultTable
{
public:
    explicit TEvolMB(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// One line: the income-statement row SourceRow over the sales.
class TSubEvolMB : public TMyTable
{
public:
    TSubEvolMB(TResultTable &owner, int sourceRow);
    void Execute() override;

    int SourceRow() const { return m_sourceRow; }

private:
    int m_sourceRow;
};

} // namespace veltaro
