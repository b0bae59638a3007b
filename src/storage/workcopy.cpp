#include "workcopy.h"

#include "errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace veltaro {

namespace {

const QString NoteName = QStringLiteral("copia-de-trabajo.txt");
const QString LockName = QStringLiteral("copia-de-trabajo.lock");
// Written in the note of a folder that has a lock; older notes lack it.
const QString LockedKey = QStringLiteral("cerrojo");

QString programPath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// A process that has ended but was not yet waited for keeps its number: its state in
// /proc/PID/stat, after the parenthesised program name, is Z (zombie) or X (dead).
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state == 'Z' || state == 'X';
}

// How working folders of older versions, which have no lock, are judged: whether the process
// that wrote the note still runs the same program (a process number can be reused by another
// program after a crash).
bool stillRunning(qint64 pid, const QString &program)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    if (hasEnded(pid))
        return false;
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return running.isEmpty() || running == program;
}

// Whether the program that locked a folder has ended. The lock's own stale-lock check looks at
// the process that took it (gone, a zombie, or a number now used by another program); a lock
// is never stale by age, since a plan stays open for days. Taking the stale lock removes it;
// the folder is then judged abandoned by anyone who looks again.
bool lockIsStale(const QString &folder)
{
    const QString path = QDir(folder).filePath(LockName);
    if (!QFileInfo::exists(path))
        return true;
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return true;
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

std::unique_ptr<QLockFile> lockWorkFolder(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(LockName));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        throw FileError(QStringLiteral("No se puede bloquear la carpeta de trabajo %1.").arg(folder));
    return lock;
}

void removeWorkCopyNote(const QString &folder)
{
    QFile::remove(QDir(folder).filePath(NoteName));
}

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
    if (QFileInfo::exists(QDir(folder).filePath(LockName)))
        line("cerrojo", QStringLiteral("1"));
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
        const bool abandoned = note.contains(LockedKey) ? lockIsStale(copy.folder)
                                                        : !stillRunning(copy.pid, note.value(QStringLiteral("programa")));
        if (!abandoned)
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
