#include "tcalcratios.h"

#include "planfigures.h"
#include "planperiod.h"

namespace veltaro {

namespace {

// A ratio of row r and year y into the first month of the year, rounded to four decimals;
// nothing when the divisor is 0.
void store(TMultiArray &main, int r, int year, Money dividend, Money divisor, long double factor = 1)
{
    if (divisor.isZero())
        return;
    const long double value = static_cast<long double>(dividend.raw()) / static_cast<long double>(divisor.raw()) * factor;
    main.SetValue(r, FirstMonthOfYear(year), Money::fromLongDouble(value));
}

} // namespace

TCalcRatios::TCalcRatios(CalcContext &context, const PlanFigures &figures) : TBasicCalc(context), m_figures(figures) {}

QStringList TCalcRatios::captions()
{
    return {QStringLiteral("Margen sobre ventas"),
            QStringLiteral("Rotación sobre las ventas"),
            QStringLiteral("Rentabilidad económica"),
            QStringLiteral("Rentabilidad financiera"),
            QStringLiteral("Ratios de liquidez"),
            QStringLiteral("Solvencia a corto plazo"),
            QStringLiteral("Test de la prueba ácida"),
            QStringLiteral("Tesorería y otros activos líquidos"),
            QStringLiteral("Ratios de estructura financiera"),
            QStringLiteral("Grado de endeudamiento"),
            QStringLiteral("Coeficiente de garantía")};
}

void TCalcRatios::Calculate()
{
    const QStringList names = captions();
    SetRowCount(int(names.size()));
    for (int r = 0; r < names.size(); ++r)
        Main().SetRowName(r, names.at(r));
    using F = PlanFigures::Year;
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

        TMultiArray &main = Main();
        store(main, 0, y, op, s, 100);
        store(main, 1, y, s, tl);
        store(main, 2, y, op, tl, 100);
        store(main, 3, y, np, eq, 100);
        store(main, 5, y, ca, allDebt);
        store(main, 6, y, ca - inv, allDebt);
        store(main, 7, y, cash, allDebt);
        store(main, 9, y, debt, tl);
        store(main, 10, y, ta, debt);
    }
}

} // namespace veltaro
