/*
 * Reads and writes the zip container that holds a plan database, and identifies a database file by
 * its header. extractDatabase walks the archive's entries and streams the first one whose name
 * contains ".mdb" into the target file in 64 KiB blocks. If that entry fails to decrypt or its
 * checksum is wrong, the target file is deleted. writeArchive reads the source twice: first to
 * compute the CRC-32 that traditional encryption needs, then to deflate the data into a new
 * archive. Any failure deletes the archive and throws FileError, and the finished file is fsynced.
 * saveStepFails is checked before creating the archive, before each write and before the flush; a
 * true result takes the same failure path.
 */
#include "planarchive.h"

#include "errors.h"
#include "savefaults.h"

#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

namespace veltaro {

namespace {

// Returns false when the file cannot be opened or fsync fails; the descriptor is closed in both
// cases.
bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString PlanArchive::extractDatabase(const QString &archivePath, const QString &password,
                                     const QString &targetPath,
                                     const std::function<void(const QString &)> &onEntry)
{
    QuaZip zip(archivePath);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    // writeArchive converts the password to Latin-1 bytes in the same way, so an archive written
    // there opens with the same text.
    const QByteArray pass = password.toLatin1();
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        if (onEntry)
            onEntry(name);
        // This is a substring match, so "x.mdb.bak" is chosen too. onEntry runs before this
        // filter, so skipped entries are reported as well, but only up to the chosen one.
        if (!name.contains(QLatin1String(".mdb"), Qt::CaseInsensitive))
            continue;
        QuaZipFile entry(&zip);
        // Returning here, before the target is opened, leaves any existing target file untouched.
        if (!entry.open(QIODevice::ReadOnly, pass.constData()))
            return {};
        QFile out(targetPath);
        // Truncate discards any earlier content of the target file; on a later read failure the
        // file is removed again.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileError(QStringLiteral("No se puede escribir el archivo de trabajo %1: %2")
                                .arg(targetPath, out.errorString()));
        char buffer[65536];
        bool failed = false;
        for (;;) {
            const qint64 n = entry.read(buffer, sizeof buffer);
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            if (out.write(buffer, n) != n)
                throw FileError(QStringLiteral("No se puede escribir el archivo de trabajo %1: %2")
                                    .arg(targetPath, out.errorString()));
        }
        // The entry's checksum error is only known once it is closed, so the check comes after
        // close.
        out.close();
        entry.close();
        // A wrong password or a damaged entry shows as a read error or a bad checksum.
        if (failed || entry.getZipError() != UNZ_OK) {
            QFile::remove(targetPath);
            return {};
        }
        // Only the first matching entry is extracted; later entries are never examined.
        return name;
    }
    return {};
}

void PlanArchive::writeArchive(const QString &archivePath, const QString &sourcePath,
                               const QString &entryName, const QString &password)
{
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo de trabajo %1: %2").arg(sourcePath, in.errorString()));

    // Traditional encryption needs the entry's checksum before the data is written.
    uLong crc = crc32(0L, Z_NULL, 0);
    char buffer[65536];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw FileError(QStringLiteral("No se puede leer el archivo de trabajo %1.").arg(sourcePath));
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer), uInt(n));
    }
    // Without this rewind the second pass would read nothing and store an empty entry under the
    // full file's CRC.
    in.seek(0);

    // fail always throws, so no code after a call to it runs.
    auto fail = [&](const QString &why) {
        QFile::remove(archivePath);
        throw FileError(QStringLiteral("No se pudo escribir %1: %2").arg(archivePath, why));
    };

    {
        QuaZip zip(archivePath);
        // With a data descriptor the encryption header's check byte would have to come from the
        // file time; other zip readers then reject the password. Without it, it is the CRC's.
        zip.setDataDescriptorWritingEnabled(false);
        if (saveStepFails(SaveStep::CreateTemporary) || !zip.open(QuaZip::mdCreate))
            fail(QStringLiteral("no se puede crear el archivo."));
        QuaZipFile out(&zip);
        QuaZipNewInfo info(entryName, sourcePath);
        const QByteArray pass = password.toLatin1();
        // An empty password passes nullptr, which stores the entry unencrypted.
        if (!out.open(QIODevice::WriteOnly, info, pass.isEmpty() ? nullptr : pass.constData(), quint32(crc),
                      Z_DEFLATED, 3)) {
            zip.close();
            fail(QStringLiteral("no se puede crear el archivo."));
        }
        bool ok = true;
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (saveStepFails(SaveStep::Write) || out.write(buffer, n) != n) {
                ok = false;
                break;
            }
        }
        out.close();
        ok = ok && out.getZipError() == ZIP_OK;
        zip.close();
        // Closing the archive writes its central directory, so a full disk can show up only here.
        ok = ok && zip.getZipError() == ZIP_OK;
        if (!ok)
            fail(QStringLiteral("el disco está lleno o no se puede escribir en la carpeta."));
    }
    // This runs after the QuaZip object has gone out of scope, so the synced file is complete.
    if (saveStepFails(SaveStep::Flush) || !syncFile(archivePath))
        fail(QStringLiteral("no se pudo asegurar la escritura en el disco."));
}

PlanArchive::Content PlanArchive::contentOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Content::Missing;
    // A file shorter than 32 bytes, including an empty one, matches neither header and is reported
    // as Unknown, not Missing.
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return Content::SQLite;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        return Content::Jet;
    return Content::Unknown;
}

} // namespace veltaro
