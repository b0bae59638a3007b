#pragma once

#include "chartsettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QSlider;

namespace veltaro {

// "Vista 3D": the 3-D view of a chart (rotation, elevation, perspective, or the automatic
// view). Every change is applied at once through `apply`; the dialog is accepted when anything
// was changed, so that the panel then saves the chart settings.
class TfrmConfigChart : public QDialog
{
    Q_OBJECT

public:
    TfrmConfigChart(TChartSettings &settings, std::function<void()> apply, QWidget *parent = nullptr);

    // "Ayuda" opens this topic through the hook.
    static constexpr int HelpTopic = 5502;
    std::function<void(int)> openHelp;

    QSlider *rotation() const { return m_rotation; }
    QSlider *elevation() const { return m_elevation; }
    QSlider *perspective() const { return m_perspective; }
    QCheckBox *automatic() const { return m_automatic; }
    bool changed() const { return m_changed; }
    // Closing in any way answers whether something changed.
    void reject() override;

private:
    void update();

    TChartSettings &m_settings;
    std::function<void()> m_apply;
    QSlider *m_rotation;
    QSlider *m_elevation;
    QSlider *m_perspective;
    QCheckBox *m_automatic;
    bool m_changed = false;
};

} // namespace veltaro
