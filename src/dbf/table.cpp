// The DBF table engine. The whole table lives in memory; every change is written through to the
// file before the call returns, so the file is always what a crash would leave behind (except
// for records appended in fast mode, which wait in memory until one block write).
//
// Index file (".nsx" beside the table, same name): a text file that names the tags, not their
// keys. Keys are rebuilt from the expressions at open (one sort per tag), so a copy of the .dbf
// with its .nsx is a complete copy and an index can never be stale. Layout, bytes as written:
//
//     TALVER NSX 1\n
//     <tag name>\t<key expression>\n      one line per tag, in creation order (= order number)
//
// Tag names are 1..10 characters of letters, digits and "_" (kept upper-case); expressions hold
// no tab or line break. Anything else in the file makes open() fail with BadFile.

#include "table.h"

#include "expr.h"
#include "message.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The context of the engine's messages about tables, fields and files.
class DbfTable {
    Q_DECLARE_TR_FUNCTIONS(DbfTable)
};

namespace dbf {
namespace {

using Code = Error::Code;

constexpr char kEofMarker = 0x1A;
constexpr char kTerminator = 0x0D;
constexpr unsigned char kCodePage1251 = 0xC9;
constexpr const char* kNsxMagic = "TALVER NSX 1";
constexpr std::size_t kPrefetchAhead = 4;
// dBASE files end below 2 GiB: offsets are signed 32-bit numbers.
constexpr std::uint64_t kMaxTableBytes = std::uint64_t(1) << 31;
// A header is at most 65,535 bytes long.
constexpr std::size_t kMaxHeaderBytes = 65536;
// Our index files name a few tags; anything much larger is not one of them.
constexpr std::uint64_t kMaxIndexFileBytes = 1 << 20;

[[noreturn]] void fail(Code code, const std::string& text) {
    throw Error(code, text);
}

// The reason the system gave, in the users' language for the usual cases.
std::string sysError() {
    const int e = errno;
    switch (e) {
    case ENOSPC:
        return message(DbfTable::tr("на диске нет места"));
    case EDQUOT:
        return message(DbfTable::tr("превышена дисковая квота"));
    case EFBIG:
        return message(DbfTable::tr("файл слишком велик"));
    case EACCES:
    case EPERM:
        return message(DbfTable::tr("нет доступа"));
    case EROFS:
        return message(DbfTable::tr("диск только для чтения"));
    case ENOENT:
        return message(DbfTable::tr("файл или папка не найдены"));
    case ENOTDIR:
        return message(DbfTable::tr("часть пути не является папкой"));
    case EISDIR:
        return message(DbfTable::tr("это папка, а не файл"));
    case EIO:
        return message(DbfTable::tr("ошибка ввода-вывода"));
    case EMFILE:
    case ENFILE:
        return message(DbfTable::tr("открыто слишком много файлов"));
    case ENOMEM:
        return message(DbfTable::tr("недостаточно памяти"));
    default:
        return message(DbfTable::tr("системная ошибка %1 (%2)"),
                       {std::to_string(e), std::strerror(e)});
    }
}

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

bool validName(std::string_view name) {
    if (name.empty() || name.size() > 10) return false;
    for (char c : name) {
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string upperName(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = upperAscii(c);
    return s;
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\0';
}

unsigned le16(const char* p) {
    return unsigned(static_cast<unsigned char>(p[0])) |
           (unsigned(static_cast<unsigned char>(p[1])) << 8);
}
std::uint32_t le32(const char* p) {
    return std::uint32_t(le16(p)) | (std::uint32_t(le16(p + 2)) << 16);
}
void put16(char* p, unsigned v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}
void put32(char* p, std::uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

// Last-update date and record count, bytes 1..7 of the header.
void stampHeader(char* header, std::uint32_t count) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    header[1] = char(tm.tm_year % 256); // years since 1900, as dBASE counts them
    header[2] = char(tm.tm_mon + 1);
    header[3] = char(tm.tm_mday);
    put32(header + 4, count);
}

// ---- file access -------------------------------------------------------------------------

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& o) noexcept : fd_(o.release()) {}
    FileHandle& operator=(FileHandle&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = o.release();
        }
        return *this;
    }
    ~FileHandle() { reset(); }
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

void writeAt(int fd, const char* data, std::size_t size, off_t offset, const std::string& path) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            fail(Code::Io,
                 message(DbfTable::tr("Не удалось записать файл %1: %2"),
                         {path, n < 0 ? sysError() : message(DbfTable::tr("на диске нет места"))}));
        data += n;
        size -= std::size_t(n);
        offset += n;
    }
}

// The file's bytes, or its first `limit` bytes; `fileSize` gets the size of the whole file.
std::string readWhole(int fd, const std::string& path, std::size_t limit = SIZE_MAX,
                      std::uint64_t* fileSize = nullptr) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(Code::Io,
             message(DbfTable::tr("Не удалось прочитать файл %1: %2"), {path, sysError()}));
    if (fileSize) *fileSize = std::uint64_t(st.st_size);
    std::string bytes(std::min(std::size_t(st.st_size), limit), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            fail(Code::Io,
                 message(DbfTable::tr("Не удалось прочитать файл %1: %2"), {path, sysError()}));
        if (n == 0) break; // shrank meanwhile
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

// Opens and locks: exclusive → LOCK_EX, shared → LOCK_SH, never waiting. A file that may not be
// written is opened for reading; writes to it then fail with Io.
FileHandle openLocked(const std::string& path, OpenMode mode, bool forWriting) {
    int fd = -1;
    if (forWriting) {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } else {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0)
        fail(Code::Io, message(DbfTable::tr("Не удалось открыть файл %1: %2"), {path, sysError()}));
    FileHandle file(fd);
    // Opened without waiting (a FIFO would block a plain open); only a regular file is a table.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(Code::Io, message(DbfTable::tr("Не удалось открыть файл %1: %2"), {path, sysError()}));
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : 0;
        fail(Code::Io,
             message(DbfTable::tr("Не удалось открыть файл %1: %2"),
                     {path, errno ? sysError() : message(DbfTable::tr("это не обычный файл"))}));
    }
    // Readers and holders share the whole-file lock, which keeps out whoever writes in place
    // (exclusive openers, a replacement of the file); holders also take a write lock on one
    // byte far past any data, which keeps out a second holder.
    int op = (mode == OpenMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (::flock(fd, op) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK)
            fail(Code::InUse, message(DbfTable::tr("Файл занят другой программой: %1"), {path}));
        fail(Code::Io,
             message(DbfTable::tr("Не удалось заблокировать файл %1: %2"), {path, sysError()}));
    }
    if (mode == OpenMode::Held) {
        struct flock hold {};
        hold.l_type =
            forWriting && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR ? F_WRLCK : F_RDLCK;
        hold.l_whence = SEEK_SET;
        hold.l_start = off_t(1) << 62;
        hold.l_len = 1;
        while (::fcntl(fd, F_OFD_SETLK, &hold) != 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EACCES)
                fail(Code::InUse,
                     message(DbfTable::tr("Файл занят другой программой: %1"), {path}));
            fail(Code::Io,
                 message(DbfTable::tr("Не удалось заблокировать файл %1: %2"), {path, sysError()}));
        }
    }
    return file;
}

// A new empty file beside `target`, hidden and named after it (".NAME.XXXXXXXX.tmp"), locked to
// no one yet; created anew (never through a link or over a file standing at its name) with the
// permissions `mode`.
FileHandle createBeside(const std::string& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const unsigned long long tag =
            (std::uint64_t(::getpid()) << 32) ^
            std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (std::uint64_t(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
        char digits[17];
        std::snprintf(digits, sizeof digits, "%08llx", tag & 0xFFFFFFFFull);
        name = folder + "." + base + "." + digits + ".tmp";
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            FileHandle file(fd);
            (void)::fchmod(fd, mode);
            return file;
        }
        error = errno;
    }
    errno = error;
    fail(Code::Io, message(DbfTable::tr("Не удалось создать файл в папке %1: %2"),
                           {folder.empty() ? std::string(".") : folder, sysError()}));
}

// The folder's entry of a file just renamed into it, made durable. Best effort: the table is
// already the new one, and a folder that cannot be flushed (some network file systems) changes
// nothing about what is in it.
void syncFolderOf(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : file.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

std::string indexPath(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= start) return path + ".nsx";
    return path.substr(0, dot) + ".nsx";
}

// ---- header --------------------------------------------------------------------------------

struct Layout {
    std::string header; // headerLength bytes as on disk
    std::vector<FieldInfo> fields;
    int headerLength = 0;
    int recordLength = 0;
    std::uint32_t count = 0;
    // Field names hashed case-insensitively (open addressing, -1 empty): getters by name are
    // called per record and field, a linear scan of the names would dominate them.
    std::vector<std::int16_t> slots;
};

std::size_t nameHash(std::string_view name) {
    std::size_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(upperAscii(c))) * 16777619u;
    return h;
}

void indexNames(Layout& lay) {
    std::size_t size = 16;
    while (size < 4 * lay.fields.size()) size *= 2;
    lay.slots.assign(size, -1);
    for (std::size_t i = 0; i < lay.fields.size(); ++i) {
        const std::string& name = lay.fields[i].name;
        std::size_t s = nameHash(name) & (size - 1);
        bool taken = false; // a repeated name keeps its first field, as a scan would find it
        for (; lay.slots[s] >= 0; s = (s + 1) & (size - 1))
            if (sameName(lay.fields[std::size_t(lay.slots[s])].name, name)) taken = true;
        if (!taken) lay.slots[s] = std::int16_t(i);
    }
}

// 0-based index of the field, -1 when absent.
int findField(const Layout& lay, std::string_view name) {
    if (lay.slots.empty()) return -1;
    const std::size_t mask = lay.slots.size() - 1;
    for (std::size_t s = nameHash(name) & mask; lay.slots[s] >= 0; s = (s + 1) & mask)
        if (sameName(lay.fields[std::size_t(lay.slots[s])].name, name)) return lay.slots[s];
    return -1;
}

bool knownVersion(unsigned char v) {
    switch (v) {
    case 0x03: // dBASE III
    case 0x04: // dBASE IV
    case 0x05: // dBASE V
    case 0x30: // Visual FoxPro
    case 0x31:
    case 0x83: // dBASE III with memo file (memo fields themselves are refused)
    case 0x8B:
    case 0xF5: // FoxPro with memo file
        return true;
    default:
        return false;
    }
}

// `file` holds at least the header (all of the file, or its first bytes); `fileSize` is the size
// of the whole file, against which the record count is checked.
Layout parseLayout(const std::string& file, std::uint64_t fileSize, const std::string& path) {
    auto bad = [&](const std::string& why) -> void {
        fail(Code::BadFile, message(DbfTable::tr("Таблица DBF повреждена: %1 (%2)"), {path, why}));
    };
    if (file.size() < 32 || !knownVersion(static_cast<unsigned char>(file[0])))
        fail(Code::BadFile, message(DbfTable::tr("Файл не является таблицей DBF: %1"), {path}));
    const char* b = file.data();
    Layout lay;
    lay.count = le32(b + 4);
    lay.headerLength = int(le16(b + 8));
    lay.recordLength = int(le16(b + 10));
    if (lay.headerLength < 32 + 32 + 1)
        bad(message(DbfTable::tr("длина заголовка слишком мала даже для одного поля")));
    if (std::size_t(lay.headerLength) > file.size())
        bad(message(DbfTable::tr("заголовок длиннее файла")));
    if (std::uint64_t(lay.headerLength) > fileSize)
        bad(message(DbfTable::tr("заголовок длиннее файла")));

    int offset = 1;
    std::size_t at = 32;
    for (;;) {
        if (at >= std::size_t(lay.headerLength))
            bad(message(DbfTable::tr("в заголовке нет конца описаний полей")));
        if (b[at] == kTerminator) break;
        if (at + 32 > std::size_t(lay.headerLength))
            bad(message(DbfTable::tr("описание поля выходит за длину заголовка")));
        const char* d = b + at;
        std::size_t nameLen = 0;
        while (nameLen < 11 && d[nameLen] != '\0') ++nameLen;
        FieldInfo f;
        f.name.assign(d, nameLen);
        f.type = upperAscii(d[11]);
        f.width = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        const std::string which = std::to_string(lay.fields.size() + 1);
        if (f.name.empty()) bad(message(DbfTable::tr("поле %1 без имени"), {which}));
        switch (f.type) {
        case 'C':
            f.decimals = 0;
            if (f.width < 1) bad(message(DbfTable::tr("поле %1 нулевой ширины"), {which}));
            break;
        case 'N':
        case 'F':
            if (f.width < 1 || f.width > 32)
                bad(message(DbfTable::tr("поле %1: недопустимая ширина числа"), {which}));
            if (f.decimals >= f.width)
                bad(message(
                    DbfTable::tr("поле %1: знаков после точки больше, чем позволяет ширина"),
                    {which}));
            break;
        case 'D':
            f.decimals = 0;
            if (f.width != 8) bad(message(DbfTable::tr("поле %1: дата шириной не 8"), {which}));
            break;
        case 'L':
            f.decimals = 0;
            if (f.width != 1)
                bad(message(DbfTable::tr("поле %1: логическое поле шириной не 1"), {which}));
            break;
        case 'M':
            bad(message(DbfTable::tr("поле %1: поля типа memo не поддерживаются"), {which}));
            break;
        default:
            bad(message(DbfTable::tr("поле %1: неизвестный тип"), {which}));
        }
        f.offset = offset;
        offset += f.width;
        lay.fields.push_back(std::move(f));
        at += 32;
    }
    if (lay.fields.empty()) bad(message(DbfTable::tr("нет ни одного поля")));
    if (offset != lay.recordLength)
        bad(message(DbfTable::tr("длина записи не совпадает с шириной полей")));
    std::uint64_t need = std::uint64_t(lay.headerLength) +
                         std::uint64_t(lay.count) * std::uint64_t(lay.recordLength);
    if (need > fileSize)
        bad(message(DbfTable::tr("число записей %1 больше, чем помещается в файле"),
                    {std::to_string(lay.count)}));
    // The whole table is held in memory; a sparse file may claim any count its size allows.
    if (need >= kMaxTableBytes)
        fail(Code::BadFile, message(DbfTable::tr("Таблица DBF слишком велика: %1 (%2 записей; "
                                                 "таблица DBF не бывает больше 2 ГБ)"),
                                    {path, std::to_string(lay.count)}));
    lay.header = file.substr(0, std::size_t(lay.headerLength));
    indexNames(lay);
    return lay;
}

