#include "core/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>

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

QString FileInFolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

QString ProgramFile(const QString& name) {
    const QString own = FileInFolder(ProgramFolder(), name);
    if (QFileInfo::exists(own)) return own;
    const QString installed = InstalledDataFolder();
    if (installed.isEmpty()) return own;
    const QString shipped = FileInFolder(installed, name);
    return QFileInfo::exists(shipped) ? shipped : own;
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

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void EnsureTempFolder() {
    const QString temp = TempFolder();
    if (!QFileInfo(temp).isDir()) QDir().mkpath(temp);
}

} // namespace talver
