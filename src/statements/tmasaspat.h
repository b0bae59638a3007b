#pragma once

#include "tresulttable.h"

namespace veltaro {

// The structure of the assets ("Activo", id 10) and of the liabilities ("Pasivo", id 11) per
// plan year, as stacked bars: charts only. The assets are the non-current assets and each line
// of the current assets; the liabilities are equity, long-term and short-term creditors, all
// figures of the balance sheet (the engine's PlanFigures).
class TMasasPatAct : public TResultTable
{
public:
    explicit TMasasPatAct(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

class TMasasPatPas : public TResultTable
{
public:
    explicit TMasasPatPas(TTablesMgr &manager);
    QString GetTitle(bool shortCaption = false) const override;
    void Calculate() override;
};

// One mass: a one-row block of one column per plan year whose values are given before it runs.
class TSubMasasPat : public TMyTable
{
public:
    TSubMasasPat(TResultTable &owner, const QString &title, std::vector<CellValue> values);
    void Execute() override;

private:
    QString m_title;
    std::vector<CellValue> m_values;
};

} // namespace veltaro
