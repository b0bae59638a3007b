#pragma once

#include <QString>

namespace veltaro {

enum class Answer { None, Ok, Cancel, Yes, No, Retry, Abort };
enum class BoxIcon { Information, Warning, Error, Question };
enum class BoxButtons { Ok, YesNo, YesNoCancel };

// The main window's help bar: where refusals of the data rules are shown with a short sound.
class IMessageDisplay
{
public:
    virtual ~IMessageDisplay() = default;
    virtual void ShowMessage(const QString &text) = 0;
    virtual void ClearMessage() = 0;
};

// Shows a modal box and returns the answer. The windows layer implements it with real dialogs;
// the command-line tool prints; tests record.
class IMessageBoxes
{
public:
    virtual ~IMessageBoxes() = default;
    virtual Answer TaskMessage(const QString &caption, const QString &main, BoxButtons buttons,
                               BoxIcon icon, const QString &detail) = 0;
};

// Every message the program shows goes through here, so that boxes look alike and refusals of
// the data rules land in the help bar when there is one.
class TUserMessages
{
public:
    explicit TUserMessages(IMessageBoxes *boxes = nullptr) : m_boxes(boxes) {}

    void setDisplay(IMessageDisplay *display) { m_display = display; }
    IMessageDisplay *display() const { return m_display; }
    void setBoxes(IMessageBoxes *boxes) { m_boxes = boxes; }
    IMessageBoxes *boxes() const { return m_boxes; }

    // A refusal: the help bar when there is one, else a warning box.
    void Warn(const QString &text);
    void ClearMessage();
    bool AskYesNo(const QString &caption, const QString &main, const QString &detail);
    void Inform(const QString &caption, const QString &main, const QString &detail);
    Answer AskYesNoCancel(const QString &caption, const QString &main, const QString &detail);
    void WarnBox(const QString &main, const QString &detail);
    void ErrorBox(const QString &main, const QString &detail);
    // The classic single-text boxes.
    Answer MessageBoxText(const QString &text, const QString &caption, BoxIcon icon,
                          BoxButtons buttons = BoxButtons::Ok);
    Answer ErrorMessage(const QString &text);

private:
    Answer show(const QString &caption, const QString &main, BoxButtons buttons, BoxIcon icon,
                const QString &detail);

    IMessageDisplay *m_display = nullptr;
    IMessageBoxes *m_boxes = nullptr;
};

// Boxes for programs without windows: the text goes to standard error and questions take
// their safe answer (No, Cancel).
class StderrMessageBoxes : public IMessageBoxes
{
public:
    Answer TaskMessage(const QString &caption, const QString &main, BoxButtons buttons,
                       BoxIcon icon, const QString &detail) override;
};

} // namespace veltaro
