// Field layouts of every table the program makes or accepts, and the working copy's tags.
#pragma once

#include "dbf/table.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talver {

struct FieldSpec {
    const char* name;
    char type;
    int width;
    int decimals() const { return width == 12 ? 2 : 0; } // only the money fields have decimals
};
using TableLayout = std::vector<FieldSpec>;

const TableLayout& WorkingLayout();
const TableLayout& ReportLayout();
const TableLayout& OldReportLayout();
const TableLayout& StaffLayout();
const TableLayout& IncomeKindLayout();
const TableLayout& BenefitLayout();

int recordLength(const TableLayout& layout);
int headerLength(const TableLayout& layout);
std::vector<dbf::FieldDef> fieldDefs(const TableLayout& layout);

// A report holds at most this many records (the check finds a table with more); a table of more
// than ten times as many is no report at all and is refused before its records are read.
constexpr std::uint32_t kMaxReportRecords = 99990;
constexpr std::uint32_t kMaxReadableRecords = 10 * kMaxReportRecords;

// Creates (replaces) the file; false when the engine refuses, with its reason in `reason`.
// IndexFile::None for a file of the user's: nothing beside it is touched.
bool CreateTableFromLayout(const QString& fileName, const TableLayout& layout,
                           QString* reason = nullptr,
                           dbf::IndexFile index = dbf::IndexFile::Beside);
// Reads the file's header and compares; the file is not changed in any way. A file that cannot
// be read does not match and lists nothing. The texts keep their "\n\r" order: other messages
// are built on it.
bool CheckTableLayout(const QString& fileName, const TableLayout& layout, QString& differences);

// Names of the layouts, for tools.
struct NamedLayout {
    const char* name;
    const TableLayout& layout;
};
std::vector<NamedLayout> AllLayouts();

struct TagOrders {
    int fio = 0, tin = 0, tabn = 0, np = 0, top = 0;
};
// The working copy's five tags, made afresh in a new index file. Records pending in fast mode
// (a report just loaded) are written while the tags are worked out, and fast mode ends.
TagOrders BuildIndexTags(dbf::Table& workingCopy);
// The TOP tag alone, the order of the check, for a working copy that is checked once and dropped
// (the command line); pending records are written the same way. Returns its order.
int BuildTopTag(dbf::Table& workingCopy);
// The orders of those five tags when the open table has exactly them: the engine keeps tags up
// to date through every change, so they need no rebuilding.
std::optional<TagOrders> CurrentIndexTags(const dbf::Table& workingCopy);
// The five tags kept, with their index file written again, when the table has them; otherwise
// built afresh.
TagOrders KeepOrBuildIndexTags(dbf::Table& workingCopy);
// Opens a working copy exclusively. Its index is the program's own: one beside it that is not an
// index of ours, or is damaged, is replaced by the five tags built afresh, with no message.
void OpenWorkingCopy(dbf::Table& workingCopy, const std::string& path);

// Staff list tags; "KOD_F" is left current.
struct StaffOrders {
    int kod = 0, tabn = 0, fio = 0;
};
StaffOrders BuildStaffTags(dbf::Table& staff);
// "KOD_F" alone, left current: all that the check and the open's look-up need of a staff list
// read once (the command line). Returns its order.
int BuildStaffTinTag(dbf::Table& staff);

std::string indexFileName(const std::string& tableFile);
// Clears a read-only mark: what the program does before it opens a report or a reference table.
void makeWritable(const QString& fileName);
// Readable and writable by the user alone: what the program keeps for itself (working copies,
// the record buffer) is nobody else's to read.
void makePrivate(const QString& fileName);

} // namespace talver
