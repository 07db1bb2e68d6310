// The program's folders and its settings file.
#pragma once

#include <QString>

namespace talver {

// Where the program keeps what, in three cases: TALVER_HOME names one folder for everything; an
// installed program follows the XDG folders; a program run from its build folder keeps its
// files beside itself, its reports in the documents folder.

// The reference tables: TALVER_HOME; else, for an installed program, the user's data folder
// (created when missing); else the executable's folder. Always ends with "/".
QString ProgramFolder();
// The record buffer and TEMP/ with the working copies: TALVER_HOME; else, installed,
// $XDG_STATE_HOME/talver/ (~/.local/state/talver/); else the executable's folder.
QString StateFolder();
// The default folder of the reports: TALVER_HOME's DATA/; else "Тальвер" in the user's
// documents folder (xdg-user-dir DOCUMENTS).
QString DefaultReportFolder();
// The administrator's settings, /etc/talver/talver.ini; none (empty) under TALVER_HOME.
QString SystemSettingsFileName();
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
// StateFolder + "TEMP/", where working copies live.
QString TempFolder();
// "talver.ini": in TALVER_HOME; installed, in $XDG_CONFIG_HOME/talver/ (~/.config/talver/);
// else beside the executable. The executable has no extension here, so the name is fixed.
QString SettingsFileName();

// An installed program's first start after an earlier version that kept everything in the data
// folder: the settings, the working copies and the reports move to their folders, once. A file
// whose name is taken at the new place stays where it was; nothing is deleted.
void TakeOverEarlierFolder();

// "Name" of "WorkDir" if that folder exists, else `reports` (created if missing), else
// `programFolder` itself.
QString ResolveWorkFolder(const QString& reports, const QString& programFolder,
                          const QString& storedName);

// Whether two names are the same file (device and inode), links of either kind included.
bool SameFile(const QString& a, const QString& b);

// Makes TempFolder, private to the user (0700); a failure shows up later, when a working copy
// cannot be made.
void EnsureTempFolder();

} // namespace talver
