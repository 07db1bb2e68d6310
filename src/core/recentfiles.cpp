/*
 * Keeps the list of recent names in numbered keys of the settings file. The two list functions at
 * the end work on copies in memory, so a changed list lasts only after writeRecentFiles.
 */
#include "core/recentfiles.h"

#include "core/settings.h"

namespace talver {
namespace {

const QString kSection = QStringLiteral("RecentFiles");

QString keyOf(int number) {
    return QStringLiteral("File%1").arg(number);
}

} // namespace

QStringList readRecentFiles(const QString& file) {
    const QSettings ini(SettingsPath(file), SettingsFormat());
    QStringList files;
    for (int n = 1; n <= kRecentFileCount; ++n) {
        const QString name = readString(ini, kSection, keyOf(n));
        // Of a repeated name the lower number stays, which is its newer place.
        if (!name.isEmpty() && !files.contains(name)) files << name;
    }
    return files;
}

void writeRecentFiles(const QString& file, const QStringList& files) {
    QSettings ini(SettingsPath(file), SettingsFormat());
    // All the numbers are visited, so a list that became shorter also removes its old tail from
    // the file.
    for (int n = 1; n <= kRecentFileCount; ++n) {
        const QString key = kSection + QLatin1Char('/') + keyOf(n);
        if (n <= files.size())
            ini.setValue(key, files[n - 1]);
        else
            ini.remove(key);
    }
    ini.sync();
}

QStringList withRecentFile(const QStringList& files, const QString& path) {
    // Removing first avoids a double entry: "c" added to a, b, c gives c, a, b.
    QStringList result = withoutRecentFile(files, path);
    result.prepend(path);
    while (result.size() > kRecentFileCount) result.removeLast();
    return result;
}

QStringList withoutRecentFile(const QStringList& files, const QString& path) {
    QStringList result = files;
    result.removeAll(path);
    return result;
}

} // namespace talver