// The header, read alone.
Layout readLayout(int fd, const std::string& path) {
    std::uint64_t fileSize = 0;
    const std::string head = readWhole(fd, path, kMaxHeaderBytes, &fileSize);
    return parseLayout(head, fileSize, path);
}

// The records the header counts, read straight into their buffer.
std::string readRecords(int fd, const Layout& lay, const std::string& path) {
    std::string records;
    try {
        const std::size_t size = std::size_t(lay.count) * std::size_t(lay.recordLength);
        records.reserve(size);
        preferLargePages(records.data(), size);
        records.resize(size);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        fail(Code::Io,
             message(DbfTable::tr("Не удалось прочитать файл %1: %2"), {path, sysError()}));
    }
    std::size_t done = 0;
    while (done < records.size()) {
        ssize_t n = ::pread(fd, records.data() + done, records.size() - done,
                            off_t(lay.headerLength) + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            fail(Code::Io,
                 message(DbfTable::tr("Не удалось прочитать файл %1: %2"), {path, sysError()}));
        if (n == 0)
            fail(Code::BadFile,
                 message(DbfTable::tr("Таблица DBF повреждена: %1 (файл стал короче)"), {path}));
        done += std::size_t(n);
    }
    return records;
}

// ---- numbers and dates -----------------------------------------------------------------------

// A decimal number as digits: value = d0.d1d2... × 10^exp; digits has no leading zeros
// ("0" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp = 0;
};

// Field text or typed text: blanks around, optional sign, digits with at most one ".",
// and (only when allowed) an exponent. Anything else is not a number.
std::optional<Decimal> parseDecimal(std::string_view s, bool allowExponent) {
    std::size_t i = 0, n = s.size();
    while (i < n && isBlankByte(s[i])) ++i;
    while (n > i && isBlankByte(s[n - 1])) --n;
    if (i == n) return std::nullopt;
    Decimal d;
    if (s[i] == '+' || s[i] == '-') {
        d.negative = s[i] == '-';
        ++i;
    }
    std::string mant;
    int intDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            mant += c;
            if (!point) ++intDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mant.empty()) return std::nullopt;
    long e = 0;
    if (allowExponent && i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        bool any = false;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (e < 100000) e = e * 10 + (s[i] - '0');
            any = true;
        }
        if (!any) return std::nullopt;
        if (eneg) e = -e;
    }
    if (i != n) return std::nullopt;
    std::size_t lead = mant.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits = "0";
        return d;
    }
    d.digits = mant.substr(lead);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    d.exp = int(long(intDigits) - 1 - long(lead) + e);
    return d;
}

// The decimal rounded to `decimals` places, halves away from zero; nullopt when absurdly long.
std::optional<std::string> roundDecimal(const Decimal& d, int decimals) {
    long keep = long(d.exp) + decimals + 1; // digits at or above the last unit
    if (keep > 64) return std::nullopt;
    std::string units;
    if (keep < 0) {
        units = "0";
    } else if (keep == 0) {
        units = d.digits[0] >= '5' ? "1" : "0";
    } else if (std::size_t(keep) >= d.digits.size()) {
        units = d.digits + std::string(std::size_t(keep) - d.digits.size(), '0');
    } else {
        units = d.digits.substr(0, std::size_t(keep));
        if (d.digits[std::size_t(keep)] >= '5') {
            std::size_t j = units.size();
            while (j > 0 && units[j - 1] == '9') units[--j] = '0';
            if (j == 0)
                units.insert(units.begin(), '1');
            else
                ++units[j - 1];
        }
    }
    bool zero = units.find_first_not_of('0') == std::string::npos;
    if (units.size() < std::size_t(decimals) + 1)
        units.insert(0, std::size_t(decimals) + 1 - units.size(), '0');
    std::string out = (d.negative && !zero) ? "-" : "";
    out.append(units, 0, units.size() - std::size_t(decimals));
    if (decimals > 0) {
        out += '.';
        out.append(units, units.size() - std::size_t(decimals), std::string::npos);
    }
    return out;
}

// The shortest text that reads back as `value`: what the user typed, not its binary neighbour.
Decimal decimalOf(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return *parseDecimal(std::string_view(buf, std::size_t(res.ptr - buf)), true);
}

// parseDecimal(s, false) succeeds, told without building the digits: the getters ask this of
// every field they read.
bool plainDecimal(std::string_view s, bool& negative) {
    std::size_t i = 0, n = s.size();
    while (i < n && isBlankByte(s[i])) ++i;
    while (n > i && isBlankByte(s[n - 1])) --n;
    negative = false;
    if (i == n) return false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    bool digit = false, point = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Eight digit values (0..9 a byte, the first digit in the lowest byte) as one number.
std::uint64_t eightDigits(std::uint64_t v) {
    v = v * 10 + (v >> 8); // each pair of digits as a number 0..99 in its first byte
    return ((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
            ((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >>
           32;
}

// The usual bytes of an amount, read eight at a time: a right-aligned field of 8 to 16 bytes,
// blanks, then within its last eight bytes an optional sign, digits, a point and digits. The
// same digits and places as the byte-by-byte reading below; false for anything else.
bool wordDecimal(std::string_view s, std::uint64_t& mantissa, int& fraction, bool& negative) {
    static constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    constexpr std::uint64_t kBytes = 0x0101010101010101ull; // a byte value in every byte
    const std::size_t n = s.size();
    if (std::endian::native != std::endian::little || n < 8 || n > 16) return false;
    std::uint64_t head = 0, tail = 0; // the first and the last eight bytes, in memory order
    std::memcpy(&head, s.data(), 8);
    std::memcpy(&tail, s.data() + n - 8, 8);
    const std::uint64_t before = n == 16 ? ~0ull : (1ull << (8 * (n - 8))) - 1;
    if (((head ^ (kBytes * ' ')) & before) != 0) return false; // blanks before the last eight
    const std::uint64_t notBlank = tail ^ (kBytes * ' ');
    if (notBlank == 0) return false;
    unsigned at = unsigned(std::countr_zero(notBlank)) / 8;
    const char sign = char(tail >> (8 * at));
    negative = sign == '-';
    if ((sign == '-' || sign == '+') && ++at == 8) return false;
    const std::uint64_t values = tail ^ (kBytes * '0'); // a digit's byte becomes 0..9
    const std::uint64_t from = ~0ull << (8 * at);
    // The top bit of each byte from `at` on that is no digit. A byte after one of 0x8A or more
    // may be marked too: only the first mark is looked at.
    const std::uint64_t others = (values | (values + kBytes * 0x76)) & (kBytes * 0x80) & from;
    unsigned point = 8;
    if (others != 0) {
        point = unsigned(std::countr_zero(others)) / 8;
        if (char(tail >> (8 * point)) != '.') return false;
        if (point < 7 && (others >> (8 * point + 8)) != 0) return false;
    }
    const unsigned places = point >= 7 ? 0 : 7 - point;
    if (point == at && places == 0) return false; // no digit at all
    // The whole digits moved to the top bytes, the places already there: zeros lead.
    const std::uint64_t whole =
        point == at ? 0
                    : (values & from & (point == 8 ? ~0ull : (1ull << (8 * point)) - 1))
                          << (8 * (8 - point));
    const std::uint64_t part = places == 0 ? 0 : values & (~0ull << (8 * (point + 1)));
    mantissa = eightDigits(whole) * kPowers[places] + eightDigits(part);
    fraction = int(places);
    return true;
}

// Up to 15 digits read as an integer and divided once by an exact power of ten: one correctly
// rounded operation on exact values, so the same double as from_chars, without its cost.
// One pass: blanks, a sign, digits, a point and digits, blanks; anything else is left to the
// slow path.
std::optional<double> shortDecimal(std::string_view s) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = s.data();
    const char* const end = at + s.size();
    auto digit = [](char c) { return unsigned(c - '0') < 10; };
    while (at < end && isBlankByte(*at)) ++at;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    std::uint64_t mantissa = 0;
    const char* const first = at;
    while (at < end && digit(*at)) mantissa = mantissa * 10 + std::uint64_t(*at++ - '0');
    int digits = int(at - first), fraction = 0;
    if (at < end && *at == '.') {
        const char* const point = ++at;
        while (at < end && digit(*at)) mantissa = mantissa * 10 + std::uint64_t(*at++ - '0');
        fraction = int(at - point);
        digits += fraction;
    }
    while (at < end && isBlankByte(*at)) ++at;
    if (at != end || digits == 0 || digits > 15) return std::nullopt;
    const double v = double(mantissa) / kPowers[fraction];
    return negative ? -v : v;
}

// numberOf for all but the usual bytes: apart, so that those are read without its cost.
[[gnu::noinline]] double numberOfText(std::string_view text) {
    if (const std::optional<double> v = shortDecimal(text)) return *v;
    bool negative = false;
    if (!plainDecimal(text, negative)) return 0;
    std::size_t i = 0, n = text.size();
    while (i < n && isBlankByte(text[i])) ++i;
    while (n > i && isBlankByte(text[n - 1])) --n;
    if (text[i] == '+') ++i;
    double v = 0;
    std::from_chars(text.data() + i, text.data() + n, v, std::chars_format::fixed);
    return v;
}

double numberOf(std::string_view text) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    std::uint64_t word = 0;
    int places = 0;
    bool negative = false;
    if (!wordDecimal(text, word, places, negative)) return numberOfText(text);
    const double v = double(word) / kPowers[places]; // exact over exact, rounded once
    return negative ? -v : v;
}

long long integerOf(std::string_view text) {
    bool negative = false;
    if (!plainDecimal(text, negative)) return 0;
    std::size_t i = 0;
    while (isBlankByte(text[i])) ++i;
    if (text[i] == '+' || text[i] == '-') ++i;
    unsigned long long v = 0;
    bool over = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned digit = unsigned(text[i] - '0');
        if (v > (ULLONG_MAX - digit) / 10) over = true;
        if (!over) v = v * 10 + digit;
    }
    if (negative) {
        if (over || v > static_cast<unsigned long long>(LLONG_MAX) + 1) return LLONG_MIN;
        return v == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN : -(long long)v;
    }
    if (over || v > static_cast<unsigned long long>(LLONG_MAX)) return LLONG_MAX;
    return (long long)v;
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool validDate(const Date& dt) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (dt.year < 1 || dt.year > 9999 || dt.month < 1 || dt.month > 12 || dt.day < 1) return false;
    int max = days[dt.month - 1] + (dt.month == 2 && leapYear(dt.year) ? 1 : 0);
    return dt.day <= max;
}

// "YYYYMMDD"; blanks and anything that is no calendar date give the empty date.
Date dateOf(std::string_view s) {
    if (s.size() != 8) return {};
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (s[std::size_t(i)] < '0' || s[std::size_t(i)] > '9') return {};
        v[i] = s[std::size_t(i)] - '0';
    }
    Date dt{v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]};
    return validDate(dt) ? dt : Date{};
}

std::string dateText(const Date& dt) {
    char buf[40]; // room for any int, though dates here are valid
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", dt.year, dt.month, dt.day);
    return buf;
}

std::string rightAligned(const FieldInfo& f, std::string_view text) {
    if (int(text.size()) > f.width)
        fail(Code::Field, message(DbfTable::tr("Значение %1 не помещается в поле %2 (ширина %3)"),
                                  {text, f.name, std::to_string(f.width)}));
    std::string out(std::size_t(f.width) - text.size(), ' ');
    out.append(text);
    return out;
}

bool numericType(char t) {
    return t == 'N' || t == 'F';
}

// Stored text of a number in field f.
std::string numberField(const FieldInfo& f, const Decimal& d) {
    auto text = roundDecimal(d, f.decimals);
    if (!text)
        fail(Code::Field, message(DbfTable::tr("Значение не помещается в поле %1"), {f.name}));
    return rightAligned(f, *text);
}

// ---- threads kept for the work side by side ---------------------------------------------------

