/*
 * Resolves the folders and shipped files the program reads and writes; each function stands alone
 * and none keeps state. Lookups for shipped data try a fixed list of candidates in order and
 * return the first that exists, as an absolute path, or empty when none does. Per-user folders
 * append the company and product subfolder to a standard Qt location and are created along the
 * way.
 */
#include "folders.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace veltaro {

namespace {

const QString company = QStringLiteral("Qvo");
const QString product = QStringLiteral("Veltaro");

// Creates the folder and any missing parents. A failed mkpath is not reported and the path is
// returned either way, so the folder a caller gets may not exist. An empty path is returned
// untouched.
QString ensured(const QString &path)
{
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}

QString sub(const QString &base)
{
    return QDir(base).filePath(company + QLatin1Char('/') + product);
}

} // namespace

QString GetProgramFolder()
{
    // Without a QCoreApplication the folder comes from the Linux /proc link to the running
    // executable; sections 0 to -2 drop the file name, so "/opt/x/bin/prog" gives "/opt/x/bin".
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString FindProgramFile(const QString &name)
{
    const QString program = GetProgramFolder();
    const QStringList candidates = {
        QDir(program).filePath(name),
        QDir(program).filePath(QStringLiteral("../share/veltaro/") + name),
        QDir(QStringLiteral(VELTARO_BUILD_DATADIR)).filePath(name),
        QDir(QStringLiteral(VELTARO_INSTALL_DATADIR)).filePath(name),
    };
    for (const QString &c : candidates)
        if (QFileInfo::exists(c))
            return QFileInfo(c).absoluteFilePath();
    return {};
}

QString GetSharedDataFolder()
{
    const QString env = qEnvironmentVariable("VELTARO_DATA_DIR");
    const QStringList candidates = {
        env,
        QDir(GetProgramFolder()).filePath(QStringLiteral("../share/veltaro")),
        QStringLiteral(VELTARO_BUILD_DATADIR),
        QStringLiteral(VELTARO_INSTALL_DATADIR),
    };
    // An unset data-folder environment variable gives an empty first candidate, which is skipped
    // here, as is any candidate that is not an existing folder.
    for (const QString &c : candidates)
        if (!c.isEmpty() && QFileInfo(c).isDir())
            return QDir(c).absolutePath();
    return {};
}

QString GetTempFolder()
{
    QString t = QDir::tempPath();
    // Trailing slashes are chopped, but a lone "/" is kept: "/var/tmp//" becomes "/var/tmp".
    while (t.size() > 1 && t.endsWith(QLatin1Char('/')))
        t.chop(1);
    return t.isEmpty() ? QStringLiteral("/tmp") : t;
}

QString GetUserAppDataFolder()
{
    return ensured(sub(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
}

QString GetUserConfigFolder()
{
    return ensured(sub(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

QString GetCommonConfigFolder()
{
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first entry is the user's own folder; the shared ones follow (XDG_CONFIG_DIRS).
    for (int i = 1; i < dirs.size(); ++i)
        return sub(dirs.at(i));
    // Reached only when the standard list has no shared entry after the user's own.
    return sub(QStringLiteral("/etc/xdg"));
}

QString GetDesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString GetDocumentsFolder()
{
    // Without the desktop's folder settings Qt names "~/Documents" whether or not it exists.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

} // namespace veltaro
