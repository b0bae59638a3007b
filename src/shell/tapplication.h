#pragma once

#include <QApplication>

#include <exception>

namespace veltaro {

// The Qt application of the desktop program. Exceptions must not cross Qt's event loop: one
// that escapes an event handler or a slot ends here and goes to the handler of unexpected
// errors (the crash report) instead of ending the program with the plan unsaved. Errors that
// end the program anyway (std::terminate) are reported through the same handler.
class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Hands an escaped exception to the current handler, or shows it in a plain box.
    static void handleEscaped(std::exception_ptr error);
};

} // namespace veltaro