std::size_t processors() {
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads started at the first work that goes side by side and kept for the whole run: starting
// a dozen threads for every step of a bulk command costs about a millisecond, as much as a small
// step itself. Never destroyed, so that a table closed by a static destructor still finds them.
class KeptThreads {
public:
    static KeptThreads& instance() {
        static KeptThreads* const kept = new KeptThreads;
        return *kept;
    }

    // Work that up to `wanted` kept threads may take beside the thread that offers it; `call`
    // runs it and keeps its failures to itself.
    struct Job {
        const void* work;
        void (*call)(const void*);
        std::size_t wanted;
        std::size_t taken = 0, done = 0;
    };
    template <typename Work> static Job jobOf(const Work& work, std::size_t wanted) {
        return {&work, [](const void* w) { (*static_cast<const Work*>(w))(); }, wanted};
    }

    // Offers the job to the kept threads, starting more of them while fewer are idle than it
    // wants (as many as there are processors at most).
    void offer(Job& job) {
        if (job.wanted == 0) return;
        const std::lock_guard lock(mutex_);
        offered_.push_back(&job);
        try {
            for (std::size_t n = idle_; n < job.wanted && threads_.size() < most_; ++n)
                threads_.emplace_back([this] { serve(); });
        } catch (...) { // no thread to be had: the others, or the one offering, do it
        }
        work_.notify_all();
    }
    // Takes the job back, so that no thread takes it from now on, and waits for those that
    // took it; their number. A job no thread took is left to the caller.
    std::size_t withdraw(Job& job) {
        std::unique_lock lock(mutex_);
        std::erase(offered_, &job);
        done_.wait(lock, [&job] { return job.done == job.taken; });
        return job.taken;
    }

private:
    KeptThreads() = default;
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            work_.wait(lock, [this] { return !offered_.empty(); });
            --idle_;
            Job* job = offered_.front();
            if (++job->taken == job->wanted) offered_.erase(offered_.begin());
            lock.unlock();
            job->call(job->work);
            lock.lock();
            ++job->done;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::vector<Job*> offered_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    const std::size_t most_ = processors();
};

// ---- tags ------------------------------------------------------------------------------------

struct Tag {
    std::string name;
    std::string text;
    expr::Expression expression;
    // Keys of one length (the common case) live in one flat buffer, so building, sorting and
    // seeking touch no per-record allocations; others are kept one string each.
    bool fixed = false;
    std::size_t width = 0;
    std::string flat;                 // fixed: key of record r at (r - 1) × width
    std::vector<std::string> keys;    // otherwise: by record number - 1
    std::vector<std::uint32_t> order; // record numbers by key, ties by record number
    // Position in `order` by record number - 1, for a walk that goes to many records while the
    // order stands still (batch mode); built on the first look-up, empty when not built.
    mutable std::vector<std::uint32_t> places;

    // No keys yet, room for those of `records` records.
    void prepare(std::uint32_t records) {
        fixed = expression.fixedWidth(width);
        flat.clear();
        keys.clear();
        if (fixed) {
            flat.reserve(std::size_t(records) * width);
            preferLargePages(flat.data(), flat.capacity());
        } else
            keys.reserve(records);
    }
    std::string_view key(std::uint32_t r) const {
        if (fixed) return std::string_view(flat.data() + std::size_t(r - 1) * width, width);
        return keys[r - 1];
    }
    // Keys of records from..to (1-based) of `records`, which holds `to` records or more.
    void computeKeys(const char* records, std::size_t recLen, std::uint32_t from,
                     std::uint32_t to) {
        resize(to);
        writeKeys(records, recLen, from, to);
    }
    // Room for the keys of `records` records.
    void resize(std::uint32_t records) {
        if (fixed)
            flat.resize(std::size_t(records) * width);
        else
            keys.resize(records);
    }
    // computeKeys() into the room there is: records apart go side by side.
    void writeKeys(const char* records, std::size_t recLen, std::uint32_t from, std::uint32_t to) {
        if (fixed) {
            expression.writeKeys(records + std::size_t(from - 1) * recLen, recLen, to - from + 1,
                                 flat.data() + std::size_t(from - 1) * width, from);
        } else {
            for (std::uint32_t r = from; r <= to; ++r)
                keys[r - 1] = expression.sortKey(records + std::size_t(r - 1) * recLen, r);
        }
    }
    // Back to the first `records` records, as before records after them were added.
    void truncate(std::uint32_t records) {
        places.clear();
        resize(records);
        std::erase_if(order, [records](std::uint32_t r) { return r > records; });
    }
    void setKey(std::uint32_t r, const std::string& k) {
        if (fixed)
            std::memcpy(flat.data() + std::size_t(r - 1) * width, k.data(), width);
        else
            keys[r - 1] = k;
    }

    bool less(std::uint32_t a, std::uint32_t b) const {
        int c = key(a).compare(key(b));
        return c < 0 || (c == 0 && a < b);
    }
    std::size_t positionOf(std::uint32_t rec) const {
        auto it = std::lower_bound(order.begin(), order.end(), rec,
                                   [this](std::uint32_t x, std::uint32_t y) { return less(x, y); });
        return std::size_t(it - order.begin());
    }
    std::size_t placeOf(std::uint32_t rec) const {
        if (places.empty()) {
            places.resize(order.size());
            for (std::size_t p = 0; p < order.size(); ++p) places[order[p] - 1] = std::uint32_t(p);
        }
        return places[rec - 1];
    }
    void insert(std::uint32_t rec) {
        places.clear();
        order.insert(order.begin() + long(positionOf(rec)), rec);
    }
    void erase(std::uint32_t rec) {
        places.clear();
        std::size_t p = positionOf(rec);
        if (p < order.size() && order[p] == rec) order.erase(order.begin() + long(p));
    }
};

// Stable LSD radix sort of 64-bit values by `bits` bits from `low` up, a byte per pass; bytes
// where all values agree are skipped. Bits below `low` keep their order among equal ones.
void radixSort(std::vector<std::uint64_t>& a, int low, int bits) {
    const std::size_t n = a.size();
    const int passes = (bits + 7) / 8;
    std::vector<std::uint32_t> counts(std::size_t(passes) * 256, 0);
    for (std::uint64_t x : a)
        for (int d = 0; d < passes; ++d)
            ++counts[std::size_t(d) * 256 + ((x >> (low + 8 * d)) & 0xFF)];
    std::vector<std::uint64_t> b(n);
    for (int d = 0; d < passes; ++d) {
        std::uint32_t* c = counts.data() + std::size_t(d) * 256;
        if (std::find(c, c + 256, std::uint32_t(n)) != c + 256) continue;
        std::uint32_t sum = 0;
        for (int v = 0; v < 256; ++v) {
            std::uint32_t k = c[v];
            c[v] = sum;
            sum += k;
        }
        const int shift = low + 8 * d;
        for (std::uint64_t x : a) b[c[(x >> shift) & 0xFF]++] = x;
        a.swap(b);
    }
}

// The positions where some of `n` keys of width `w`, side by side, differs from the first:
// only those can order anything. Eight keys make `w` whole words, compared with the first eight
// a word at a time.
std::vector<std::size_t> varyingPositions(const char* keys, std::size_t n, std::size_t w) {
    std::vector<unsigned char> differs(w, 0);
    auto compare = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            for (std::size_t j = 0; j < w; ++j) differs[j] |= keys[k * w + j] ^ keys[j];
    };
    std::size_t rest = 1;
    if (n >= 16) {
        std::vector<std::uint64_t> head(w), seen(w, 0);
        std::memcpy(head.data(), keys, 8 * w);
        for (rest = 8; rest + 8 <= n; rest += 8)
            for (std::size_t q = 0; q < w; ++q) {
                std::uint64_t word;
                std::memcpy(&word, keys + rest * w + 8 * q, 8);
                seen[q] |= word ^ head[q];
            }
        // Byte b of the eight keys is position b % w; the first eight against the first key.
        const auto* bytes = reinterpret_cast<const unsigned char*>(seen.data());
        for (std::size_t b = 0; b < 8 * w; ++b) differs[b % w] |= bytes[b];
        compare(1, 8);
    }
    compare(rest, n);
    std::vector<std::size_t> positions;
    for (std::size_t j = 0; j < w; ++j)
        if (differs[j]) positions.push_back(j);
    return positions;
}

// Sorts record numbers, given in ascending order, by key, ties by record number. Only positions
// where the keys differ count, and each of those only by the rank of its byte among the bytes
// that occur there (a digit position has some ten): neighbouring positions then make one
// mixed-radix number per record, small enough to go with the record number in 64 bits. The
// groups of positions are radix-sorted from the last to the first; each sort is stable, so the
// order of the groups after it, and at last the record order, decides among equal values.
void sortFixed(const Tag& t, std::uint32_t* first, std::uint32_t* last) {
    const std::size_t n = std::size_t(last - first), w = t.width;
    const char* flat = t.flat.data();
    auto keyOf = [&](std::uint32_t r) { return flat + std::size_t(r - 1) * w; };

    // Records one after the other have their keys side by side.
    std::vector<std::size_t> varying(w);
    if (std::size_t(last[-1] - first[0]) + 1 == n)
        varying = varyingPositions(keyOf(first[0]), n, w);
    else
        std::iota(varying.begin(), varying.end(), std::size_t(0));
    std::vector<std::uint16_t> rank(w * 256, 0); // first "seen" marks, then ranks
    for (std::size_t i = 0; i < n; ++i) {
        const char* k = keyOf(first[i]);
        for (std::size_t j : varying) rank[j * 256 + static_cast<unsigned char>(k[j])] = 1;
    }
    struct Position {
        std::size_t at;
        std::uint64_t radix;
    };
    std::vector<Position> used;
    for (std::size_t j = 0; j < w; ++j) {
        std::uint16_t* r = rank.data() + j * 256;
        std::uint16_t d = 0;
        for (int v = 0; v < 256; ++v)
            if (r[v]) r[v] = d++;
        if (d >= 2) used.push_back({j, d});
    }
    if (used.empty()) return; // all keys equal: already in record order

    const int recBits = std::bit_width(last[-1]);
    const std::uint64_t mask = (std::uint64_t(1) << recBits) - 1;
    std::vector<std::uint64_t> weighted(256), packed(n);
    // Groups from the right: each takes positions while its number still fits beside the
    // record number (a position of up to 256 ranks always fits alone).
    for (std::size_t end = used.size(); end > 0;) {
        std::size_t begin = end;
        std::uint64_t product = 1;
        while (begin > 0) {
            const std::uint64_t d = used[begin - 1].radix;
            if (product > UINT64_MAX / d || std::bit_width(product * d - 1) + recBits > 64) break;
            product *= d;
            --begin;
        }
        // Each position's ranks times the product of the radixes after it in the group: the
        // value is then a sum of independent look-ups.
        weighted.assign((end - begin) * 256, 0);
        std::uint64_t weight = 1;
        for (std::size_t u = end; u-- > begin;) {
            const std::uint16_t* r = rank.data() + used[u].at * 256;
            for (int v = 0; v < 256; ++v)
                weighted[(u - begin) * 256 + std::size_t(v)] = r[v] * weight;
            weight *= used[u].radix; // the last product (which may wrap) is never used
        }
        for (std::size_t i = 0; i < n; ++i) {
            const char* k = keyOf(first[i]);
            std::uint64_t v = 0;
            for (std::size_t u = begin; u < end; ++u)
                v += weighted[(u - begin) * 256 + static_cast<unsigned char>(k[used[u].at])];
            packed[i] = (v << recBits) | first[i];
        }
        radixSort(packed, recBits, std::bit_width(product - 1));
        for (std::size_t i = 0; i < n; ++i) first[i] = std::uint32_t(packed[i] & mask);
        end = begin;
    }
}

// Keys of varying length: the entries carry the first 16 key bytes so that most comparisons
// stay in cache instead of chasing every key string.
void sortVarying(const Tag& t, std::uint32_t* first, std::uint32_t* last) {
    struct Entry {
        std::uint64_t p0, p1;
        const std::string* key;
        std::uint32_t rec;
    };
    auto word = [](const std::string& s, std::size_t at) {
        std::uint64_t v = 0;
        for (std::size_t i = at; i < at + 8; ++i)
            v = (v << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
        return v;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(last - first));
    for (auto it = first; it != last; ++it) {
        const std::string& k = t.keys[*it - 1];
        entries.push_back({word(k, 0), word(k, 8), &k, *it});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.p0 != b.p0) return a.p0 < b.p0;
        if (a.p1 != b.p1) return a.p1 < b.p1;
        int c = a.key->compare(*b.key);
        return c < 0 || (c == 0 && a.rec < b.rec);
    });
    for (const auto& e : entries) *first++ = e.rec;
}

// `first..last` holds ascending record numbers.
void sortByKey(const Tag& t, std::uint32_t* first, std::uint32_t* last) {
    if (last - first < 2) return;
    if (t.fixed)
        sortFixed(t, first, last);
    else
        sortVarying(t, first, last);
}

// A number for each layout read, never the same twice in a run.
std::uint64_t nextLayoutId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

// ---- the table -------------------------------------------------------------------------------

struct Table::Impl {
    // Settings survive close/open.
    bool century = false;
    bool softSeek = false;
    bool hideDeleted = false;
    IndexFile index = IndexFile::Beside;

    bool isOpen = false;
    std::string path;
    OpenMode mode = OpenMode::Exclusive;
    FileHandle file;
    Layout lay;
    std::uint64_t layoutId = 0; // lay's, from nextLayoutId()
    std::string data;           // count × recordLength bytes
    std::string blank;          // the phantom record at eof
    bool dateStamped = false;
    // Emptied in place (zapInPlace): the file may run on past the table's end marker with old
    // records, until the next write of the end or the close cuts it there.
    bool runsOn = false;

    std::vector<Tag> tags;
    int order = 0;

    // Fast mode: posted new records go after the `count()` records of `data` and nowhere else
    // (neither the file nor the tags) until flush() writes them all at once.
    bool fast = false;
    std::uint32_t pending = 0;
    std::uint32_t onPending = 0; // the cursor is on this pending record (0: it is not)

    // Batch mode: posted edits of existing records change `data` alone; endBatch() writes the
    // changed ones and computes the tags again.
    bool batch = false;
    std::uint32_t firstChanged = 0, lastChanged = 0; // 0: none changed
    // By byte of the record, eight bytes a word: the bits that changed in some record posted.
    std::vector<std::uint64_t> changedWords;

