/*
 * Maps every accounting Term to its Spanish and Mexican wording and fills the placeholders of
 * generated texts. Entries is a constexpr table in which each entry's position equals its Term's
 * value, checked at compile time, so term() indexes it directly while key lookups search it
 * linearly. fillGlossaryText works in two passes: fillSections keeps one country's passages and
 * drops the other's, then each placeholder becomes a formatted number, a glossary word in the
 * asked form, or the callback's answer. appendWord then adds that text so that "de el" and "a el"
 * contract. Whatever cannot be filled stays as written and may be listed in problems.
 */
#include "glossary.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace veltaro {

namespace {

// Mexico's words follow the statements as Mexican accountants write them (Normas de Información
// Financiera: "Estado de resultados", "Balance general", "Capital contable", "Utilidad de
// operación", "Activo circulante"); the payees of payroll contributions are the institutions
// that collect them (IMSS, SAT).
constexpr std::array Entries = {
    GlossaryEntry{Term::IncomeStatement, "cuenta_resultados", "Cuenta de Resultados", "Estado de Resultados"},
    GlossaryEntry{Term::BalanceSheet, "balance_situacion", "Balance de Situación", "Balance General"},
    GlossaryEntry{Term::FixedAssetInvestments, "inversiones_inmovilizado", "Inversiones en Inmovilizado",
                  "Inversiones en Activo Fijo"},
    GlossaryEntry{Term::CashForecast, "previsiones_tesoreria", "Previsiones de Tesorería", "Presupuesto de Efectivo"},
    GlossaryEntry{Term::AnnualCashForecast, "previsiones_tesoreria_anuales", "Previsiones de Tesorería anuales",
                  "Presupuesto de Efectivo anual"},
    GlossaryEntry{Term::ProfitEvolution, "evolucion_beneficio", "Beneficio", "Márgenes de utilidad"},
    GlossaryEntry{Term::RatioAnalysis, "analisis_ratios", "Análisis de Ratios", "Análisis de Razones Financieras"},
    GlossaryEntry{Term::LoanScheduleTitle, "cuadro_prestamo", "Cuadro de amortización del préstamo",
                  "Tabla de amortización del préstamo"},
    GlossaryEntry{Term::DepreciationScheduleTitle, "cuadro_inmovilizado", "Cuadro de amortización del inmovilizado",
                  "Tabla de depreciación del activo fijo"},
    GlossaryEntry{Term::CashByScenario, "tesoreria_escenario", "Tesorería por escenario", "Efectivo por escenario"},
    GlossaryEntry{Term::CashFlow, "cash_flow", "Cash flow", "Flujo de efectivo"},
    // Spain's official abbreviated models; Mexico's statements as the NIF name them.
    GlossaryEntry{Term::AbridgedAccounts, "cuentas_abreviadas", "Cuentas (modelo abreviado)", "Estados financieros"},
    GlossaryEntry{Term::AbridgedBalance, "balance_abreviado", "Balance (modelo abreviado)", "Estado de situación financiera"},
    GlossaryEntry{Term::AbridgedIncome, "cuenta_abreviada", "Cuenta de pérdidas y ganancias (modelo abreviado)",
                  "Estado de resultado integral"},
    GlossaryEntry{Term::LenderRatios, "ratios_financiacion", "Ratios para la financiación", "Razones para el financiamiento"},

    GlossaryEntry{Term::CostOfSales, "coste_ventas", "Coste de ventas", "Costo de ventas", "el", "el"},
    GlossaryEntry{Term::GrossMargin, "margen_bruto", "Margen bruto", "Utilidad bruta", "el", "la"},
    GlossaryEntry{Term::FixedCosts, "costes_fijos", "Costes fijos", "Costos fijos", "los", "los"},
    GlossaryEntry{Term::Depreciations, "amortizaciones", "Amortizaciones", "Depreciaciones", "las", "las"},
    GlossaryEntry{Term::GrantIncome, "imputacion_subvenciones", "Imputación de subvenciones",
                  "Subsidios aplicados a resultados", "la", "los"},
    GlossaryEntry{Term::OperatingProfit, "beneficio_explotacion", "Beneficio de explotación", "Utilidad de operación", "el", "la"},
    GlossaryEntry{Term::FinancialResult, "resultados_financieros", "Resultados financieros",
                  "Resultado integral de financiamiento", "los", "el"},
    GlossaryEntry{Term::ProfitBeforeTax, "beneficio_antes_impuestos", "Beneficio antes de impuestos",
                  "Utilidad antes de impuestos", "el", "la"},
    GlossaryEntry{Term::IncomeTax, "impuestos", "Impuestos", "Impuestos a la utilidad", "los", "los"},
    GlossaryEntry{Term::NetProfit, "beneficio_despues_impuestos", "Beneficio después de impuestos", "Utilidad neta", "el", "la"},

    GlossaryEntry{Term::NonCurrentAssets, "activo_no_corriente", "Activo no corriente", "Activo no circulante", "el", "el"},
    GlossaryEntry{Term::Inventories, "existencias_balance", "Existencias", "Inventarios", "las", "los"},
    GlossaryEntry{Term::Customers, "clientes", "Clientes", "Clientes", "los", "los"},
    GlossaryEntry{Term::ShortTermInvestments, "inversiones_cp", "Inversiones financieras a C/P", "Inversiones temporales", "las", "las"},
    GlossaryEntry{Term::Cash, "tesoreria_balance", "Tesorería y otros activos líquidos",
                  "Efectivo y equivalentes de efectivo", "la", "el"},
    GlossaryEntry{Term::CurrentAssets, "activo_corriente", "Activo corriente", "Activo circulante", "el", "el"},
    GlossaryEntry{Term::ShareCapital, "capital_social", "Capital social", "Capital social", "el", "el"},
    GlossaryEntry{Term::Reserves, "reservas", "Reservas", "Utilidades retenidas", "las", "las"},
    GlossaryEntry{Term::ProfitOfTheYear, "perdidas_ganancias", "Pérdidas y Ganancias", "Resultado del ejercicio", "las", "el"},
    GlossaryEntry{Term::GrantsReceived, "subvenciones_recibidas", "Subvenciones recibidas", "Subsidios recibidos", "las", "los"},
    GlossaryEntry{Term::Equity, "patrimonio_neto", "Patrimonio neto", "Capital contable", "el", "el"},
    GlossaryEntry{Term::NonCurrentLiabilities, "pasivo_no_corriente", "Pasivo no corriente", "Pasivo a largo plazo", "el", "el"},
    GlossaryEntry{Term::Suppliers, "acreedores_comerciales", "Acreedores comerciales", "Proveedores", "los", "los"},
    GlossaryEntry{Term::PublicDebt, "administraciones_publicas", "Administraciones públicas", "Contribuciones por pagar", "las", "las"},
    GlossaryEntry{Term::OtherDebts, "otras_deudas", "Otras deudas", "Otras cuentas por pagar", "las", "las"},
    GlossaryEntry{Term::FixedAssetSuppliers, "proveedores_inmovilizado", "Proveedores de inmovilizado",
                  "Proveedores de activo fijo", "los", "los"},
    GlossaryEntry{Term::CurrentLiabilities, "pasivo_corriente", "Pasivo corriente", "Pasivo a corto plazo", "el", "el"},
    GlossaryEntry{Term::TotalLiabilities, "total_pasivo", "TOTAL PASIVO", "TOTAL PASIVO Y CAPITAL"},
    GlossaryEntry{Term::OwnFunds, "fondos_propios", "Fondos propios", "Capital contable", "los", "el"},
    GlossaryEntry{Term::LongTermCreditors, "acreedores_lp", "Acreedores L/P", "Pasivo a largo plazo"},
    GlossaryEntry{Term::ShortTermCreditors, "acreedores_cp", "Acreedores C/P", "Pasivo a corto plazo"},

    GlossaryEntry{Term::SocialSecurity, "seguridad_social", "Seguridad Social", "IMSS", "la", "el"},
    GlossaryEntry{Term::TaxOffice, "hacienda_publica", "Hacienda Pública", "SAT", "la", "el"},
    GlossaryEntry{Term::MonthCashFlow, "cash_flow_mes", "Cash flow mes", "Flujo del mes"},
    GlossaryEntry{Term::YearCashFlow, "cash_flow_ano", "Cash-Flow año", "Flujo del año"},
    GlossaryEntry{Term::CumulativeCashFlow, "cash_flow_acumulado", "Cash flow acumulado", "Flujo acumulado"},
    GlossaryEntry{Term::WorkingCapital, "circulante", "Circulante", "Capital de trabajo"},

    GlossaryEntry{Term::Depreciation, "amortizacion", "Amortización", "Depreciación", "la", "la"},
    GlossaryEntry{Term::DepreciationShort, "amortiz", "Amortiz.", "Deprec."},

    GlossaryEntry{Term::EconomicRatios, "ratios_economicos", "Ratios económicos", "Razones de rentabilidad"},
    GlossaryEntry{Term::LiquidityRatios, "ratios_liquidez", "Ratios de liquidez", "Razones de liquidez"},
    GlossaryEntry{Term::StructureRatios, "ratios_estructura", "Ratios de estructura financiera",
                  "Razones de estructura financiera"},
    GlossaryEntry{Term::ReturnOnAssets, "rentabilidad_economica", "Rentabilidad económica", "Rendimiento sobre activos"},
    GlossaryEntry{Term::ReturnOnEquity, "rentabilidad_financiera", "Rentabilidad financiera", "Rendimiento sobre capital"},
    GlossaryEntry{Term::CurrentRatio, "solvencia_cp", "Solvencia a corto plazo", "Razón circulante"},
    GlossaryEntry{Term::AcidTest, "prueba_acida", "Test de la prueba ácida", "Prueba del ácido"},
    GlossaryEntry{Term::CashRatio, "ratio_tesoreria", "Tesorería y otros activos líquidos", "Razón de efectivo"},
    GlossaryEntry{Term::DebtRatio, "grado_endeudamiento", "Grado de endeudamiento", "Razón de endeudamiento"},

    GlossaryEntry{Term::IncomeTaxPaid, "impuesto_pagado", "Impuesto sobre beneficios pagado", "Impuestos a la utilidad pagados"},
    GlossaryEntry{Term::WorkingCapitalFund, "fondo_maniobra", "Fondo de maniobra", "Capital de trabajo", "el", "el"},
    GlossaryEntry{Term::OperatingNeed, "necesidades_operativas", "Necesidades operativas de fondos",
                  "Capital de trabajo operativo", "las", "el"},
    GlossaryEntry{Term::CollectionPeriod, "periodo_cobro", "Periodo medio de cobro (días)", "Periodo promedio de cobro (días)"},
    GlossaryEntry{Term::PaymentPeriod, "periodo_pago", "Periodo medio de pago (días)", "Periodo promedio de pago (días)"},
    GlossaryEntry{Term::StockPeriod, "periodo_existencias", "Periodo medio de existencias (días)",
                  "Periodo promedio de inventario (días)"},
    GlossaryEntry{Term::CashCycle, "ciclo_caja", "Ciclo de caja (días)", "Ciclo de conversión del efectivo (días)"},

    GlossaryEntry{Term::TotalCosts, "costes_totales", "Costes totales", "Costos totales", "los", "los"},
    GlossaryEntry{Term::PurchaseCosts, "costes_compra", "Costes de compra", "Costos de compra", "los", "los"},
    GlossaryEntry{Term::MinimumCash, "tesoreria_minima", "Tesorería mínima a fin de mes", "Efectivo mínimo a fin de mes", "la", "el"},
    GlossaryEntry{Term::MinimumCashMonth, "mes_tesoreria_minima", "Mes de la tesorería mínima", "Mes del efectivo mínimo"},
    GlossaryEntry{Term::ProjectCashFlow, "cash_flow_proyecto", "Cash flow del proyecto", "Flujo de efectivo del proyecto"},
    GlossaryEntry{Term::ProjectCumulativeCashFlow, "cash_flow_proyecto_acumulado", "Cash flow del proyecto acumulado",
                  "Flujo de efectivo del proyecto acumulado"},
    GlossaryEntry{Term::DiscountedCashFlow, "cash_flow_descontado", "Cash flow descontado", "Flujo de efectivo descontado"},

    GlossaryEntry{Term::AdditionalCosts, "costes_adicionales", "Costes adicionales", "Costos adicionales", "los", "los"},
    GlossaryEntry{Term::TotalCost, "coste_total", "Coste total", "Costo total", "el", "el"},
    GlossaryEntry{Term::CorporateTax, "impuesto_sociedades", "Impuesto de sociedades", "Impuesto sobre la renta", "el", "el"},
    GlossaryEntry{Term::ProfitToDistribute, "beneficio_repartir", "Beneficio a repartir", "Utilidad a repartir", "el", "la"},
    GlossaryEntry{Term::EmployerContribution, "cuota_seguridad_social", "Seg. social", "Cuota IMSS"},
    GlossaryEntry{Term::Withholding, "retencion", "IRPF", "ISR sobre salarios"},
    GlossaryEntry{Term::CapitalAndProfit, "capital_beneficio", "Capital y beneficio", "Capital y utilidades"},

    GlossaryEntry{Term::Profit, "beneficio", "beneficio", "utilidad", "el", "la"},
    GlossaryEntry{Term::Profits, "beneficios", "beneficios", "utilidades", "los", "las"},
    GlossaryEntry{Term::Cost, "coste", "coste", "costo", "el", "el"},
    GlossaryEntry{Term::Costs, "costes", "costes", "costos", "los", "los"},
    GlossaryEntry{Term::FixedAssets, "inmovilizado", "inmovilizado", "activo fijo", "el", "el"},
    GlossaryEntry{Term::Grant, "subvencion", "subvención", "subsidio", "la", "el"},
    GlossaryEntry{Term::Grants, "subvenciones", "subvenciones", "subsidios", "las", "los"},
    GlossaryEntry{Term::Stock, "existencias", "existencias", "inventarios", "las", "los"},
    GlossaryEntry{Term::TaxAuthority, "hacienda", "Hacienda", "SAT"},
    GlossaryEntry{Term::CorporateTaxShort, "impuesto_sociedades_texto", "impuesto de sociedades", "impuesto sobre la renta", "el", "el"},
    GlossaryEntry{Term::WithholdingShort, "irpf", "IRPF", "ISR", "el", "el"},
    GlossaryEntry{Term::IncomeStatementText, "cuenta_resultados_texto", "cuenta de resultados", "estado de resultados", "la", "el"},
    GlossaryEntry{Term::BalanceSheetText, "balance_texto", "balance", "balance general", "el", "el"},
    GlossaryEntry{Term::CashFlowText, "cash_flow_texto", "cash flow", "flujo de efectivo", "el", "el"},
    GlossaryEntry{Term::Depreciate, "amortizar", "amortizar", "depreciar"},
    GlossaryEntry{Term::Depreciates, "amortiza", "amortiza", "deprecia"},
    GlossaryEntry{Term::DepreciateThey, "amortizan", "amortizan", "deprecian"},
    GlossaryEntry{Term::Depreciated, "amortizada", "amortizada", "depreciada"},
    GlossaryEntry{Term::DepreciationText, "amortizacion_texto", "amortización", "depreciación", "la", "la"},
    GlossaryEntry{Term::DepreciationTable, "cuadro_amortizacion", "cuadro de amortización", "tabla de depreciación", "el", "la"},
    GlossaryEntry{Term::LoanTable, "cuadro_amortizacion_prestamo", "cuadro de amortización", "tabla de amortización", "el", "la"},
    GlossaryEntry{Term::Rate, "tipo", "tipo", "tasa", "el", "la"},
    GlossaryEntry{Term::Rates, "tipos", "tipos", "tasas", "los", "las"},
};

// Runs at compile time: each entry must sit at the index equal to its Term's value. An entry
// inserted, dropped or swapped before the end of the list therefore stops the build, instead of
// making term() return a neighbour's word.
constexpr bool inTermOrder()
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (size_t(Entries[i].term) != i)
            return false;
    return true;
}
static_assert(inTermOrder(), "the glossary lists every term once, in the order of Term");

