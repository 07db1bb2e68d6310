/*
 * Checks how the folder for removable media is found: from the mounted volumes by
 * ChooseMediaVolume, or straight from the settings file by RemovableMediaFolder.
 */
#include "core/settings.h"
#include "storage/media.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

TEST(FloppyVolume, OnlyAMountedReadyWritableMediumCounts) {
    // The order is the priority: a volume under /run/media/anna beats one directly under /media,
    // even if listed later. A medium must be a direct child of one of these folders and not one of
    // them itself, so /media/anna is refused although it lies in /media.
    const QStringList folders = {"/media/anna", "/run/media/anna", "/media"};
    const MediaVolume stick{"/media/anna/STICK", true, true};
    const struct {
        const char* name;
        QList<MediaVolume> volumes;
        QString chosen;
    } cases[] = {
        {"nothing mounted", {{"/", true, true}, {"/home", true, true}}, {}},
        {"a medium", {{"/", true, true}, stick}, "/media/anna/STICK"},
        {"not ready", {{"/media/anna/STICK", false, true}}, {}},
        {"read-only", {{"/media/anna/CDROM", true, false}}, {}},
        {"read-only first, then a writable one",
         {{"/media/anna/A", true, false}, {"/media/anna/B", true, true}},
         "/media/anna/B"},
        {"the user's media folder itself", {{"/media/anna", true, true}}, {}},
        {"deeper than a medium", {{"/media/anna/STICK/sub", true, true}}, {}},
        {"beside the media folders", {{"/mnt/disk", true, true}, {"/media2/x", true, true}}, {}},
        {"the user's folders come first",
         {{"/media/SHARED", true, true}, {"/run/media/anna/Z", true, true}},
         "/run/media/anna/Z"},
        {"a trailing slash", {{"/media/anna/STICK/", true, true}}, "/media/anna/STICK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMediaVolume(c.volumes, folders), c.chosen) << c.name;
}

TEST(FloppyVolume, TheSettingsFolderIsTakenAsItIs) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    // The configured path comes back unchanged, with no need for a volume to be mounted there.
    writeValue(ini, "Floppy", "Folder", QStringLiteral("/nowhere/A"));
    EXPECT_EQ(RemovableMediaFolder(ini), QStringLiteral("/nowhere/A"));
}
