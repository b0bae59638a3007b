#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace veltaro {

// The working copy of an open plan is a private folder under the temporary folder holding the
// plan database and a note of whose it is: the process, the plan file it came from and
// whether it holds changes not yet saved. Every posted change is in the database at once, so
// after the program ends without closing the plan (a crash, a kill, a power cut of the
// session) the copy holds what the user had entered.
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

// Writes the note of a working copy (atomically, replacing the previous one).
void writeWorkCopyNote(const QString &folder, const QString &planPath, const QString &planName, bool modified);

// The working copies under `tempFolder` that belong to the user and to no running program and
// hold changes not saved, newest first. Copies of ended programs without such changes are
// removed on the way: nothing in them is lost.
QList<WorkCopy> findAbandonedWorkCopies(const QString &tempFolder);

// Removes an abandoned copy (the user declined to recover it).
void discardWorkCopy(const WorkCopy &copy);

} // namespace veltaro