// A linear, case-sensitive search over the stored keys, so callers lower the first letter before
// asking. An unknown key gives nullptr, and fillGlossaryText then passes the placeholder on to the
// callback.
const GlossaryEntry *entryOfKey(QStringView key)
{
    for (const GlossaryEntry &e : Entries)
        if (key == QLatin1StringView(e.key))
            return &e;
    return nullptr;
}

QString wordOf(const GlossaryEntry &e, Country c)
{
    // Country::MX takes the Mexican word and every other country the Spanish one; the table's
    // texts are UTF-8 literals, hence fromUtf8.
    return QString::fromUtf8(c == Country::MX ? e.mexico : e.spain);
}

// Keeps the sections of the country, drops the other's.
QString fillSections(const QString &text, Country c, QStringList *problems)
{
    // The backreference \1 makes a section close only with the tag of its own country. The lazy
    // .*? ends it at the first such closing tag, and DotMatchesEverythingOption lets it span
    // lines. For MX, "A{{#ES}}x{{/ES}}{{#MX}}y{{/MX}}B" becomes "AyB".
    static const QRegularExpression section(QStringLiteral("\\{\\{#(ES|MX)\\}\\}(.*?)\\{\\{/\\1\\}\\}"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = section.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text between sections is copied unchanged; only the tags and the other country's content
        // are dropped.
        out += QStringView(text).mid(from, m.capturedStart() - from);
        if (countryFromCode(m.captured(1)) == c)
            out += m.captured(2);
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    // Any tag still present after the pass had no partner. It is named when problems is given and
    // stays in the returned text either way.
    static const QRegularExpression stray(QStringLiteral("\\{\\{[#/](ES|MX)\\}\\}"));
    if (problems)
        for (QRegularExpressionMatchIterator it = stray.globalMatch(out); it.hasNext();)
            *problems << QStringLiteral("sección sin cerrar o sin abrir: %1").arg(it.next().captured());
    return out;
}

// Counts the digits after the first point so the written precision carries through: "1234.5" gives
// 1, "3.50" gives 2 and keeps its trailing zero, and "12" gives 0.
int decimalsOf(const QString &number)
{
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(number.size() - dot - 1);
}

// Compared with the placeholder's name as written, so only the lower-case spellings are number
// kinds; "{{Importe:…}}" falls through to the glossary and then the callback.
bool isNumberKind(const QString &name)
{
    return name == QLatin1String("importe") || name == QLatin1String("numero") || name == QLatin1String("porcentaje");
}

// A word that has no capital after its first letter is not a name: it can begin a phrase in
// lower case.
bool isPlainWord(const QString &word)
{
    // Checks from the second letter on: "Costes fijos" is plain and "IMSS" is not.
    for (qsizetype i = 1; i < word.size(); ++i)
        if (word.at(i).isUpper())
            return false;
    return true;
}

// A word of the glossary in the form a placeholder asks for: as stored, "min" or "art"; then
// with a capital first letter when asked. Empty for a form the entry does not have.
QString wordForm(const GlossaryEntry &e, Country c, const QString &form, bool capital)
{
    QString word = wordOf(e, c);
    if (form == QLatin1String("min") || form == QLatin1String("art")) {
        // Only words without a later capital are lowered. Mexico's "Utilidad neta" with "min"
        // becomes "utilidad neta", while "IMSS" or "Seguridad Social" stay as stored.
        if (isPlainWord(word))
            word[0] = word.at(0).toLower();
    } else if (!form.isEmpty()) {
        return {};
    }
    if (form == QLatin1String("art")) {
        // Entries listed without articles hold nullptr here, so "art" on them fails. For
        // Term::Profit in Mexico, "art" gives "la utilidad", and with capital "La utilidad".
        const char *article = c == Country::MX ? e.mexicoArticle : e.spainArticle;
        if (!article)
            return {};
        word = QString::fromUtf8(article) + QLatin1Char(' ') + word;
    }
    // Capitalising comes last, so with "art" it raises the article's first letter, not the word's.
    if (capital)
        word[0] = word.at(0).toUpper();
    return word;
}

// "{{importe:…}}", "{{numero:…}}" or "{{porcentaje:…}}"; empty for another kind or a number
// that does not read.
QString formattedNumber(const QString &kind, const QString &number, Country c)
{
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return {};
    // The decimals counted in the text, not in the value, set the precision passed to the
    // formatters. "{{porcentaje:12.50}}" is written with two decimals and " %" appended.
    const int decimals = decimalsOf(number);
    if (kind == QLatin1String("importe"))
        return formatCurrency(value, c, decimals);
    if (kind == QLatin1String("numero"))
        return formatNumber(value, c, decimals);
    if (kind == QLatin1String("porcentaje"))
        return formatNumber(value, c, decimals) + QStringLiteral(" %");
    return {};
}

// A word that brings its article joins "de" and "a" as Spanish writes them: "de" + "el estado
// de resultados" is "del estado de resultados".
void appendWord(QString &out, const QString &word)
{
    // Only a lower-case "el " article contracts. A capitalised "El " from "{{Key:art}}" and the
    // feminine or plural articles are appended as they are.
    if (word.startsWith(QLatin1String("el "))) {
        for (const auto &[preposition, joined] : {std::pair{QLatin1String("de "), QLatin1String("del ")},
                                                  std::pair{QLatin1String("a "), QLatin1String("al ")}}) {
            const qsizetype before = out.size() - preposition.size();
            // The preposition must stand as a word: a letter before it blocks the join, so "para "
            // + "el balance" stays "para el balance". A "de " that is the whole of out still
            // joins, since before is then 0.
            if (out.endsWith(preposition) && (before == 0 || !out.at(before - 1).isLetter())) {
                out.chop(preposition.size());
                // Drops the preposition and the three characters "el ", then writes the joined
                // form: "de " + "el estado de resultados" becomes "del estado de resultados".
                out += joined + word.mid(3);
                return;
            }
        }
    }
    // Any other word, and an "el " word not after a joinable preposition, is appended unchanged.
    out += word;
}

} // namespace

QString term(Term t, Country c)
{
    // Indexed directly by the enum's value, relying on the order that inTermOrder checks.
    return wordOf(Entries[size_t(t)], c);
}

std::span<const GlossaryEntry> glossaryEntries()
{
    // A view over the static table, valid for the whole run of the program.
    return Entries;
}

QString fillGlossaryText(const QString &text, Country c, QStringList *problems, const PlaceholderText &other)
{
    // Sections are resolved first, so placeholders inside the other country's passages are never
    // filled or reported.
    const QString sections = fillSections(text, c, problems);
    // A name of letters and underscores, optionally followed by ":" and an argument without
    // braces; "{{importe:1234.5}}" captures "importe" and "1234.5".
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([A-Za-z_]+)(?::([^{}]*))?\\}\\}"));
    QString out;
    qsizetype from = 0;
    // Matches are taken from left to right over the sectioned text and the filled text is never
    // scanned again, so a word or callback answer containing "{{…}}" is not expanded.
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(sections); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(sections).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        // "{{Key}}" is "{{key}}" beginning with a capital.
        const bool capital = name.at(0).isUpper();
        QString key = name;
        // Only the first letter is lowered for the lookup: "{{Cuenta_resultados}}" looks up
        // "cuenta_resultados" and comes back with a capital.
        key[0] = key.at(0).toLower();
        QString filled;
        // Number kinds are tried before the glossary, then glossary keys, and the callback only
        // last.
        if (isNumberKind(name)) {
            filled = formattedNumber(name, m.captured(2).trimmed(), c);
        } else if (const GlossaryEntry *e = entryOfKey(key)) {
            filled = wordForm(*e, c, m.captured(2), capital);
        } else if (other && m.capturedStart(2) >= 0) {
            filled = other(key, m.captured(2).trimmed());
            // The capital is applied to the callback's answer here because wordForm already
            // handles it for glossary words.
            if (!filled.isEmpty() && capital)
                filled[0] = filled.at(0).toUpper();
        }
        // An empty result from any route counts as a failure, including a callback that answers
        // with nothing. The placeholder is copied back verbatim, and from has already moved past
        // it.
        if (filled.isEmpty()) {
            if (problems)
                *problems << QStringLiteral("no se puede escribir %1").arg(m.captured());
            out += m.captured();
            continue;
        }
        // Every filled text goes through appendWord, so a glossary word asked for with "art" after
        // "de " or "a " contracts with them.
        appendWord(out, filled);
    }
    // Copies the tail after the last placeholder, or the whole text when there is none.
    out += QStringView(sections).mid(from);
    return out;
}

} // namespace veltaro
