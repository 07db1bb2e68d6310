/*
 * Runs a test body as the current user when that user is not root, and otherwise in a forked child
 * that has become "nobody". The parent first gives the listed folders to that user, then waits for
 * the child and turns its exit status into a check of the calling test.
 */
#include "support/unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talver::test {
namespace {

bool handOver(const QString& path, uid_t uid, gid_t gid) {
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// Every folder from the root down to `path` lets others pass.
bool othersPass(const QString& path) {
    // The canonical path has symbolic links resolved, so the climb checks the real parents; it is
    // empty for a path that does not exist, which gives false.
    for (QString at = QFileInfo(path).canonicalFilePath(); !at.isEmpty();) {
        struct stat st {};
        if (::stat(QFile::encodeName(at).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (at == QLatin1String("/")) return true;
        at = QFileInfo(at).path();
    }
    return false;
}

} // namespace

bool unprivilegedUser(uid_t& uid, gid_t& gid) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) return false;
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    return true;
}

QString reachableTempFolder() {
    const QString temp = QDir::tempPath();
    return othersPass(temp) ? temp : QStringLiteral("/tmp");
}

void runUnprivileged(const QStringList& folders, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    uid_t uid = 0;
    gid_t gid = 0;
    ASSERT_TRUE(unprivilegedUser(uid, gid)) << "running as root and there is no user \"nobody\"";
    for (const QString& folder : folders) {
        ASSERT_TRUE(handOver(folder, uid, gid)) << folder.toStdString();
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ASSERT_TRUE(handOver(path, uid, gid)) << path.toStdString();
        }
    }
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "cannot fork";
    if (child == 0) {
        // The groups go first and the user last, since setuid gives up the root rights that the
        // other two calls need.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::geteuid() == 0) {
            std::fputs("cannot become \"nobody\"\n", stderr);
            std::fflush(stderr);
            ::_exit(3);
        }
        for (const QString& folder : folders)
            if (::access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) != 0) {
                std::fprintf(stderr, "out of reach of \"nobody\": %s\n", qPrintable(folder));
                std::fflush(stderr);
                ::_exit(4);
            }
        body();
        // _exit does not flush stdio, so the failure messages would be lost without this.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child) << "lost the child";
    // A child killed by a signal fails here too, as does one that exits with 1, 3 or 4.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as \"nobody\" failed (its messages are above)";
}

} // namespace talver::test
