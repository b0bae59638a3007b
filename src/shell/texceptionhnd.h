#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace veltaro {

class TfrmExcReport;
class TQvoApp;

// An error as the report shows it: the exception's class and its message.
struct ErrorInfo
{
    enum class Kind { Unexpected, InvalidValue, Refusal, Silent };
    Kind kind = Kind::Unexpected;
    QString className;
    QString message;
};

// What an exception is: its demangled class name, its message and how it is handled.
ErrorInfo describeError(std::exception_ptr error);

// The application's handler of unexpected errors: every exception that escapes a command into
// the event loop, and the errors that end the program (std::terminate), come here. It shows
// the error dialog and sends the user's report to the maker's web service. While it is
// handling one error it is not the handler: an error inside the dialog gets a plain box.
class TExceptionHnd
{
public:
    explicit TExceptionHnd(TQvoApp &app);
    ~TExceptionHnd();
    TExceptionHnd(const TExceptionHnd &) = delete;
    TExceptionHnd &operator=(const TExceptionHnd &) = delete;

    // The handler in charge, if any: the one made last, until it goes.
    static TExceptionHnd *current();

    int ProgramID = 3;
    QString ProgramName;
    QStringList AditionalText;

    // An exception that escaped into the event loop.
    void HandleError(std::exception_ptr error);
    void HandleError(const ErrorInfo &error);
    // An error the program cannot go on after: the dialog without "Continuar", then the end.
    void HandleFatal(const ErrorInfo &error);

    // The report sent: the error, the extra lines and the machine's description.
    QString BuildReport(const ErrorInfo &error) const;

    QString lastUserName() const { return m_userName; }
    QString lastEmail() const { return m_email; }
    bool reportedBefore() const { return m_reportedBefore; }
    // Whether the last report reached the service (never shown to the user).
    bool lastSendResult() const { return m_lastSent; }

    // Tests replace the dialog's run, the machine description and the end of the program.
    std::function<int(TfrmExcReport &)> runDialog;
    std::function<QStringList()> machineFacts;
    std::function<void()> endProgram;

    // Installs the std::terminate handler that reports through the current handler.
    static void installTerminateHandler();

private:
    void report(const ErrorInfo &error, bool canContinue);
    void terminateNow();

    TQvoApp &m_app;
    bool m_handling = false;
    bool m_reportedBefore = false;
    bool m_lastSent = false;
    QString m_userName;
    QString m_email;
};

} // namespace veltaro
