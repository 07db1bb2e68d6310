#include "core/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace talver {

QString withSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

namespace {

QString executableFolder() {
    if (QCoreApplication::instance()) return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

} // namespace

QString InstalledDataFolder() {
    // The install lays down share/talver beside bin; a build folder has no such thing. Write
    // permission would not tell: root can write /usr/bin.
    const QString data = QDir::cleanPath(executableFolder() + QStringLiteral("../share/talver"));
    return QFileInfo(data).isDir() ? withSlash(data) : QString();
}

QString UserDataFolder() {
    // Fixed to "talver", whichever of the programs asks (their application names differ).
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/talver"));
}

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("TALVER_HOME");
    if (!home.isEmpty()) return withSlash(QDir(home).absolutePath());
    if (InstalledDataFolder().isEmpty()) return executableFolder();
    const QString user = UserDataFolder();
    if (!QFileInfo(user).isDir()) QDir().mkpath(user);
    return user;
}

QString ProgramFile(const QString& name) {
    const QString own = ProgramFolder() + name;
    if (QFileInfo::exists(own)) return own;
    const QString installed = InstalledDataFolder();
    if (!installed.isEmpty() && QFileInfo::exists(installed + name)) return installed + name;
    return own;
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
