/*
 * Builds two blocks per plan year: needs (investment and working capital) and sources (funding by
 * kind and own resources). Calculate adds the needs block before the sources block. The sources
 * block reads the needs block's investments, computes own resources, writes the working capital
 * back into the needs block and retotals it, so the needs block must be filled first. A total
 * column and a totals row close each block.
 */
#include "tfinanciacion.h"

#include "glossary.h"
#include "calcfigures.h"
#include "planperiod.h"
#include "tdtm.h"
#include "tengine.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

void setTotalsLabel(std::vector<TCellType> &colTotals, const QString &text)
{
    colTotals[0].Value = text;
    colTotals[0].Format.clear();
    colTotals[0].Align = AlignLeft;
}

} // namespace

TFinanciacion::TFinanciacion(TTablesMgr &manager) : TResultTable(manager, 13) {}

QString TFinanciacion::GetTitle(bool) const
{
    return catalogueCaption();
}

void TFinanciacion::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubNeceFinan>(*this));
    AddBlock(std::make_unique<TSubFuenFinan>(*this));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
    // The total column follows the last year column.
    setHeader(formats().years() + 1, QStringLiteral("Total"), AlignRight);
}

void TSubNeceFinan::Execute()
{
    const int years = formats().years();
    SetSize(years, 2);
    m_labelColPos = 3;
    m_totalsColPos = 4;
    m_totalsRowPos = 2;
    setColWidths(125, formats().yearWidth(), formats().yearWidth());
    setLabel(0, QStringLiteral("Inversión"));
    setLabel(1, formats().word(Term::WorkingCapital));
    // Indexed by plan year, with slot 0 unused; investments of the real-estate kind, or bought
    // after the last plan year, are left out.
    std::vector<Money> investment(size_t(years) + 1);
    for (const TCalcInv::Investment &inv : engine().Inv().Investments()) {
        const int year = YearOfMonth(inv.mes);
        if (inv.kind != TCalcInv::RealEstateKind && year <= years)
            investment[size_t(year)] += inv.importe;
    }
    for (int y = 1; y <= years; ++y) {
        setAmount(y - 1, 0, investment[size_t(y)]);
        // Zero until the sources block sets the working capital.
        setAmount(y - 1, 1, Money());
    }
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Necesidades de financiación"));
}

void TSubFuenFinan::Execute()
{
    const int years = formats().years();
    struct Kind
    {
        QString name;
        std::vector<Money> byYear;
    };
    // One line per funding type, as the funding calculation receives the records.
    std::vector<Kind> kinds;
    const TCalcFinan &finan = engine().Finan();
    for (int r = 0; r < finan.RowCount(); ++r) {
        Kind kind{finan.Main().GetRowName(r), std::vector<Money>(size_t(years) + 1)};
        for (int y = 1; y <= years; ++y)
            kind.byYear[size_t(y)] = RowYearTotal(finan.Main(), r, y);
        kinds.push_back(std::move(kind));
    }
    const int k = int(kinds.size());
    // Row 0 stays blank, rows 1 to k hold the funding kinds, and row k + 1 holds own resources.
    SetSize(years, k + 2);
    m_labelColPos = 3;
    m_totalsColPos = 4;
    m_totalsRowPos = 2;
    setColWidths(TableFormats::LabelWidth, formats().yearWidth(), formats().yearWidth());
    for (int i = 0; i < k; ++i) {
        setLabel(i + 1, kinds[size_t(i)].name);
        for (int y = 1; y <= years; ++y)
            setAmount(y - 1, i + 1, kinds[size_t(i)].byYear[size_t(y)]);
    }

    // The cast relies on Calculate having added the needs block first.
    auto &needs = static_cast<TSubNeceFinan &>(Owner().Block(0));
    setLabel(k + 1, QStringLiteral("Recursos propios"));
    for (int y = 1; y <= years; ++y) {
        const Money investment = needs.Investment(y);
        // Without funding kinds the owners cover the whole investment, and the working capital
        // stays 0.
        if (k == 0) {
            setAmount(y - 1, k + 1, investment);
            continue;
        }
        Money sources;
        for (const Kind &kind : kinds)
            sources += kind.byYear[size_t(y)];
        // Own resources cover what the funding leaves of the investment; funding beyond it is
        // working capital.
        const Money own = investment > sources ? investment - sources : Money();
        setAmount(y - 1, k + 1, own);
        needs.setWorkingCapital(y, sources + own - investment);
    }
    Complete();
    // The blank separating line shows no total either; the grand total, which takes its format
    // from the first row, is an amount all the same.
    m_rowTotals[0].Value = QString();
    m_rowTotals[0].Format.clear();
    m_colTotals[size_t(m_colCount) + 1].Format = formats().amount;
    setTotalsLabel(m_colTotals, QStringLiteral("Fuentes de financiación"));
    // The needs totals are recomputed so that they include the working capital just written.
    needs.Retotal();
}

} // namespace veltaro
