/*
 * Lays out the abbreviated balance sheet and income statement as fixed heading lists, one set for
 * Mexico and one for every other country. Each statement's Calculate picks the lists by the
 * engine's country, adds one THeadingsBlock per list, runs TResultTable::Calculate and then sets
 * the year headings. A THeadingsBlock builds AbridgedAccounts from the engine's figures and writes
 * one row per heading. The row carries the heading's label and, for each plan year, the amount of
 * its AbridgedLine. The headings and their order come only from these lists, so changing a
 * statement means editing its list.
 */
#include "tmodelosabreviados.h"

#include "abridgedaccounts.h"
#include "tableformats.h"
#include "tengine.h"
#include "ttablesmgr.h"

#include <optional>

namespace veltaro {

namespace {

using L = AbridgedLine;

// One line of a statement: its heading as printed (the indent shows its level), the amount it
// shows (none for a heading that only opens a part) and its line kind.
struct Heading
{
    // UTF-8 text; the leading spaces are the indent printed with the heading.
    const char *label;
    // Empty for a heading row that only opens a part: that row gets no amounts.
    std::optional<L> line;
    // NormalLine unless the entry gives Part or Total.
    int lineKind = NormalLine;
};

// Short names so the heading tables can read as one entry per line.
constexpr int Part = SubtotalLine;
constexpr int Total = TotalLine;

// Spain: the abbreviated balance sheet, only the headings a plan can fill, with the official
// letters and numbers (so "V." follows "III." where the model's IV is never filled).
const std::vector<Heading> &spanishAssets()
{
    // A function-local static is built once, on the first call. THeadingsBlock keeps only a
    // reference to the vector, and the static lives until the program ends.
    static const std::vector<Heading> lines = {
        {"ACTIVO", std::nullopt, Total},
        {"A) Activo no corriente", L::NonCurrentAssets, Part},
        {"  I. Inmovilizado intangible", L::IntangibleAssets},
        {"  II. Inmovilizado material", L::TangibleAssets},
        {"  III. Inversiones inmobiliarias", L::RealEstateInvestments},
        {"  V. Inversiones financieras a largo plazo", L::LongTermInvestments},
        {"B) Activo corriente", L::CurrentAssets, Part},
        {"  II. Existencias", L::Inventories},
        {"  III. Deudores comerciales y otras cuentas a cobrar", L::TradeReceivables},
        {"    1. Clientes por ventas y prestaciones de servicios", L::Customers},
        {"    3. Otros deudores", L::OtherReceivables},
        {"  VII. Efectivo y otros activos líquidos equivalentes", L::Cash},
        {"TOTAL ACTIVO (A + B)", L::TotalAssets, Total},
    };
    return lines;
}

const std::vector<Heading> &spanishLiabilities()
{
    // "II. Deudas a largo plazo" and its item "1." both read L::LongTermBankDebts, so the same
    // amount is printed on both rows.
    static const std::vector<Heading> lines = {
        {"PATRIMONIO NETO Y PASIVO", std::nullopt, Total},
        {"A) Patrimonio neto", L::Equity, Part},
        {"  A-1) Fondos propios", L::OwnFunds},
        {"    I. Capital", L::Capital},
        {"    III. Reservas", L::Reserves},
        {"    V. Resultados de ejercicios anteriores", L::PriorResults},
        {"    VII. Resultado del ejercicio", L::ResultOfTheYear},
        {"  A-3) Subvenciones, donaciones y legados recibidos", L::Grants},
        {"B) Pasivo no corriente", L::NonCurrentLiabilities, Part},
        {"  II. Deudas a largo plazo", L::LongTermBankDebts},
        {"    1. Deudas con entidades de crédito", L::LongTermBankDebts},
        {"C) Pasivo corriente", L::CurrentLiabilities, Part},
        {"  III. Deudas a corto plazo", L::ShortTermDebts},
        {"    1. Deudas con entidades de crédito", L::ShortTermBankDebts},
        {"    3. Otras deudas a corto plazo", L::FixedAssetSuppliers},
        {"  V. Acreedores comerciales y otras cuentas a pagar", L::TradePayables},
        {"    1. Proveedores", L::Suppliers},
        {"    2. Otros acreedores", L::OtherCreditors},
        {"TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)", L::TotalEquityAndLiabilities, Total},
    };
    return lines;
}

const std::vector<Heading> &spanishIncome()
{
    // There is no opening heading-only row here, so every row of the income statement shows an
    // amount for every year.
    static const std::vector<Heading> lines = {
        {"1. Importe neto de la cifra de negocios", L::Revenue},
        {"4. Aprovisionamientos", L::Supplies},
        {"6. Gastos de personal", L::StaffCosts},
        {"7. Otros gastos de explotación", L::OtherOperatingCosts},
        {"8. Amortización del inmovilizado", L::Depreciation},
        {"9. Imputación de subvenciones de inmovilizado no financiero y otras", L::GrantIncome},
        {"A) Resultado de explotación", L::OperatingResult, Part},
        {"13. Gastos financieros", L::FinancialCosts},
        {"B) Resultado financiero", L::FinancialResult, Part},
        {"C) Resultado antes de impuestos (A + B)", L::ResultBeforeTax, Part},
        {"17. Impuestos sobre beneficios", L::IncomeTax},
        {"D) Resultado del ejercicio (C + 17)", L::ResultOfTheFinancialYear, Total},
    };
    return lines;
}

// Mexico: the statements as they are customarily presented there, assets and liabilities in
// order of liquidity, short term first.
const std::vector<Heading> &mexicanAssets()
{
    // Current items come before non-current ones, the reverse of the Spanish order.
    static const std::vector<Heading> lines = {
        {"ACTIVO", std::nullopt, Total},
        {"Activo circulante", L::CurrentAssets, Part},
        {"  Efectivo y equivalentes de efectivo", L::Cash},
        {"  Clientes", L::Customers},
        {"  Impuestos por recuperar", L::OtherReceivables},
        {"  Inventarios", L::Inventories},
        {"Activo no circulante", L::NonCurrentAssets, Part},
        {"  Inmuebles, maquinaria y equipo (neto)", L::TangibleAssets},
        {"  Activos intangibles (neto)", L::IntangibleAssets},
        {"  Propiedades de inversión", L::RealEstateInvestments},
        {"  Inversiones a largo plazo", L::LongTermInvestments},
        {"Total activo", L::TotalAssets, Total},
    };
    return lines;
}

const std::vector<Heading> &mexicanLiabilities()
{
    static const std::vector<Heading> lines = {
        {"PASIVO Y CAPITAL CONTABLE", std::nullopt, Total},
        {"Pasivo a corto plazo", L::CurrentLiabilities, Part},
        {"  Porción circulante de préstamos bancarios", L::ShortTermBankDebts},
        {"  Proveedores", L::Suppliers},
        {"  Acreedores diversos", L::ExpenseCreditors},
        {"  Acreedores por adquisición de activos", L::FixedAssetSuppliers},
        {"  Impuestos y contribuciones por pagar", L::TaxesOwed},
        {"Pasivo a largo plazo", L::NonCurrentLiabilities, Part},
        {"  Préstamos bancarios a largo plazo", L::LongTermBankDebts},
        {"Capital contable", L::Equity, Part},
        {"  Capital social", L::Capital},
        {"  Reservas", L::Reserves},
        {"  Resultados de ejercicios anteriores", L::PriorResults},
        {"  Resultado del ejercicio", L::ResultOfTheYear},
        {"  Subsidios recibidos por aplicar a resultados", L::Grants},
        {"Total pasivo y capital contable", L::TotalEquityAndLiabilities, Total},
    };
    return lines;
}

const std::vector<Heading> &mexicanIncome()
{
    // "Gastos de operación" is a Part row with its own amount, followed by the three indented cost
    // lines it groups.
    static const std::vector<Heading> lines = {
        {"Ventas netas", L::Revenue},
        {"Costo de ventas", L::Supplies},
        {"Utilidad bruta", L::GrossProfit, Part},
        {"Gastos de operación", L::OperatingExpenses, Part},
        {"  Sueldos, salarios y prestaciones", L::StaffCosts},
        {"  Gastos generales", L::OtherOperatingCosts},
        {"  Depreciación y amortización", L::Depreciation},
        {"Otros ingresos (subsidios)", L::GrantIncome},
        {"Utilidad de operación", L::OperatingResult, Part},
        {"Resultado integral de financiamiento", L::FinancialResult},
        {"Utilidad antes de impuestos a la utilidad", L::ResultBeforeTax, Part},
        {"Impuestos a la utilidad", L::IncomeTax},
        {"Utilidad neta del ejercicio", L::ResultOfTheFinancialYear, Total},
    };
    return lines;
}

// A block of headings with their amounts in every plan year.
class THeadingsBlock : public TMyTable
{
public:
    // Only a reference to the headings is kept; the lists above are static, so it stays valid.
    THeadingsBlock(TResultTable &owner, const std::vector<Heading> &headings, int labelWidth)
        : TMyTable(owner), m_headings(headings), m_labelWidth(labelWidth)
    {
    }

