/*
 * Writes an export through a temporary file in the target's folder. The folder and the target are
 * checked first, then an empty temporary is created and kept, the caller's callback fills it, its
 * permissions are set, and one rename puts it in place of the target. Once the temporary exists,
 * every failure removes it before the error leaves this function.
 */
#include "exportfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace veltaro {

void writeFileSafely(const QString &target, const std::function<void(const QString &)> &write)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw ExportError(QStringLiteral("No existe la carpeta «%1».").arg(QDir::toNativeSeparators(folder)));
    if (info.exists() && !info.isFile())
        throw ExportError(QStringLiteral("«%1» no es un archivo.").arg(QDir::toNativeSeparators(info.absoluteFilePath())));
    QString temporary;
    {
        // The leading dot and the random XXXXXX part keep the temporary apart from other files;
        // for report.pdf it is named like .report-a1B2c3.tmp beside it.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".") + info.completeBaseName() + QStringLiteral("-XXXXXX.tmp")));
        // Auto-removal is off, so the file outlives the probe at the end of this block; from here
        // each failure path removes it by hand.
        probe.setAutoRemove(false);
        if (!probe.open())
            throw ExportError(QStringLiteral("No se puede escribir en la carpeta «%1»: %2")
                                  .arg(QDir::toNativeSeparators(folder), probe.errorString()));
        temporary = probe.fileName();
    }
    try {
        write(temporary);
    } catch (...) {
        QFile::remove(temporary);
        // The callback's own exception goes on unchanged, whatever its type.
        throw;
    }
    // A new document gets the permissions of the user's documents; one that is replaced keeps its own.
    const QFileDevice::Permissions permissions = info.exists()
        ? QFile::permissions(info.absoluteFilePath())
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
              | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporary, permissions);
    // rename() replaces the target in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporary);
        throw ExportError(QStringLiteral("No se ha podido guardar «%1».").arg(QDir::toNativeSeparators(info.absoluteFilePath())));
    }
}

} // namespace veltaro
