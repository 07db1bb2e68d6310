/*
 * Checks the table layouts, the files created from them and the index kept beside a working copy.
 * Layouts are turned into real files in temporary folders, then measured, compared by
 * CheckTableLayout or reopened. The index tests build the tags with BuildIndexTags and open copies
 * through OpenWorkingCopy, which replaces an unusable index but refuses an unusable table.
 */
#include "storage/layouts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// A report layout with one change applied, written as a real file.
QString writeVariant(const QTemporaryDir& dir, const char* name,
                     void (*change)(std::vector<dbf::FieldDef>&)) {
    auto defs = fieldDefs(ReportLayout());
    change(defs);
    const QString path = dir.filePath(QString::fromLatin1(name));
    dbf::Table::create(path.toStdString(), defs);
    return path;
}

} // namespace

// A DBF header takes 32 bytes, 32 more for each field and one closing byte: 17 fields give 32 +
// 544 + 1 = 577. The record length includes one byte for the deletion mark ahead of the fields.
TEST(Layouts, SizesFollowTheFieldLists) {
    EXPECT_EQ(WorkingLayout().size(), 17u);
    EXPECT_EQ(recordLength(WorkingLayout()), 137);
    EXPECT_EQ(headerLength(WorkingLayout()), 577);
    EXPECT_EQ(recordLength(ReportLayout()), 101);
    EXPECT_EQ(headerLength(ReportLayout()), 513);
    EXPECT_EQ(recordLength(OldReportLayout()), 77);
    EXPECT_EQ(headerLength(OldReportLayout()), 449);
    EXPECT_EQ(recordLength(StaffLayout()), 65);
    EXPECT_EQ(recordLength(IncomeKindLayout()), 347);
    EXPECT_EQ(recordLength(BenefitLayout()), 273);
}

TEST(Layouts, OnlyTheAmountsHaveDecimals) {
    // The decimals are read back from a created file for each known layout, so an amount field
    // missing from this list, or another field gaining decimals, fails here.
    const QStringList amounts = {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP", "S_TAX"};
    for (const NamedLayout& named : AllLayouts()) {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.dbf");
        ASSERT_TRUE(CreateTableFromLayout(path, named.layout)) << named.name;
        for (const dbf::FieldInfo& f : dbf::Table::structure(path.toStdString()))
            EXPECT_EQ(f.decimals, amounts.contains(QString::fromStdString(f.name)) ? 2 : 0)
                << named.name << " " << f.name;
    }
}

TEST(Layouts, CreatedWorkingCopyHasTheExpectedSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    dbf::Table t;
    t.open(path.toStdString());
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.setInt("NP", i + 1);
        t.post();
    }
    t.close();
    const qint64 size = QFileInfo(path).size();
    // Three records give 577 + 411 = 988 bytes; one more is allowed for an end-of-file mark.
    EXPECT_TRUE(size == 577 + 137 * 3 || size == 577 + 137 * 3 + 1) << size;
    QString diff;
    EXPECT_TRUE(CheckTableLayout(path, WorkingLayout(), diff));
    EXPECT_TRUE(diff.isEmpty());
    EXPECT_FALSE(CheckTableLayout(path, ReportLayout(), diff));
}

TEST(Layouts, CheckListsEachKindOfDifference) {
    QTemporaryDir dir;
    struct Case {
        const char* file;
        void (*change)(std::vector<dbf::FieldDef>&);
        const char* expected;
    };
    // The fields are compared position by position against the expected list. An added last field
    // therefore changes only the count, while a missing one also fails on name, type and size.
    // Swapping fields 6 and 7 reports names alone, as their type and width agree.
    const Case cases[] = {
        {"order.1", [](auto& d) { std::swap(d[6], d[7]); }, "  - названия полей\n\r"},
        {"extra.1",
         [](auto& d) {
             d.push_back({"EXTRA", 'C', 5, 0});
         },
         "  - количество полей\n\r"},
        {"wide.1", [](auto& d) { d[7].width = 14; }, "  - размер полей"},
        {"type.1", [](auto& d) { d[5].type = 'N'; }, "  - тип полей\n\r"},
        {"short.1", [](auto& d) { d.pop_back(); },
         "  - количество полей\n\r  - названия полей\n\r  - тип полей\n\r  - размер полей"},
    };
    for (const auto& c : cases) {
        const QString path = writeVariant(dir, c.file, c.change);
        QString diff;
        EXPECT_FALSE(CheckTableLayout(path, ReportLayout(), diff)) << c.file;
        // The whole text is compared, so the order of the lines and the missing line break after
        // the last one count too.
        EXPECT_EQ(diff, QString::fromUtf8(c.expected)) << c.file;
    }
}

