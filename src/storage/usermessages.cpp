/*
 * Sends every message the program shows through one object. Warn shows its text in the help-bar
 * display when one is set. Every other call picks a caption, buttons and an icon and passes them
 * to show, which hands them to the boxes object. With no boxes object, no box appears and every
 * call answers None. StderrMessageBoxes is one boxes object: it prints the message and returns a
 * fixed answer for each set of buttons.
 */
#include "usermessages.h"

#include <cstdio>

namespace veltaro {

Answer TUserMessages::show(const QString &caption, const QString &main, BoxButtons buttons,
                           BoxIcon icon, const QString &detail)
{
    // With no boxes object nothing is shown, so AskYesNo yields false and AskYesNoCancel yields
    // None.
    if (!m_boxes)
        return Answer::None;
    return m_boxes->TaskMessage(caption, main, buttons, icon, detail);
}

void TUserMessages::Warn(const QString &text)
{
    if (m_display)
        m_display->ShowMessage(text);
    else
        show(QStringLiteral("Advertencia"), text, BoxButtons::Ok, BoxIcon::Warning, QString());
}

void TUserMessages::ClearMessage()
{
    if (m_display)
        m_display->ClearMessage();
}

bool TUserMessages::AskYesNo(const QString &caption, const QString &main, const QString &detail)
{
    // Any answer but Yes counts as no, including None when no box can be shown.
    return show(caption, main, BoxButtons::YesNo, BoxIcon::Question, detail) == Answer::Yes;
}

void TUserMessages::Inform(const QString &caption, const QString &main, const QString &detail)
{
    show(caption, main, BoxButtons::Ok, BoxIcon::Information, detail);
}

Answer TUserMessages::AskYesNoCancel(const QString &caption, const QString &main,
                                     const QString &detail)
{
    return show(caption, main, BoxButtons::YesNoCancel, BoxIcon::Question, detail);
}

void TUserMessages::WarnBox(const QString &main, const QString &detail)
{
    show(QStringLiteral("Advertencia"), main, BoxButtons::Ok, BoxIcon::Warning, detail);
}

void TUserMessages::ErrorBox(const QString &main, const QString &detail)
{
    show(QStringLiteral("Error"), main, BoxButtons::Ok, BoxIcon::Error, detail);
}

Answer TUserMessages::MessageBoxText(const QString &text, const QString &caption, BoxIcon icon,
                                     BoxButtons buttons)
{
    return show(caption, text, buttons, icon, QString());
}

Answer TUserMessages::ErrorMessage(const QString &text)
{
    return show(QStringLiteral("Error"), text, BoxButtons::Ok, BoxIcon::Error, QString());
}

Answer StderrMessageBoxes::TaskMessage(const QString &caption, const QString &main,
                                       BoxButtons buttons, BoxIcon icon, const QString &detail)
{
    QString text = main;
    // The detail goes on its own line after the main text. A "\r\n" pair becomes two line breaks
    // after the replace below.
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    // The icon is not printed. Each button set gets its most cautious answer: Ok for a single
    // button, No for yes/no, and Cancel for yes/no/cancel.
    switch (buttons) {
    case BoxButtons::Ok: return Answer::Ok;
    case BoxButtons::YesNo: return Answer::No;
    case BoxButtons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::None;
}

} // namespace veltaro
