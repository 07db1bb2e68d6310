// The reports opened or saved last, newest first, kept in the settings file.
#pragma once

#include <QString>
#include <QStringList>

namespace talver {

inline constexpr int kRecentFileCount = 8;

// "File1" to "File8" of "RecentFiles"; empty and repeated entries are left out.
QStringList readRecentFiles(const QString& file);
void writeRecentFiles(const QString& file, const QStringList& files);
// `path` first, its earlier place dropped, at most eight names.
QStringList withRecentFile(const QStringList& files, const QString& path);
QStringList withoutRecentFile(const QStringList& files, const QString& path);

} // namespace talver