TEST(Layouts, UnopenableFileDoesNotMatchAndListsNothing) {
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.1");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a table");
    f.close();
    // Starts non-empty to prove that the check clears the text even when it cannot open the file.
    QString diff = "stale";
    EXPECT_FALSE(CheckTableLayout(junk, ReportLayout(), diff));
    EXPECT_TRUE(diff.isEmpty());
    EXPECT_FALSE(CheckTableLayout(dir.filePath("missing.1"), ReportLayout(), diff));

    // Held open by another opener: no match, nothing listed.
    const QString held = dir.filePath("held.1");
    ASSERT_TRUE(CreateTableFromLayout(held, ReportLayout()));
    dbf::Table holder;
    holder.open(held.toStdString());
    EXPECT_FALSE(CheckTableLayout(held, ReportLayout(), diff));
    EXPECT_TRUE(diff.isEmpty());
}

TEST(Layouts, IndexTagsInOrderAndNumericRowOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl2.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    dbf::Table t;
    t.open(path.toStdString());
    // The numbers have different lengths and come unsorted. Compared as left-aligned text, 10
    // would come before 2, so the expected sequence shows that the tag sorts by value.
    for (int np : {99999, 10, 99991, 2, 99992}) {
        t.append();
        t.setInt("NP", np);
        t.post();
    }
    const TagOrders o = BuildIndexTags(t);
    // Tag numbers follow the order in which the tags are created, so a tag added or moved among
    // the five would shift them.
    EXPECT_EQ(o.fio, 1);
    EXPECT_EQ(o.tin, 2);
    EXPECT_EQ(o.tabn, 3);
    EXPECT_EQ(o.np, 4);
    EXPECT_EQ(o.top, 5);
    EXPECT_EQ(t.tagName(5), "TOP");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(indexFileName(path.toStdString()))));
    EXPECT_EQ(t.setOrder(o.np), 0);
    std::vector<long long> seen;
    for (t.goTop(); !t.eof(); t.skip()) seen.push_back(t.getInt("NP"));
    EXPECT_EQ(seen, (std::vector<long long>{2, 10, 99991, 99992, 99999}));
    // The key is passed as text although NP is a numeric field.
    EXPECT_TRUE(t.seek("99999"));
    EXPECT_EQ(t.getInt("NP"), 99999);
}

// A working copy's index is the program's own: a foreign or damaged one beside it gives way to
// the five tags built afresh, silently; one of ours is read as it is.
TEST(Layouts, WorkingCopyWithAForeignIndexGetsItsTagsBuiltAfresh) {
    const struct {
        const char* name;
        QByteArray index; // empty: our own, as BuildIndexTags wrote it
    } cases[] = {
        {"foreign", "\x03\x00\x01 another program's NSX"},
        {"damaged", "TALVER NSX 1\nTOP\tNOSUCHFIELD\n"},
        {"cut short", "TALVER NSX 1\nFIO\tUPPER(FULL"},
        {"ours", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString w = dir.filePath(QStringLiteral("tblW.tmp"));
        ASSERT_TRUE(CreateTableFromLayout(w, WorkingLayout()));
        const std::string index = indexFileName(w.toStdString());
        {
            // The inner block destroys this table, and so closes its files, before the index is
            // read and overwritten below.
            dbf::Table t;
            t.open(w.toStdString());
            t.append();
            t.setString("TIN", "1010101010");
            t.post();
            BuildIndexTags(t);
        }
        QFile file(QString::fromStdString(index));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The index as the program wrote it is the yardstick for the comparison at the end.
        const QByteArray ours = file.readAll();
        file.close();
        if (!c.index.isEmpty()) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.index);
            file.close();
        }
        dbf::Table t;
        OpenWorkingCopy(t, w.toStdString());
        ASSERT_TRUE(t.isOpen());
        EXPECT_EQ(t.mode(), dbf::OpenMode::Exclusive);
        EXPECT_TRUE(CurrentIndexTags(t).has_value());
        // Replacing the index must not touch the data: the one record is still there.
        EXPECT_EQ(t.recordCount(), 1u);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Whether the index was built again or kept, the file must match the first one byte for
        // byte.
        EXPECT_EQ(file.readAll(), ours);
    }
}

// A working copy that is itself damaged is still refused.
TEST(Layouts, DamagedWorkingCopyIsStillRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString w = dir.filePath(QStringLiteral("tblW.tmp"));
    // Both files are spoiled. The index could be rebuilt from the table, but the table has no
    // other source, so opening has to throw and leave the object closed.
    for (const QString& f : {w, dir.filePath(QStringLiteral("tblW.nsx"))}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("garbage");
    }
    dbf::Table t;
    EXPECT_THROW(OpenWorkingCopy(t, w.toStdString()), dbf::Error);
    EXPECT_FALSE(t.isOpen());
}