    // Execute is overridden entirely, so Prepare, LoadRow and Complete never run. No row or column
    // totals are computed, and the totals keep their SetSize defaults.
    void Execute() override
    {
        const TableFormats &f = formats();
        // Built again on every Execute, so the figures are read as they stand when the table is
        // calculated.
        const AbridgedAccounts accounts(engine().Figures());
        // One column per plan year and one row per heading: 5 years and the 13 Spanish asset
        // headings give a grid of 5 by 13.
        SetSize(f.years(), int(m_headings.size()));
        m_labelColPos = 3;
        // Width 0 for the totals column; m_totalsColPos stays 0, so that column is not displayed.
        setColWidths(m_labelWidth, f.yearWidth(), 0);
        for (int r = 0; r < int(m_headings.size()); ++r) {
            const Heading &h = m_headings[size_t(r)];
            setLabel(r, QString::fromUtf8(h.label), h.lineKind);
            for (int y = 1; y <= f.years(); ++y) {
                if (h.line) {
                    // Plan year y goes into data column y − 1, with the heading's line kind.
                    setAmount(y - 1, r, accounts.value(*h.line, y), h.lineKind);
                } else {
                    // Without an amount, each cell still takes the heading's line kind, so the row
                    // keeps one kind across all its columns.
                    cell(y - 1, r).LineKind = h.lineKind;
                }
            }
        }
    }

private:
    const std::vector<Heading> &m_headings;
    int m_labelWidth;
};

// Only Country::MX selects the Mexican lists; any other country gets the Spanish models.
bool isMexican(TTablesMgr &manager)
{
    return manager.engine().context().country() == Country::MX;
}

} // namespace

TBalanceAbreviado::TBalanceAbreviado(TTablesMgr &manager) : TResultTable(manager, 36) {}

QString TBalanceAbreviado::GetTitle(bool) const
{
    return catalogueCaption();
}

void TBalanceAbreviado::Calculate()
{
    const bool mx = isMexican(m_manager);
    constexpr int LabelWidth = 270;
    ClearBlocks();
    // Assets and then liabilities are stacked as two blocks that share the same label width.
    AddBlock(std::make_unique<THeadingsBlock>(*this, mx ? mexicanAssets() : spanishAssets(), LabelWidth));
    AddBlock(std::make_unique<THeadingsBlock>(*this, mx ? mexicanLiabilities() : spanishLiabilities(), LabelWidth));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    // The year headings are set only after TResultTable::Calculate has run the blocks.
    setYearHeaders(QString());
}

TCtaResultAbreviado::TCtaResultAbreviado(TTablesMgr &manager) : TResultTable(manager, 37) {}

QString TCtaResultAbreviado::GetTitle(bool) const
{
    return catalogueCaption();
}

void TCtaResultAbreviado::Calculate()
{
    const bool mx = isMexican(m_manager);
    ClearBlocks();
    // The income statement has a single block with a wider label column (330 against 270) for its
    // longer headings.
    AddBlock(std::make_unique<THeadingsBlock>(*this, mx ? mexicanIncome() : spanishIncome(), 330));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setYearHeaders(QString());
}

} // namespace veltaro
