// The program's folders and its settings file.
#pragma once

#include <QString>

namespace talver {

// The folder named by TALVER_HOME; else, for an installed program, the user's data folder
// (created when missing); else the executable's folder. Always ends with "/".
QString ProgramFolder();
// share/talver beside the executable's bin folder when the program is an installed one
// (templates live there), else empty.
QString InstalledDataFolder();
// ~/.local/share/talver/ (XDG_DATA_HOME respected).
QString UserDataFolder();
// `name` in `folder`, matched without regard to letter case (files brought from Windows); the
// name as given when there is none.
QString FileInFolder(const QString& folder, const QString& name);
// A file the program ships (a print template): the program folder's own copy when there is
// one, else the installed one, else the name in the program folder.
QString ProgramFile(const QString& name);
QString withSlash(const QString& folder);
// ProgramFolder + "TEMP/", where working copies live.
QString TempFolder();
// "talver.ini" in ProgramFolder: the executable has no extension here, so the name is fixed.
QString SettingsFileName();

// "Name" of "WorkDir" if that folder exists, else ProgramFolder + "DATA/" (created if missing),
// else ProgramFolder itself.
QString ResolveWorkFolder(const QString& programFolder, const QString& storedName);

// Whether two names are the same file (device and inode), links of either kind included.
bool SameFile(const QString& a, const QString& b);

// Makes TempFolder; a failure shows up later, when a working copy cannot be made.
void EnsureTempFolder();

} // namespace talver
