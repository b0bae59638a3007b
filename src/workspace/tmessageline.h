#pragma once

#include "usermessages.h"

#include <QFrame>

class QLabel;

namespace veltaro {

// The help bar of a modal window: while the window is open, the refusals of the data rules are
// shown in this line inside it (with the same short sound as in the main window) instead of in
// the main window's help bar, which the window covers. It hides itself while empty.
class TMessageLine : public QFrame, public IMessageDisplay
{
    Q_OBJECT

public:
    explicit TMessageLine(QWidget *parent = nullptr);
    ~TMessageLine() override;

    // Takes the place of the messages' display until release (or destruction), which puts the
    // previous display back.
    void capture(TUserMessages &messages);
    void release();

    void ShowMessage(const QString &text) override;
    void ClearMessage() override;
    QString text() const;

private:
    QLabel *m_icon;
    QLabel *m_text;
    TUserMessages *m_messages = nullptr;
    IMessageDisplay *m_previous = nullptr;
};

} // namespace veltaro
