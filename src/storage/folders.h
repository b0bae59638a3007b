#pragma once

#include <QString>

namespace veltaro {

// Folders the program uses. On Linux the Windows special folders map to XDG locations.

// The folder of the running executable.
QString GetProgramFolder();
// A file shipped with the program ("Defecto.dat", "AyudaRapida.dat"): beside the program, then
// in the shared data folder of the build tree or of the installation. Empty when not found.
QString FindProgramFile(const QString &name);
// The folder of the data shared by all users ("Qvo Moda.vtx"). Empty when none exists.
QString GetSharedDataFolder();
// The user's temporary folder, without a trailing separator.
QString GetTempFolder();
// Per-user application data ("~/.local/share/Qvo/Veltaro"), created when missing.
QString GetUserAppDataFolder();
// Per-user settings folder ("~/.config/Qvo/Veltaro"), created when missing.
QString GetUserConfigFolder();
// Settings shared by every user of the machine ("/etc/xdg/Qvo/Veltaro").
QString GetCommonConfigFolder();
QString GetDesktopFolder();
// Where file dialogs start: the user's documents folder when it exists (its name follows the
// desktop's language, e.g. "~/Documentos"), else the home folder.
QString GetDocumentsFolder();

} // namespace veltaro