    bool hasFilter = false;
    std::string filterText;
    expr::Expression filterExpr;
    std::vector<char> passes; // filter result by record number - 1
    mutable std::optional<std::uint32_t> visibleCache;

    std::size_t pos = 0; // position in the current order; == count means eof
    bool bof = true;
    bool found = false;
    EditState state = EditState::Browse;
    std::string buffer;
    std::uint32_t editRec = 0;
    std::size_t savedPos = 0;
    bool savedBof = true;
    std::uint32_t savedOnPending = 0;

    // -- basics
    // The checks below run on every call of a getter or setter: their failures are apart, so
    // that the checks themselves are a compare and a jump where they are called.
    [[noreturn, gnu::cold, gnu::noinline]] static void notOpen() {
        fail(Code::State, message(DbfTable::tr("Таблица не открыта")));
    }
    [[noreturn, gnu::cold, gnu::noinline]] void noField(std::string_view name) const {
        fail(Code::Field, message(DbfTable::tr("Нет поля %1 в таблице %2"), {name, path}));
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void noField(int index) {
        fail(Code::Field, message(DbfTable::tr("Нет поля с номером %1"), {std::to_string(index)}));
    }
    void requireOpen() const {
        if (!isOpen) [[unlikely]]
            notOpen();
    }
    std::size_t count() const { return lay.count; }
    std::size_t recLen() const { return std::size_t(lay.recordLength); }
    const char* rec(std::uint32_t r) const { return data.data() + (r - 1) * recLen(); }
    char* rec(std::uint32_t r) { return data.data() + (r - 1) * recLen(); }
    off_t fileOffset(std::uint32_t r) const {
        return off_t(lay.headerLength) + off_t(r - 1) * off_t(recLen());
    }
    // Once the end marker after `records` records is written: a file emptied in place ends there.
    void cutAfter(std::uint32_t records) {
        if (!runsOn) return;
        if (::ftruncate(file.get(), fileOffset(records + 1) + 1) != 0)
            fail(Code::Io,
                 message(DbfTable::tr("Не удалось записать файл %1: %2"), {path, sysError()}));
        runsOn = false;
    }

    const FieldInfo& fieldRef(std::string_view name) const {
        requireOpen();
        const int i = findField(lay, name);
        if (i < 0) [[unlikely]]
            noField(name);
        return lay.fields[std::size_t(i)];
    }
    const FieldInfo& fieldAt(int index) const {
        requireOpen();
        if (index < 0 || index >= int(lay.fields.size())) [[unlikely]]
            noField(index);
        return lay.fields[std::size_t(index)];
    }
    std::string_view bytesOf(const FieldInfo& f) const {
        return std::string_view(current() + f.offset, std::size_t(f.width));
    }

    // -- order and visibility
    std::uint32_t recAt(std::size_t p) const {
        return order == 0 ? std::uint32_t(p + 1) : tags[std::size_t(order - 1)].order[p];
    }
    std::size_t positionOf(std::uint32_t r) const {
        if (order == 0) return std::size_t(r - 1);
        const Tag& t = tags[std::size_t(order - 1)];
        return batch ? t.placeOf(r) : t.positionOf(r);
    }
    bool allVisible() const { return !hasFilter && !hideDeleted; }
    bool visible(std::uint32_t r) const {
        if (hasFilter && !passes[r - 1]) return false;
        return !(hideDeleted && *rec(r) == '*');
    }
    // First visible position at or after p (count() when none).
    std::size_t nextVisible(std::size_t p) const {
        if (allVisible()) return std::min(p, count());
        while (p < count() && !visible(recAt(p))) ++p;
        return p;
    }
    // Last visible position at or before p; -1 when none.
    long long prevVisible(long long p) const {
        if (p >= (long long)count()) p = (long long)count() - 1;
        if (allVisible()) return p;
        while (p >= 0 && !visible(recAt(std::size_t(p)))) --p;
        return p;
    }
    // A walk in index order lands on records scattered over the whole table: fetching the
    // next one while the caller reads the current one hides most of those cache misses.
    // Inlined where it is called: the compiler takes a call that only fetches for one without
    // effect, and drops it.
    [[gnu::always_inline]] void prefetchAfter(std::size_t p) const {
        if (p + kPrefetchAhead >= count()) return;
        const char* r = rec(recAt(p + kPrefetchAhead));
        const std::size_t lines = std::min<std::size_t>(recLen(), 512);
        for (std::size_t at = 0; at < lines; at += 64) __builtin_prefetch(r + at);
        __builtin_prefetch(r + lines - 1);
    }
    bool atEof() const { return state != EditState::Insert && !onPending && pos >= count(); }
    std::uint32_t currentRecNo() const {
        if (state == EditState::Insert) return 0;
        if (onPending) return onPending;
        if (pos >= count()) return 0;
        return recAt(pos);
    }
    const char* current() const {
        if (state != EditState::Browse) return buffer.data();
        if (onPending) return rec(onPending);
        if (pos >= count()) return blank.data();
        return rec(recAt(pos));
    }
    std::uint32_t exprRecNo() const {
        return state == EditState::Insert ? std::uint32_t(count() + pending + 1) : currentRecNo();
    }
    // Back on record r after the order or the records changed; 0 means eof.
    void reposition(std::uint32_t r) {
        bof = count() == 0;
        pos = (r >= 1 && r <= count()) ? positionOf(r) : count();
    }

    // -- editing
    void ensureBrowse() {
        if (state != EditState::Browse) post();
    }
    void edit() {
        requireOpen();
        if (state != EditState::Browse) return;
        flush();
        if (pos >= count()) fail(Code::State, message(DbfTable::tr("Нет текущей записи")));
        editRec = recAt(pos);
        // Every record a bulk command walks goes through here: a plain copy into the buffer
        // once it has the record's size.
        if (buffer.size() == recLen())
            std::memcpy(buffer.data(), rec(editRec), recLen());
        else
            buffer.assign(rec(editRec), recLen());
        state = EditState::Edit;
    }
    char* fieldBytes(const FieldInfo& f) {
        if (state == EditState::Browse) edit(); // a bulk command's setters find it in edit
        return buffer.data() + f.offset;
    }
    void putField(const FieldInfo& f, const std::string& bytes) {
        std::memcpy(fieldBytes(f), bytes.data(), std::size_t(f.width));
    }
    // setString: text goes straight into the record (cut or padded), the rest by its bytes.
    void putString(const FieldInfo& f, std::string_view value);
    void putInt(const FieldInfo& f, long long value); // right-aligned, written in place

    void post() {
        requireOpen();
        if (state == EditState::Browse) return;
        if (state == EditState::Insert)
            appendRecord();
        else
            rewriteRecord();
        state = EditState::Browse;
    }

    void rewriteRecord() {
        std::uint32_t r = editRec;
        if (!dateStamped) {
            std::string h = lay.header;
            stampHeader(h.data(), lay.count);
            writeAt(file.get(), h.data() + 1, 3, 1, path);
            lay.header = h;
            dateStamped = true;
        }
        if (batch) {
            firstChanged = firstChanged == 0 ? r : std::min(firstChanged, r);
            lastChanged = std::max(lastChanged, r);
            noteChangedBytes(rec(r), buffer.data());
        } else {
            writeAt(file.get(), buffer.data(), recLen(), fileOffset(r), path);
            for (auto& t : tags) {
                std::string key = t.expression.sortKey(buffer.data(), r);
                if (key == t.key(r)) continue;
                t.erase(r);
                t.setKey(r, key);
                t.insert(r);
            }
        }
        std::memcpy(rec(r), buffer.data(), recLen());
        if (hasFilter) passes[r - 1] = filterExpr.test(buffer.data(), r);
        visibleCache.reset();
        pos = positionOf(r);
        bof = false;
    }

    // Adds the bits where `now` differs from `before`, eight bytes at a time and without a
    // branch: this runs for every record a batch posts.
    void noteChangedBytes(const char* before, const char* now) {
        const std::size_t n = recLen(), whole = n / 8;
        changedWords.resize((n + 7) / 8, 0);
        std::uint64_t* seen = changedWords.data();
        std::uint64_t a = 0, b = 0;
        for (std::size_t w = 0; w < whole; ++w) {
            std::memcpy(&a, before + 8 * w, 8);
            std::memcpy(&b, now + 8 * w, 8);
            seen[w] |= a ^ b;
        }
        if (n % 8 == 0) return;
        a = b = 0;
        std::memcpy(&a, before + 8 * whole, n % 8);
        std::memcpy(&b, now + 8 * whole, n % 8);
        seen[whole] |= a ^ b;
    }
    // By byte of the record: changed in some record posted.
    std::vector<char> changedBytes() const {
        if (changedWords.empty()) return {};
        std::vector<char> flags(changedWords.size() * 8, 0);
        std::memcpy(flags.data(), changedWords.data(), flags.size());
        flags.resize(recLen());
        for (char& f : flags) f = char(f != 0);
        return flags;
    }

    void appendRecord() {
        if (fast) {
            data.append(buffer);
            ++pending;
            onPending = std::uint32_t(count() + pending);
            bof = false;
            visibleCache.reset();
            return;
        }
        flush();
        auto r = std::uint32_t(count() + 1);
        std::string out = buffer;
        out += kEofMarker;
        writeAt(file.get(), out.data(), out.size(), fileOffset(r), path);
        cutAfter(r);
        std::string h = lay.header;
        stampHeader(h.data(), r);
        writeAt(file.get(), h.data() + 1, 7, 1, path);
        lay.header = h;
        dateStamped = true;

        data.append(buffer);
        lay.count = r;
        for (auto& t : tags) {
            t.computeKeys(data.data(), recLen(), r, r);
            t.insert(r);
        }
        if (hasFilter) passes.push_back(filterExpr.test(buffer.data(), r));
        visibleCache.reset();
        pos = positionOf(r);
        bof = false;
    }

    void setFlag(char flag) {
        requireOpen();
        EditState before = state;
        if (before == EditState::Browse) flush();
        edit();
        char old = buffer[0];
        buffer[0] = flag;
        try {
            post();
        } catch (...) {
            if (before == EditState::Browse)
                state = EditState::Browse;
            else
                buffer[0] = old;
            throw;
        }
        flush();
    }

    // -- tags and filter
    // The tags' keys, then one sort per tag, over the first `n` records (all of them when not
    // given). On a large table the tags go side by side, and each tag's keys in as many pieces
    // as leave every processor one.
    void buildTags(std::vector<Tag>& made) const { buildTags(made, std::uint32_t(count())); }
    void buildTags(std::vector<Tag>& made, std::uint32_t n) const {
        if (made.empty()) return;
        eachTag(made, n, [&](Tag& t) {
            t.prepare(n);
            t.resize(n);
        });
        std::vector<Tag*> all;
        for (Tag& t : made) all.push_back(&t);
        inPieces(all.size(), 1, n, [&](std::size_t k, std::uint32_t from, std::uint32_t to) {
            all[k]->writeKeys(data.data(), recLen(), from, to);
        });
        eachTag(made, n, [&](Tag& t) { sortTag(t, n); });
    }
    // `work(k, from, to)` for each of `items` items (tags) over records first..last, cut into
    // pieces: on a large range the items go side by side, each in as many pieces as give every
    // processor about four, so that a costly item's pieces do not wait for one another at the
    // end, and no piece is small.
    template <typename Work>
    static void inPieces(std::size_t items, std::uint32_t first, std::uint32_t last,
                         const Work& work) {
        if (items == 0 || last < first) return;
        const std::uint32_t n = last - first + 1;
        const std::size_t pieces =
            n >= kParallelRecords
                ? std::clamp<std::size_t>(4 * processors() / items, 1, n / kPieceRecords)
                : 1;
        const std::uint32_t step = std::max<std::uint32_t>(1, (n + pieces - 1) / pieces);
        sideBySide(items * pieces, n, [&](std::size_t i) {
            const std::uint32_t from = first + std::uint32_t(i % pieces) * step;
            if (from <= last) work(i / pieces, from, std::min(last, from + step - 1));
        });
    }
    void sortTag(Tag& t) const { sortTag(t, std::uint32_t(count())); }
    void sortTag(Tag& t, std::uint32_t n) const {
        t.places.clear();
        t.order.resize(n);
        std::iota(t.order.begin(), t.order.end(), 1u);
        sortByKey(t, t.order.data(), t.order.data() + t.order.size());
    }
    static constexpr std::uint32_t kParallelRecords = 20000, kPieceRecords = 4096;
    // `work` on every tag of `list`; the work on a tag reads and writes only that tag.
    template <typename Work>
    static void eachTag(std::vector<Tag>& list, std::uint32_t records, const Work& work) {
        sideBySide(list.size(), records, [&](std::size_t i) { work(list[i]); });
    }
    // `work(i)` for every i below `items`. When there are many `records` to work through the
    // items go side by side on the processors there are, each thread taking the next one. The
    // first item's failure, in item order, is raised once all are done.
    template <typename Work>
    static void sideBySide(std::size_t items, std::uint32_t records, const Work& work) {
        std::atomic<std::size_t> next{0};
        std::vector<std::exception_ptr> errors(items);
        auto run = [&] {
            for (std::size_t i; (i = next++) < items;) {
                try {
                    work(i);
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            }
        };
        std::size_t helpers = 0; // threads beside this one
        if (records >= kParallelRecords && items > 1) helpers = std::min(items, processors()) - 1;
        if (helpers == 0) {
            run();
        } else {
            KeptThreads& kept = KeptThreads::instance();
            KeptThreads::Job job = KeptThreads::jobOf(run, helpers);
            kept.offer(job);
            run();
            kept.withdraw(job);
        }
        for (const std::exception_ptr& e : errors)
            if (e) std::rethrow_exception(e);
    }
    // `write` and `work`; on a large table the write goes on a thread of its own beside the
    // work, which only reads what it writes. `write` keeps its failure to itself, and has run
    // when this returns or throws.
    template <typename Write, typename Work>
    static void writeBeside(std::uint32_t records, const Write& write, const Work& work) {
        if (records < kParallelRecords) {
            write();
            return work();
        }
        KeptThreads& kept = KeptThreads::instance();
        KeptThreads::Job job = KeptThreads::jobOf(write, 1);
        kept.offer(job);
        struct Written {
            KeptThreads& kept;
            KeptThreads::Job& job;
            const Write& write;
            ~Written() {
                if (kept.withdraw(job) == 0) write(); // no thread took it
            }
        } written{kept, job, write};
        work();
    }
    // Records oldCount+1..count() are new: their keys in pieces side by side, then for each tag
    // one sort of them and one merge.
    void extendTags(std::uint32_t oldCount) {
        const auto newCount = std::uint32_t(count());
        if (newCount <= oldCount) return;
        for (Tag& t : tags) {
            t.places.clear();
            t.resize(newCount);
        }
        inPieces(tags.size(), oldCount + 1, newCount,
                 [&](std::size_t k, std::uint32_t from, std::uint32_t to) {
                     tags[k].writeKeys(data.data(), recLen(), from, to);
                 });
        eachTag(tags, newCount - oldCount, [&](Tag& t) { mergeNew(t, oldCount); });
    }
    void mergeNew(Tag& t, std::uint32_t oldCount) const {
        const auto newCount = std::uint32_t(count());
        std::size_t mid = t.order.size();
        t.order.resize(newCount);
        std::iota(t.order.begin() + long(mid), t.order.end(), oldCount + 1);
        sortByKey(t, t.order.data() + mid, t.order.data() + t.order.size());
        std::inplace_merge(t.order.begin(), t.order.begin() + long(mid), t.order.end(),
                           [&t](std::uint32_t a, std::uint32_t b) { return t.less(a, b); });
    }
    void extendFilter(std::uint32_t oldCount) {
        if (hasFilter) {
            passes.resize(count());
            for (std::uint32_t k = oldCount + 1; k <= count(); ++k)
                passes[k - 1] = filterExpr.test(rec(k), k);
        }
        visibleCache.reset();
    }

    // Writes the pending records of fast mode in one block with the marker, then the count,
    // and brings the tags and the filter up to date once. When a write fails the file still
    // holds only the records before them, and so does memory: the pending records are dropped.
    // `beside(records)`, when given, runs while the block is written, over the records there
    // are with the pending ones (it only reads them); its failure is raised once they are
    // in. It runs too when nothing is pending.
    // Without `beside`: every navigation and edit asks, so the usual answer costs a compare.
    void flush() {
        if (pending != 0) flush(std::function<void(std::uint32_t)>());
    }
    void flush(const std::function<void(std::uint32_t)>& beside) {
        if (pending == 0) {
            if (beside) beside(std::uint32_t(count()));
            return;
        }
        const auto oldCount = std::uint32_t(count());
        const auto newCount = std::uint32_t(oldCount + pending);
        const std::size_t keep = std::size_t(oldCount) * recLen();
        const std::uint32_t cursor = onPending, saved = savedOnPending;
        pending = 0;
        onPending = savedOnPending = 0;
        data.push_back(kEofMarker);
        std::string h = lay.header;
        stampHeader(h.data(), newCount);
        std::exception_ptr failed, tagsFailed, besideFailed;
        auto write = [&] {
            try {
                writeAt(file.get(), data.data() + keep, data.size() - keep,
                        fileOffset(oldCount + 1), path);
                cutAfter(newCount);
                writeAt(file.get(), h.data() + 1, 7, 1, path);
            } catch (...) {
                failed = std::current_exception();
            }
        };
        // The new records' keys, and what the caller gives beside, are worked out while the file
        // is written; a failed write takes them back.
        lay.count = newCount;
        writeBeside(newCount - oldCount, write, [&] {
            try {
                extendTags(oldCount);
            } catch (...) {
                tagsFailed = std::current_exception();
            }
            if (beside) try {
                    beside(newCount);
                } catch (...) {
                    besideFailed = std::current_exception();
                }
        });
        if (failed) {
            lay.count = oldCount;
            for (Tag& t : tags) t.truncate(oldCount);
            data.resize(keep);
            // Best effort: the file back to its old end, so that it looks as before.
            if (::ftruncate(file.get(), fileOffset(oldCount + 1)) == 0) {
                runsOn = false;
                char marker = kEofMarker;
                [[maybe_unused]] ssize_t n =
                    ::pwrite(file.get(), &marker, 1, fileOffset(oldCount + 1));
            }
            if (cursor) pos = count();
            if (saved) savedPos = count();
            visibleCache.reset();
            std::rethrow_exception(failed);
        }
        lay.header = h;
        dateStamped = true;
        data.pop_back();
        if (tagsFailed) std::rethrow_exception(tagsFailed);
        extendFilter(oldCount);
        if (cursor) reposition(cursor);
        if (saved) savedPos = positionOf(saved);
        if (besideFailed) std::rethrow_exception(besideFailed);
    }
    void dropPending() {
        data.resize(count() * recLen());
        pending = 0;
        if (onPending) pos = count();
        if (savedOnPending) savedPos = count();
        onPending = savedOnPending = 0;
    }
    void evaluateFilter() {
        passes.assign(count(), 0);
        if (hasFilter)
            for (std::size_t i = 0; i < count(); ++i)
                passes[i] = filterExpr.test(rec(std::uint32_t(i + 1)), std::uint32_t(i + 1));
        visibleCache.reset();
    }
    void rebuildAll() {
        buildTags(tags);
        evaluateFilter();
    }

    // Leaves batch mode: the records from the first changed to the last written in one block
    // (those between are as the file holds them), the tags' keys computed again and sorted.
    void endBatch() {
        if (!batch) return;
        batch = false;
        const std::uint32_t first = firstChanged, last = lastChanged;
        firstChanged = lastChanged = 0;
        const std::vector<char> changed = changedBytes();
        changedWords.clear();
        // The cursor and the place a cancelled insert returns to stay on their records.
        const std::uint32_t r = pos < count() ? recAt(pos) : 0;
        const std::uint32_t saved = savedPos < count() ? recAt(savedPos) : 0;
        // Only the tags that read a changed byte are computed again, in pieces side by side, and
        // only those whose keys changed sorted again.
        std::vector<Tag*> stale;
        for (Tag& t : tags) {
            t.places.clear();
            if (first != 0 && t.expression.readsAny(changed)) stale.push_back(&t);
        }
        std::exception_ptr failed;
        auto write = [&] {
            if (first != 0) try {
                    writeAt(file.get(), rec(first), std::size_t(last - first + 1) * recLen(),
                            fileOffset(first), path);
                } catch (...) {
                    failed = std::current_exception();
                }
        };
        // Each tag sorted as soon as its own keys are in, while the other tags' keys go on.
        writeBeside(last - first + 1, write, [&] {
            sideBySide(stale.size(), last - first + 1, [&](std::size_t k) {
                std::atomic<bool> keysChanged{false};
                inPieces(1, first, last, [&](std::size_t, std::uint32_t from, std::uint32_t to) {
                    if (refreshKeys(*stale[k], from, to)) keysChanged = true;
                });
                if (keysChanged) sortTag(*stale[k]);
            });
        });
        if (r) pos = positionOf(r);
        if (saved) savedPos = positionOf(saved);
        if (failed) std::rethrow_exception(failed);
    }
    // The keys of records first..last computed again; true when any of them changed.
    bool refreshKeys(Tag& t, std::uint32_t first, std::uint32_t last) const {
        bool changed = false;
        if (t.fixed) {
            // A block of keys at a time into one small buffer, compared with the old ones and
            // copied over them: no second copy of every key in memory.
            constexpr std::uint32_t kBlock = 256;
            std::string fresh(std::size_t(std::min(kBlock, last - first + 1)) * t.width, '\0');
            for (std::uint32_t from = first; from <= last; from += kBlock) {
                const std::uint32_t n = std::min(kBlock, last - from + 1);
                const std::size_t size = std::size_t(n) * t.width;
                t.expression.writeKeys(rec(from), recLen(), n, fresh.data(), from);
                char* old = t.flat.data() + std::size_t(from - 1) * t.width;
                if (std::memcmp(old, fresh.data(), size) == 0) continue;
                std::memcpy(old, fresh.data(), size);
                changed = true;
            }
            return changed;
        }
        for (std::uint32_t r = first; r <= last; ++r) {
            std::string key = t.expression.sortKey(rec(r), r);
            if (key == t.keys[r - 1]) continue;
            t.keys[r - 1] = std::move(key);
            changed = true;
        }
        return changed;
    }
    // pack and zap write the whole file and build the tags themselves.
    void dropBatch() {
        batch = false;
        for (Tag& t : tags) t.places.clear();
        firstChanged = lastChanged = 0;
        changedWords.clear();
    }

    void writeIndexFile(const std::vector<const Tag*>& list) const {
        if (index == IndexFile::None) return;
        std::string text = std::string(kNsxMagic) + "\n";
        for (const Tag* t : list) text += t->name + "\t" + t->text + "\n";
        std::string ipath = indexPath(path);
        int fd = ::open(ipath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            fail(Code::Io, message(DbfTable::tr("Не удалось записать индексный файл %1: %2"),
                                   {ipath, sysError()}));
        FileHandle f(fd);
        writeAt(fd, text.data(), text.size(), 0, ipath);
        if (::close(f.release()) != 0)
            fail(Code::Io, message(DbfTable::tr("Не удалось записать индексный файл %1: %2"),
                                   {ipath, sysError()}));
    }

    void loadIndexFile() {
        if (index == IndexFile::None) return;
        std::string ipath = indexPath(path);
        int fd = ::open(ipath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return;
            fail(Code::Io, message(DbfTable::tr("Не удалось открыть индексный файл %1: %2"),
                                   {ipath, sysError()}));
        }
        FileHandle f(fd);
        std::uint64_t size = 0;
        std::string text = readWhole(fd, ipath, kMaxIndexFileBytes + 1, &size);
        auto bad = [&](const std::string& why) -> void {
            fail(Code::BadFile,
                 message(DbfTable::tr("Индексный файл повреждён: %1 (%2)"), {ipath, why}));
        };
        if (size > kMaxIndexFileBytes) bad(message(DbfTable::tr("слишком велик")));
        std::string magic = std::string(kNsxMagic) + "\n";
        if (text.compare(0, magic.size(), magic) != 0)
            bad(message(DbfTable::tr("это не индекс этой программы")));
        std::size_t at = magic.size();
        std::vector<Tag> loaded;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) bad(message(DbfTable::tr("последняя строка оборвана")));
            std::string line = text.substr(at, end - at);
            at = end + 1;
            std::size_t tab = line.find('\t');
            if (tab == std::string::npos) bad(message(DbfTable::tr("строка без имени тега")));
            Tag t;
            t.name = line.substr(0, tab);
            t.text = line.substr(tab + 1);
            if (!validName(t.name) || t.name != upperName(t.name))
                bad(message(DbfTable::tr("недопустимое имя тега")));
            if (t.text.find_first_of("\t\r") != std::string::npos)
                bad(message(DbfTable::tr("недопустимое ключевое выражение")));
            for (const auto& o : loaded)
                if (o.name == t.name) bad(message(DbfTable::tr("тег %1 указан дважды"), {t.name}));
            try {
                t.expression = expr::Expression::parse(t.text, lay.fields);
            } catch (const Error& e) {
                bad(message(DbfTable::tr("тег %1: %2"), {t.name, e.what()}));
            }
            loaded.push_back(std::move(t));
        }
        buildTags(loaded);
        tags = std::move(loaded);
    }

    void closeNow() {
        file.reset();
        isOpen = false;
        path.clear();
        lay = Layout{};
        data.clear();
        data.shrink_to_fit();
        blank.clear();
        tags.clear();
        order = 0;
        hasFilter = false;
        filterText.clear();
        filterExpr = expr::Expression();
        passes.clear();
        visibleCache.reset();
        pos = 0;
        bof = true;
        found = false;
        state = EditState::Browse;
        buffer.clear();
        dateStamped = false;
        runsOn = false;
        fast = false;
        pending = 0;
        onPending = savedOnPending = 0;
        dropBatch();
    }

    // The table written anew into a file beside it and renamed over it when complete, so that
    // the file on disk is always either the old table or the new one: header, then the records
    // of `data` (none, or those not marked deleted when `live`) and the end marker. `data` and
    // the held file stay as they were when this throws.
    void rewriteFile(bool live) {
        std::string target = path;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // A link stays a link: the table it names is the one replaced.
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                target = real;
                std::free(real);
            }
        }
        if (::fstat(file.get(), &st) != 0)
            fail(Code::Io,
                 message(DbfTable::tr("Не удалось записать файл %1: %2"), {path, sysError()}));
        std::string temporary;
        FileHandle out = createBeside(target, st.st_mode & 07777, temporary);
        std::string h = lay.header;
        try {
            if (::flock(out.get(), LOCK_EX | LOCK_NB) != 0)
                fail(Code::Io, message(DbfTable::tr("Не удалось заблокировать файл %1: %2"),
                                       {temporary, sysError()}));
            const std::size_t len = recLen();
            std::uint32_t n = 0;
            if (live)
                for (std::size_t r = 0; r < count(); ++r) n += data[r * len] != '*';
            stampHeader(h.data(), n);
            // Written in blocks of about a megabyte: no second copy of the table in memory.
            constexpr std::size_t kBlock = std::size_t(1) << 20;
            std::string block = h;
            off_t at = 0;
            auto spill = [&] {
                writeAt(out.get(), block.data(), block.size(), at, path);
                at += off_t(block.size());
                block.clear();
            };
            if (live) {
                const char* base = data.data();
                for (std::size_t r = 0; r < count();) {
                    // A run of records that go, copied as one piece.
                    while (r < count() && base[r * len] == '*') ++r;
                    std::size_t end = r;
                    while (end < count() && base[end * len] != '*' && (end - r) * len < kBlock)
                        ++end;
                    block.append(base + r * len, (end - r) * len);
                    if (block.size() >= kBlock) spill();
                    r = end;
                }
            }
            block += kEofMarker;
            spill();
            // The records on the disk before their name is: a crash after the rename must not
            // find an empty or half-written table under the old name. An emptied table has
            // nothing to lose, and a flush would wait for every other write of the disk.
            if (live && ::fsync(out.get()) != 0)
                fail(Code::Io,
                     message(DbfTable::tr("Не удалось записать файл %1: %2"), {path, sysError()}));
            if (::rename(temporary.c_str(), target.c_str()) != 0)
                fail(Code::Io,
                     message(DbfTable::tr("Не удалось записать файл %1: %2"), {path, sysError()}));
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
        if (live) syncFolderOf(target);
        file = std::move(out);
        runsOn = false;
        lay.header = h;
        dateStamped = true;
    }

