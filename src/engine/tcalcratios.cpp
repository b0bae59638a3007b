/*
 * Calculate names the rows with captions and sizes the HasValue grid to every row and year. For
 * each year that both the plan and the figures cover, it reads the inputs once and passes each
 * ratio to store, which writes it into the year's first month and marks it present. Rows 4 and 8
 * get no store call, so they stay headings without values.
 */
#include "tcalcratios.h"

#include "glossary.h"
#include "planfigures.h"
#include "planperiod.h"

namespace veltaro {

TCalcRatios::TCalcRatios(CalcContext &context, const PlanFigures &figures) : TBasicCalc(context), m_figures(figures) {}

// A caption's position in the list is its Main row, the same row numbers divisorName switches on.
QStringList TCalcRatios::captions(Country country)
{
    const auto word = [country](Term t) { return term(t, country); };
    return {QStringLiteral("Margen sobre ventas"),
            QStringLiteral("Rotación sobre las ventas"),
            word(Term::ReturnOnAssets),
            word(Term::ReturnOnEquity),
            word(Term::LiquidityRatios),
            word(Term::CurrentRatio),
            word(Term::AcidTest),
            word(Term::CashRatio),
            word(Term::StructureRatios),
            word(Term::DebtRatio),
            QStringLiteral("Coeficiente de garantía")};
}

QString TCalcRatios::divisorName(int row, Country country)
{
    switch (row) {
    case 0:
        return QStringLiteral("ventas");
    case 1:
    case 2:
    case 9:
        return QStringLiteral("activo total");
    case 3:
        return term(Term::Equity, country).toLower();
    case 5:
    case 6:
    case 7:
    case 10:
        return QStringLiteral("pasivo");
    default:
        return {};
    }
}

bool TCalcRatios::HasValue(int row, int year) const
{
    // An out-of-range row or year answers false instead of reading past the grid.
    if (row < 0 || row >= int(m_hasValue.size()) || year < 0 || year >= int(m_hasValue[size_t(row)].size()))
        return false;
    return m_hasValue[size_t(row)][size_t(year)];
}

// The ratio of row r and year y into the first month of the year, rounded to four decimals;
// nothing when the divisor is not positive.
void TCalcRatios::store(int row, int year, Money dividend, Money divisor, long double factor)
{
    // The flag stays false, so HasValue reports no value for this row and year.
    if (divisor <= Money())
        return;
    // The scale of the raw values cancels in the division: operating profit 50 over sales 200 with
    // factor 100 gives 25.
    const long double value = static_cast<long double>(dividend.raw()) / static_cast<long double>(divisor.raw()) * factor;
    Main().SetValue(row, FirstMonthOfYear(year), Money::fromLongDouble(value));
    m_hasValue[size_t(row)][size_t(year)] = true;
}

void TCalcRatios::Calculate()
{
    const QStringList names = captions(context().country());
    SetRowCount(int(names.size()));
    for (int r = 0; r < names.size(); ++r)
        Main().SetRowName(r, names.at(r));
    // One entry more than the years, so plan year y indexes directly; index 0 is never set.
    m_hasValue.assign(size_t(names.size()), std::vector<bool>(size_t(years() + 1), false));
    using F = PlanFigures::Year;
    // Years past either bound keep only the captions.
    for (int y = 1; y <= std::min(years(), m_figures.years()); ++y) {
        const auto f = [&](F figure) { return m_figures.year(figure, y); };
        const Money s = f(F::Sales);
        const Money op = f(F::OperatingProfit);
        const Money np = f(F::NetProfit);
        const Money tl = f(F::TotalLiabilities);
        const Money eq = f(F::Equity);
        const Money ca = f(F::CurrentAssets);
        const Money inv = f(F::Inventories);
        const Money cash = f(F::Cash);
        const Money debt = f(F::NonCurrentLiabilities) + f(F::CurrentLiabilities);
        const Money ta = f(F::TotalAssets);
        // The liquidity ratios divide by all debt, long and short term.
        const Money allDebt = tl - eq;

        store(0, y, op, s, 100);
        store(1, y, s, tl);
        store(2, y, op, tl, 100);
        store(3, y, np, eq, 100);
        store(5, y, ca, allDebt);
        store(6, y, ca - inv, allDebt);
        store(7, y, cash, allDebt);
        store(9, y, debt, tl);
        store(10, y, ta, debt);
    }
}

} // namespace veltaro
