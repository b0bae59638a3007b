#pragma once

#include <QString>
#include <QStringList>

namespace veltaro {

// Where the machine facts of an error report are read from; tests point it elsewhere.
struct MachineSources
{
    QString procRoot = QStringLiteral("/proc");
    QString sysCpuRoot = QStringLiteral("/sys/devices/system/cpu");
    QStringList officeFolders = {QStringLiteral("/usr/lib/libreoffice/program"), QStringLiteral("/opt/libreoffice/program")};
    // Any word processor's program on the path counts as installed.
    QStringList officePrograms = {QStringLiteral("soffice"), QStringLiteral("libreoffice"), QStringLiteral("lowriter")};
    QString diskPath;  // the current folder when empty
};

// The description of the machine that ends an error report: computer, processor, system,
// database library, word processor, memory, disk, screen, printers and running programs.
// A fact that cannot be read says "No detectado".
QStringList machineReport(const MachineSources &sources = {});

// The processor's clock in GHz from /proc/cpuinfo or cpufreq; negative when unknown.
double cpuGHz(const MachineSources &sources);
// Total and available memory in MiB from /proc/meminfo; negative when unknown.
double memoryMiB(const QString &procRoot, const char *field);
// The executables' file names of the running processes (kernel threads left out).
QStringList runningPrograms(const QString &procRoot);

} // namespace veltaro
