/*
 * Draws one year of planning events as a calendar: a header with the year and the weekday
 * initials, then one row per month whose days sit in weekday-aligned columns, and a rounded bar
 * for each event that starts in that year. Row heights, bar rectangles and labels are computed
 * again from m_events, m_year, the widget's width and its font on every call. Because of this,
 * paintEvent, shownLabel and the tooltip handler always agree on where each bar lies. The two
 * setters only store their value and request new geometry and a repaint.
 */
#include "yearview.h"
#include "utils.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace veltaro {

YearView::YearView(QWidget *parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void YearView::setEvents(QList<PlanningEvent> events)
{
    m_events = std::move(events);
    updateGeometry();
    update();
}

void YearView::setYear(int year)
{
    m_year = year;
    updateGeometry();
    update();
}

int YearView::visibleEventCount() const
{
    int n = 0;
    for (const PlanningEvent &e : m_events)
        n += e.start.year() == m_year ? 1 : 0;
    return n;
}

QFont YearView::boldFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

int YearView::monthColumnWidth() const
{
    // The names are drawn in bold: measured in the regular font, "Septiembre" lost its end.
    const QFontMetrics bold(boldFont());
    int widest = 0;
    for (int m = 1; m <= 12; ++m)
        widest = std::max(widest, bold.horizontalAdvance(MonthNameEs(m)));
    // Sixteen pixels of padding are added to the widest bold month name.
    return widest + 16;
}

QString YearView::labelText(const PlanningEvent &e)
{
    // Name, kind and amount, as one line.
    return e.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(" · "));
}

QRectF YearView::labelRect(const Bar &bar) const
{
    // The label starts 4 pixels inside the bar and runs to 4 pixels short of the right edge, so it
    // can extend past a short bar; the width is never negative.
    return QRectF(bar.rect.left() + 4, bar.rect.top(), std::max(0.0, width() - 4 - (bar.rect.left() + 4)), bar.rect.height());
}

QString YearView::shownLabel(int eventIndex) const
{
    // The layout is recomputed on every call; an event outside the shown year has no bar, and an
    // empty string is returned for it.
    for (const Bar &b : layoutBars())
        if (b.index == eventIndex)
            return fontMetrics().elidedText(labelText(m_events.at(eventIndex)), Qt::ElideRight, int(labelRect(b).width()));
    return {};
}

int YearView::headerHeight() const
{
    return fontMetrics().height() + 8;
}

int YearView::laneHeight() const
{
    return fontMetrics().height() + 4;
}

int YearView::columnOfDay(const QDate &d) const
{
    const QDate first(d.year(), d.month(), 1);
    // Columns run Monday first and ignore week breaks. For example, in a month whose 1st is a
    // Wednesday (dayOfWeek 3) the offset is 2, so day 10 falls in column 11.
    return first.dayOfWeek() - 1 + d.day() - 1;
}

QList<int> YearView::rowHeights() const
{
    // Each month row holds the day numbers and, per resource, as many lanes as events of that
    // resource begin in the month (at least one).
    QList<int> heights;
    for (int m = 1; m <= 12; ++m) {
        int r1 = 0, r2 = 0;
        for (const PlanningEvent &e : m_events) {
            if (e.start.year() != m_year || e.start.month() != m)
                continue;
            (e.resource == 1 ? r1 : r2) += 1;
        }
        // Example: a month with two resource-1 events and none of the other kind has
        // max(1,2)+max(1,0) = 3 lanes, so its height is font height + 4 + 3 lanes + 4.
        heights << fontMetrics().height() + 4 + (std::max(1, r1) + std::max(1, r2)) * laneHeight() + 4;
    }
    return heights;
}

QList<YearView::Bar> YearView::layoutBars() const
{
    QList<Bar> bars;
    // Day widths are fractional, so the day columns fill exactly the width left beside the month
    // names.
    const double dayW = double(width() - monthColumnWidth()) / DayColumns;
    const QList<int> heights = rowHeights();
    int top = headerHeight();
    for (int m = 1; m <= 12; ++m) {
        int r1 = 0, r2 = 0;
        // Resource-1 events are counted first so that the other events start below all resource-1
        // lanes.
        for (const PlanningEvent &e : m_events)
            if (e.start.year() == m_year && e.start.month() == m && e.resource == 1)
                ++r1;
        const int lanes1 = std::max(1, r1);
        int lane1 = 0;
        for (int i = 0; i < m_events.size(); ++i) {
            const PlanningEvent &e = m_events.at(i);
            if (e.start.year() != m_year || e.start.month() != m)
                continue;
            // Example: with two resource-1 events the others take lanes 2, 3 and so on. With none,
            // lanes1 is 1, so the others start at lane 1 and lane 0 stays empty.
            const int lane = e.resource == 1 ? lane1++ : lanes1 + r2++;
            const int col = columnOfDay(e.start);
            const double y = top + fontMetrics().height() + 4 + lane * laneHeight();
            // Each bar is inset by one pixel on every side and spans e.days columns from its start
            // column, in the order of m_events.
            bars.append({QRectF(monthColumnWidth() + col * dayW + 1, y + 1, e.days * dayW - 2, laneHeight() - 2), i});
        }
        // The row heights come from the same rowHeights result that paintEvent uses, so bars and
        // rows stay aligned.
        top += heights.at(m - 1);
    }
    return bars;
}

