#include "storage/filereplacement.h"

#include "core/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talver {

namespace {

QString reason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileReplacement::tr("на диске нет места");
    case EROFS:
        return FileReplacement::tr("диск защищен от записи");
    case EACCES:
    case EPERM:
        return FileReplacement::tr("нет доступа");
    case ENOENT:
    case ENOTDIR:
        return FileReplacement::tr("нет такой папки");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

[[noreturn]] void failWriting(const QString& file, int error) {
    throw EFile(FileReplacement::tr("Не удается записать файл %1: %2").arg(file, reason(error)));
}

QByteArray native(const QString& path) {
    return QFileInfo(path).filePath().toLocal8Bit();
}

// Syncs what was written to an open file; false with errno set when the disk refused it.
bool syncFile(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// The rename itself reaches the disk only with the folder's entry.
void syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // some file systems cannot sync a folder: the rename stands anyway
    ::close(fd);
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Temporary files made before this moment were left by a program that ended before it could put
// them in place (one killed in a save): a running program's own are newer, or held.
const std::time_t kProgramStart = std::time(nullptr);

// Our own temporary files left in the folder (".NAME.TAG.tmp", as made here and by the engine's
// rewrite), older than this program's start and held open by no one, removed.
void removeStaleTemporaries(const QString& folder) {
    static const QRegularExpression own(QStringLiteral("^\\..+\\.[0-9a-z]{1,16}\\.tmp$"));
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral(".*.tmp")},
                                                    QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (!own.match(entry.fileName()).hasMatch() ||
            entry.lastModified().toSecsSinceEpoch() >= kProgramStart)
            continue;
        const QByteArray path = native(entry.filePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

FileReplacement::FileReplacement(const QString& target, bool followLink) : target_(target) {
    // A link stays a link: the file it names is the one replaced.
    if (const QFileInfo link(target); followLink && link.isSymLink() && link.exists())
        target_ = link.canonicalFilePath();
    const QFileInfo info(target_);
    removeStaleTemporaries(info.path());
    const QString prefix = info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    struct stat old {};
    const bool replacing =
        followLink ? ::stat(native(target_).constData(), &old) == 0
                   : ::lstat(native(target_).constData(), &old) == 0 && S_ISREG(old.st_mode);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const QString name =
            prefix + QString::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(native(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // The new file keeps the permissions of the one it replaces.
        if (replacing) (void)::fchmod(fd, old.st_mode & 07777);
        fd_ = fd;
        temporary_ = name;
        return;
    }
    throw EFile(FileReplacement::tr("Не удается создать файл в папке %1: %2")
                    .arg(info.path(), reason(error)));
}

FileReplacement::~FileReplacement() {
    drop();
}

int FileReplacement::takeFile() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileReplacement::drop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!done_ && !temporary_.isEmpty()) ::unlink(native(temporary_).constData());
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

void FileReplacement::lockTarget() {
    if (lock_ >= 0 || !QFileInfo::exists(target_)) return;
    // Opening for writing refuses what the user may not change, as writing in place would.
    const int fd = ::open(native(target_).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) failWriting(target_, errno);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw EFile(FileReplacement::tr("Файл занят другой программой: %1").arg(target_));
        failWriting(target_, error);
    }
    lock_ = fd;
}

void FileReplacement::commit(bool toDisk) {
    if (fd_ >= 0) ::close(takeFile());
    if (toDisk && !syncFile(temporary_)) {
        const int error = errno;
        drop();
        failWriting(target_, error);
    }
    if (::rename(native(temporary_).constData(), native(target_).constData()) != 0) {
        const int error = errno;
        drop();
        failWriting(target_, error);
    }
    done_ = true;
    if (toDisk) syncFolder(QFileInfo(target_).path());
    drop();
}

void CopyReplacing(const QString& from, const QString& to, bool toDisk) {
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw EFile(
            FileReplacement::tr("Не удается прочитать файл %1: %2").arg(from, reason(errno)));
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } input{in};
    // Names the program makes are never reached through a link planted there.
    FileReplacement file(to, false);
    Closer output{file.takeFile()};
    // The copy is no more open to others than the file it copies.
    struct stat original {};
    if (::fstat(in, &original) == 0) (void)::fchmod(output.fd, original.st_mode & 07777);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), std::size_t(buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw EFile(
                FileReplacement::tr("Не удается прочитать файл %1: %2").arg(from, reason(errno)));
        if (n == 0) break;
        if (!writeAll(output.fd, buffer.constData(), n)) failWriting(to, errno);
    }
    const int fd = output.fd;
    output.fd = -1;
    if (::close(fd) != 0) failWriting(to, errno);
    file.commit(toDisk);
}

void WriteReplacing(const QString& to, const QByteArray& bytes) {
    FileReplacement file(to);
    const int fd = file.takeFile();
    const bool written = writeAll(fd, bytes.constData(), bytes.size());
    const int error = errno;
    if (::close(fd) != 0 && written) failWriting(to, errno);
    if (!written) failWriting(to, error);
    file.commit();
}

} // namespace talver
