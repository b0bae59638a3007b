#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veltaro::test {

// What one run of the command-line tool gave.
struct CliRun
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the built veltaro-cli with the arguments, as a script does: without a display.
CliRun runCli(const QStringList &args);

// The SHA-256 of a file's bytes (empty bytes' digest when it cannot be read).
QByteArray fileDigest(const QString &path);

} // namespace veltaro::test
