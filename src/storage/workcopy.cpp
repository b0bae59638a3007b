#include "workcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace veltaro {

namespace {

const QString NoteName = QStringLiteral("copia-de-trabajo.txt");

QString programPath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// Whether the process that wrote a note still runs the same program (a process number can be
// reused by another program after a crash).
bool stillRunning(qint64 pid, const QString &program)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return running.isEmpty() || running == program;
}

QHash<QString, QString> readNote(const QString &path)
{
    QHash<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024)
        return values;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return values;
}

} // namespace

void writeWorkCopyNote(const QString &folder, const QString &planPath, const QString &planName, bool modified)
{
    QSaveFile f(QDir(folder).filePath(NoteName));
    if (!f.open(QIODevice::WriteOnly))
        return;
    auto line = [&](const char *key, const QString &value) {
        QString clean = value;
        clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
        f.write(key);
        f.write("=");
        f.write(clean.toUtf8());
        f.write("\n");
    };
    line("proceso", QString::number(QCoreApplication::applicationPid()));
    line("programa", programPath());
    line("plan", planPath);
    line("nombre", planName);
    line("modificado", modified ? QStringLiteral("1") : QStringLiteral("0"));
    line("hora", QDateTime::currentDateTime().toString(Qt::ISODate));
    f.commit();
}

QList<WorkCopy> findAbandonedWorkCopies(const QString &tempFolder)
{
    QList<WorkCopy> copies;
    const QFileInfoList folders = QDir(tempFolder).entryInfoList({QStringLiteral("veltaro-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        if (folder.isSymLink() || folder.ownerId() != ::getuid())
            continue;
        const QString notePath = QDir(folder.absoluteFilePath()).filePath(NoteName);
        if (!QFileInfo::exists(notePath))
            continue;
        const QHash<QString, QString> note = readNote(notePath);
        WorkCopy copy;
        copy.folder = folder.absoluteFilePath();
        copy.pid = note.value(QStringLiteral("proceso")).toLongLong();
        if (stillRunning(copy.pid, note.value(QStringLiteral("programa"))))
            continue;
        const QStringList databases = QDir(copy.folder).entryList({QStringLiteral("*.mdb")}, QDir::Files);
        copy.modified = note.value(QStringLiteral("modificado")) == QLatin1String("1");
        if (databases.size() != 1 || !copy.modified) {
            QDir(copy.folder).removeRecursively();
            continue;
        }
        copy.database = QDir(copy.folder).filePath(databases.first());
        copy.planPath = note.value(QStringLiteral("plan"));
        copy.planName = note.value(QStringLiteral("nombre"));
        copy.changed = QDateTime::fromString(note.value(QStringLiteral("hora")), Qt::ISODate);
        if (!copy.changed.isValid())
            copy.changed = QFileInfo(copy.database).lastModified();
        copies << copy;
    }
    std::sort(copies.begin(), copies.end(), [](const WorkCopy &a, const WorkCopy &b) { return a.changed > b.changed; });
    return copies;
}

void discardWorkCopy(const WorkCopy &copy)
{
    if (!copy.folder.isEmpty())
        QDir(copy.folder).removeRecursively();
}

} // namespace veltaro
