/*
 * Wraps Qt's event dispatch so that an exception thrown while an event is handled is reported
 * instead of leaving the event loop, and installs the terminate handler as the application is
 * created.
 */
#include "tapplication.h"

#include "texceptionhnd.h"
#include "tqvoapp.h"

namespace veltaro {

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    TExceptionHnd::installTerminateHandler();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            handleEscaped(std::current_exception());
        } catch (...) {
            // The handler itself failed: a plain box is what is left, and nothing more may
            // leave this function.
            try {
                if (TQvoApp *app = TQvoApp::instance())
                    app->GetMessages().ErrorBox(QStringLiteral("Se ha producido un error"), describeError(std::current_exception()).message);
            } catch (...) {
            }
        }
    }
    // Reached only after an exception was caught; the event counts as not handled.
    return false;
}

void TApplication::handleEscaped(std::exception_ptr error)
{
    // A registered handler takes every error, silent ones included; without one, silent errors are
    // dropped and the others need a TQvoApp to be shown.
    if (TExceptionHnd *handler = TExceptionHnd::current()) {
        handler->HandleError(error);
        return;
    }
    const ErrorInfo info = describeError(error);
    if (info.kind == ErrorInfo::Kind::Silent)
        return;
    if (TQvoApp *app = TQvoApp::instance())
        app->GetMessages().ErrorBox(QStringLiteral("Se ha producido un error"), info.message);
}

} // namespace veltaro
