/*
 * Builds the machine section of an error report as text lines: one fact per line, then the
 * printers and the running programs. machineReport calls the readers below in a fixed order, and
 * each reads its files under the MachineSources roots, so another folder tree can stand in for
 * /proc and /sys. A reader reports an unknown fact as empty or negative, and machineReport prints
 * NotDetected for it.
 */
#include "machinereport.h"

#include "country.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>

#include <sqlite3.h>

#include <algorithm>

namespace veltaro {

namespace {

const QString NotDetected = QStringLiteral("No detectado");

// A file that cannot be opened reads as empty, and callers treat both alike.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// "%n": thousands separators and two decimals, as the program writes numbers.
QString n(double value)
{
    return formatNumber(value, buildCountry(), 2);
}

// Returns the first ProductVersion or OOOPackageVersion value found in a versionrc, trimmed. A
// versionrc without either key, or any listed program found on the path, only marks the word
// processor as installed, which gives NotDetected; finding nothing gives "No instalado".
QString officeVersion(const MachineSources &src)
{
    bool installed = false;
    for (const QString &folder : src.officeFolders) {
        const QString rc = readText(QDir(folder).filePath(QStringLiteral("versionrc")));
        if (rc.isEmpty())
            continue;
        installed = true;
        static const QRegularExpression key(QStringLiteral("^(?:ProductVersion|OOOPackageVersion)=(.+)$"),
                                            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = key.match(rc);
        if (m.hasMatch())
            return m.captured(1).trimmed();
    }
    for (const QString &program : src.officePrograms)
        if (!QStandardPaths::findExecutable(program).isEmpty())
            installed = true;
    return installed ? NotDetected : QStringLiteral("No instalado");
}

QString systemName()
{
    const QString product = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    // The kernel part is trimmed so that a missing type and version leave no stray space.
    return QStringLiteral("%1 (%2, %3)").arg(product.isEmpty() ? NotDetected : product, kernel.trimmed(),
                                             QSysInfo::currentCpuArchitecture());
}

} // namespace

double cpuGHz(const MachineSources &src)
{
    // Only the first "cpu MHz" line counts. A value of 2400.000 gives 2.4 GHz; a missing or zero
    // value falls back to cpufreq, where 3600000 kHz gives 3.6 GHz.
    static const QRegularExpression mhz(QStringLiteral("^cpu MHz\\s*:\\s*([0-9.]+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = mhz.match(readText(QDir(src.procRoot).filePath(QStringLiteral("cpuinfo"))));
    bool ok = false;
    if (m.hasMatch()) {
        const double v = m.captured(1).toDouble(&ok);
        if (ok && v > 0)
            return v / 1000.0;
    }
    const QString khz = readText(QDir(src.sysCpuRoot).filePath(QStringLiteral("cpu0/cpufreq/cpuinfo_max_freq"))).trimmed();
    const double v = khz.toDouble(&ok);
    return ok && v > 0 ? v / 1e6 : -1;
}

double memoryMiB(const QString &procRoot, const char *field)
{
    // The field is spliced into the pattern unescaped, so it must be a plain meminfo key.
    // "MemTotal: 16384000 kB" gives 16000 MiB; no such line gives -1.
    const QRegularExpression re(QStringLiteral("^%1:\\s*([0-9]+)\\s*kB").arg(QLatin1String(field)), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(readText(QDir(procRoot).filePath(QStringLiteral("meminfo"))));
    bool ok = false;
    const double kib = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0;
    return ok ? kib / 1024.0 : -1;
}

QStringList runningPrograms(const QString &procRoot)
{
    QStringList names;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QList<int> pids;
    for (const QString &e : entries) {
        bool ok = false;
        const int pid = e.toInt(&ok);
        if (ok)
            pids << pid;
    }
    // The directory listing puts "10" before "9"; sorting the numbers gives process-id order.
    // Non-numeric names such as self were dropped above.
    std::sort(pids.begin(), pids.end());
    for (int pid : pids) {
        QFile f(QDir(procRoot).filePath(QString::number(pid) + QStringLiteral("/cmdline")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The arguments are NUL-separated, so the first piece is the program as started;
        // /usr/bin/bash becomes bash. A process that is gone before the open is skipped.
        const QByteArray argv0 = f.readAll().split('\0').value(0);
        // Kernel threads have no command line.
        if (argv0.isEmpty())
            continue;
        names << QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
    }
    return names;
}

QStringList machineReport(const MachineSources &src)
{
    QStringList lines;
    const QString host = QSysInfo::machineHostName();
    lines << QStringLiteral("Nombre del equipo: ") + (host.isEmpty() ? NotDetected : host);

    const double ghz = cpuGHz(src);
    lines << (ghz > 0 ? QStringLiteral("Velocidad de la CPU: %1 GHz").arg(n(ghz)) : QStringLiteral("Velocidad de la CPU: ") + NotDetected);
    lines << QStringLiteral("Sistema operativo: ") + systemName();
    // The database library of this program is SQLite.
    lines << QStringLiteral("Versión de ADO: SQLite ") + QString::fromLatin1(sqlite3_libversion());
    lines << QStringLiteral("Versión de Word: ") + officeVersion(src);

    const double total = memoryMiB(src.procRoot, "MemTotal");
    const double avail = memoryMiB(src.procRoot, "MemAvailable");
    if (total >= 0 && avail >= 0)
        lines << QStringLiteral("Memoria: %1 Mb (libre: %2 Mb)").arg(n(total), n(avail));
    else
        lines << QStringLiteral("Memoria: ") + NotDetected;

    // A zero total counts as unreadable. Sizes are in GiB: 536870912000 bytes gives 500.
    const QStorageInfo disk(src.diskPath.isEmpty() ? QDir::currentPath() : src.diskPath);
    constexpr double GiB = 1024.0 * 1024.0 * 1024.0;
    if (disk.isValid() && disk.bytesTotal() > 0)
        lines << QStringLiteral("Disco duro: %1 Gb (%2 Gb libres)").arg(n(double(disk.bytesTotal()) / GiB), n(double(disk.bytesAvailable()) / GiB));
    else
        lines << QStringLiteral("Disco duro: ") + NotDetected;

    // The cast is null under a core application or with no application, so no screen is asked for
    // in those cases.
    QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (screen)
        lines << QStringLiteral("Resolución pantalla: %1x%2").arg(screen->geometry().width()).arg(screen->geometry().height());
    else
        lines << QStringLiteral("Resolución pantalla: ") + NotDetected;

    // Empty strings are blank lines. With no printers the heading stands alone, while no processes
    // writes NotDetected.
    lines << QString() << QStringLiteral("Impresoras instaladas:");
    lines << QPrinterInfo::availablePrinterNames();
    lines << QString() << QStringLiteral("Lista de procesos corriendo:");
    const QStringList programs = runningPrograms(src.procRoot);
    if (programs.isEmpty())
        lines << NotDetected;
    else
        lines << programs;
    return lines;
}

} // namespace veltaro
