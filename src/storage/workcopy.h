#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QLockFile;

namespace veltaro {

// The working copy of an open plan is a private folder under the temporary folder holding the
// plan database, a lock file held by the program that has the plan open, and a note of the
// plan file it came from and whether it holds changes not yet saved. Every posted change is in
// the database at once, so after the program ends without closing the plan (a crash, a kill, a
// power cut of the session) the copy holds what the user had entered.
//
// A folder is abandoned when its lock is stale: the process that took it has ended. A process
// that was killed but not yet waited for by its parent (a zombie) has ended too, although its
// number is still taken. Folders of older versions have a note but no lock; for them the note's
// process number decides.
struct WorkCopy
{
    QString folder;      // the private folder
    QString database;    // the database file in it
    QString planPath;    // the plan file it came from; empty for a plan never saved
    QString planName;    // the company's plan name, for the question
    QDateTime changed;   // when its note was last written
    bool modified = false;
    qint64 pid = 0;
};

// Takes the lock of a new working folder, held until the returned lock goes: unlocking removes
// the lock file. Throws FileError when the lock file cannot be written.
std::unique_ptr<QLockFile> lockWorkFolder(const QString &folder);

// Removes the note of a working folder that is about to be removed, before its lock goes, so
// that no other program takes the folder for an abandoned one meanwhile.
void removeWorkCopyNote(const QString &folder);

// Writes the note of a working copy (atomically, replacing the previous one).
void writeWorkCopyNote(const QString &folder, const QString &planPath, const QString &planName, bool modified);

// The working copies under `tempFolder` that belong to the user and are abandoned and hold
// changes not saved, newest first. Abandoned copies without such changes are removed on the
// way: nothing in them is lost.
QList<WorkCopy> findAbandonedWorkCopies(const QString &tempFolder);

// Removes an abandoned copy (the user declined to recover it).
void discardWorkCopy(const WorkCopy &copy);

} // namespace veltaro
