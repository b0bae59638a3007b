#pragma once

#include "planningevents.h"

#include <QWidget>

namespace veltaro {

// A read-only calendar of one year: a row per month, a cell per day (aligned by weekday, Monday
// first) and the all-day events as bars, grouped by resource inside each month row.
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
    int monthColumnWidth() const;
    int headerHeight() const;
    int laneHeight() const;
    QList<int> rowHeights() const;
    QList<Bar> layoutBars() const;
    int columnOfDay(const QDate &d) const;

    QList<PlanningEvent> m_events;
    int m_year = 0;
};

} // namespace veltaro