    void zap(bool inPlace) {
        requireExclusive(DbfTable::tr("Для очистки таблицу нужно открыть монопольно: %1"));
        ensureBrowse();
        dropPending(); // they would go with the rest
        if (inPlace) {
            // The header with no records and the end marker after it, in one write.
            std::string h = lay.header;
            stampHeader(h.data(), 0);
            h += kEofMarker;
            writeAt(file.get(), h.data(), h.size(), 0, path);
            h.pop_back();
            runsOn = true;
            lay.header = h;
            dateStamped = true;
        } else {
            rewriteFile(false);
        }
        dropBatch();
        data.clear();
        lay.count = 0;
        rebuildAll();
        pos = 0;
        bof = true;
    }

    // The records of a table of layout `src` appended, fields matched by name (appendFrom);
    // `done` is called once they are built, before they are written.
    void appendRecords(const Layout& src, std::string_view records,
                       const std::function<void()>& done);

    // `text` is the refusal, with %1 for the path.
    void requireExclusive(const QString& text) const {
        requireOpen();
        if (mode != OpenMode::Exclusive) fail(Code::State, message(text, {path}));
    }
};

Table::Table() : d(std::make_unique<Impl>()) {}

Table::~Table() {
    try {
        close();
    } catch (...) {
        d->closeNow(); // a pending edit that cannot be written is lost with the object
    }
}

