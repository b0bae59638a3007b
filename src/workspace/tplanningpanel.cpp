/*
 * Builds the yearly planner: a scrollable year calendar above a colour legend, with a toolbar
 * holding previous-year and next-year actions. The calendar's events are computed from the plan
 * the first time the panel is shown, and the view then starts on the plan's first year. Each
 * action moves the shown year by one, and updateButtons enables it only while the next step stays
 * within the plan, which runs from its start year to the start year plus its number of years minus
 * one.
 */
#include "tplanningpanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace veltaro {

namespace {
QString legendItem(const QColor &c, const QString &text)
{
    // Each item is a block of four non-breaking spaces in the colour's hex name, followed by the
    // text and trailing spaces that keep the items apart; QColor(192, 220, 192) gives
    // background-color:#c0dcc0.
    return QStringLiteral("<span style=\"background-color:%1;\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;%2&nbsp;&nbsp;&nbsp;")
        .arg(c.name(), text);
}
} // namespace

TPlanningPanel::TPlanningPanel(WorkspaceContext &ctx) : TEmptyPanel(ctx)
{
    setCaption(QStringLiteral("Planning anual"));
    setImageIndex(49);
    QToolBar *tb = AddToolBar(QStringLiteral("Planning"), false);
    m_previous = tb->addAction(style()->standardIcon(QStyle::SP_ArrowLeft), QStringLiteral("Anterior"),
                               this, &TPlanningPanel::actPreviousExecute);
    m_previous->setToolTip(QStringLiteral("Año anterior"));
    m_previous->setStatusTip(QStringLiteral("Año anterior"));
    // Disabled until ShowIn places the view on the plan's first year, which has no earlier year
    // before it.
    m_previous->setEnabled(false);
    m_next = tb->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Siguiente"),
                           this, &TPlanningPanel::actNextExecute);
    m_next->setToolTip(QStringLiteral("Año siguiente"));
    m_next->setStatusTip(QStringLiteral("Año siguiente"));

    m_view = new YearView;
    auto *scroll = new QScrollArea(contentArea());
    scroll->setWidget(m_view);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_legend = new QLabel(contentArea());
    m_legend->setContentsMargins(6, 4, 6, 4);
    m_legend->setText(legendItem(QColor(192, 220, 192), QStringLiteral("Financiación"))
                      + legendItem(QColor(160, 210, 100), QStringLiteral("Cuotas"))
                      + legendItem(QColor(166, 202, 240), QStringLiteral("Inversiones"))
                      + legendItem(QColor(210, 100, 100), QStringLiteral("Gastos")));
    auto *lay = new QVBoxLayout(contentArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(scroll, 1);
    lay->addWidget(m_legend);
    SetLastControl(scroll);
}

void TPlanningPanel::ShowIn(QWidget *host)
{
    TEmptyPanel::ShowIn(host);
    // Events are built once per panel; later showings keep the view and the year it shows.
    if (m_built)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_built is set only after both steps run, so if building throws, it is tried again on the
    // next showing.
    runGuarded(*context().messages, [&] {
        m_view->setEvents(buildPlanningEvents(*context().dtm));
        m_view->setYear(planCalendar(*context().dtm).ano);
        m_built = true;
    });
    QApplication::restoreOverrideCursor();
    updateButtons();
}

void TPlanningPanel::updateButtons()
{
    const PlanCalendar cal = planCalendar(*context().dtm);
    m_previous->setEnabled(m_view->year() > cal.ano);
    // The last year is ano + years - 1: a plan that starts in 2024 and lasts 3 years ends in 2026,
    // so next is disabled on 2026.
    m_next->setEnabled(m_view->year() < cal.ano + cal.years - 1);
}

void TPlanningPanel::actNextExecute()
{
    const PlanCalendar cal = planCalendar(*context().dtm);
    if (m_view->year() < cal.ano + cal.years - 1)
        m_view->setYear(m_view->year() + 1);
    updateButtons();
}

void TPlanningPanel::actPreviousExecute()
{
    const PlanCalendar cal = planCalendar(*context().dtm);
    if (m_view->year() > cal.ano)
        m_view->setYear(m_view->year() - 1);
    updateButtons();
}

} // namespace veltaro
