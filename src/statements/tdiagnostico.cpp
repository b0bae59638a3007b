/*
 * Turns the plan's diagnosis into a one-column table. Calculate reads the diagnosis settings and
 * runs the diagnosis. It expands each finding into a heading line with its severity, followed by
 * wrapped lines for its text and its change, and it adds a summary line. For every display row it
 * records the finding that row came from, and TFindingLines then writes the lines. findingAtRow
 * maps a display row back to its finding through that record.
 */
#include "tdiagnostico.h"

#include "tableformats.h"
#include "tdtm.h"
#include "tengine.h"
#include "ttablesmgr.h"
#include "viabilityscenarios.h"
#include "calcerror.h"

namespace veltaro {

namespace {

// "Bloquea", "Aviso", "Correcto".
QString severityCaption(Severity s)
{
    // Capitalises only the first letter of the severity's name.
    const QString name = severityName(s);
    return name.left(1).toUpper() + name.mid(1);
}

struct Line
{
    QString label;
    QString result;
    int kind = NormalLine;
    // Index into the diagnosis's findings; -1 for the summary line, which belongs to no finding.
    int finding = -1;
};

// One block of labelled lines with the result in its only data column.
class TFindingLines : public TMyTable
{
public:
    TFindingLines(TResultTable &owner, std::vector<Line> lines) : TMyTable(owner), m_lines(std::move(lines)) {}

    void Execute() override
    {
        SetSize(1, int(m_lines.size()));
        m_labelColPos = 3;
        setColWidths(520, 80, 0);
        for (int r = 0; r < int(m_lines.size()); ++r) {
            const Line &l = m_lines[size_t(r)];
            setLabel(r, l.label, l.kind);
            TCellType &x = cell(0, r);
            x.Value = l.result;
            x.Align = AlignCenter;
            x.LineKind = l.kind;
        }
    }

private:
    std::vector<Line> m_lines;
};

} // namespace

// Words are appended while the line stays within length: with 10, "alpha beta gamma" gives "alpha
// beta" (exactly 10) and "gamma". A word longer than length goes on a line of its own, and an
// empty text gives no lines.
QStringList wrapText(const QString &text, int length)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > length) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

TDiagnostico::TDiagnostico(TTablesMgr &manager) : TResultTable(manager, 39) {}

QString TDiagnostico::GetTitle(bool) const
{
    return catalogueCaption();
}

const Finding *TDiagnostico::findingAtRow(int displayRow) const
{
    // Rows out of range and rows marked -1 give null.
    if (displayRow < 0 || displayRow >= int(m_rowFinding.size()) || m_rowFinding[size_t(displayRow)] < 0)
        return nullptr;
    return &m_diagnosis.findings[size_t(m_rowFinding[size_t(displayRow)])];
}

void TDiagnostico::Calculate()
{
    const TableFormats &f = formats();
    DiagnosisSettings settings = DiagnosisSettings::read(m_manager.dtm().database());
    // Settings with a problem stop the calculation before any diagnosis is made.
    if (const QString problem = settings.problem(); !problem.isEmpty())
        throw CalcError(problem);
    const double rate = m_manager.viability().settings().discountRate;
    m_diagnosis = diagnosePlan(m_manager.engine().Figures(), f.calendar, f.country, rate, settings);

    std::vector<Line> lines;
    for (int i = 0; i < int(m_diagnosis.findings.size()); ++i) {
        const Finding &finding = m_diagnosis.findings[size_t(i)];
        lines.push_back({finding.title, severityCaption(finding.severity), SubtotalLine, i});
        for (const QString &l : wrapText(finding.text, LineLength))
            lines.push_back({l, {}, NormalLine, i});
        if (!finding.change.isEmpty()) {
            // The data panel is named only when the finding points to one.
            const QString where = finding.panel == DataPanel::None
                ? QString()
                : QStringLiteral(" (en «%1»)").arg(dataPanelName(finding.panel));
            for (const QString &l : wrapText(QStringLiteral("Qué cambiar%1: %2").arg(where, finding.change), LineLength))
                lines.push_back({l, {}, NormalLine, i});
        }
    }
    lines.push_back({m_diagnosis.summary(), {}, TotalLine, -1});

    // Slot 0 stands for the header row, so each index matches a display row; lines is read here
    // before it is moved into the block below.
    m_rowFinding.assign(1, -1); // the header row
    for (const Line &l : lines)
        m_rowFinding.push_back(l.finding);
    ClearBlocks();
    AddBlock(std::make_unique<TFindingLines>(*this, std::move(lines)));
    TResultTable::Calculate();
    m_headerRowPos = 1;
    setHeader(0, QStringLiteral("Comprobación"), AlignLeft);
    setHeader(1, QStringLiteral("Resultado"));
}

} // namespace veltaro
