// veltaro-cli: the plan core without windows, for scripts, batch work and tests.

#include "clicommands.h"

#include <QCoreApplication>

#include <cstdio>

using namespace veltaro::cli;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Qvo"));
    QCoreApplication::setApplicationName(QStringLiteral("Veltaro"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    QTextStream out(stdout);
    try {
        if (command == QLatin1String("new"))
            return cmdNew(args, out);
        if (command == QLatin1String("info"))
            return cmdInfo(args, out);
        if (command == QLatin1String("tables"))
            return cmdTables(args, out);
        if (command == QLatin1String("table"))
            return cmdTable(args, out);
    } catch (const veltaro::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return Failed;
    }
    return usage(QStringLiteral("Orden desconocida: %1").arg(command));
}