void Table::create(const std::string& path, const std::vector<FieldDef>& fields, IndexFile index) {
    if (fields.empty())
        fail(Code::Field, message(DbfTable::tr("В таблице должно быть хотя бы одно поле")));
    if (fields.size() > 255)
        fail(Code::Field, message(DbfTable::tr("Слишком много полей (не больше 255)")));
    std::vector<FieldDef> defs;
    int recordLength = 1;
    for (const auto& in : fields) {
        FieldDef f = in;
        f.name = upperName(in.name);
        f.type = upperAscii(in.type);
        const std::string which = in.name.empty() ? message(DbfTable::tr("Поле (без имени)"))
                                                  : message(DbfTable::tr("Поле %1"), {in.name});
        if (!validName(f.name))
            fail(Code::Field, message(DbfTable::tr("%1: недопустимое имя"), {which}));
        for (const auto& o : defs)
            if (o.name == f.name)
                fail(Code::Field, message(DbfTable::tr("%1: имя повторяется"), {which}));
        switch (f.type) {
        case 'C':
            if (f.width < 1 || f.width > 254)
                fail(Code::Field,
                     message(DbfTable::tr("%1: ширина должна быть от 1 до 254"), {which}));
            f.decimals = 0;
            break;
        case 'N':
            if (f.width < 1 || f.width > 20)
                fail(Code::Field,
                     message(DbfTable::tr("%1: ширина должна быть от 1 до 20"), {which}));
            if (f.decimals < 0 || f.decimals >= f.width)
                fail(Code::Field,
                     message(DbfTable::tr("%1: знаков после точки должно быть меньше ширины"),
                             {which}));
            break;
        case 'D':
            if (f.width != 8)
                fail(Code::Field, message(DbfTable::tr("%1: у даты ширина 8"), {which}));
            f.decimals = 0;
            break;
        case 'L':
            if (f.width != 1)
                fail(Code::Field,
                     message(DbfTable::tr("%1: у логического поля ширина 1"), {which}));
            f.decimals = 0;
            break;
        default:
            fail(Code::Field, message(DbfTable::tr("%1: тип должен быть C, N, D или L"), {which}));
        }
        recordLength += f.width;
        defs.push_back(f);
    }
    int headerLength = 32 + 32 * int(defs.size()) + 1;
    std::string out(std::size_t(headerLength), '\0');
    out[0] = 0x03;
    stampHeader(out.data(), 0);
    put16(out.data() + 8, unsigned(headerLength));
    put16(out.data() + 10, unsigned(recordLength));
    out[29] = char(kCodePage1251);
    for (std::size_t i = 0; i < defs.size(); ++i) {
        char* desc = out.data() + 32 + 32 * i;
        std::memcpy(desc, defs[i].name.data(), defs[i].name.size());
        desc[11] = defs[i].type;
        desc[16] = char(defs[i].width);
        desc[17] = char(defs[i].decimals);
    }
    out[std::size_t(headerLength) - 1] = kTerminator;
    out += kEofMarker;

    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(Code::Io, message(DbfTable::tr("Не удалось создать файл %1: %2"), {path, sysError()}));
    FileHandle file(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            fail(Code::InUse, message(DbfTable::tr("Файл занят другой программой: %1"), {path}));
        fail(Code::Io,
             message(DbfTable::tr("Не удалось заблокировать файл %1: %2"), {path, sysError()}));
    }
    if (::ftruncate(fd, 0) != 0)
        fail(Code::Io, message(DbfTable::tr("Не удалось создать файл %1: %2"), {path, sysError()}));
    writeAt(fd, out.data(), out.size(), 0, path);
    if (::close(file.release()) != 0)
        fail(Code::Io, message(DbfTable::tr("Не удалось создать файл %1: %2"), {path, sysError()}));
    // An index left from an older table of that name would not fit the new one.
    if (index == IndexFile::Beside) ::unlink(indexPath(path).c_str());
}

std::vector<FieldInfo> Table::structure(const std::string& path) {
    // A reader: it does not keep other readers out. The records themselves are not read.
    FileHandle file = openLocked(path, OpenMode::Shared, false);
    return readLayout(file.get(), path).fields;
}

std::uint32_t Table::recordCountOf(const std::string& path) {
    FileHandle file = openLocked(path, OpenMode::Shared, false);
    return readLayout(file.get(), path).count;
}

void Table::open(const std::string& path, OpenMode mode) {
    close();
    FileHandle file = openLocked(path, mode, true);
    Layout lay = readLayout(file.get(), path);
    std::string records = readRecords(file.get(), lay, path);

    d->path = path;
    d->mode = mode;
    d->lay = std::move(lay);
    d->layoutId = nextLayoutId();
    d->data = std::move(records);
    d->blank.assign(d->recLen(), ' ');
    d->file = std::move(file);
    d->isOpen = true;
    try {
        d->loadIndexFile();
    } catch (...) {
        d->closeNow();
        throw;
    }
    d->evaluateFilter();
    goTop();
}

void Table::close() {
    if (!d->isOpen) return;
    d->ensureBrowse();
    d->flush();
    d->endBatch();
    d->cutAfter(std::uint32_t(d->count()));
    d->closeNow();
}

void Table::setFastMode(bool on) {
    if (!on && d->isOpen) d->flush();
    d->fast = on;
}
bool Table::fastMode() const {
    return d->fast;
}
void Table::setBatchMode(bool on) {
    if (!d->isOpen) return;
    if (on)
        d->batch = true;
    else
        d->endBatch();
}
bool Table::batchMode() const {
    return d->batch;
}
void Table::reserve(std::uint32_t records) {
    d->requireOpen();
    // One byte more for the end marker flush() puts after the records.
    d->data.reserve(std::size_t(records) * d->recLen() + 1);
    preferLargePages(d->data.data(), d->data.capacity());
}

bool Table::isOpen() const {
    return d->isOpen;
}
const std::string& Table::path() const {
    return d->path;
}
OpenMode Table::mode() const {
    return d->mode;
}

void Table::setCentury(bool on) {
    d->century = on;
}
bool Table::century() const {
    return d->century;
}
void Table::setSoftSeek(bool on) {
    d->softSeek = on;
}
bool Table::softSeek() const {
    return d->softSeek;
}
void Table::setHideDeleted(bool on) {
    d->hideDeleted = on;
    d->visibleCache.reset();
}
bool Table::hideDeleted() const {
    return d->hideDeleted;
}
void Table::setIndexFile(IndexFile index) {
    d->index = index;
}
IndexFile Table::indexFile() const {
    return d->index;
}

int Table::fieldCount() const {
    return d->isOpen ? int(d->lay.fields.size()) : 0;
}

const std::vector<FieldInfo>& Table::fields() const {
    d->requireOpen();
    return d->lay.fields;
}
std::uint64_t Table::layoutId() const {
    return d->isOpen ? d->layoutId : 0;
}

const FieldInfo& Table::field(int index) const {
    return d->fieldAt(index);
}

int Table::fieldIndex(std::string_view name) const {
    return findField(d->lay, name);
}

int Table::fieldOffset(std::string_view name) const {
    return d->fieldRef(name).offset + 1;
}
int Table::recordSize() const {
    return d->lay.recordLength;
}
int Table::headerSize() const {
    return d->lay.headerLength;
}
std::uint32_t Table::recordCount() const {
    return d->lay.count + d->pending;
}

void Table::goTop() {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    d->pos = d->nextVisible(0);
    d->bof = d->pos >= d->count();
    if (d->allVisible()) d->prefetchAfter(d->pos);
}

void Table::goBottom() {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    long long p = d->prevVisible((long long)d->count() - 1);
    d->bof = p < 0;
    d->pos = p < 0 ? d->count() : std::size_t(p);
}

void Table::skip(long n) {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    if (n > 0) {
        d->bof = false;
        auto steps = static_cast<unsigned long>(n);
        if (d->allVisible()) {
            std::size_t left = d->count() - std::min(d->pos, d->count());
            d->pos = steps >= left ? d->count() : d->pos + steps;
            d->prefetchAfter(d->pos);
            return;
        }
        std::size_t p = d->pos;
        for (unsigned long i = 0; i < steps && p < d->count(); ++i) p = d->nextVisible(p + 1);
        d->pos = p;
    } else if (n < 0) {
        auto steps = static_cast<unsigned long>(-(n + 1)) + 1;
        if (d->allVisible()) {
            if (d->pos < steps) { // before the first record: stay on it, with bof set
                d->pos = 0;
                d->bof = true;
            } else {
                d->pos -= steps;
                d->bof = false;
            }
            return;
        }
        auto p = (long long)d->pos;
        for (unsigned long i = 0; i < steps; ++i) {
            long long q = d->prevVisible(p - 1);
            if (q < 0) {
                d->pos = d->nextVisible(0);
                d->bof = true;
                return;
            }
            p = q;
        }
        d->pos = std::size_t(p);
        d->bof = false;
    }
}

bool Table::eof() const {
    return !d->isOpen || d->atEof();
}
bool Table::bof() const {
    return !d->isOpen || (d->state != EditState::Insert && d->bof);
}
std::uint32_t Table::recNo() const {
    return d->isOpen ? d->currentRecNo() : 0;
}

void Table::go(std::uint32_t recno) {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    d->reposition(recno);
    // A walk over the rows of an index order lands on records scattered over the table: those
    // that follow in the order are fetched while the caller works on this one.
    d->prefetchAfter(d->pos);
}

std::vector<std::uint32_t> Table::visibleRecords() {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    std::vector<std::uint32_t> records;
    records.reserve(d->count());
    for (std::size_t p = d->nextVisible(0); p < d->count(); p = d->nextVisible(p + 1))
        records.push_back(d->recAt(p));
    return records;
}

std::string Table::rawRecord() const {
    d->requireOpen();
    return std::string(d->current(), d->recLen());
}

std::string_view Table::rawRecordView() const {
    d->requireOpen();
    return std::string_view(d->current(), d->recLen());
}

std::string_view Table::recordView(std::uint32_t recno) const {
    return recordsView(recno, 1);
}

std::string_view Table::recordsView(std::uint32_t first, std::uint32_t count) const {
    d->requireOpen();
    const std::size_t records = d->count() + d->pending;
    if (first < 1 || first > records)
        fail(Code::State, message(DbfTable::tr("Нет записи %1"), {std::to_string(first)}));
    if (count > records - first + 1)
        fail(Code::State, message(DbfTable::tr("Нет записи %1"),
                                  {std::to_string(std::size_t(first) + count - 1)}));
    return std::string_view(d->rec(first), std::size_t(count) * d->recLen());
}

