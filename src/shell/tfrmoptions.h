#pragma once

#include "tconfig.h"

#include <QDialog>

class QCheckBox;

namespace veltaro {

// "Opciones del programa": whether the welcome screen is shown at start and whether a new plan
// starts with the wizard. "Aceptar" stores both, "Cancelar" nothing.
class TfrmOptions : public QDialog
{
    Q_OBJECT

public:
    TfrmOptions(TConfig &config, QWidget *parent = nullptr);

    QCheckBox *startupCheck() const { return m_startup; }
    QCheckBox *wizardCheck() const { return m_wizard; }
    void accept() override;

private:
    TConfig &m_config;
    QCheckBox *m_startup;
    QCheckBox *m_wizard;
};

} // namespace veltaro
