#pragma once

#include "planningevents.h"

#include <QWidget>

namespace veltaro {

// A read-only calendar of one year: a row per month, a cell per day (aligned by weekday, Monday
// first) and the all-day events as bars, grouped by resource inside each month row. Every event
// has a lane of its own in its month row, so its label runs on past the bar, whole, across the
// free lane; it is cut only at the view's right edge, and the tooltip has it all.
class YearView : public QWidget
{
    Q_OBJECT

public:
    explicit YearView(QWidget *parent = nullptr);

    void setEvents(QList<PlanningEvent> events);
    const QList<PlanningEvent> &events() const { return m_events; }
    void setYear(int year);
    int year() const { return m_year; }
    // Events shown in the current year.
    int visibleEventCount() const;
    // The label drawn beside an event's bar (empty for an event of another year).
    QString shownLabel(int eventIndex) const;
    // The width of the column of month names, which fits the longest of them in bold.
    int monthColumnWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Bar
    {
        QRectF rect;
        int index;
    };
    static constexpr int DayColumns = 37;
    QFont boldFont() const;
    // Where an event's label may go: from inside its bar to the view's right edge.
    QRectF labelRect(const Bar &bar) const;
    static QString labelText(const PlanningEvent &e);
    int headerHeight() const;
    int laneHeight() const;
    QList<int> rowHeights() const;
    QList<Bar> layoutBars() const;
    int columnOfDay(const QDate &d) const;

    QList<PlanningEvent> m_events;
    int m_year = 0;
};

} // namespace veltaro
