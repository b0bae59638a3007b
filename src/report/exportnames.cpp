/*
 * Builds the paths that exports save to: it adds a missing extension, turns a caption into a
 * usable file name, and picks the folder a save dialog starts in.
 */
#include "exportnames.h"

#include "folders.h"

#include <QFileInfo>

namespace veltaro {

QString withSuffix(QString path, const QString &suffix)
{
    // An empty path is returned unchanged. A path such as "report.v2" already has the suffix "v2",
    // so it gets nothing added.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

QString fileNameOf(const QString &caption)
{
    QString name = caption;
    for (QChar &ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':'))
            ch = QLatin1Char('-');
    name = name.simplified();
    // A caption made only of blanks, or an empty one, falls back to a fixed name.
    return name.isEmpty() ? QStringLiteral("Veltaro") : name;
}

QString exportFolder(const QString &last)
{
    // The folder is taken from the absolute path of the last exported file, so a relative name
    // resolves against the current directory.
    return last.isEmpty() ? GetDocumentsFolder() : QFileInfo(last).absolutePath();
}

} // namespace veltaro
