/*
 * Turns exceptions into an ErrorInfo and routes them by kind. Silent errors are dropped, refusals
 * go to the help bar, invalid values get a warning box, and the rest open the report dialog, whose
 * accepted report is sent through TQvoFeedback. A global pointer, set by the newest TExceptionHnd
 * and cleared by its own destructor, lets the std::terminate handler reach the handler in charge.
 * The m_handling flag is raised while a box or the dialog is up; it turns errors raised meanwhile
 * into a plain box and keeps HandleFatal from opening a second report.
 */
#include "texceptionhnd.h"

#include "errors.h"
#include "httpclient.h"
#include "machinereport.h"
#include "tfrmexcreport.h"
#include "tfrmfile.h"
#include "tqvoapp.h"
#include "tqvofeedback.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace veltaro {

namespace {

// The handler onTerminate reports through; only the destructor of the object it points to clears
// it.
TExceptionHnd *g_handler = nullptr;

// Uses the Itanium ABI demangler and falls back to the raw name when the status is non-zero. The
// demangler allocates its buffer with malloc, hence std::free, which is harmless on null.
QString demangle(const char *name)
{
    if (!name)
        return QStringLiteral("Excepción desconocida");
    int status = 0;
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && readable ? readable : name);
    std::free(readable);
    return result;
}

// Never returns: whether or not a report was shown, it removes the work folders and aborts.
[[noreturn]] void onTerminate()
{
    // Only the first entry builds and shows a report, for example when terminate is raised again
    // while reporting or from a second thread; later entries go straight to cleanup and abort.
    static std::atomic_bool entered{false};
    if (!entered.exchange(true)) {
        ErrorInfo info;
        if (std::exception_ptr error = std::current_exception()) {
            info = describeError(error);
            // Forced to Unexpected whatever class was thrown, so the report dialog is what the
            // user sees.
            info.kind = ErrorInfo::Kind::Unexpected;
        } else {
            info.className = QStringLiteral("std::terminate");
            info.message = QStringLiteral("Se ha producido un error grave y el programa no puede continuar.");
        }
        TExceptionHnd *handler = TExceptionHnd::current();
        QCoreApplication *app = QCoreApplication::instance();
        // Windows can only be shown from the thread that runs them.
        if (handler && app && QThread::currentThread() == app->thread()) {
            // Nothing may escape a terminate handler, and the cleanup and abort below must still
            // run. Control only comes back here when endProgram returns.
            try {
                handler->HandleFatal(info);
            } catch (...) {
            }
        }
    }
    removeAllWorkFolders();
    std::abort();
}

} // namespace

// Rethrows the stored exception so that the catch clauses classify it; they are tried in order.
// typeid of the caught reference gives the dynamic class, so a subclass shows its own name. Error,
// std::exception and unknown throws keep the kind Unexpected.
ErrorInfo describeError(std::exception_ptr error)
{
    ErrorInfo info;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        info.kind = ErrorInfo::Kind::Silent;
        info.className = demangle(typeid(SilentAbort).name());
    } catch (const InvalidValue &e) {
        info.kind = ErrorInfo::Kind::InvalidValue;
        info.className = demangle(typeid(e).name());
        info.message = e.message();
    } catch (const Refusal &e) {
        info.kind = ErrorInfo::Kind::Refusal;
        info.className = demangle(typeid(e).name());
        info.message = e.message();
    } catch (const Error &e) {
        info.className = demangle(typeid(e).name());
        info.message = e.message();
    } catch (const std::exception &e) {
        info.className = demangle(typeid(e).name());
        info.message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // For a throw that is not a std::exception, such as an int, the ABI still reports the
        // type; the pointer is null when there is none.
        const std::type_info *type = abi::__cxa_current_exception_type();
        info.className = demangle(type ? type->name() : nullptr);
        info.message = QStringLiteral("Error desconocido.");
    }
    return info;
}

TExceptionHnd::TExceptionHnd(TQvoApp &app) : m_app(app)
{
    ProgramName = app.Title();
    // Each new handler replaces the previous one as the one onTerminate uses.
    g_handler = this;
}

