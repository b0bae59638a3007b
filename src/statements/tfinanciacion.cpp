#include "tfinanciacion.h"

#include "calcfigures.h"
#include "planperiod.h"
#include "tdtm.h"
#include "ttablesmgr.h"

namespace veltaro {

namespace {

constexpr int LeftOutKind = 3;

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
    return QStringLiteral("Necesidades y Fuentes de Financiación");
}

void TFinanciacion::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubNeceFinan>(*this));
    AddBlock(std::make_unique<TSubFuenFinan>(*this));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setYearHeaders(QStringLiteral("Año"));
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
    setLabel(1, QStringLiteral("Circulante"));
    std::vector<Money> investment(size_t(years) + 1);
    Statement s = manager().dtm().database().cached(QStringLiteral(
        "SELECT Mes, Sum(Importe) AS Total FROM Inversión WHERE IdTipoInversión <> ? GROUP BY Mes ORDER BY Mes"));
    s.bind(1, LeftOutKind);
    while (s.step()) {
        const int year = YearOfMonth(std::max(1, int(s.int64(0))));
        if (year <= years)
            investment[size_t(year)] += Money::fromRaw(s.int64(1));
    }
    for (int y = 1; y <= years; ++y) {
        setAmount(y - 1, 0, investment[size_t(y)]);
        setAmount(y - 1, 1, Money());
    }
    Complete();
    setTotalsLabel(m_colTotals, QStringLiteral("Necesidades de financiación"));
}

void TSubFuenFinan::Execute()
{
    const int years = formats().years();
    const int months = 12 * years;
    struct Kind
    {
        QString name;
        std::vector<Money> byYear;
    };
    std::vector<Kind> kinds;
    {
        Statement s = manager().dtm().database().cached(QStringLiteral(
            "SELECT TipoFinanciación.Nombre, Mes, Importe FROM Financiación, TipoFinanciación "
            "WHERE Financiación.IdTipoFinanciación = TipoFinanciación.IdTipoFinanciación "
            "ORDER BY TipoFinanciación.Nombre COLLATE es, Financiación.IdFinanciación"));
        while (s.step()) {
            const QString name = s.text(0);
            if (kinds.empty() || kinds.back().name != name)
                kinds.push_back(Kind{name, std::vector<Money>(size_t(years) + 1)});
            if (const int m = ReceivedMonth(int(s.int64(1)), months))
                kinds.back().byYear[size_t(YearOfMonth(m))] += Money::fromRaw(s.int64(2));
        }
    }
    const int k = int(kinds.size());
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

    auto &needs = static_cast<TSubNeceFinan &>(Owner().Block(0));
    setLabel(k + 1, QStringLiteral("Recursos propios"));
    for (int y = 1; y <= years; ++y) {
        const Money investment = needs.Investment(y);
        if (k == 0) {
            setAmount(y - 1, k + 1, investment);
            continue;
        }
        Money sources;
        for (int i = 1; i <= k; ++i)
            sources += Cell(y - 1, i).Value.toMoney();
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
    needs.Retotal();
}

} // namespace veltaro
