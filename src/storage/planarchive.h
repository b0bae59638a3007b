#pragma once

#include <QString>

#include <functional>

namespace veltaro {

// The plan file container: a zip archive holding the plan database as its one entry, deflated
// at level 3 and protected with traditional PKWARE encryption.
class PlanArchive
{
public:
    enum class Content { Missing, SQLite, Jet, Unknown };

    // Extracts the database entry (the first whose name contains ".mdb", in any case) of an
    // archive into targetPath. Entry names are never used as paths: only the content is written,
    // under the name the caller gives. Returns the entry's name, or empty when there is no such
    // entry or the archive cannot be read (not a zip, damaged, wrong password). onEntry is
    // called with the name of every entry as it is examined.
    static QString extractDatabase(const QString &archivePath, const QString &password,
                                   const QString &targetPath,
                                   const std::function<void(const QString &)> &onEntry = {});

    // Writes a new archive at archivePath holding sourcePath under entryName. The archive is
    // flushed to disk before returning. Throws FileError; a partly written archive is removed.
    static void writeArchive(const QString &archivePath, const QString &sourcePath,
                             const QString &entryName, const QString &password);

    // What a database file holds, judged by its header.
    static Content contentOf(const QString &path);
};

} // namespace veltaro
