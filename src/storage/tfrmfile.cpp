/*
 * Runs the plan file commands over a working database. Opening extracts the archive into a private
 * temporary folder, connects the Tdtm to that copy and may fill in the plan's year. Saving packs
 * the working copy into a new archive and swaps it into place with a backup, and closing
 * disconnects and deletes the folder. makeWorkFolder first removes any earlier folder, so each
 * object holds at most one. A process-wide set records live folders for removeAllWorkFolders, and
 * a note beside the working copy is rewritten whenever the modified flag changes.
 */
#include "tfrmfile.h"

#include "folders.h"
#include "planarchive.h"
#include "savefaults.h"
#include "utils.h"
#include "workcopy.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace veltaro {

namespace {

QSet<QString> &liveWorkFolders()
{
    // Function-local static: it exists from first use and is shared by every TfrmFile in the
    // process.
    static QSet<QString> folders;
    return folders;
}

// Busy cursor for the length of a command, also when it throws.
class BusyGuard
{
public:
    explicit BusyGuard(IFileUi &ui) : m_ui(ui) { m_ui.setBusy(true); }
    ~BusyGuard() { m_ui.setBusy(false); }

private:
    IFileUi &m_ui;
};

void syncFolder(const QString &folder)
{
    // Opens the folder itself and fsyncs it so that the changed directory entries reach the disk;
    // a folder that cannot be opened is skipped without error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool renameFile(const QString &from, const QString &to)
{
    // std::rename replaces an existing destination on POSIX, which QFile::rename refuses to do.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

void removeAllWorkFolders()
{
    // std::as_const keeps the loop from detaching the shared set.
    for (const QString &f : std::as_const(liveWorkFolders()))
        QDir(f).removeRecursively();
    liveWorkFolders().clear();
}

TfrmFile::TfrmFile(Tdtm &dtm, IFileUi &ui, QString password)
    : m_dtm(dtm), m_ui(ui), m_password(std::move(password))
{
    // The working copy's note follows the modified flag, so that a copy left by a crash is
    // offered back only when it holds something not saved.
    m_modifiedConnection = QObject::connect(&m_dtm, &Tdtm::modifiedChanged, [this] { writeNote(); });
}

TfrmFile::~TfrmFile()
{
    // Disconnected first so that no note is written from a signal while the object is torn down.
    QObject::disconnect(m_modifiedConnection);
    // A destructor must not throw, so a failing ClosePlan is swallowed and the folder is still
    // removed afterwards.
    try {
        ClosePlan();
    } catch (...) {
    }
    removeWorkFolder();
}

QString TfrmFile::workFileStamp()
{
    // Four year digits, then five two-digit fields and three millisecond digits: 4 + 10 + 3 = 17
    // digits.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

QString TfrmFile::templatePath() const
{
    if (!m_templatePath.isEmpty())
        return m_templatePath;
    // When nothing is found, the path in the program folder is returned anyway, so OpenFile later
    // reports that path as not found.
    const QString found = FindProgramFile(QStringLiteral("Defecto.dat"));
    return found.isEmpty() ? QDir(GetProgramFolder()).filePath(QStringLiteral("Defecto.dat")) : found;
}

QString TfrmFile::makeWorkFolder()
{
    removeWorkFolder();
    m_workDir = std::make_unique<QTemporaryDir>(GetTempFolder() + QStringLiteral("/veltaro-XXXXXX"));
    if (!m_workDir->isValid())
        throw FileError(QStringLiteral("No se puede crear la carpeta de trabajo en %1.").arg(GetTempFolder()));
    // Owner-only access is set before any database is written into the folder.
    QFile::setPermissions(m_workDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_workLock = lockWorkFolder(m_workDir->path());
    liveWorkFolders().insert(m_workDir->path());
    return m_workDir->path();
}

void TfrmFile::writeNote()
{
    // Nothing is written when there is no folder or the plan is not marked open, so signals fired
    // during opening or after closing leave the note alone.
    if (!m_workDir || !m_isOpen)
        return;
    const PlanTable &empresa = *m_dtm.tblEmpresa;
    // A closed or empty company table gives an empty company name in the note.
    const QString company = empresa.isOpen() && !empresa.isEmpty() ? empresa.field(QStringLiteral("Nombre")).asString() : QString();
    writeWorkCopyNote(m_workDir->path(), m_fileName, company, m_dtm.Modified());
}

void TfrmFile::removeWorkFolder()
{
    if (!m_workDir)
        return;
    removeWorkCopyNote(m_workDir->path());
    // The lock is released before the QTemporaryDir is reset, and the reset deletes the folder.
    m_workLock.reset();
    liveWorkFolders().remove(m_workDir->path());
    m_workDir.reset();
    m_workFileName.clear();
}

bool TfrmFile::failOpening(const QString &verb, const QString &reason)
{
    m_ui.setStatusText(QStringLiteral("Error al %1 el plan: ").arg(verb) + reason);
    m_dtm.messages().ErrorBox(QStringLiteral("Error al %1 el plan:").arg(verb), reason);
    // Nothing of a failed opening stays behind.
    m_isOpen = false;
    // Tables are freed only while the connection still exists, before Disconnect.
    if (freeTables && m_dtm.isConnected())
        freeTables();
    m_dtm.Disconnect();
    removeWorkFolder();
    m_fileName.clear();
    return false;
}

bool TfrmFile::OpenPlan(const QString &path)
{
    m_ui.processEvents();
    BusyGuard busy(m_ui);
    try {
        if (m_dtm.isConnected())
            ClosePlan();
        m_ui.setStatus(QStringLiteral("Abriendo plan..."), 25);
        // Cleared so that a failure before extraction leaves no name from the previous plan.
        m_extractedName.clear();

        const QString work = QDir(makeWorkFolder()).filePath(workFileStamp() + QStringLiteral(".mdb"));

        m_extractedName = PlanArchive::extractDatabase(path, m_password, work);
        m_ui.setProgress(50);

        // An empty extracted name means the archive gave no database, which is treated as missing
        // content.
        PlanArchive::Content content = m_extractedName.isEmpty() ? PlanArchive::Content::Missing
                                                                 : PlanArchive::contentOf(work);
        // Old Jet databases get their own message; any other content, including a missing
        // database, gets the generic invalid-file message.
        if (content == PlanArchive::Content::Jet) {
            m_dtm.messages().ErrorBox(QStringLiteral("Este plan se guardó en el formato de base de datos antiguo."),
                                      QStringLiteral("Los planes en formato Access todavía no se pueden importar: %1").arg(path));
            m_ui.setProgress(100);
            m_ui.setStatusText(QStringLiteral("Error al abrir el plan: "));
            removeWorkFolder();
            return false;
        }
        if (content != PlanArchive::Content::SQLite) {
            m_dtm.messages().ErrorMessage(QStringLiteral("Archivo no válido"));
            m_ui.setProgress(100);
            m_ui.setStatusText(QStringLiteral("Error al abrir el plan: "));
            m_extractedName.clear();
            removeWorkFolder();
            return false;
        }

        // Set before Connect so that removeWorkFolder clears it again when connecting fails.
        m_workFileName = work;
        if (!m_dtm.Connect(m_workFileName)) {
            m_ui.setStatusText(QStringLiteral("Error al abrir el plan: "));
            removeWorkFolder();
            return false;
        }

        m_ui.setProgress(75);
        m_fileName = path;
        PlanTable &empresa = *m_dtm.tblEmpresa;
        m_filledYear = false;
        // Only a non-empty company table whose year is 0 gets the current year; m_filledYear tells
        // NewPlan that the year was open.
        if (!empresa.isEmpty() && empresa.field(QStringLiteral("Año")).asInt() == 0) {
            m_filledYear = true;
            empresa.edit();
            empresa.field(QStringLiteral("Año")).setValue(QDate::currentDate().year());
            empresa.post();
        }
        m_isOpen = true;
        // createTables runs only after m_isOpen is set.
        if (createTables)
            createTables();
        m_ui.takeOverPlan();
        // The year filled in above is part of opening, not a change to undo.
        m_dtm.ClearHistory();
        m_dtm.SetModified(false);
        // Written once m_isOpen is true, so the note records the file name in an unmodified state.
        writeNote();
        m_ui.ready();
        m_ui.addRecentDocument(path);
        return true;
    } catch (const Error &e) {
        // Error is caught ahead of std::exception, and either one tears down everything opened so
        // far.
        return failOpening(QStringLiteral("abrir"), e.message());
    } catch (const std::exception &e) {
        return failOpening(QStringLiteral("abrir"), QString::fromLocal8Bit(e.what()));
    }
}

bool TfrmFile::RecoverWorkCopy(const WorkCopy &copy)
{
    m_ui.processEvents();
    BusyGuard busy(m_ui);
    try {
        if (m_dtm.isConnected())
            ClosePlan();
        m_ui.setStatus(QStringLiteral("Recuperando plan..."), 25);
        // The recovered database keeps its own file name instead of a new time stamp.
        m_extractedName = QFileInfo(copy.database).fileName();
        const QString work = QDir(makeWorkFolder()).filePath(m_extractedName);
        // The database moves with its journal, so that a change being written when the program
        // ended is rolled back when it opens.
        for (const QString &suffix : {QString(), QStringLiteral("-journal")}) {
            const QString from = copy.database + suffix;
            // A rename is tried first and a copy only when it fails; a journal that does not exist
            // is skipped.
            if (QFileInfo::exists(from) && !renameFile(from, work + suffix) && !QFile::copy(from, work + suffix))
                throw FileError(QStringLiteral("No se puede leer la copia de trabajo %1.").arg(from));
        }
        if (PlanArchive::contentOf(work) != PlanArchive::Content::SQLite)
            throw FileError(QStringLiteral("La copia de trabajo está dañada."));
        m_workFileName = work;
        if (!m_dtm.Connect(m_workFileName))
            throw FileError(QStringLiteral("La copia de trabajo no se puede abrir."));
        m_ui.setProgress(75);
        // A plan whose file went away since is recovered as a plan without a name.
        m_fileName = copy.planPath.isEmpty() || !QFileInfo(QFileInfo(copy.planPath).absolutePath()).isDir() ? QString() : copy.planPath;
        m_filledYear = false;
        m_isOpen = true;
        if (createTables)
            createTables();
        m_ui.takeOverPlan();
        // What was recovered is not in the plan file yet, and no undo leads back to the file.
        m_dtm.ClearHistory();
        m_dtm.SetModified(true);
        writeNote();
        // The old copy is discarded only after the recovered plan is connected and taken over.
        discardWorkCopy(copy);
        m_ui.ready();
        if (!m_fileName.isEmpty())
            m_ui.addRecentDocument(m_fileName);
        return true;
    } catch (const Error &e) {
        return failOpening(QStringLiteral("recuperar"), e.message());
    } catch (const std::exception &e) {
        return failOpening(QStringLiteral("recuperar"), QString::fromLocal8Bit(e.what()));
    }
}

bool TfrmFile::OpenFile(const QString &path)
{
    // Checked here so that a missing file is reported before the current plan is closed or a
    // folder is made.
    if (!QFileInfo(path).isFile()) {
        m_dtm.messages().ErrorBox(QStringLiteral("Archivo no encontrado:"), path);
        return false;
    }
    return OpenPlan(path);
}

bool TfrmFile::OpenWithDialog()
{
    const QString path = m_ui.askOpenFileName();
    if (path.isEmpty())
        return false;
    return OpenPlan(path);
}

bool TfrmFile::SavePlan()
{
    if (!m_isOpen)
        return false;
    if (m_fileName.isEmpty())
        return SavePlanAs();
    BusyGuard busy(m_ui);
    m_ui.setStatus(QStringLiteral("Guardando plan..."), 10);
    if (applyTableConfigs)
        applyTableConfigs();
    m_ui.setStatus(QStringLiteral("Guardando plan..."), 25);
    // Every committed change is already in the working file; the connection stays open, so the
    // current row of every table is the same after the save.
    m_ui.setProgress(50);
    try {
        // Only the file step is guarded: the progress bar is finished and the error is passed on
        // to the caller.
        writeSafely(m_fileName);
    } catch (...) {
        m_ui.setProgress(100);
        m_ui.setStatusText(QStringLiteral("Error al guardar el plan"));
        throw;
    }
    m_ui.setProgress(75);
    // This runs after the archive is written, so the file just saved holds the version as it was
    // before this update.
    m_dtm.execSql(QStringLiteral("UPDATE \"Versión\" SET \"Programa\" = ?"), {GetProgramVersion()});
    m_dtm.SetModified(false);
    writeNote();
    m_ui.setProgress(100);
    m_ui.setStatusText(QStringLiteral("Plan guardado"));
    return true;
}

void TfrmFile::writeSafely(const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // The temporary file sits in the target's folder with a leading dot, so the final rename stays
    // within one folder.
    const QString tmp = QDir(folder).filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName(), workFileStamp()));
    const QString bak = target + QStringLiteral(".bak");
    const QString bakOld = bak + QStringLiteral(".old");

    // The whole archive is written before any existing file is touched, so a failure here leaves
    // the target and its backup as they were.
    PlanArchive::writeArchive(tmp, m_workFileName, QFileInfo(m_workFileName).fileName(), m_password);

    // The new archive is complete on disk; only renames within the folder remain, undone in
    // reverse when one of them fails.
    const bool hadBak = QFileInfo::exists(bak);
    const bool hadTarget = QFileInfo::exists(target);
    QFile::remove(bakOld);
    // The renames run in order: backup to .bak.old, target to .bak, then temporary to target. With
    // plan.vtx and plan.vtx.bak present, a failure on the last step moves plan.vtx.bak back to
    // plan.vtx and plan.vtx.bak.old back to plan.vtx.bak.
    if (hadBak && (saveStepFails(SaveStep::RenameBackup) || !renameFile(bak, bakOld))) {
        QFile::remove(tmp);
        throw FileError(QStringLiteral("No se pudo guardar el plan en %1: no se puede renombrar la copia de seguridad.").arg(target));
    }
    if (hadTarget && (saveStepFails(SaveStep::RenameBackup) || !renameFile(target, bak))) {
        if (hadBak)
            renameFile(bakOld, bak);
        QFile::remove(tmp);
        throw FileError(QStringLiteral("No se pudo guardar el plan en %1: no se puede crear la copia de seguridad.").arg(target));
    }
    if (saveStepFails(SaveStep::RenameIntoPlace) || !renameFile(tmp, target)) {
        if (hadTarget)
            renameFile(bak, target);
        if (hadBak)
            renameFile(bakOld, bak);
        QFile::remove(tmp);
        throw FileError(QStringLiteral("No se pudo guardar el plan en %1.").arg(target));
    }
    // The previous backup is dropped only once the new file is in place, which leaves one backup
    // generation.
    QFile::remove(bakOld);
    syncFolder(folder);
}

bool TfrmFile::SavePlanAs()
{
    if (!m_isOpen)
        return false;
    QString name = m_ui.askSaveFileName(m_fileName);
    if (name.isEmpty())
        return false;
    // A name with no extension gets ".vtx", while a name such as "plan.old" keeps its own.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".vtx");
    const QString previous = m_fileName;
    // Set before calling SavePlan, because SavePlan writes to m_fileName and would otherwise send
    // a nameless plan back to this dialog.
    m_fileName = name;
    try {
        const bool saved = SavePlan();
        // A plan saved under a new name is one the user will want to open again.
        if (saved)
            m_ui.addRecentDocument(m_fileName);
        return saved;
    } catch (...) {
        // The plan keeps the name it really has on disk.
        m_fileName = previous;
        throw;
    }
}

bool TfrmFile::NewPlan()
{
    if (!OpenFile(templatePath()))
        return false;
    // The template's path is dropped, so a save asks for a name and cannot overwrite the template.
    m_fileName.clear();
    // The template leaves the year open: a new plan is drawn up for the coming year.
    if (m_filledYear) {
        PlanTable &empresa = *m_dtm.tblEmpresa;
        empresa.edit();
        // A template with year 0 is first given the current year by OpenPlan, and that is replaced
        // here by the current year + 1.
        empresa.field(QStringLiteral("Año")).setValue(QDate::currentDate().year() + 1);
        empresa.post();
        // Clearing the history and the modified flag makes this year part of creating the plan.
        m_dtm.ClearHistory();
        m_dtm.SetModified(false);
    }
    return true;
}

void TfrmFile::ClosePlan()
{
    if (!m_isOpen)
        return;
    m_ui.setStatusText(QStringLiteral("Cerrando plan..."));
    if (freeTables)
        freeTables();
    // Cleared before Disconnect, so writeNote does nothing during the teardown.
    m_isOpen = false;
    m_ui.refreshActions();
    m_dtm.Disconnect();
    removeWorkFolder();
    m_ui.dropPlan();
    m_fileName.clear();
}

QString TfrmFile::GetPlanName() const
{
    return FileBaseName(m_fileName);
}

} // namespace veltaro
