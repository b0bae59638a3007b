/*
 * A framed, tooltip-coloured icon and text label that stands in as the message display of a
 * TUserMessages object. capture swaps it in and remembers the display it replaced; release or
 * destruction puts that display back, but only while this line is still the current one.
 * ShowMessage beeps, shows the text and makes the line visible, and ClearMessage empties and hides
 * it.
 */
#include "tmessageline.h"
#include "imagelist.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace veltaro {

TMessageLine::TMessageLine(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MessageLine"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    setPalette(pal);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(6, 3, 6, 3);
    m_icon = new QLabel(this);
    m_icon->setPixmap(ImageList::icon(50).pixmap(16, 16));
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(m_icon, 0, Qt::AlignTop);
    lay->addWidget(m_text, 1);
    setVisible(false);
}

TMessageLine::~TMessageLine()
{
    release();
}

void TMessageLine::capture(TUserMessages &messages)
{
    // Releasing first means a second capture gives the earlier messages object its own display
    // back before this line takes over the new one.
    release();
    m_messages = &messages;
    m_previous = messages.display();
    messages.setDisplay(this);
}

void TMessageLine::release()
{
    if (!m_messages)
        return;
    // If another display has taken over since the capture, it is left in place and only this
    // line's references are dropped.
    if (m_messages->display() == this)
        m_messages->setDisplay(m_previous);
    m_messages = nullptr;
    m_previous = nullptr;
}

void TMessageLine::ShowMessage(const QString &text)
{
    QApplication::beep();
    // Carriage returns become spaces, so "a\r\nb" shows as "a " then a line break then "b".
    m_text->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')));
    setVisible(true);
}

void TMessageLine::ClearMessage()
{
    m_text->clear();
    setVisible(false);
}

QString TMessageLine::text() const
{
    return m_text->text();
}

} // namespace veltaro
