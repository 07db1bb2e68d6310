// Loaded into a real program (LD_PRELOAD) or linked into a test program: the file calls the
// program makes, seen and failed on request (file_call_hooks.h), and the kill tests' SIGKILL at a
// chosen point of a save, as kill -9 or a crash would end it there:
//   TALVER_KILL_FOLDER  the folder the save writes into (canonical path)
//   TALVER_KILL_AT      "write": at the first write into a file of that folder;
//                       "rename": at the first rename onto a name in it;
//                       "header": just after the first write of a file's first bytes there (a
//                       table's header written, its records not yet)
//   TALVER_KILL_SAVE    set: the program's Save (or the command TALVER_KILL_COMMAND names) is
//                       triggered once a document window is open, and the kill is armed from then
//                       on (savekill_trigger.cpp); unset: armed from the start (talver-cli).
//
// No system header that declares the functions replaced here is included: their declarations
// carry noexcept clauses of their own.
#include "preload/file_call_hooks.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>

extern "C" int close(int fd);
extern "C" ssize_t readlink(const char* path, char* buffer, std::size_t size);

namespace {

template <class F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

ssize_t realWrite(int fd, const void* data, std::size_t size) {
    static auto next = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    return next(fd, data, size);
}

// --- The kill tests ---

int armed = -1; // -1: not yet decided

bool isArmed() {
    if (armed < 0) armed = std::getenv("TALVER_KILL_SAVE") ? 0 : 1;
    return armed == 1;
}

bool killAt(const char* point) {
    const char* at = std::getenv("TALVER_KILL_AT");
    return isArmed() && at && std::strcmp(at, point) == 0;
}

bool under(const char* folder, const char* path) {
    if (!folder || !path) return false;
    const std::size_t n = std::strlen(folder);
    return std::strncmp(path, folder, n) == 0 && path[n] == '/';
}

// The file an open descriptor stands for; empty when unknown.
struct FdPath {
    char text[4096] = "";
    explicit FdPath(int fd) {
        char link[64] = "/proc/self/fd/";
        char digits[16];
        int len = 0;
        for (unsigned v = unsigned(fd); len == 0 || v > 0; v /= 10)
            digits[len++] = char('0' + v % 10);
        std::size_t at = std::strlen(link);
        while (len > 0) link[at++] = digits[--len];
        link[at] = '\0';
        ssize_t n = readlink(link, text, sizeof text - 1);
        if (n < 0) n = 0;
        text[n] = '\0';
        // A file made without a name (O_TMPFILE) until it is linked.
        const char* const unnamed = " (deleted)";
        const std::size_t tail = std::strlen(unnamed);
        if (std::size_t(n) > tail && std::strcmp(text + n - tail, unnamed) == 0)
            text[n - tail] = '\0';
    }
};

void killIfWritingThere(int fd, const char* point = "write") {
    if (!killAt(point)) return;
    if (under(std::getenv("TALVER_KILL_FOLDER"), FdPath(fd).text)) raise(SIGKILL);
}

void killIfRenamingThere(const char* to) {
    if (killAt("rename") && under(std::getenv("TALVER_KILL_FOLDER"), to)) raise(SIGKILL);
}

// --- Watching ---

struct Watch {
    bool decided = false;
    char folder[4096] = "";
    char log[4096] = "";
    char failKind[16] = "";
    int error = 0;
    char last[8192] = ""; // the line written last
};
Watch watch;

void copyText(char* to, std::size_t size, const char* from) {
    if (!from) from = "";
    const std::size_t n = std::min(std::strlen(from), size - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

Watch& watched() {
    if (!watch.decided) {
        watch.decided = true;
        copyText(watch.folder, sizeof watch.folder, std::getenv("TALVER_WATCH_FOLDER"));
        copyText(watch.log, sizeof watch.log, std::getenv("TALVER_WATCH_LOG"));
        if (const char* fail = std::getenv("TALVER_WATCH_FAIL")) {
            const char* colon = std::strchr(fail, ':');
            if (colon && std::size_t(colon - fail) < sizeof watch.failKind) {
                std::memcpy(watch.failKind, fail, std::size_t(colon - fail));
                watch.failKind[colon - fail] = '\0';
                watch.error = std::atoi(colon + 1);
            }
        }
    }
    return watch;
}

// The name of `path` within the watched folder ("." for the folder), or null.
const char* nameIn(const char* path) {
    const Watch& w = watched();
    if (!*w.folder || !path) return nullptr;
    if (std::strcmp(path, w.folder) == 0) return ".";
    if (!under(w.folder, path)) return nullptr;
    const char* name = path + std::strlen(w.folder) + 1;
    return std::strchr(name, '/') ? nullptr : name;
}

// The same for a path as the program names it: its folder taken canonically.
struct NamedIn {
    char text[4096] = "";
    const char* name = nullptr;
    explicit NamedIn(const char* path) {
        const char* slash = path ? std::strrchr(path, '/') : nullptr;
        if (!slash || slash == path) return;
        char folder[4096];
        const std::size_t n = std::size_t(slash - path);
        if (n >= sizeof folder) return;
        std::memcpy(folder, path, n);
        folder[n] = '\0';
        char* canonical = realpath(folder, nullptr);
        if (!canonical) return;
        copyText(text, sizeof text, canonical);
        std::free(canonical);
        const std::size_t at = std::strlen(text);
        copyText(text + at, sizeof text - at, slash);
        name = nameIn(text);
    }
};

void record(const char* kind, const char* name, const char* other = nullptr) {
    Watch& w = watched();
    if (!*w.log) return;
    char line[8192];
    copyText(line, sizeof line, kind);
    std::strncat(line, " ", sizeof line - std::strlen(line) - 1);
    std::strncat(line, name, sizeof line - std::strlen(line) - 1);
    if (other) {
        std::strncat(line, " ", sizeof line - std::strlen(line) - 1);
        std::strncat(line, other, sizeof line - std::strlen(line) - 1);
    }
    std::strncat(line, "\n", sizeof line - std::strlen(line) - 1);
    if (std::strcmp(line, w.last) == 0) return;
    copyText(w.last, sizeof w.last, line);
    const int fd = open(w.log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    realWrite(fd, line, std::strlen(line));
    close(fd);
}

// True when this call is the one to fail (once): errno is then set.
bool failsNow(const char* kind) {
    Watch& w = watched();
    if (std::strcmp(w.failKind, kind) != 0) return false;
    w.failKind[0] = '\0';
    errno = w.error;
    return true;
}

// A write on `fd`: recorded; true when it is to fail.
bool writing(int fd) {
    killIfWritingThere(fd);
    if (!*watched().folder) return false;
    const FdPath path(fd);
    const char* name = nameIn(path.text);
    if (!name || std::strcmp(name, ".") == 0) return false;
    record("write", name);
    return failsNow("write");
}

bool syncing(int fd) {
    if (!*watched().folder) return false;
    const FdPath path(fd);
    const char* name = nameIn(path.text);
    if (!name) return false;
    record("fsync", name);
    return std::strcmp(name, ".") != 0 && failsNow("fsync");
}

bool renaming(const char* from, const char* to) {
    killIfRenamingThere(to);
    if (!*watched().folder) return false;
    const NamedIn target(to);
    if (!target.name) return false;
    const NamedIn source(from);
    record("rename", source.name ? source.name : from, target.name);
    return failsNow("rename");
}

// A link made in the folder: the name a file made without one gets.
void linking(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (!*watched().folder || toDir != AT_FDCWD) return;
    const NamedIn target(to);
    if (!target.name) return;
    const char* const proc = "/proc/self/fd/";
    int fd = -1;
    if (from && std::strncmp(from, proc, std::strlen(proc)) == 0)
        fd = std::atoi(from + std::strlen(proc));
    else if (from && !*from && (flags & AT_EMPTY_PATH))
        fd = fromDir;
    if (fd >= 0) {
        const FdPath path(fd);
        const char* name = nameIn(path.text);
        record("link", name ? name : path.text, target.name);
    } else {
        const NamedIn source(from);
        record("link", source.name ? source.name : from, target.name);
    }
}

} // namespace

extern "C" {

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    linking(fromDir, from, toDir, to, flags);
    static auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return next(fromDir, from, toDir, to, flags);
}

void talverKillArm() {
    armed = 1;
}

void talverWatchFileCalls(const char* folder, const char* log, const char* failKind, int error) {
    watch.decided = true;
    copyText(watch.folder, sizeof watch.folder, folder);
    copyText(watch.log, sizeof watch.log, log);
    copyText(watch.failKind, sizeof watch.failKind, failKind);
    watch.error = error;
    watch.last[0] = '\0';
}

ssize_t write(int fd, const void* data, std::size_t size) {
    if (writing(fd)) return -1;
    return realWrite(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    if (writing(fd)) return -1;
    static auto next = real<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite");
    const ssize_t n = next(fd, data, size, offset);
    if (offset == 0) killIfWritingThere(fd, "header");
    return n;
}

ssize_t pwrite64(int fd, const void* data, std::size_t size, off_t offset) {
    if (writing(fd)) return -1;
    static auto next = real<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite64");
    const ssize_t n = next(fd, data, size, offset);
    if (offset == 0) killIfWritingThere(fd, "header");
    return n;
}

int fsync(int fd) {
    if (syncing(fd)) return -1;
    static auto next = real<int (*)(int)>("fsync");
    return next(fd);
}

int fdatasync(int fd) {
    if (syncing(fd)) return -1;
    static auto next = real<int (*)(int)>("fdatasync");
    return next(fd);
}

int rename(const char* from, const char* to) {
    if (renaming(from, to)) return -1;
    static auto next = real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (fromDir == AT_FDCWD && toDir == AT_FDCWD && renaming(from, to)) return -1;
    static auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (fromDir == AT_FDCWD && toDir == AT_FDCWD && renaming(from, to)) return -1;
    static auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

} // extern "C"