void Table::setRawRecord(std::string_view bytes) {
    d->requireOpen();
    if (bytes.size() != d->recLen())
        fail(Code::Field, message(DbfTable::tr("Запись из %1 байт, а длина записи таблицы %2"),
                                  {std::to_string(bytes.size()), std::to_string(d->recLen())}));
    d->edit();
    d->buffer.assign(bytes);
}

void Table::append() {
    d->requireOpen();
    d->ensureBrowse();
    d->savedPos = d->pos;
    d->savedBof = d->bof;
    d->savedOnPending = d->onPending;
    d->buffer.assign(d->recLen(), ' ');
    d->state = EditState::Insert;
}

void Table::appendRecords(std::string_view records) {
    d->requireOpen();
    if (records.size() % d->recLen() != 0)
        fail(Code::Field, message(DbfTable::tr("%1 байт не делятся на длину записи %2"),
                                  {std::to_string(records.size()), std::to_string(d->recLen())}));
    if (records.empty()) return;
    d->ensureBrowse();
    d->data.append(records);
    d->pending += std::uint32_t(records.size() / d->recLen());
    d->onPending = std::uint32_t(d->count() + d->pending);
    d->bof = false;
    d->visibleCache.reset();
    if (!d->fast) d->flush();
}

void Table::edit() {
    d->edit();
}
void Table::post() {
    d->post();
}

void Table::cancel() {
    d->requireOpen();
    if (d->state == EditState::Insert) {
        d->pos = d->savedPos;
        d->bof = d->savedBof;
        d->onPending = d->savedOnPending;
    }
    d->state = EditState::Browse;
    d->buffer.clear();
}

EditState Table::state() const {
    return d->state;
}
void Table::deleteRecord() {
    d->setFlag('*');
}
void Table::recall() {
    d->setFlag(' ');
}
bool Table::isDeleted() const {
    d->requireOpen();
    return d->current()[0] == '*';
}

Date dateFromBytes(std::string_view bytes) {
    return dateOf(bytes);
}

// ---- typed access, by name or by index; both end in the same code --------------------------

namespace {

std::string trimmedText(std::string_view s) {
    return std::string(trimmedView(s));
}

long long intOf(const FieldInfo& f, std::string_view text) {
    if (f.type == 'D')
        fail(Code::Field, message(DbfTable::tr("Поле %1 содержит дату, а не число"), {f.name}));
    if (f.type == 'L')
        return (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
    return integerOf(text);
}

double doubleOf(const FieldInfo& f, std::string_view text) {
    if (f.type == 'D')
        fail(Code::Field, message(DbfTable::tr("Поле %1 содержит дату, а не число"), {f.name}));
    if (f.type == 'L') return double(intOf(f, text));
    return numberOf(text);
}

Date dateOfField(const FieldInfo& f, std::string_view text) {
    if (f.type != 'D')
        fail(Code::Field, message(DbfTable::tr("Поле %1 не является датой"), {f.name}));
    return dateOf(text);
}

bool blankText(std::string_view text) {
    return blankBytes(text);
}

bool validValue(const FieldInfo& f, std::string_view bytes) {
    if (blankText(bytes)) return true;
    bool negative = false;
    switch (f.type) {
    case 'N':
    case 'F':
        return plainDecimal(bytes, negative);
    case 'D':
        return !dateOf(bytes).isNull();
    case 'L': {
        const char c = upperAscii(bytes.front());
        return c == 'T' || c == 'F' || c == 'Y' || c == 'N' || c == '?';
    }
    default:
        return true;
    }
}

// The stored bytes of `value` in field f.
// Text stored as it is: in a C field, and blanks in any field.
bool storedAsText(const FieldInfo& f, std::string_view value) {
    return f.type == 'C' || blankBytes(value);
}

std::string stringBytes(const FieldInfo& f, std::string_view value) {
    std::string bytes;
    if (storedAsText(f, value)) {
        bytes.assign(value.substr(0, std::size_t(f.width)));
        bytes.resize(std::size_t(f.width), ' ');
    } else if (numericType(f.type)) {
        auto dec = parseDecimal(value, true);
        if (!dec)
            fail(Code::Field, message(DbfTable::tr("Не число для поля %1: %2"), {f.name, value}));
        bytes = numberField(f, *dec);
    } else if (f.type == 'D') {
        std::size_t b = 0, e = value.size();
        while (b < e && isBlankByte(value[b])) ++b;
        while (e > b && isBlankByte(value[e - 1])) --e;
        std::string_view t = value.substr(b, e - b);
        if (dateOf(t).isNull())
            fail(Code::Field, message(DbfTable::tr("Не дата ГГГГММДД для поля %1"), {f.name}));
        bytes.assign(t);
    } else { // L
        char c = upperAscii(value.front());
        if (c == 'Y') c = 'T';
        if (c == 'N') c = 'F';
        if (c != 'T' && c != 'F' && c != '?')
            fail(Code::Field,
                 message(DbfTable::tr("Не логическое значение для поля %1"), {f.name}));
        bytes.assign(1, c);
    }
    return bytes;
}

} // namespace

void Table::Impl::putString(const FieldInfo& f, std::string_view value) {
    // Going into edit may move the record `value` is read from: then it is copied first.
    if (state == EditState::Browse || !storedAsText(f, value))
        return putField(f, stringBytes(f, value));
    const auto width = std::size_t(f.width), n = std::min(value.size(), width);
    char* to = fieldBytes(f);
    if (n > 0) std::memmove(to, value.data(), n); // may be this record's own bytes
    std::memset(to + n, ' ', width - n);
}

namespace {

// The text of a whole number as field f stores it, into `text` (64 bytes), its length returned:
// formatted in place, as posting a record sets its empty numbers to 0 one by one.
std::size_t intText(const FieldInfo& f, long long value, char* text) {
    if (!numericType(f.type))
        fail(Code::Field, message(DbfTable::tr("Поле %1 не числовое"), {f.name}));
    char* end = std::to_chars(text, text + 21, value).ptr; // 20 digits and a sign
    if (f.decimals > 0) {                                  // at most 31 places
        *end++ = '.';
        end = std::fill_n(end, f.decimals, '0');
    }
    const auto size = std::size_t(end - text);
    if (size > std::size_t(f.width)) rightAligned(f, std::string(text, size)); // does not fit
    return size;
}

// The text of a value that is a whole number m of its last places (most sums): m / 10^decimals
// rounds back to it, and with |m| < 2^52 no other number of those places does, so that it is
// the value's shortest text too, already rounded. False for any other value.
bool wholePlacesText(double value, int decimals, char (&out)[160], std::size_t& length) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    constexpr double kLimit = 4503599627370496.0; // 2^52
    if (decimals > 8) return false;
    const double scaled = value * kPowers[decimals];
    if (!(std::fabs(scaled) < kLimit)) return false;
    const auto m = static_cast<long long>(std::llround(scaled));
    if (double(m) / kPowers[decimals] != value) return false;
    unsigned long long units = static_cast<unsigned long long>(m < 0 ? -m : m);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + units % 10);
        units /= 10;
    } while (units != 0 || n < decimals + 1);
    length = 0;
    if (m < 0) out[length++] = '-';
    while (n > 0) {
        if (n == decimals) out[length++] = '.';
        out[length++] = digits[--n];
    }
    return true;
}

// roundDecimal(decimalOf(value), decimals) worked out in `out` without building strings, for a
// command that writes a sum into every record. False where the number would take more than 64
// digits before the point or there are more than 64 places: the general path answers those.
bool roundedText(double value, int decimals, char (&out)[160], std::size_t& length) {
    if (decimals < 0 || decimals > 64) return false;
    if (wholePlacesText(value, decimals, out, length)) return true;
    char text[40]; // "[-]d[.ddd]e±x", at most 17 digits
    const char* const end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    char digits[24];
    int n = 0;
    for (; at < end && *at != 'e'; ++at)
        if (*at != '.') digits[n++] = *at;
    ++at; // 'e'
    const bool negativeExp = *at++ == '-';
    int exp = 0;
    std::from_chars(at, end, exp);
    if (negativeExp) exp = -exp;
    while (n > 1 && digits[n - 1] == '0') --n;
    const int keep = exp + decimals + 1; // digits at or above the last unit
    if (keep > 64) return false;
    char units[80];
    int u = 0;
    if (keep < 0) {
        units[u++] = '0';
    } else if (keep == 0) {
        units[u++] = digits[0] >= '5' ? '1' : '0';
    } else if (keep >= n) {
        std::memcpy(units, digits, std::size_t(n));
        std::memset(units + n, '0', std::size_t(keep - n));
        u = keep;
    } else {
        std::memcpy(units, digits, std::size_t(keep));
        u = keep;
        if (digits[keep] >= '5') {
            int j = u;
            while (j > 0 && units[j - 1] == '9') units[--j] = '0';
            if (j == 0) {
                std::memmove(units + 1, units, std::size_t(u++));
                units[0] = '1';
            } else {
                ++units[j - 1];
            }
        }
    }
    const bool zero = std::all_of(units, units + u, [](char c) { return c == '0'; });
    if (u < decimals + 1) {
        const int pad = decimals + 1 - u;
        std::memmove(units + pad, units, std::size_t(u));
        std::memset(units, '0', std::size_t(pad));
        u = decimals + 1;
    }
    length = 0;
    if (negative && !zero) out[length++] = '-';
    std::memcpy(out + length, units, std::size_t(u - decimals));
    length += std::size_t(u - decimals);
    if (decimals > 0) {
        out[length++] = '.';
        std::memcpy(out + length, units + (u - decimals), std::size_t(decimals));
        length += std::size_t(decimals);
    }
    return true;
}

} // namespace

void Table::Impl::putInt(const FieldInfo& f, long long value) {
    char text[64];
    const std::size_t size = intText(f, value, text), blanks = std::size_t(f.width) - size;
    char* to = fieldBytes(f);
    // One pass over a narrow field: a bulk fill sets several numbers of every record, and two
    // library calls cost more than the few bytes.
    for (std::size_t i = 0; i < blanks + size; ++i) to[i] = i < blanks ? ' ' : text[i - blanks];
}

namespace {

std::string doubleBytes(const FieldInfo& f, double value) {
    if (!numericType(f.type))
        fail(Code::Field, message(DbfTable::tr("Поле %1 не числовое"), {f.name}));
    if (!std::isfinite(value))
        fail(Code::Field, message(DbfTable::tr("Не конечное число для поля %1"), {f.name}));
    char text[160];
    std::size_t length = 0;
    if (roundedText(value, f.decimals, text, length))
        return rightAligned(f, std::string_view(text, length));
    return numberField(f, decimalOf(value));
}

std::string dateBytes(const FieldInfo& f, Date value) {
    if (f.type != 'D')
        fail(Code::Field, message(DbfTable::tr("Поле %1 не является датой"), {f.name}));
    if (value.isNull()) return std::string(8, ' ');
    if (!validDate(value))
        fail(Code::Field, message(DbfTable::tr("Такой даты не бывает (поле %1)"), {f.name}));
    return dateText(value);
}

} // namespace

double numberValue(std::string_view bytes) {
    return numberOf(bytes);
}

std::string Table::getString(std::string_view name) const {
    return std::string(d->bytesOf(d->fieldRef(name)));
}
std::string Table::getTrimmed(std::string_view name) const {
    return trimmedText(d->bytesOf(d->fieldRef(name)));
}
long long Table::getInt(std::string_view name) const {
    const FieldInfo& f = d->fieldRef(name);
    return intOf(f, d->bytesOf(f));
}
double Table::getDouble(std::string_view name) const {
    const FieldInfo& f = d->fieldRef(name);
    return doubleOf(f, d->bytesOf(f));
}
Date Table::getDate(std::string_view name) const {
    const FieldInfo& f = d->fieldRef(name);
    return dateOfField(f, d->bytesOf(f));
}
bool Table::isBlank(std::string_view name) const {
    return blankText(d->bytesOf(d->fieldRef(name)));
}
void Table::setString(std::string_view name, std::string_view value) {
    const FieldInfo& f = d->fieldRef(name);
    d->putString(f, value);
}
void Table::setInt(std::string_view name, long long value) {
    const FieldInfo& f = d->fieldRef(name);
    d->putInt(f, value);
}
void Table::setDouble(std::string_view name, double value) {
    const FieldInfo& f = d->fieldRef(name);
    d->putField(f, doubleBytes(f, value));
}
void Table::setDate(std::string_view name, Date value) {
    const FieldInfo& f = d->fieldRef(name);
    d->putField(f, dateBytes(f, value));
}
void Table::setBlank(std::string_view name) {
    const FieldInfo& f = d->fieldRef(name);
    d->putField(f, std::string(std::size_t(f.width), ' '));
}

std::string_view Table::rawField(int index) const {
    return d->bytesOf(d->fieldAt(index));
}
std::string Table::getString(int index) const {
    return std::string(rawField(index));
}
std::string Table::getTrimmed(int index) const {
    return trimmedText(rawField(index));
}
long long Table::getInt(int index) const {
    const FieldInfo& f = d->fieldAt(index);
    return intOf(f, d->bytesOf(f));
}
double Table::getDouble(int index) const {
    const FieldInfo& f = d->fieldAt(index);
    return doubleOf(f, d->bytesOf(f));
}
Date Table::getDate(int index) const {
    const FieldInfo& f = d->fieldAt(index);
    return dateOfField(f, d->bytesOf(f));
}
bool Table::isBlank(int index) const {
    return blankText(rawField(index));
}
bool Table::hasValidValue(int index) const {
    const FieldInfo& f = d->fieldAt(index);
    return validValue(f, d->bytesOf(f));
}
void Table::setString(int index, std::string_view value) {
    const FieldInfo& f = d->fieldAt(index);
    d->putString(f, value);
}
void Table::setInt(int index, long long value) {
    const FieldInfo& f = d->fieldAt(index);
    d->putInt(f, value);
}
void Table::setDouble(int index, double value) {
    const FieldInfo& f = d->fieldAt(index);
    d->putField(f, doubleBytes(f, value));
}
void Table::setDate(int index, Date value) {
    const FieldInfo& f = d->fieldAt(index);
    d->putField(f, dateBytes(f, value));
}
void Table::setBlank(int index) {
    const FieldInfo& f = d->fieldAt(index);
    d->putField(f, std::string(std::size_t(f.width), ' '));
}

