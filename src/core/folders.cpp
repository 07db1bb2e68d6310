#include "core/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace talver {

QString withSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("TALVER_HOME");
    if (!home.isEmpty()) return withSlash(QDir(home).absolutePath());
    if (QCoreApplication::instance()) return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

QString TempFolder() {
    return ProgramFolder() + QStringLiteral("TEMP/");
}

QString SettingsFileName() {
    return ProgramFolder() + QStringLiteral("talver.ini");
}

QString ResolveWorkFolder(const QString& programFolder, const QString& storedName) {
    if (!storedName.isEmpty() && QFileInfo(storedName).isDir()) return withSlash(storedName);
    const QString data = programFolder + QStringLiteral("DATA/");
    if (!QFileInfo(data).isDir()) QDir().mkpath(data);
    if (QFileInfo(data).isDir()) return data;
    return programFolder;
}

void EnsureTempFolder() {
    const QString temp = TempFolder();
    if (!QFileInfo(temp).isDir()) QDir().mkpath(temp);
}

} // namespace talver
