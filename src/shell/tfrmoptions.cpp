/*
 * Edits two user settings, "ShowStartupForm" and "ShowWizard", through check boxes; each one reads
 * as true when it has never been stored. Only the overridden accept writes both values back and
 * syncs them. Rejecting leaves the stored values as they were.
 */
#include "tfrmoptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

TfrmOptions::TfrmOptions(TConfig &config, QWidget *parent) : QDialog(parent), m_config(config)
{
    setWindowTitle(QStringLiteral("Opciones del programa"));
    auto *group = new QGroupBox(QStringLiteral("Opciones"), this);
    m_startup = new QCheckBox(QStringLiteral("Mostrar pantalla de &bienvenida"), group);
    m_wizard = new QCheckBox(QStringLiteral("Mostrar el &asistente al crear un nuevo plan"), group);
    m_startup->setChecked(config.ReadUser(QStringLiteral("ShowStartupForm"), true).toBool());
    m_wizard->setChecked(config.ReadUser(QStringLiteral("ShowWizard"), true).toBool());
    auto *g = new QVBoxLayout(group);
    g->addWidget(m_startup);
    g->addWidget(m_wizard);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // The "Aceptar" button has the accept role, so its click reaches the overridden accept below,
    // which stores the settings.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(buttons);
    // The dialog keeps the layout's preferred size and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmOptions::accept()
{
    m_config.WriteUser(QStringLiteral("ShowStartupForm"), m_startup->isChecked());
    m_config.WriteUser(QStringLiteral("ShowWizard"), m_wizard->isChecked());
    m_config.sync();
    QDialog::accept();
}

} // namespace veltaro
