#include "tratios.h"

#include "glossary.h"
#include "tableformats.h"
#include "tcalcratios.h"
#include "ttablesmgr.h"
#include "utils.h"

namespace veltaro {

namespace {

int ratioWidth(const TableFormats &formats)
{
    return formats.symbol ? 50 : 45;
}

// The notes under the ratios: one line for each ratio shown as "—" in some year, saying which
// years and why.
class TSubRatioNotes : public TMyTable
{
public:
    TSubRatioNotes(TResultTable &owner, QStringList notes) : TMyTable(owner), m_notes(std::move(notes)) {}

    void Execute() override
    {
        SetSize(formats().years(), int(m_notes.size()));
        m_labelColPos = 3;
        setColWidths(TableFormats::LabelWidth, ratioWidth(formats()), 0);
        for (int r = 0; r < int(m_notes.size()); ++r)
            setLabel(r, m_notes.at(r));
    }

private:
    QStringList m_notes;
};

QStringList ratioNotes(const TCalcRatios &ratios, const TableFormats &formats)
{
    QStringList notes;
    for (int r = 0; r < ratios.RowCount(); ++r) {
        const QString divisor = TCalcRatios::divisorName(r, formats.country);
        if (divisor.isEmpty())
            continue;
        QStringList years;
        for (int y = 1; y <= formats.years(); ++y)
            if (!ratios.HasValue(r, y))
                years << formats.yearLabel(y);
        if (!years.isEmpty())
            notes << QStringLiteral("%1 %2, %3: el divisor (%4) es negativo o cero.")
                         .arg(CellValue::undefinedText(), ratios.Main().GetRowName(r), spokenList(years), divisor);
    }
    return notes;
}

} // namespace

TRatios::TRatios(TTablesMgr &manager) : TResultTable(manager, 15) {}

QString TRatios::GetTitle(bool) const
{
    return catalogueCaption();
}

void TRatios::Calculate()
{
    ClearBlocks();
    AddBlock(std::make_unique<TSubRatios>(*this));
    const QStringList notes = ratioNotes(m_manager.engine().Ratios(), formats());
    if (!notes.isEmpty())
        AddBlock(std::make_unique<TSubRatioNotes>(*this, notes));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    // The first column's heading is that of the first section.
    setYearHeaders(formats().word(Term::EconomicRatios));
    m_headerRow[0].Align = AlignLeft;
}

TSubRatios::TSubRatios(TResultTable &owner) : TMyTable(owner)
{
    m_calc = &engine().Ratios();
}

void TSubRatios::Prepare()
{
    SetSize(formats().years(), m_calc->RowCount());
    m_labelColPos = 3;
    setColWidths(TableFormats::LabelWidth, ratioWidth(formats()), 0);
}

void TSubRatios::LoadRow()
{
    const int r = m_curRow;
    const bool heading = r == 4 || r == 8;
    setLabel(r, m_calc->GetName(), heading ? SubtotalLine : NormalLine);
    const bool percent = r == 0 || r == 2 || r == 3;
    const TCalcRatios &ratios = engine().Ratios();
    for (int y = 1; y <= m_colCount; ++y) {
        TCellType &x = cell(y - 1, r);
        x.Align = AlignRight;
        if (heading) {
            x.LineKind = SubtotalLine;
            continue;
        }
        // A ratio over a divisor that is not positive is no figure: "—", and a note says why.
        x.Value = ratios.HasValue(r, y) ? CellValue(m_calc->GetYearTotal(y)) : CellValue::undefined();
        // The ratios are stored as percentages already: the "%" is only shown.
        x.Format = percent ? QStringLiteral("##0.00%") : QStringLiteral("##0.00");
    }
}

} // namespace veltaro
