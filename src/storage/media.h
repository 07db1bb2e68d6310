// Where "Сохранить на дискету" writes: a removable medium of the user.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talver {

// A mounted volume as the system reports it.
struct MediaVolume {
    QString rootPath;
    bool ready = false;    // mounted and readable
    bool writable = false; // neither mounted read-only nor closed to this user
};

// The first volume, in the order of `mediaFolders`, mounted directly in one of those folders
// (/media/USER/STICK), ready and writable; empty when there is none. A folder that is merely
// there, with no volume mounted on it, never counts.
QString ChooseMediaVolume(const QList<MediaVolume>& volumes, const QStringList& mediaFolders);

QStringList MediaFolders(); // the user's media folders, in the order they are searched

// "Folder" of "Floppy" in the settings file when set, else ChooseMediaVolume over the volumes
// mounted now in MediaFolders().
QString RemovableMediaFolder(const QString& settingsFile);

} // namespace talver
