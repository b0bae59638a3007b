#pragma once

#include "tbasiccalc.h"
#include "yearamounts.h"

#include <QHash>

#include <vector>

namespace veltaro {

// Investments: their payments, the VAT of those payments and their depreciation. Main has one
// row, "Inversiones": the payments, VAT included, by month. The payment parts of an investment
// add up to its cost exactly (the last part takes the remainder of the rounding).
// Depreciation is straight-line and monthly from the month of purchase, ending with a last
// partial month when the cost is used up; VAT is not depreciated.
class TCalcInv : public TBasicCalc
{
public:
    // What the balance sheet needs of one investment, by plan year.
    struct Investment
    {
        qint64 id = 0;            // IdInversión
        int kind = 0;             // IdTipoInversión; one without a kind counts as DefaultInvestmentKind
        QString concepto;         // Concepto
        Money importe;            // cost, net of VAT
        double amortizacion = 0;  // yearly depreciation rate, percent
        int mes = 1;              // month of purchase
        YearAmounts depreciatedToYearEnd; // depreciation charged from purchase up to the end of y
        YearAmounts unpaidAtYearEnd;      // cost net of VAT bought by the end of y and paid after it
        // Importe less the depreciation charged up to the end of y; 0 before the year of purchase.
        Money netBookValue(int y) const;
    };

    explicit TCalcInv(CalcContext &context);
    void Calculate() override;

    // One row: the VAT of the investment payments, by month of payment.
    TMultiArray &InvestmentVAT() const { return *m_investmentVAT; }
    // One row: the depreciation charge of all investments by month.
    TMultiArray &Depreciation() const { return *m_depreciation; }

    // Every investment in the order read (by month of purchase).
    const std::vector<Investment> &Investments() const { return m_investments; }
    // The name of an investment kind (TipoInversión.Nombre); empty for an unknown kind.
    QString KindName(int kind) const { return m_kindNames.value(kind); }
    // Real-estate investments ("Inversiones inmobiliarias") are paid and depreciated like the
    // others but are not part of the investment and funding tables.
    static constexpr int RealEstateKind = 3;
    // The investment with that IdInversión, or none.
    const Investment *FindInvestment(qint64 id) const;
    // By year: the cost net of VAT of all investments bought by the end of y and not paid by
    // then, parts beyond the horizon included (owed to fixed-asset suppliers).
    const YearAmounts &InvestmentPayables() const { return m_payables; }

private:
    void addInvestment(const TQuery &q);

    TMultiArray *m_investmentVAT;
    TMultiArray *m_depreciation;
    std::vector<Investment> m_investments;
    QHash<qint64, size_t> m_byId;
    QHash<int, QString> m_kindNames;
    YearAmounts m_payables;
};

} // namespace veltaro