TExceptionHnd::~TExceptionHnd()
{
    if (g_handler == this)
        g_handler = nullptr;
}

TExceptionHnd *TExceptionHnd::current()
{
    return g_handler;
}

void TExceptionHnd::installTerminateHandler()
{
    std::set_terminate(&onTerminate);
}

void TExceptionHnd::HandleError(std::exception_ptr error)
{
    HandleError(describeError(error));
}

void TExceptionHnd::HandleError(const ErrorInfo &error)
{
    // Silent errors and refusals bypass m_handling: they never open the report dialog.
    switch (error.kind) {
    case ErrorInfo::Kind::Silent:
        return;
    case ErrorInfo::Kind::Refusal:
        // A refusal of the data rules: the help bar, as where it was raised.
        m_app.GetMessages().Warn(error.message);
        return;
    default:
        break;
    }
    if (m_handling) {
        // An error while reporting: the plain box, never a second report.
        m_app.GetMessages().ErrorBox(QStringLiteral("Se ha producido un error"), error.message);
        return;
    }
    if (error.kind == ErrorInfo::Kind::InvalidValue) {
        // Raised around the modal box, so an error inside its event loop gets the plain box
        // instead.
        m_handling = true;
        m_app.GetMessages().MessageBoxText(QStringLiteral("El valor introducido en el campo no es correcto: corríjalo o "
                                                          "pulse Esc para borrarlo."),
                                           QStringLiteral("Advertencia"), BoxIcon::Warning);
        m_handling = false;
        return;
    }
    // canContinue true: the dialog offers "Continuar".
    report(error, true);
}

void TExceptionHnd::HandleFatal(const ErrorInfo &error)
{
    // If a report is already open, for example when terminate is raised from inside its dialog,
    // the program ends without a second one.
    if (!m_handling)
        report(error, false);
    terminateNow();
}

void TExceptionHnd::report(const ErrorInfo &error, bool canContinue)
{
    // Resets m_handling on every way out, including the early return and exceptions.
    struct Guard
    {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_handling);

    // Sending is offered only with a positive ProgramID, and the same test below stops the send.
    TfrmExcReport dlg(error.className, error.message, ProgramID > 0, canContinue);
    if (m_reportedBefore)
        dlg.setSender(m_userName, m_email);
    dlg.confirmTerminate = [this] {
        return m_app.GetMessages().AskYesNo(QStringLiteral("Terminar aplicación"), QStringLiteral("¿Está seguro?"),
                                            QStringLiteral("Si cierra la aplicación ahora, perderá los datos no guardados."));
    };
    dlg.onTerminate = [this] { terminateNow(); };
    // Only Accepted, which is the second press of "Enviar informe", goes on. "Continuar" rejects,
    // and "Terminar" leaves through onTerminate.
    const int answer = runDialog ? runDialog(dlg) : dlg.exec();
    if (answer != QDialog::Accepted || ProgramID <= 0)
        return;
    // The dialog stays in sight while the report goes.
    dlg.show();
    // Repaints the dialog without letting the user act while the report is sent.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_userName = dlg.userName();
    m_email = dlg.email();
    m_reportedBefore = true;
    const QString text = BuildReport(error);
    const BusyCursor busy;
    TQvoFeedback feedback(m_app.serviceSettings(), ProgramID, ProgramName);
    m_lastSent = feedback.SendError(m_userName, m_email, text, dlg.description());
}

QString TExceptionHnd::BuildReport(const ErrorInfo &error) const
{
    // Example: class "std::runtime_error", message "x" and no extra lines give
    // "std::runtime_error", "x", "", then the machine lines, joined with CRLF.
    QStringList lines{error.className, error.message};
    if (!AditionalText.isEmpty())
        lines << QString() << AditionalText;
    lines << QString();
    lines << (machineFacts ? machineFacts() : machineReport());
    return lines.join(QStringLiteral("\r\n"));
}

void TExceptionHnd::terminateNow()
{
    if (endProgram) {
        endProgram();
        return;
    }
    // At once: no questions, no saving; only the working copy of the plan is removed.
    removeAllWorkFolders();
    std::_Exit(EXIT_FAILURE);
}

} // namespace veltaro
