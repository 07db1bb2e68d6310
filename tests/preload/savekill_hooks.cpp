// Loaded into a real program by the kill tests (LD_PRELOAD): the program is killed with SIGKILL
// at a chosen point of a save, as kill -9 or a crash would end it there.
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
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>

namespace {

int armed = -1; // -1: not yet decided

bool isArmed() {
    if (armed < 0) armed = std::getenv("TALVER_KILL_SAVE") ? 0 : 1;
    return armed == 1;
}

bool killAt(const char* point) {
    const char* at = std::getenv("TALVER_KILL_AT");
    return isArmed() && at && std::strcmp(at, point) == 0;
}

bool inFolder(const char* path) {
    const char* folder = std::getenv("TALVER_KILL_FOLDER");
    if (!folder || !path) return false;
    const std::size_t n = std::strlen(folder);
    return std::strncmp(path, folder, n) == 0 && path[n] == '/';
}

void killIfWritingThere(int fd, const char* point = "write") {
    if (!killAt(point)) return;
    char link[64] = "/proc/self/fd/";
    char digits[16];
    int len = 0;
    for (unsigned v = unsigned(fd); len == 0 || v > 0; v /= 10) digits[len++] = char('0' + v % 10);
    std::size_t at = std::strlen(link);
    while (len > 0) link[at++] = digits[--len];
    link[at] = '\0';
    char* path = realpath(link, nullptr);
    const bool there = inFolder(path);
    std::free(path);
    if (there) raise(SIGKILL);
}

void killIfRenamingThere(const char* to) {
    if (killAt("rename") && inFolder(to)) raise(SIGKILL);
}

template <class F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

void talverKillArm() {
    armed = 1;
}

ssize_t write(int fd, const void* data, std::size_t size) {
    killIfWritingThere(fd);
    static auto next = real<ssize_t (*)(int, const void*, std::size_t)>("write");
    return next(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    killIfWritingThere(fd);
    static auto next = real<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite");
    const ssize_t n = next(fd, data, size, offset);
    if (offset == 0) killIfWritingThere(fd, "header");
    return n;
}

ssize_t pwrite64(int fd, const void* data, std::size_t size, off_t offset) {
    killIfWritingThere(fd);
    static auto next = real<ssize_t (*)(int, const void*, std::size_t, off_t)>("pwrite64");
    const ssize_t n = next(fd, data, size, offset);
    if (offset == 0) killIfWritingThere(fd, "header");
    return n;
}

int rename(const char* from, const char* to) {
    killIfRenamingThere(to);
    static auto next = real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    killIfRenamingThere(to);
    static auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    killIfRenamingThere(to);
    static auto next = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

} // extern "C"
