#include "support/unprivileged.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talver::test {
namespace {

bool handOver(const QString& path, uid_t uid, gid_t gid) {
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

} // namespace

std::string runUnprivileged(const QStringList& folders, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return {};
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) return "running as root and there is no user \"nobody\"";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    for (const QString& folder : folders) {
        if (!handOver(folder, uid, gid)) return "cannot hand the test folders to \"nobody\"";
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (!handOver(it.next(), uid, gid)) return "cannot hand the test folders to \"nobody\"";
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::geteuid() == 0) {
            std::fputs("cannot become \"nobody\"\n", stderr);
            std::fflush(stderr);
            ::_exit(3);
        }
        for (const QString& folder : folders)
            if (::access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) != 0)
                ::_exit(4);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return "lost the child";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return "cannot become \"nobody\"";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 4)
        return "the test folders are out of reach of \"nobody\" (TMPDIR)";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as \"nobody\" failed (its messages are above)";
    return {};
}

} // namespace talver::test
