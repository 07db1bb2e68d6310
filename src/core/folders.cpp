/*
 * The program folder, the state folder and the settings file are each chosen by the same test:
 * TALVER_HOME first, then whether share/talver lies beside the executable's folder, else the
 * executable's folder itself. Folder names carry a trailing slash, so a file name can be appended
 * directly. Nothing is cached: each call asks the environment and the disk again.
 * TakeOverEarlierFolder works only while no settings file exists at the new place, so it has to
 * run before anything writes settings there.
 */
#include "core/folders.h"

#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <sys/stat.h>

namespace talver {

// An empty name stays empty instead of turning into "/", which would name the root; callers test
// emptiness to mean "no such folder".
QString withSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

namespace {

// applicationDirPath needs an application object. Before one exists the current folder stands in,
// so the answer can change once the application is created.
QString executableFolder() {
    if (QCoreApplication::instance()) return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

} // namespace

QString InstalledDataFolder() {
    // The install lays down share/talver beside bin; a build folder has no such thing. Write
    // permission would not tell: root can write /usr/bin.
    const QString data = QDir::cleanPath(executableFolder() + QStringLiteral("../share/talver"));
    // For an executable in /usr/bin/ the cleaned path is /usr/share/talver, and
    // "/usr/share/talver/" is returned.
    return QFileInfo(data).isDir() ? withSlash(data) : QString();
}

QString UserDataFolder() {
    // Fixed to "talver", whichever of the programs asks (their application names differ).
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/talver"));
}

namespace {

// A relative TALVER_HOME is resolved against the current folder at each call. The folder is
// neither created nor checked here.
QString homeFolder() {
    const QString home = qEnvironmentVariable("TALVER_HOME");
    return home.isEmpty() ? QString() : withSlash(QDir(home).absolutePath());
}

// A folder of the program's own, made private to the user when the program makes it.
QString made(const QString& folder) {
    // The mode is set only right after mkpath succeeded, so permissions on a folder that was
    // already there are left as the user has them.
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder))
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    // The name is returned even when the folder could not be made; the failure shows when a file
    // in it is opened.
    return folder;
}

QString userConfigFolder() {
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/talver"));
}

QString userStateFolder() {
    // XDG: a relative XDG_STATE_HOME is to be ignored.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return withSlash(base + QStringLiteral("/talver"));
}

// Each entry of `from` to `to` unless its name is taken there; `from` goes when it is empty.
void moveEntries(const QString& from, const QString& to) {
    const QDir source(from);
    // With no source there is nothing to move, and the target folder is not created for nothing.
    if (!source.exists()) return;
    QDir().mkpath(to);
    const QStringList entries =
        source.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString target = QDir(to).filePath(entry);
        // exists() follows links and is false for a dangling one, so the link test is needed to
        // count that name as taken too.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        // The result is not checked: an entry that cannot be moved stays in the source and keeps
        // it from being removed below.
        QDir().rename(source.filePath(entry), target);
    }
    // rmdir removes only an empty folder. TakeOverEarlierFolder relies on this: the source being
    // gone means that everything in it moved.
    QDir().rmdir(from);
}

} // namespace

QString ProgramFolder() {
    if (const QString home = homeFolder(); !home.isEmpty()) return home;
    if (InstalledDataFolder().isEmpty()) return executableFolder();
    return made(UserDataFolder());
}

QString StateFolder() {
    if (const QString home = homeFolder(); !home.isEmpty()) return home;
    if (InstalledDataFolder().isEmpty()) return executableFolder();
    return made(userStateFolder());
}

QString DefaultReportFolder() {
    if (const QString home = homeFolder(); !home.isEmpty()) return home + QStringLiteral("DATA/");
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                     QStringLiteral("/Тальвер"));
}

QString SystemSettingsFileName() {
    if (!homeFolder().isEmpty()) return {};
    return QStringLiteral("/etc/talver/talver.ini");
}

void TakeOverEarlierFolder() {
    if (!homeFolder().isEmpty() || InstalledDataFolder().isEmpty()) return;
    const QString old = UserDataFolder();
    const QString oldSettings = old + QStringLiteral("talver.ini");
    const QString settings = SettingsFileName();
    // This also covers XDG_DATA_HOME and XDG_CONFIG_HOME naming the same folder: both names are
    // then equal and nothing is moved.
    if (!QFileInfo::exists(oldSettings) || QFileInfo::exists(settings)) return;
    moveEntries(old + QStringLiteral("TEMP"), userStateFolder() + QStringLiteral("TEMP"));
    const QString oldReports = old + QStringLiteral("DATA/");
    const QString reports = DefaultReportFolder();
    moveEntries(oldReports, reports);
    // The working folder follows the reports when all of them moved.
    if (!QFileInfo::exists(oldReports)) {
        // The settings are edited at their old place, and the inner block ends the QSettings
        // object before the file is renamed.
        QSettings ini(SettingsPath(oldSettings), SettingsFormat());
        const QString stored = ini.value(QStringLiteral("WorkDir/Name")).toString();
        // Only an unset name or the old reports folder is redirected; a working folder chosen
        // elsewhere is kept.
        if (stored.isEmpty() || withSlash(stored) == oldReports)
            ini.setValue(QStringLiteral("WorkDir/Name"), reports);
        ini.sync();
    }
    // Last: the settings at their new place mark the take-over as done.
    QDir().mkpath(userConfigFolder());
    // QFile::rename does not overwrite. If it fails, the old settings remain without new ones, and
    // the next start tries again.
    QFile::rename(oldSettings, settings);
}

QString FileInFolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The folder is listed because a direct test of the name would respect case: asked for
    // "blank.txt", this finds "BLANK.TXT".
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

QString ProgramFile(const QString& name) {
    const QString own = FileInFolder(ProgramFolder(), name);
    if (QFileInfo::exists(own)) return own;
    const QString installed = InstalledDataFolder();
    // An empty folder name would make QDir search the current folder, so the search stops here.
    if (installed.isEmpty()) return own;
    const QString shipped = FileInFolder(installed, name);
    return QFileInfo::exists(shipped) ? shipped : own;
}

QString TempFolder() {
    return StateFolder() + QStringLiteral("TEMP/");
}

QString SettingsFileName() {
    if (const QString home = homeFolder(); !home.isEmpty())
        return home + QStringLiteral("talver.ini");
    if (InstalledDataFolder().isEmpty()) return executableFolder() + QStringLiteral("talver.ini");
    return userConfigFolder() + QStringLiteral("talver.ini");
}

QString ResolveWorkFolder(const QString& reports, const QString& programFolder,
                          const QString& storedName) {
    if (!storedName.isEmpty() && QFileInfo(storedName).isDir()) return withSlash(storedName);
    const QString data = withSlash(reports);
    if (!QFileInfo(data).isDir()) QDir().mkpath(data);
    // The folder itself is tested again, so a failed mkpath leads to programFolder.
    if (QFileInfo(data).isDir()) return data;
    return programFolder;
}

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    // stat follows symbolic links. If either name cannot be read the answer is false, even for a
    // missing name compared with itself.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void EnsureTempFolder() {
    // The working copies hold the reports' data: nobody else may look in.
    const QString temp = TempFolder();
    // Unlike in made(), the mode below is also set on a folder that already existed.
    if (!QFileInfo(temp).isDir()) QDir().mkpath(temp);
    if (!QFileInfo(temp).isSymLink()) ::chmod(QFile::encodeName(temp).constData(), 0700);
}

} // namespace talver
