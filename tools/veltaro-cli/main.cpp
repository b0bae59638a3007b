// veltaro-cli: the plan core without windows, for scripts, batch work and tests.

#include "clicommands.h"

#ifdef VELTARO_CLI_RENDER
#include "cliexport.h"

#include <QApplication>
#endif

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace veltaro::cli;

int main(int argc, char **argv)
{
    // Only the commands that draw charts get a windowing system, and an off-screen one: the
    // others never need a display.
    std::unique_ptr<QCoreApplication> application;
#ifdef VELTARO_CLI_RENDER
    // argv is decoded by hand because the choice of platform must be made before any application
    // object exists.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    if (!raw.isEmpty() && raw.first() == QLatin1String("export") && exportNeedsWindows(raw)) {
        // QT_QPA_PLATFORM is set before QApplication is constructed, which selects the offscreen
        // platform, so no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    }
#endif
    // Every other command, and any build without rendering, gets the windowless core application.
    if (!application)
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    // The organization and application names are set before any command builds a Session.
    QCoreApplication::setOrganizationName(QStringLiteral("Qvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Veltaro"));
    QStringList args = app.arguments().mid(1);
    // With no command, usage goes to stderr with status 2; an explicit help request prints to
    // stdout and returns 0.
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    QTextStream out(stdout);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        out << usageText() << '\n';
        return 0;
    }
    // An Error escaping a command prints its what() and becomes Failed; other exception types are
    // not caught here.
    try {
        if (command == QLatin1String("new"))
            return cmdNew(args, out);
        if (command == QLatin1String("info"))
            return cmdInfo(args, out);
        if (command == QLatin1String("tables"))
            return cmdTables(args, out);
        if (command == QLatin1String("table"))
            return cmdTable(args, out);
        if (command == QLatin1String("check"))
            return cmdCheck(args, out);
#ifdef VELTARO_CLI_RENDER
        if (command == QLatin1String("export"))
            return cmdExport(args, out);
#endif
    } catch (const veltaro::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return Failed;
    }
    // Also reached for export when the tool is built without VELTARO_CLI_RENDER.
    return usage(QStringLiteral("Orden desconocida: %1").arg(command));
}
