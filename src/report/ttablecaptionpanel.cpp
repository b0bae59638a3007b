/*
 * Builds a read-only HTML list of the captions of the tables a report node holds and shows it in a
 * selectable, word-wrapped label filling the panel's content area. The text is rebuilt from the
 * plan on each ShowIn, so the captions follow the current plan and its calendar. Loan and
 * depreciation schedules expand to one entry per qualifying row of the financing or investment
 * table, with a placeholder when none qualifies; every other catalogue id gives a single caption.
 */
#include "ttablecaptionpanel.h"
#include "tablecatalogue.h"

#include <QLabel>
#include <QVBoxLayout>

namespace veltaro {

TTableCaptionPanel::TTableCaptionPanel(WorkspaceContext &ctx, QList<int> tables, QString caption, int year)
    : TEmptyPanel(ctx), m_tables(std::move(tables)), m_year(year)
{
    setCaption(caption);
    m_label = new QLabel(contentArea());
    m_label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setContentsMargins(16, 12, 16, 12);
    m_label->setBackgroundRole(QPalette::Base);
    m_label->setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(contentArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_label);
}

QString TTableCaptionPanel::GetCaption() const
{
    // A year node is titled "Año" plus the plan calendar's label for that year; a year of 0 or
    // less falls back to the base panel's caption.
    if (m_year > 0)
        return QStringLiteral("Año ") + YearLabel(m_year, planCalendar(*context().dtm));
    return TEmptyPanel::GetCaption();
}

QString TTableCaptionPanel::text() const
{
    const PlanCalendar cal = planCalendar(*context().dtm);
    QString html = QStringLiteral("<h2>%1</h2><p>Tablas y gráficos de este informe:</p><ul>").arg(GetCaption().toHtmlEscaped());
    for (int id : m_tables) {
        const TableCatalogueEntry *e = catalogueEntry(id);
        // Ids that are not in the catalogue are skipped without a trace in the list.
        if (!e)
            continue;
        if (e->kind == TableKind::LoanSchedule || e->kind == TableKind::DepreciationSchedule) {
            // One schedule per loan or depreciable investment, named by its conceptIdx.
            const bool loan = e->kind == TableKind::LoanSchedule;
            const PlanTable &t = loan ? *context().dtm->tblFinanciacion : *context().dtm->tblInversion;
            const int conceptIdx = t.def().fieldIndex(QStringLiteral("Concepto"));
            const int filter = t.def().fieldIndex(loan ? QStringLiteral("Plazo") : QStringLiteral("Amortización"));
            int n = 0;
            for (int i = 0; i < t.totalRowCount(); ++i) {
                const PlanRow &r = *t.rowAtAbsolute(i);
                const double v = r.values.value(filter).toDouble();
                // A loan row needs a positive Plazo; an investment row needs an Amortización above
                // 0 and at most 100, so 20 is listed while 0 or 150 is not.
                if (v > 0 && (loan || v <= 100)) {
                    html += QStringLiteral("<li>%1</li>").arg(tableCaption(id, cal, false, r.values.value(conceptIdx).toString()).toHtmlEscaped());
                    ++n;
                }
            }
            // With no qualifying row the list still shows an italic line instead of leaving the
            // schedule out silently.
            if (n == 0)
                html += QStringLiteral("<li><i>%1</i></li>").arg(loan ? QStringLiteral("No hay préstamos con cuotas.")
                                                                      : QStringLiteral("No hay inversiones amortizables."));
            // Skips the generic caption below, which would otherwise add a second, unnamed entry
            // for the schedule.
            continue;
        }
        html += QStringLiteral("<li>%1</li>").arg(tableCaption(id, cal).toHtmlEscaped());
    }
    html += QStringLiteral("</ul>");
    return html;
}

void TTableCaptionPanel::refresh()
{
    m_label->setText(text());
}

void TTableCaptionPanel::ShowIn(QWidget *host)
{
    TEmptyPanel::ShowIn(host);
    // Refreshing after the base ShowIn makes the label read the plan as it is when the panel is
    // shown.
    refresh();
}

} // namespace veltaro
