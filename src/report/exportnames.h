#pragma once

#include <QString>

namespace veltaro {

// Names of the files the exports write.

// The path with the extension added when it has none.
QString withSuffix(QString path, const QString &suffix);
// A file name made of a caption: no characters that name folders, no blanks at the ends.
QString fileNameOf(const QString &caption);
// The folder of the last file exported, else the user's documents folder.
QString exportFolder(const QString &last);

} // namespace veltaro
