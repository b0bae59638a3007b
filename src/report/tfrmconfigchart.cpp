/*
 * Ties three sliders and a checkbox to a chart settings object held by reference. Each change
 * writes all four values back and calls the apply hook, so the chart follows at once. The dialog's
 * result tells whether anything changed.
 */
#include "tfrmconfigchart.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace veltaro {

namespace {

QSlider *slider(int min, int max, int value, QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setRange(min, max);
    // A stored value outside the range is shown at the nearest end of the range.
    s->setValue(std::clamp(value, min, max));
    s->setTickPosition(QSlider::TicksBelow);
    // Integer division: 270..360 gives ticks every 10 and 0..100 every 11.
    s->setTickInterval((max - min) / 9);
    s->setMinimumWidth(220);
    return s;
}

} // namespace

TfrmConfigChart::TfrmConfigChart(TChartSettings &settings, std::function<void()> apply, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_apply(std::move(apply))
{
    setWindowTitle(QStringLiteral("Vista 3D"));
    auto *form = new QFormLayout;
    // Values are set before the signals are connected, so filling the dialog does not count as a
    // change.
    m_rotation = slider(270, 360, settings.rotation, this);
    m_elevation = slider(270, 360, settings.elevation, this);
    m_perspective = slider(0, 100, settings.perspective, this);
    form->addRow(QStringLiteral("Rotación"), m_rotation);
    form->addRow(QStringLiteral("Elevación"), m_elevation);
    form->addRow(QStringLiteral("Perspectiva"), m_perspective);
    m_automatic = new QCheckBox(QStringLiteral("Posición y perspectiva automáticas"), this);
    m_automatic->setChecked(settings.orthogonal);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::AcceptRole);
    QPushButton *help = buttons->addButton(QStringLiteral("Ayuda"), QDialogButtonBox::HelpRole);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(m_automatic);
    lay->addWidget(buttons);

    for (QSlider *s : {m_rotation, m_elevation, m_perspective})
        connect(s, &QSlider::valueChanged, this, &TfrmConfigChart::update);
    connect(m_automatic, &QCheckBox::toggled, this, &TfrmConfigChart::update);
    connect(close, &QPushButton::clicked, this, &TfrmConfigChart::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (openHelp)
            openHelp(HelpTopic);
    });
    // Done here because update, which keeps this in step later, has not run yet.
    for (QSlider *s : {m_rotation, m_elevation, m_perspective})
        s->setEnabled(!m_automatic->isChecked());
}

void TfrmConfigChart::reject()
{
    // Every close that goes through reject (the button, Escape or the window's close) reports
    // Accepted when something changed.
    done(m_changed ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmConfigChart::update()
{
    // All four values are rewritten from the controls, whichever one changed.
    m_settings.rotation = m_rotation->value();
    m_settings.elevation = m_elevation->value();
    m_settings.perspective = m_perspective->value();
    m_settings.orthogonal = m_automatic->isChecked();
    for (QSlider *s : {m_rotation, m_elevation, m_perspective})
        s->setEnabled(!m_settings.orthogonal);
    m_changed = true;
    if (m_apply)
        m_apply();
}

} // namespace veltaro
