/*
 * Shows the program's message boxes with QMessageBox: Prepare fills a box from the caption, texts,
 * icon and button kind, and TaskMessage runs it modally over the active window and maps the
 * clicked standard button back to an Answer.
 */
#include "qtmessageboxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace veltaro {

Answer QtMessageBoxes::TaskMessage(const QString &caption, const QString &main, BoxButtons buttons, BoxIcon icon,
                                   const QString &detail)
{
    QMessageBox box(QApplication::activeWindow());
    Prepare(box, caption, main, buttons, icon, detail);
    // On an Ok box a No result is reported as Ok; Close and Abort both give Abort, and any other
    // result, Ok included, gives Ok.
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return buttons == BoxButtons::Ok ? Answer::Ok : Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Close:
    case QMessageBox::Abort: return Answer::Abort;
    default: return Answer::Ok;
    }
}

void QtMessageBoxes::Prepare(QMessageBox &box, const QString &caption, const QString &main, BoxButtons buttons,
                             BoxIcon icon, const QString &detail)
{
    // An empty caption takes the program's name as the title.
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("Qvo Veltaro") : caption);
    // Plain text, so markup in a message is shown as typed; each carriage return becomes a line
    // break, so text written with them still shows on separate lines.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(main).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (!detail.isEmpty())
        box.setInformativeText(QString(detail).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (icon) {
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case BoxButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default so that Enter confirms; in the three-button box Escape answers
        // Cancel.
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case BoxButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // A message box sizes itself to its buttons, which wraps a sentence into a narrow column of
    // many lines; a spacer across its grid gives it a reading width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(MinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

} // namespace veltaro