QSize YearView::sizeHint() const
{
    int h = headerHeight();
    for (int rh : rowHeights())
        h += rh;
    // The preferred width gives 28 pixels to each day column; minimumSizeHint allows 16, at the
    // same height.
    return QSize(monthColumnWidth() + DayColumns * 28, h + 1);
}

QSize YearView::minimumSizeHint() const
{
    return QSize(monthColumnWidth() + DayColumns * 16, sizeHint().height());
}

void YearView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    const double dayW = double(width() - monthColumnWidth()) / DayColumns;
    // Spanish weekday initials, Monday first, matching the Monday-based columns of columnOfDay.
    static const QString weekDays[] = {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("X"), QStringLiteral("J"),
                                       QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")};
    // Header: the year and the weekday initials.
    p.fillRect(QRect(0, 0, width(), headerHeight()), pal.button());
    p.setPen(pal.buttonText().color());
    const QFont bold = boldFont();
    p.setFont(bold);
    p.drawText(QRect(4, 0, monthColumnWidth() - 8, headerHeight()), Qt::AlignVCenter | Qt::AlignLeft, QString::number(m_year));
    p.setFont(font());
    for (int c = 0; c < DayColumns; ++c)
        p.drawText(QRectF(monthColumnWidth() + c * dayW, 0, dayW, headerHeight()), Qt::AlignCenter, weekDays[c % 7]);

    const QList<int> heights = rowHeights();
    int top = headerHeight();
    const QColor grid = pal.mid().color();
    const QColor weekend = pal.alternateBase().color();
    for (int m = 1; m <= 12; ++m) {
        const int h = heights.at(m - 1);
        const QDate first(m_year, m, 1);
        const int offset = first.dayOfWeek() - 1;
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const int c = offset + d - 1;
            const QRectF cell(monthColumnWidth() + c * dayW, top, dayW, h);
            // Columns 5 and 6 of each week are Saturday and Sunday.
            if (c % 7 >= 5)
                p.fillRect(cell, weekend);
            p.setPen(grid);
            p.drawRect(cell);
            p.setPen(pal.text().color());
            p.drawText(cell.adjusted(2, 1, -2, 0), Qt::AlignTop | Qt::AlignRight, QString::number(d));
        }
        p.setPen(grid);
        p.drawLine(0, top, width(), top);
        p.setPen(pal.text().color());
        p.setFont(bold);
        p.drawText(QRect(4, top, monthColumnWidth() - 8, h), Qt::AlignVCenter | Qt::AlignLeft, MonthNameEs(m));
        p.setFont(font());
        top += h;
    }
    p.setPen(grid);
    p.drawLine(0, top, width(), top);

    // Antialiasing is turned on only after the grid lines, so it affects only the rounded bars and
    // the labels.
    p.setRenderHint(QPainter::Antialiasing);
    const QList<Bar> bars = layoutBars();
    // All bars are drawn before any label, so a label that runs past its bar stays on top of
    // neighbouring bars.
    for (const Bar &b : bars) {
        const PlanningEvent &e = m_events.at(b.index);
        p.setPen(e.color.darker(140));
        p.setBrush(e.color);
        p.drawRoundedRect(b.rect, 3, 3);
    }
    // Past its bar a label lies on a light backdrop, so that the day lines do not cross it.
    QColor backdrop = pal.base().color();
    // The backdrop is only partly opaque, so the day cells still show faintly through it.
    backdrop.setAlpha(215);
    for (const Bar &b : bars) {
        const QRectF where = labelRect(b);
        const QString label = fontMetrics().elidedText(labelText(m_events.at(b.index)), Qt::ElideRight, int(where.width()));
        const qreal end = where.left() + fontMetrics().horizontalAdvance(label) + 3;
        // The backdrop covers only the part of the label beyond the bar's right edge, plus 3
        // pixels.
        if (end > b.rect.right())
            p.fillRect(QRectF(QPointF(b.rect.right() + 1, b.rect.top()), QPointF(end, b.rect.bottom())), backdrop);
        p.setPen(pal.text().color());
        p.drawText(where, Qt::AlignVCenter | Qt::AlignLeft, label);
    }
}

bool YearView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *he = static_cast<QHelpEvent *>(event);
        for (const Bar &b : layoutBars()) {
            // The first bar, or label, under the pointer in layout order decides which event's
            // full text is shown.
            if (b.rect.contains(he->pos()) || labelRect(b).contains(he->pos())) {
                QToolTip::showText(he->globalPos(), m_events.at(b.index).text, this);
                return true;
            }
        }
        // When nothing is hit, the tooltip is hidden and the event is still reported as handled.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace veltaro
