// The DBF table engine: dBASE III tables with our own .nsx index file beside them.
// Standard C++ (QtCore only to translate messages). Text is bytes (Windows-1251 in our files),
// never converted here.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbf {

// Every failure of the engine. `code()` lets callers tell "file in use" apart.
class Error : public std::runtime_error {
public:
    enum class Code {
        Io,         // the OS refused a read, write, create, rename
        InUse,      // another opener holds the file (this process or another one)
        BadFile,    // not a DBF file, or its header/descriptors/sizes disagree
        Expression, // a key or filter expression that does not parse or does not fit the fields
        Field,      // no such field, or a value that does not fit the field
        State,      // operation not allowed now (closed table, no current record, not exclusive)
    };
    Error(Code code, const std::string& what) : std::runtime_error(what), code_(code) {}
    Code code() const { return code_; }

private:
    Code code_;
};

// A calendar date; year 0 means empty (a blank "D" field).
struct Date {
    int year = 0, month = 0, day = 0;
    bool isNull() const { return year == 0; }
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

// The date in the bytes of a "D" field ("YYYYMMDD") as getDate reads them: the empty date for
// blanks and for anything that is no calendar date. For loops that hold a record's bytes.
Date dateFromBytes(std::string_view bytes);

struct FieldDef {
    std::string name; // upper-case ASCII, at most 10 characters
    char type = 'C';  // 'C', 'N', 'D' (also 'L' and 'F' are read from foreign files)
    int width = 0;
    int decimals = 0;
};

struct FieldInfo : FieldDef {
    int offset = 0; // position in the record bytes; the deletion flag is at 0, the first field at 1
};

// Exclusive: this opener alone (a table written in place). Shared: a reader beside others.
// Held: the file kept for this opener, which reads it and never writes it in place: other
// exclusive and held openers are refused, shared readers are let through.
enum class OpenMode { Exclusive, Shared, Held };

// Whether a table keeps its tags in an index file beside it (".nsx", the program's own tables)
// or in memory only (a file that belongs to someone else: nothing beside it is read, written or
// removed).
enum class IndexFile { Beside, None };

// Record state of the cursor, as the grid sees it.
enum class EditState { Browse, Edit, Insert };

class Table {
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Writes a new empty table (replacing any file of that name, and with IndexFile::Beside
    // removing an index file left beside it). Throws Error: Field for bad definitions, InUse when
    // the file is open, Io.
    static void create(const std::string& path, const std::vector<FieldDef>& fields,
                       IndexFile index = IndexFile::Beside);
    // The fields of a file, read from its header alone, with the checks and the lock test of
    // open(): for comparing a file's structure without loading its records.
    static std::vector<FieldInfo> structure(const std::string& path);
    // The record count its header gives, read and checked the same way (records not read).
    static std::uint32_t recordCountOf(const std::string& path);

    // Opens the file; with IndexFile::Beside loads the production index (path with ".nsx") when
    // one exists.
    // Exclusive takes an OS lock (flock) so that a second opener gets Error::Code::InUse.
    void open(const std::string& path, OpenMode mode = OpenMode::Exclusive);
    void close(); // posts a pending edit first; no-op when closed
    bool isOpen() const;
    const std::string& path() const;
    OpenMode mode() const;

    // Settings (per table; kept across close/open). Century changes no stored "D" bytes.
    void setCentury(bool on); // dates as text carry four-digit years
    bool century() const;
    void setSoftSeek(bool on);
    bool softSeek() const;
    void setHideDeleted(bool on); // navigation skips records marked deleted
    bool hideDeleted() const;
    void setIndexFile(IndexFile index); // Beside unless set
    IndexFile indexFile() const;

    // Fast mode, for bulk copying (loading a report into a new working copy, filling the record
    // buffer): while it is on, posting a new record keeps it in memory only, and the tags and the
    // filter do not see it yet; navigation and getters work on it as usual. The pending records
    // are written in one block, with the header count and the end marker, and the tags and the
    // filter brought up to date once (one sort per tag), when fast mode is switched off and
    // before anything that needs the file or the tags: navigation, edit of an existing record,
    // delete/recall, seek, setOrder, createTag, closeIndexes, setFilter, visibleCount,
    // appendFrom, pack, close (which also ends fast mode). zap simply drops them. When that write
    // fails it throws Io and the pending records are gone from memory too, as from the file.
    // A crash while fast mode is on loses every record appended in it: use it only where nothing
    // typed by the user is at stake.
    void setFastMode(bool on);
    bool fastMode() const;
    // Room in memory for `records` records in all, for a bulk copy of a known size: the records
    // then take no more memory than they need, and are not moved as they come.
    void reserve(std::uint32_t records);

    // Batch mode, for a command that edits many existing records in one walk (refreshing every
    // surname, filling the marked records): while it is on, a posted edit changes the record in
    // memory only and the tags keep the keys they had, so that the order and the positions stay
    // as the walk found them (navigation and seek go by the old keys; the getters and the filter
    // see the new values). Switching it off, and close, pack, zap and createTag, end it: the
    // changed records are written in one block and every tag is computed again, one sort per
    // tag. When that write fails it throws Io and memory keeps the edits. A crash while it is on
    // loses the edits made in it.
    void setBatchMode(bool on);
    bool batchMode() const;

    // Field metadata.
    int fieldCount() const;
    const FieldInfo& field(int index) const;      // 0-based
    const std::vector<FieldInfo>& fields() const; // all of them, for loops over every field
    // Stands for the fields as this open read them: another open, of this table or any other,
    // gives another number (0 while closed), so that what a caller works out from fields() can
    // be kept under it.
    std::uint64_t layoutId() const;
    int fieldIndex(std::string_view name) const;  // case-insensitive, -1 when absent
    int fieldOffset(std::string_view name) const; // 1-based, the deletion flag is byte 1; or Field
    int recordSize() const;
    int headerSize() const;
    std::uint32_t recordCount() const; // physical count (with pending ones), not filtered

    // Navigation in the current order, under the filter and the hide-deleted setting. A pending
    // edit or insert is posted first. skip() back past the first visible record stays on it with
    // bof() true; in a table without visible records eof() and bof() are both true.
    void goTop();
    void goBottom();
    void skip(long n = 1);
    bool eof() const;
    bool bof() const;
    std::uint32_t recNo() const; // 0 while a new record is being inserted, or at eof
    // Physical record number 1..recordCount(); ignores the filter; any other number gives eof.
    void go(std::uint32_t recno);
    // The numbers of the records a walk from goTop() to eof would visit, in that order (a
    // pending edit is posted first); the cursor stays where it is.
    std::vector<std::uint32_t> visibleRecords();

    // Raw bytes of the current record (recordSize() bytes, deletion flag first). At eof the
    // getters read a blank record; setters and edit() there throw State.
    std::string rawRecord() const;
    // The same bytes without a copy: valid until the cursor moves or the table changes.
    std::string_view rawRecordView() const;
    void setRawRecord(std::string_view bytes); // puts the record in edit; size must match
    // The bytes of physical record `recno` (1..recordCount(), as the file holds it; a pending
    // edit is not seen), the cursor left where it is: for reading records side by side while
    // nothing changes the table. Valid until the table changes; another number throws State.
    std::string_view recordView(std::uint32_t recno) const;
    // The same for `count` records one after the other from `first`, as one run of bytes.
    std::string_view recordsView(std::uint32_t first, std::uint32_t count) const;

    // Editing. Values set between edit/append and post live in the record buffer only.
    void append(); // blank record in insert state; recNo() is 0 until post
    void edit();   // current record into edit state (no-op when already editing)
    void post();   // writes the record to the file before returning
    // Whole records given as their bytes (a multiple of recordSize(), each with its deletion
    // flag), appended as append(), setRawRecord() and post() would append them one by one, in
    // one write and with the tags brought up to date once; in fast mode they are pending like
    // the posted ones. The cursor ends on the last of them. Field for a size that is no multiple.
    void appendRecords(std::string_view records);
    void cancel(); // drops the pending changes (and the pending new record)
    EditState state() const;
    void deleteRecord(); // sets the deletion flag of the current record (written at once)
    void recall();
    bool isDeleted() const;

    // Typed access by field name (case-insensitive). Throws Error::Code::Field on unknown names.
    std::string getString(std::string_view name) const;  // field bytes as stored (padded)
    std::string getTrimmed(std::string_view name) const; // leading and trailing blanks removed
    long long getInt(std::string_view name) const;       // empty numeric field reads as 0
    double getDouble(std::string_view name) const;
    Date getDate(std::string_view name) const;
    bool isBlank(std::string_view name) const;                     // only blanks (or NULs)
    void setString(std::string_view name, std::string_view value); // padded or cut to width
    void setInt(std::string_view name, long long value);
    void setDouble(std::string_view name, double value); // rounded half away from zero
    void setDate(std::string_view name, Date value);
    void setBlank(std::string_view name);

    // The same by 0-based field index (see fieldIndex), for loops over many records: no name
    // look-up per call. An index out of range throws Error::Code::Field.
    std::string_view rawField(int index) const; // field bytes, valid like rawRecordView()
    std::string getString(int index) const;
    std::string getTrimmed(int index) const;
    long long getInt(int index) const;
    double getDouble(int index) const;
    Date getDate(int index) const;
    bool isBlank(int index) const;
    // The field holds what its type allows: blanks, or a number (N, F), a calendar date (D),
    // a logical letter (L); C holds anything. The getters read anything else as 0 or empty.
    bool hasValidValue(int index) const;
    void setString(int index, std::string_view value);
    void setInt(int index, long long value);
    void setDouble(int index, double value);
    void setDate(int index, Date value);
    void setBlank(int index);

    // Index tags in the production index. Order numbers start at 1; 0 is the natural order.
    // createTag adds the tag (or rebuilds a same-named one under its order number), rewrites the
    // .nsx and returns the order number; the current order stays as it was. Tag names are
    // 1..10 letters, digits or "_", kept upper-case (State otherwise). open() leaves order 0.
    int createTag(const std::string& tagName, const std::string& keyExpression);
    // The tags (name, key expression) made as createTag() would make them one after the other,
    // with their order numbers; their keys are computed in one pass over the records.
    std::vector<int> createTags(const std::vector<std::pair<std::string, std::string>>& tags);
    int setOrder(int order); // returns the previous order
    int order() const;
    int tagCount() const;
    int tagOrder(std::string_view tagName) const; // 0 when absent
    std::string tagName(int order) const;
    std::string tagExpression(int order) const;
    void closeIndexes(); // forgets all tags (the .nsx file stays); order becomes 0
    // Writes the .nsx again from the tags held (their keys need no rebuilding), for when the
    // file was removed under the open table.
    void writeIndexFile();
    // The key of the current record under the current order (empty in natural order).
    std::string currentKey() const;

    // Seek in the current order: positions on the first key that starts with `key`.
    // Not found: with soft seek on, on the next greater key (or eof), else at eof.
    // Entries hidden by the filter or hide-deleted are passed over; order 0 throws State.
    bool seek(std::string_view key);
    bool found() const;

    // Filter. An empty expression removes it. Returns the number of visible records (passing the
    // filter and, with hide-deleted on, not deleted). A bad condition throws Expression and keeps
    // the previous filter. The current record stays when it is visible, else goTop().
    std::uint32_t setFilter(const std::string& condition);
    const std::string& filter() const;
    std::uint32_t visibleCount() const;

    // Bulk work (need exclusive mode where noted).
    // appendFrom opens `path` shared (it may be open shared here too) and copies all its records,
    // deleted ones with their flag, fields matched by name (C cut or padded, N re-formatted,
    // D and L as they are; other pairs skipped). A number too wide throws Field, nothing written.
    // pack renumbers the records and goes to the top.
    void appendFrom(const std::string& path); // fields matched by name; others skipped
    // The same from an open table, read from memory: all its records as its file holds them
    // (a pending edit of it is posted first), whatever its order, filter or hide-deleted.
    void appendFrom(Table& source);
    // zap and pack write the new table into a file beside it and rename it over the old one (a
    // link at the table's name stays a link): the file is always the old table or the new one,
    // and after a failure (Io) the table is as it was, on disk and in memory.
    void zap();  // exclusive
    void pack(); // exclusive
    // zap() where the file is, for a table refilled at once: the records that follow are written
    // over the old ones, not into a new file, and the file is cut after them (or at close). A
    // crash before that leaves old records behind the new ones: only for a file that nothing
    // reads again after a crash. Exclusive.
    void zapInPlace();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Only blanks and NULs, as isBlank() reads a field: for loops that hold a record's bytes. A
// byte is one of them exactly when it is 0 but for the blank's bit: eight bytes at a time.
inline bool blankBytes(std::string_view bytes) {
    constexpr std::uint64_t kOthers = ~(0x0101010101010101ull * ' ');
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        seen |= word;
    }
    for (; i < bytes.size(); ++i) seen |= static_cast<unsigned char>(bytes[i]);
    return (seen & kOthers) == 0;
}

// A field's bytes without the blanks and NULs at either end, as getTrimmed() reads them, and
// without a copy.
inline std::string_view trimmedView(std::string_view bytes) {
    const auto blank = [](char c) { return c == ' ' || c == '\0'; };
    while (!bytes.empty() && blank(bytes.front())) bytes.remove_prefix(1);
    while (!bytes.empty() && blank(bytes.back())) bytes.remove_suffix(1);
    return bytes;
}

// The value of a numeric (N, F) field's bytes, as getDouble reads it: blanks and anything that is
// not a number read as 0. For loops that read a few fields of each record from rawRecordView().
double numberValue(std::string_view bytes);

// Asks for whole 2 MB pages inside a large buffer before it is first written: hundreds of page
// faults fewer for the bytes of 100,000 records. Only a hint; nothing else changes.
void preferLargePages(void* data, std::size_t size);

// Evaluates an expression against the current record: for tests and tools. Strings come back as
// their text, numbers in plain shortest form ("2.5"), dates as YYYYMMDD, conditions "T"/"F".
std::string evaluateKey(const Table& table, const std::string& expression);

} // namespace dbf
