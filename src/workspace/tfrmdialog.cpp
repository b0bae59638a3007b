/*
 * Builds the shared modal dialog frame. A group box's vertical layout holds a derived dialog's
 * controls, the message line sits beneath it, and a right-aligned row holds "Aceptar" and
 * "Cancelar", wired to accept and reject. The window is sized by its contents.
 */
#include "tfrmdialog.h"
#include "tmessageline.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace veltaro {

TfrmDialog::TfrmDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    m_group = new QGroupBox(this);
    m_groupLayout = new QVBoxLayout(m_group);
    m_messages = new TMessageLine(this);
    m_ok = new QPushButton(QStringLiteral("Aceptar"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    // Cancel never becomes the default button while it has the focus, so Enter still triggers the
    // default "Aceptar" button.
    m_cancel->setAutoDefault(false);
    for (QPushButton *b : {m_ok, m_cancel})
        b->setMinimumWidth(90);
    m_buttons = new QHBoxLayout;
    // The leading stretch keeps the two buttons against the right edge of the row.
    m_buttons->addStretch(1);
    m_buttons->addWidget(m_ok);
    m_buttons->addWidget(m_cancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_group, 1);
    lay->addWidget(m_messages);
    lay->addLayout(m_buttons);
    // SetFixedSize makes the window exactly its layout's size hint, so it follows the controls a
    // derived dialog adds and the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace veltaro
