/*
 * Keeps the field lists of six dbf tables as data, from which tables are created, lengths computed
 * and existing files compared, and makes the index tags of the working copy and the staff list.
 * One array of tag names and expressions serves both the building and the recognition of the
 * working copy's tags, so the two agree. OpenWorkingCopy falls back on BuildIndexTags when the
 * index beside the table is bad, and KeepOrBuildIndexTags does so when CurrentIndexTags rejects
 * the tags it finds.
 */
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <filesystem>
#include <iterator>

namespace talver {

namespace {

// The context of the texts of this unit.
class Layouts {
    // tr() looks texts up under the class name, so renaming the class would detach their
    // translations.
    Q_DECLARE_TR_FUNCTIONS(Layouts)
};

} // namespace

const TableLayout& WorkingLayout() {
    // Built on the first call and kept until the program ends, so the references handed out, also
    // those in AllLayouts(), stay valid. The order of the fields counts: CheckTableLayout compares
    // names position by position.
    static const TableLayout l = {
        {"NP", 'N', 5},      {"PERIOD", 'N', 1},  {"RIK", 'N', 4},     {"KOD", 'C', 10},
        {"TYP", 'N', 1},     {"TABN", 'C', 6},    {"TIN", 'C', 10},    {"FULLNAME", 'C', 30},
        {"S_NAR", 'N', 12},  {"S_DOX", 'N', 12},  {"S_TAXN", 'N', 12}, {"S_TAXP", 'N', 12},
        {"OZN_DOX", 'N', 2}, {"D_PRIYN", 'D', 8}, {"D_ZVILN", 'D', 8}, {"OZN_PILG", 'N', 2},
        {"OZNAKA", 'N', 1},
    };
    return l;
}

// The working layout without TABN and FULLNAME: 15 of its 17 fields, in the same order.
const TableLayout& ReportLayout() {
    static const TableLayout l = {
        {"NP", 'N', 5},      {"PERIOD", 'N', 1},   {"RIK", 'N', 4},     {"KOD", 'C', 10},
        {"TYP", 'N', 1},     {"TIN", 'C', 10},     {"S_NAR", 'N', 12},  {"S_DOX", 'N', 12},
        {"S_TAXN", 'N', 12}, {"S_TAXP", 'N', 12},  {"OZN_DOX", 'N', 2}, {"D_PRIYN", 'D', 8},
        {"D_ZVILN", 'D', 8}, {"OZN_PILG", 'N', 2}, {"OZNAKA", 'N', 1},
    };
    return l;
}

// Differs from ReportLayout in the sums: no S_NAR, and one S_TAX in place of S_TAXN and S_TAXP,
// which leaves 13 fields.
const TableLayout& OldReportLayout() {
    static const TableLayout l = {
        {"NP", 'N', 5},      {"PERIOD", 'N', 1},  {"RIK", 'N', 4},     {"KOD", 'C', 10},
        {"TYP", 'N', 1},     {"TIN", 'C', 10},    {"S_DOX", 'N', 12},  {"S_TAX", 'N', 12},
        {"OZN_DOX", 'N', 2}, {"D_PRIYN", 'D', 8}, {"D_ZVILN", 'D', 8}, {"OZN_PILG", 'N', 2},
        {"OZNAKA", 'N', 1},
    };
    return l;
}

const TableLayout& StaffLayout() {
    static const TableLayout l = {
        {"TIN", 'C', 10},    {"TABN", 'C', 6},    {"SURN", 'C', 30},
        {"D_PRIYN", 'D', 8}, {"D_ZVILN", 'D', 8}, {"OZN_PILG", 'N', 2},
    };
    return l;
}

const TableLayout& IncomeKindLayout() {
    static const TableLayout l = {
        {"OZN_DOX", 'N', 2}, {"NAME", 'C', 254}, {"NAME_SHOT", 'C', 74},
        {"D_BEGIN", 'D', 8}, {"D_END", 'D', 8},
    };
    return l;
}

const TableLayout& BenefitLayout() {
    static const TableLayout l = {
        {"KOD_P", 'N', 2},
        {"NAME_P", 'C', 254},
        {"D_BEGIN", 'D', 8},
        {"D_END", 'D', 8},
    };
    return l;
}

std::vector<NamedLayout> AllLayouts() {
    return {{"WorkingLayout", WorkingLayout()},       {"ReportLayout", ReportLayout()},
            {"OldReportLayout", OldReportLayout()},   {"StaffLayout", StaffLayout()},
            {"IncomeKindLayout", IncomeKindLayout()}, {"BenefitLayout", BenefitLayout()}};
}

int recordLength(const TableLayout& layout) {
    // Starts at 1 for the deletion mark before the fields of a dbf record: ReportLayout's widths
    // add up to 100, so its record takes 101 bytes.
    int n = 1;
    for (const auto& f : layout) n += f.width;
    return n;
}

int headerLength(const TableLayout& layout) {
    // 32 bytes of file header, 32 for each field and one closing byte: 15 fields give 32 + 480 + 1
    // = 513.
    return 32 + 32 * int(layout.size()) + 1;
}

std::vector<dbf::FieldDef> fieldDefs(const TableLayout& layout) {
    std::vector<dbf::FieldDef> defs;
    defs.reserve(layout.size());
    // decimals() goes by the width alone, so any new field 12 wide gets two decimals.
    for (const auto& f : layout) defs.push_back({f.name, f.type, f.width, f.decimals()});
    return defs;
}

bool CreateTableFromLayout(const QString& fileName, const TableLayout& layout, QString* reason,
                           dbf::IndexFile index) {
    try {
        dbf::Table::create(fileName.toStdString(), fieldDefs(layout), index);
        return true;
    } catch (const dbf::Error& e) {
        // `reason` is written on failure only and may be null; exceptions other than the engine's
        // pass through to the caller.
        if (reason) *reason = QString::fromUtf8(e.what());
        return false;
    }
}

void makeWritable(const QString& fileName) {
    QFile file(fileName);
    if (file.exists())
        file.setPermissions(file.permissions() | QFile::WriteOwner | QFile::ReadOwner);
}

void makePrivate(const QString& fileName) {
    // Sets the whole permission set, where makeWritable only adds to it: rights of the group and
    // of others are taken away.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
}

bool CheckTableLayout(const QString& fileName, const TableLayout& layout, QString& differences) {
    differences.clear();
    std::vector<dbf::FieldInfo> fields;
    try {
        fields = dbf::Table::structure(fileName.toStdString());
    } catch (const dbf::Error&) {
        return false;
    }
    // Ignores case, while the comparison by position below is exact: a field named "tin" is listed
    // as a wrong name, yet its type and width are still compared.
    auto find = [&fields](const char* name) -> const dbf::FieldInfo* {
        for (const auto& f : fields)
            if (QString::fromLatin1(f.name.c_str())
                    .compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    };
    const QString eol = QStringLiteral("\n\r");
    const int count = int(fields.size());
    if (count != int(layout.size())) differences = Layouts::tr("  - количество полей") + eol;
    for (int i = 0; i < int(layout.size()); ++i) {
        // A file with fewer fields than the layout yields an empty name here, which counts as a
        // difference and keeps the index within `fields`.
        const std::string name = i < count ? fields[size_t(i)].name : std::string();
        if (name != layout[i].name) {
            differences += Layouts::tr("  - названия полей") + eol;
            break;
        }
    }
    for (const auto& f : layout) {
        const dbf::FieldInfo* field = find(f.name);
        // A missing field counts as type '\0', and below as width 0, so it is listed under both.
        // The first mismatch ends each loop: a kind of difference is listed once.
        if ((field ? field->type : '\0') != f.type) {
            differences += Layouts::tr("  - тип полей") + eol;
            break;
        }
    }
    for (const auto& f : layout) {
        const dbf::FieldInfo* field = find(f.name);
        if ((field ? field->width : 0) != f.width) {
            differences += Layouts::tr("  - размер полей");
            break;
        }
    }
    return differences.isEmpty();
}

std::string indexFileName(const std::string& tableFile) {
    // "/a/W.dbf" gives "/a/W.nsx"; a name without an extension gets ".nsx" added.
    return std::filesystem::path(tableFile).replace_extension(".nsx").string();
}

namespace {

struct TagSpec {
    const char* name;
    const char* expression;
    // The member of TagOrders that receives this tag's order number.
    int TagOrders::*order;
};

// STR pads numbers with blanks on the left, so text order is number order: in NP "    9" comes
// before "   10". In TOP it also gives each part a fixed width, which keeps the parts from running
// into one another. Changing an expression makes CurrentIndexTags reject existing indexes, which
// are then rebuilt.
const TagSpec kWorkingTags[] = {
    {"FIO", "UPPER(FULLNAME)", &TagOrders::fio},
    {"TIN", "TIN", &TagOrders::tin},
    {"TABN", "UPPER(TABN)", &TagOrders::tabn},
    {"NP", "STR(NP,5,0)", &TagOrders::np},
    {"TOP",
     "TIN + STR(OZN_DOX,2,0) + STR(OZN_PILG,2,0)+STR(RIK,4,0)+STR(PERIOD,1,0)+STR(OZNAKA,1,0)",
     &TagOrders::top},
};

} // namespace

TagOrders BuildIndexTags(dbf::Table& t) {
    if (t.tagCount() > 0) t.closeIndexes(); // which writes pending records first
    // The old file goes only after its indexes are closed; that there may be none is no error, so
    // the result is not looked at.
    std::remove(indexFileName(t.path()).c_str());
    std::vector<std::pair<std::string, std::string>> tags;
    for (const TagSpec& tag : kWorkingTags) tags.emplace_back(tag.name, tag.expression);
    const std::vector<int> orders = t.createTags(tags);
    t.setFastMode(false);
    TagOrders o;
    // Relies on createTags returning the orders in the sequence of kWorkingTags.
    for (std::size_t i = 0; i < orders.size(); ++i) o.*kWorkingTags[i].order = orders[i];
    return o;
}

int BuildTopTag(dbf::Table& t) {
    // Found by its TagOrders member, so that the name and expression are written in one place
    // only; the array must keep an entry for it.
    const TagSpec* top =
        std::find_if(std::begin(kWorkingTags), std::end(kWorkingTags),
                     [](const TagSpec& tag) { return tag.order == &TagOrders::top; });
    const int order = t.createTag(top->name, top->expression);
    t.setFastMode(false);
    return order;
}

std::optional<TagOrders> CurrentIndexTags(const dbf::Table& t) {
    if (!t.isOpen() || t.tagCount() != int(std::size(kWorkingTags))) return std::nullopt;
    TagOrders o;
    for (const TagSpec& tag : kWorkingTags) {
        const int order = t.tagOrder(tag.name);
        // Order 0 means there is no such tag. The expression must match to the letter, since a tag
        // of the right name with another key would sort and seek differently.
        if (order == 0 || t.tagExpression(order) != tag.expression) return std::nullopt;
        o.*tag.order = order;
    }
    return o;
}

TagOrders KeepOrBuildIndexTags(dbf::Table& t) {
    const std::optional<TagOrders> current = CurrentIndexTags(t);
    if (!current) return BuildIndexTags(t);
    t.writeIndexFile();
    return *current;
}

void OpenWorkingCopy(dbf::Table& t, const std::string& path) {
    try {
        t.open(path, dbf::OpenMode::Exclusive);
        return;
    } catch (const dbf::Error& e) {
        // The table itself may be what failed: then the second open says so.
        std::error_code ec;
        // Only a bad file with an index beside it is worth a second try. Any other failure goes to
        // the caller with the index left in place.
        if (e.code() != dbf::Error::Code::BadFile ||
            !std::filesystem::exists(indexFileName(path), ec))
            throw;
    }
    std::error_code ec;
    // With the suspect index gone the table opens without it. The error code overload keeps a
    // failed removal from throwing, so the open below decides.
    std::filesystem::remove(indexFileName(path), ec);
    t.open(path, dbf::OpenMode::Exclusive);
    BuildIndexTags(t);
}

int BuildStaffTinTag(dbf::Table& t) {
    const int kod = t.createTag("KOD_F", "TIN");
    t.setOrder(kod);
    return kod;
}

StaffOrders BuildStaffTags(dbf::Table& t) {
    StaffOrders o;
    o.kod = BuildStaffTinTag(t);
    o.tabn = t.createTag("TABN_F", "TABN");
    o.fio = t.createTag("FIO_F", "UPPER(SURN)");
    // Selected again at the end, so the current order does not depend on what the later createTag
    // calls leave.
    t.setOrder(o.kod);
    return o;
}

} // namespace talver