void Table::writeIndexFile() {
    d->requireOpen();
    std::vector<const Tag*> list;
    for (const auto& t : d->tags) list.push_back(&t);
    d->writeIndexFile(list);
}

int Table::createTag(const std::string& tagName, const std::string& keyExpression) {
    return createTags({{tagName, keyExpression}}).front();
}

std::vector<int> Table::createTags(const std::vector<std::pair<std::string, std::string>>& tags) {
    d->requireOpen();
    d->ensureBrowse();
    if (d->batch) {
        d->flush();
        d->endBatch();
    }
    std::vector<Tag> made;
    try {
        for (const auto& [tagName, keyExpression] : tags) {
            std::string name = upperName(tagName);
            if (!validName(name))
                fail(Code::State, message(DbfTable::tr("Недопустимое имя тега: %1"), {tagName}));
            if (keyExpression.find_first_of("\t\r\n") != std::string::npos)
                fail(Code::Expression,
                     message(DbfTable::tr(
                         "Ключевое выражение не может содержать табуляцию или перевод строки")));
            Tag t;
            t.name = name;
            t.text = keyExpression;
            t.expression = expr::Expression::parse(keyExpression, d->lay.fields);
            made.push_back(std::move(t));
        }
    } catch (...) {
        d->flush();
        throw;
    }
    // Records pending in fast mode are written while their keys are worked out.
    d->flush([&](std::uint32_t records) { d->buildTags(made, records); });

    // The index file as the tags will be, written before they change: a failed write leaves
    // them as they were. A tag takes the place of one of its name.
    std::vector<const Tag*> list;
    for (const auto& o : d->tags) list.push_back(&o);
    std::vector<int> orders;
    for (const Tag& t : made) {
        auto at = std::find_if(list.begin(), list.end(),
                               [&t](const Tag* o) { return o->name == t.name; });
        if (at == list.end()) at = list.insert(list.end(), &t);
        *at = &t;
        orders.push_back(int(at - list.begin()) + 1);
    }
    d->writeIndexFile(list);

    std::uint32_t r = d->currentRecNo();
    bool wasEof = d->pos >= d->count();
    for (std::size_t i = 0; i < made.size(); ++i) {
        const auto at = std::size_t(orders[i] - 1);
        if (at < d->tags.size())
            d->tags[at] = std::move(made[i]);
        else
            d->tags.push_back(std::move(made[i]));
    }
    if (!wasEof) d->reposition(r);
    return orders;
}

int Table::setOrder(int order) {
    d->requireOpen();
    if (order < 0 || order > int(d->tags.size()))
        fail(Code::State,
             message(DbfTable::tr("Нет индексного порядка %1"), {std::to_string(order)}));
    d->ensureBrowse();
    d->flush();
    int previous = d->order;
    if (order == previous) { // the cursor stays where it is, without a look-up
        d->bof = d->count() == 0;
        d->pos = std::min(d->pos, d->count());
        return previous;
    }
    std::uint32_t r = d->currentRecNo();
    d->order = order;
    d->reposition(r);
    return previous;
}

int Table::order() const {
    return d->order;
}
int Table::tagCount() const {
    return int(d->tags.size());
}

int Table::tagOrder(std::string_view tagName) const {
    for (std::size_t i = 0; i < d->tags.size(); ++i)
        if (sameName(d->tags[i].name, tagName)) return int(i + 1);
    return 0;
}

std::string Table::tagName(int order) const {
    if (order == 0) return {};
    if (order < 0 || order > int(d->tags.size()))
        fail(Code::State,
             message(DbfTable::tr("Нет индексного порядка %1"), {std::to_string(order)}));
    return d->tags[std::size_t(order - 1)].name;
}

std::string Table::tagExpression(int order) const {
    if (order == 0) return {};
    if (order < 0 || order > int(d->tags.size()))
        fail(Code::State,
             message(DbfTable::tr("Нет индексного порядка %1"), {std::to_string(order)}));
    return d->tags[std::size_t(order - 1)].text;
}

void Table::closeIndexes() {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    std::uint32_t r = d->currentRecNo();
    d->tags.clear();
    d->order = 0;
    d->reposition(r);
}

std::string Table::currentKey() const {
    d->requireOpen();
    if (d->order == 0 || d->atEof()) return {};
    const expr::Expression& e = d->tags[std::size_t(d->order - 1)].expression;
    const std::string key = e.sortKey(d->current(), d->exprRecNo());
    return e.type() == expr::Type::String ? expr::textOfKey(key) : key;
}

bool Table::seek(std::string_view key) {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    if (d->order == 0)
        fail(Code::State, message(DbfTable::tr("Для поиска по ключу нужен индексный порядок")));
    const Tag& t = d->tags[std::size_t(d->order - 1)];
    // A text is sought among text keys by its letters' weights.
    const std::string weighed =
        t.expression.type() == expr::Type::String ? expr::keyOfText(key) : std::string(key);
    const std::string_view sought = weighed;
    auto it = std::lower_bound(t.order.begin(), t.order.end(), sought,
                               [&t](std::uint32_t r, std::string_view k) { return t.key(r) < k; });
    std::size_t p = d->nextVisible(std::size_t(it - t.order.begin()));
    d->found = p < d->count() && t.key(t.order[p]).starts_with(sought);
    d->pos = (d->found || d->softSeek) ? p : d->count();
    d->bof = false;
    return d->found;
}

bool Table::found() const {
    return d->found;
}

std::uint32_t Table::setFilter(const std::string& condition) {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    std::uint32_t r = d->currentRecNo();
    if (std::all_of(condition.begin(), condition.end(), isBlankByte)) {
        d->hasFilter = false;
        d->filterText.clear();
        d->filterExpr = expr::Expression();
    } else {
        auto e = expr::Expression::parse(condition, d->lay.fields);
        if (e.type() != expr::Type::Bool)
            fail(Code::Expression,
                 message(DbfTable::tr("Фильтр не является условием: %1"), {condition}));
        d->filterExpr = std::move(e);
        d->filterText = condition;
        d->hasFilter = true;
    }
    d->evaluateFilter();
    if (r && d->visible(r))
        d->reposition(r);
    else
        goTop();
    return visibleCount();
}

const std::string& Table::filter() const {
    return d->filterText;
}

std::uint32_t Table::visibleCount() const {
    if (!d->isOpen) return 0;
    d->flush();
    if (!d->visibleCache) {
        std::uint32_t n = 0;
        if (d->allVisible())
            n = d->lay.count;
        else
            for (std::uint32_t r = 1; r <= d->lay.count; ++r) n += d->visible(r);
        d->visibleCache = n;
    }
    return *d->visibleCache;
}

void Table::appendFrom(const std::string& path) {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    Layout src;
    std::string bytes;
    {
        FileHandle f = openLocked(path, OpenMode::Shared, false);
        src = readLayout(f.get(), path);
        bytes = readRecords(f.get(), src, path);
    }
    d->appendRecords(src, bytes, [&bytes] {
        bytes.clear();
        bytes.shrink_to_fit();
    });
}

void Table::appendFrom(Table& source) {
    d->requireOpen();
    d->ensureBrowse();
    d->flush();
    source.d->requireOpen();
    source.d->ensureBrowse();
    source.d->flush();
    const Impl& from = *source.d;
    const std::size_t size = from.count() * from.recLen();
    if (&source == this) { // the records as they were before the first one is added
        const std::string bytes = from.data.substr(0, size);
        d->appendRecords(from.lay, bytes, [] {});
    } else {
        d->appendRecords(from.lay, std::string_view(from.data.data(), size), [] {});
    }
}

void Table::Impl::appendRecords(const Layout& src, std::string_view records,
                                const std::function<void()>& done) {
    enum class How { Copy, Text, Number };
    struct Move {
        const FieldInfo* from;
        const FieldInfo* to;
        How how;
    };
    std::vector<Move> moves;
    for (const auto& to : lay.fields) {
        for (const auto& from : src.fields) {
            if (!sameName(from.name, to.name)) continue;
            bool bothNumeric = numericType(from.type) && numericType(to.type);
            if (from.type != to.type && !bothNumeric) break; // no conversion between kinds
            How how = How::Copy;
            if (to.type == 'C' && from.width != to.width) how = How::Text;
            if (bothNumeric && (from.width != to.width || from.decimals != to.decimals))
                how = How::Number;
            moves.push_back({&from, &to, how});
            break;
        }
    }

    if (src.count == 0) return;
    // Neighbouring fields copied as they are go as one run of bytes.
    struct Run {
        std::size_t from, to, size;
    };
    std::vector<Run> runs;
    std::vector<Move> others;
    for (const Move& m : moves) {
        if (m.how != How::Copy) {
            others.push_back(m);
            continue;
        }
        auto from = std::size_t(m.from->offset), to = std::size_t(m.to->offset);
        auto size = std::size_t(m.to->width);
        if (!runs.empty() && runs.back().from + runs.back().size == from &&
            runs.back().to + runs.back().size == to)
            runs.back().size += size;
        else
            runs.push_back({from, to, size});
    }

    const std::size_t len = recLen();
    const std::size_t srcLen = std::size_t(src.recordLength);
    const auto oldCount = std::uint32_t(count());
    const auto newCount = std::uint32_t(oldCount + src.count);
    const std::size_t keep = data.size();
    // The new records are built right behind the old ones, the marker after them for the write.
    data.resize(keep + std::size_t(src.count) * len + 1, ' ');
    try {
        for (std::size_t i = 0; i < src.count; ++i) {
            const char* s = records.data() + i * srcLen;
            char* t = data.data() + keep + i * len;
            t[0] = s[0] == '*' ? '*' : ' ';
            for (const Run& r : runs) std::memcpy(t + r.to, s + r.from, r.size);
            for (const Move& m : others) {
                const char* from = s + m.from->offset;
                char* to = t + m.to->offset;
                std::size_t fw = std::size_t(m.from->width), tw = std::size_t(m.to->width);
                if (m.how == How::Text) {
                    std::memcpy(to, from, std::min(fw, tw));
                } else if (auto dec = parseDecimal(std::string_view(from, fw), false)) {
                    std::string text = numberField(*m.to, *dec);
                    std::memcpy(to, text.data(), tw);
                }
            }
        }
        done();
        data.back() = kEofMarker;
        writeAt(file.get(), data.data() + keep, data.size() - keep, fileOffset(oldCount + 1), path);
        cutAfter(newCount);
        std::string h = lay.header;
        stampHeader(h.data(), newCount);
        writeAt(file.get(), h.data() + 1, 7, 1, path);
        lay.header = h;
        dateStamped = true;
    } catch (...) {
        data.resize(keep);
        throw;
    }
    data.pop_back();

    std::uint32_t r = currentRecNo();
    lay.count = newCount;
    extendTags(oldCount);
    extendFilter(oldCount);
    reposition(r);
}

void Table::zap() {
    d->zap(false);
}

void Table::zapInPlace() {
    d->zap(true);
}

// The file is written first; only then are the records moved down in memory over the deleted
// ones. A failed write leaves the table, in memory and on disk, as it was.
void Table::pack() {
    d->requireExclusive(DbfTable::tr("Для упаковки таблицу нужно открыть монопольно: %1"));
    d->ensureBrowse();
    d->flush();
    d->rewriteFile(true);
    const bool batch = d->batch; // its edits went into the new file with the rest
    d->dropBatch();
    const std::size_t len = d->recLen();
    char* base = d->data.data();
    std::size_t n = 0;
    for (std::size_t r = 0; r < d->count(); ++r) {
        const char* from = base + r * len;
        if (*from == '*') continue;
        if (n != r) std::memmove(base + n * len, from, len);
        ++n;
    }
    const bool moved = n != d->count() || batch;
    d->lay.count = std::uint32_t(n);
    d->data.resize(n * len);
    if (moved) d->rebuildAll();
    goTop();
}

void preferLargePages(void* data, std::size_t size) {
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const std::uintptr_t begin = (std::uintptr_t(data) + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + size) & ~(kLarge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

std::string evaluateKey(const Table& table, const std::string& expression) {
    std::vector<FieldInfo> fields;
    for (int i = 0; i < table.fieldCount(); ++i) fields.push_back(table.field(i));
    auto e = expr::Expression::parse(expression, fields);
    std::string record = table.rawRecord();
    std::uint32_t recno = table.recNo();
    expr::Value v = e.eval(record.data(), recno);
    switch (v.type) {
    case expr::Type::String:
        return v.text;
    case expr::Type::Number: {
        char buf[400];
        auto res = std::to_chars(buf, buf + sizeof buf, v.number, std::chars_format::fixed);
        return std::string(buf, res.ptr);
    }
    case expr::Type::Date:
        return v.date.isNull() ? std::string(8, ' ') : dateText(v.date);
    case expr::Type::Bool:
        return v.flag ? "T" : "F";
    }
    return {};
}

} // namespace dbf
