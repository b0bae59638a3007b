/*
 * Helpers that run the built command-line tool without any display settings and collect its exit
 * status and both output streams, and that hash a file with SHA-256 so tests can compare the files
 * it writes.
 */
#include "clirun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace veltaro::test {

CliRun runCli(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QDir(qEnvironmentVariable("VELTARO_TEST_BIN")).filePath(QStringLiteral("veltaro-cli")), args);
    // Waits at most 120 seconds, then reads the exit code and both streams as they stand.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace veltaro::test
