// The program's folders and its settings file.
#pragma once

#include <QString>

namespace talver {

// The executable's folder, or the folder named by TALVER_HOME; always ends with "/".
QString ProgramFolder();
QString withSlash(const QString& folder);
// ProgramFolder + "TEMP/", where working copies live.
QString TempFolder();
// "talver.ini" in ProgramFolder: the executable has no extension here, so the name is fixed.
QString SettingsFileName();

// "Name" of "WorkDir" if that folder exists, else ProgramFolder + "DATA/" (created if missing),
// else ProgramFolder itself.
QString ResolveWorkFolder(const QString& programFolder, const QString& storedName);

// Makes TempFolder; a failure shows up later, when a working copy cannot be made.
void EnsureTempFolder();

} // namespace talver
