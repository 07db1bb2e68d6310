/*
 * Gives a command a temporary folder with a locked file inside, and sweeps away folders whose lock
 * is free. The two sides meet only through the folder's name pattern and the lock file's name, so
 * both must change together. The kernel drops a lock when its process dies, which makes the sweep
 * work after a kill.
 */
#include "cli/tempfolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talver::cli {
namespace {

const char kLockName[] = ".lock";

QString folderTemplate() {
    return QDir::tempPath() + QStringLiteral("/talver-cli-XXXXXX");
}

} // namespace

TempFolder::TempFolder() : dir_(folderTemplate()) {
    if (!dir_.isValid()) return;
    const QByteArray name = QFile::encodeName(dir_.filePath(QLatin1String(kLockName)));
    // O_EXCL insists on a new file, and O_CLOEXEC keeps a program started by exec from inheriting
    // the descriptor and holding the lock on.
    lock_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock_);
        // With -1 here isValid() is false, although the folder itself exists.
        lock_ = -1;
    }
}

TempFolder::~TempFolder() {
    if (lock_ >= 0) ::close(lock_);
}

void RemoveStaleTempFolders() {
    const QDir temp(QDir::tempPath());
    const QStringList names = temp.entryList({QStringLiteral("talver-cli-*")},
                                             QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString folder = temp.filePath(name);
        struct stat st {};
        // lstat does not follow links, so a link is skipped, as are other users' folders.
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        // A folder without its lock file is left: it may be one whose command has only begun.
        const QByteArray lockName = QFile::encodeName(folder + '/' + QLatin1String(kLockName));
        // O_NONBLOCK keeps the sweep from hanging if the name turns out to be a pipe.
        const int fd = ::open(lockName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat lockStat {};
        // A living command's lock makes flock fail at once instead of waiting, and its folder
        // stays.
        const bool stale = ::fstat(fd, &lockStat) == 0 && S_ISREG(lockStat.st_mode) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) QDir(folder).removeRecursively(); // the lock is held while it goes
        ::close(fd);
    }
}

} // namespace talver::cli
