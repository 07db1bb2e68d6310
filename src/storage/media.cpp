/*
 * Finds the folder of a removable medium: the one set in the settings file, or else a suitable
 * mounted volume. The choice itself works on plain lists and asks the system nothing.
 */
#include "storage/media.h"

#include "core/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace talver {

QStringList MediaFolders() {
    const QString user = qEnvironmentVariable("USER");
    QStringList folders;
    if (!user.isEmpty())
        folders << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    // Comes last, so a volume in the user's own folders wins; without USER it is the only one
    // searched.
    folders << QStringLiteral("/media");
    return folders;
}

QString ChooseMediaVolume(const QList<MediaVolume>& volumes, const QStringList& mediaFolders) {
    QList<MediaVolume> sorted = volumes;
    // Sorted by path, so that the choice does not depend on the order of mounting.
    std::sort(sorted.begin(), sorted.end(),
              [](const MediaVolume& a, const MediaVolume& b) { return a.rootPath < b.rootPath; });
    for (const QString& folder : mediaFolders) {
        const QString base = QDir::cleanPath(folder);
        for (const MediaVolume& v : sorted) {
            // A volume at /media/USER has the parent /media and would pass as a medium there but
            // for the first test. /media/STICK/sub is passed over, its parent being no media
            // folder.
            const QString root = QDir::cleanPath(v.rootPath);
            // A volume on a media folder itself (/media/USER) is not a medium in it.
            if (mediaFolders.contains(root) || QFileInfo(root).path() != base) continue;
            if (v.ready && v.writable) return root;
        }
    }
    return {};
}

QString RemovableMediaFolder(const QString& settingsFile) {
    const QString configured =
        readString(settingsFile, QStringLiteral("Floppy"), QStringLiteral("Folder")).trimmed();
    // Taken as it stands, without a check that it exists or is mounted.
    if (!configured.isEmpty()) return configured;
    QList<MediaVolume> volumes;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        volumes.append({s.rootPath(), s.isValid() && s.isReady(),
                        !s.isReadOnly() && QFileInfo(s.rootPath()).isWritable()});
    return ChooseMediaVolume(volumes, MediaFolders());
}

} // namespace talver
