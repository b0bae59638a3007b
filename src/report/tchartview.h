#pragma once

#include <QChartView>

namespace veltaro {

// The chart of a report panel, shown as a figure of a printed report: the chart is laid out at a
// width of its own (as in documents) with the view's proportions, and the view scales it to fit,
// so its texts grow and shrink with the window instead of staying small on a large screen.
class TChartView : public QChartView
{
    Q_OBJECT

public:
    explicit TChartView(QWidget *parent = nullptr);

    // Width at which the chart is laid out.
    static constexpr qreal LayoutWidth = 860;

    // Lays the chart out for the current view again (after the chart was rebuilt).
    void fit();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace veltaro
