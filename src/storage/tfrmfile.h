#pragma once

#include "tdtm.h"
#include "workcopy.h"

#include <QString>

#include <functional>
#include <memory>

class QLockFile;
class QTemporaryDir;

namespace veltaro {

// What the file commands need from whoever shows them: the open and save dialogs, the status
// bar, the busy cursor, and the main window taking over or dropping a plan. The main window
// implements it; the command-line tool and the tests have their own.
class IFileUi
{
public:
    virtual ~IFileUi() = default;
    // The open dialog (filter "Veltaro|*.vtx"); empty when cancelled.
    virtual QString askOpenFileName() { return {}; }
    // The save dialog (asks before overwriting); empty when cancelled.
    virtual QString askSaveFileName(const QString &current) { Q_UNUSED(current); return {}; }
    virtual void setProgress(int percent) { Q_UNUSED(percent); }
    virtual void setStatus(const QString &text, int percent) { setStatusText(text); setProgress(percent); }
    virtual void setStatusText(const QString &text) { Q_UNUSED(text); }
    virtual void ready() { setStatus(QStringLiteral("Listo"), 0); }
    virtual void setBusy(bool busy) { Q_UNUSED(busy); }
    virtual void processEvents() {}
    virtual void takeOverPlan() {}
    virtual void dropPlan() {}
    virtual void refreshActions() {}
    virtual void addRecentDocument(const QString &path) { Q_UNUSED(path); }
};

// The plan file commands: open a plan file into a working database, save it back with a backup,
// start a new plan from the template, close. The working database lives in a private folder
// (mode 0700) that exists only while the plan is open, with a note of whose it is (see
// workcopy.h), so that a copy left behind by a crash can be recovered.
class TfrmFile
{
public:
    TfrmFile(Tdtm &dtm, IFileUi &ui, QString password);
    ~TfrmFile();
    TfrmFile(const TfrmFile &) = delete;
    TfrmFile &operator=(const TfrmFile &) = delete;

    bool OpenPlan(const QString &path);
    // Opens an existing file; a missing one gives "Archivo no encontrado:".
    bool OpenFile(const QString &path);
    bool OpenWithDialog();
    // Saves into FileName (asking for a name when there is none). A failed save throws
    // FileError and leaves the previous plan file and its backup as they were.
    bool SavePlan();
    bool SavePlanAs();
    // A new plan from the template "Defecto.dat"; it has no name until saved.
    bool NewPlan();
    void ClosePlan();
    // Opens the working copy a program left behind (see findAbandonedWorkCopies) as the plan it
    // came from, marked modified; the copy's folder is removed. False, after an error box,
    // when the copy cannot be opened.
    bool RecoverWorkCopy(const WorkCopy &copy);
    // The file name without folders, cut before its first ".".
    QString GetPlanName() const;

    QString FileName() const { return m_fileName; }
    QString WorkFileName() const { return m_workFileName; }
    QString ExtractedName() const { return m_extractedName; }
    bool IsOpen() const { return m_isOpen; }
    void setTemplatePath(const QString &path) { m_templatePath = path; }
    QString templatePath() const;

    // The tables manager's part in opening, closing and saving.
    std::function<void()> createTables;
    std::function<void()> freeTables;
    std::function<void()> applyTableConfigs;

    // The working file's name: a 17-digit time stamp and ".mdb".
    static QString workFileStamp();

private:
    QString makeWorkFolder();
    void removeWorkFolder();
    void writeNote();
    // Reports a failed opening or recovery ("abrir", "recuperar") and leaves nothing of it open.
    bool failOpening(const QString &verb, const QString &reason);
    void writeSafely(const QString &target);

    Tdtm &m_dtm;
    IFileUi &m_ui;
    QString m_password;
    QString m_fileName;
    QString m_workFileName;
    QString m_extractedName;
    QString m_templatePath;
    bool m_isOpen = false;
    bool m_filledYear = false;
    std::unique_ptr<QTemporaryDir> m_workDir;
    std::unique_ptr<QLockFile> m_workLock;
    QMetaObject::Connection m_modifiedConnection;
};

// Removes every working folder still present (for exit paths that skip normal shut-down).
void removeAllWorkFolders();

} // namespace veltaro
