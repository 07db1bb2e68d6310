// Runs a piece of a test in a forked child that may not write files beyond a size: its writes
// fail as on a full disk (SIGXFSZ ignored), without root and without touching a real disk.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talver::test {

// The child's result (what `body` returned), or -1 when it did not end normally.
inline int runWithFileSizeLimit(std::size_t limit, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        int rc = 100;
        try {
            rc = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            rc = 101;
        } catch (...) {
            rc = 102;
        }
        ::_exit(rc);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace talver::test
