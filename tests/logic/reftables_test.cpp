/*
 * Checks how the reference tables and the record buffer are opened, created, replaced and removed
 * on disk. Each test works in its own temporary folder and scripts the user's replies in advance,
 * then compares the messages shown with the files and records left behind. Several tests open the
 * same folder through successive ReferenceTables objects, closing one before the next, so that
 * each start finds what the previous one left. Failure to create a table is expected as an
 * ETmpTable carrying the message text.
 */
#include "core/errors.h"
#include "editing/recordbuffer.h"
#include "reference/reftables.h"
#include "storage/layouts.h"
#include "support/scripted_interaction.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;
using talver::test::ScriptedInteraction;

namespace {

// The slash at the end is needed because the classes under test take a folder prefix, as the tests
// pass it, and QTemporaryDir::path() has none.
QString folderOf(const QTemporaryDir& dir) {
    return dir.path() + QLatin1Char('/');
}

// Opens the three tables with one script of answers. The staff list comes first, so its question
// takes the first answer.
void openAll(ReferenceTables& refs, bool backup, ScriptedInteraction& ui) {
    refs.OpenStaffList(backup, ui);
    refs.OpenIncomeKinds(backup, ui);
    refs.OpenBenefitCodes(backup, ui);
}

} // namespace

TEST(ReferenceTables, FirstStartAsksForTheStaffListThenCreatesEmptyTables) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    ui.answers = {MsgResult::Cancel};
    ReferenceTables refs(folderOf(dir));
    openAll(refs, true, ui);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].caption, "Стравочник списочного состава не заполнен");
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Question);
    // Only the staff list led to a question; the other two tables are created silently. The
    // spr.nsx index exists while the tables are open and is gone after closeAll().
    for (const char* f : {"spr.dbf", "ozn.dbf", "lgt.dbf", "spr.nsx"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(f))) << f;
    EXPECT_EQ(refs.tblSpr.order(), refs.sprOrders.kod);
    // Tag numbers count from 1, in step with the order numbers.
    EXPECT_EQ(refs.tblSpr.tagName(1), "KOD_F");
    EXPECT_EQ(refs.tblSpr.tagName(3), "FIO_F");
    EXPECT_TRUE(refs.closeAll());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("spr.nsx")));
}

TEST(ReferenceTables, MismatchWithBackupMovesTheFileAside) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    ReferenceTables first(folderOf(dir));
    ui.answers = {MsgResult::Cancel};
    openAll(first, true, ui);
    first.closeAll();

    // One field more than the layout, 5 against 4, is enough for a mismatch. The field counts
    // below therefore tell which table is open: 4 is a newly created one, 5 the old one.
    auto defs = fieldDefs(BenefitLayout());
    defs.push_back({"EXTRA", 'C', 3, 0});
    dbf::Table::create(dir.filePath("lgt.dbf").toStdString(), defs);
    ui.clear();
    ReferenceTables refs(folderOf(dir));
    openAll(refs, true, ui);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Ошибка открытия кодов льгот:\n\r  - количество полей\n\r");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("lgt.bak")));
    EXPECT_EQ(refs.tblLgt.fieldCount(), 4);
    refs.closeAll();

    // The backup name is taken now: the old table stays in use, unchanged.
    dbf::Table::create(dir.filePath("lgt.dbf").toStdString(), defs);
    ui.clear();
    ReferenceTables again(folderOf(dir));
    openAll(again, true, ui);
    // The message still appears, but with lgt.bak occupied the old file cannot be moved, so it is
    // opened with its 5 fields.
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(again.tblLgt.fieldCount(), 5);
    again.closeAll();

    // With Backup off: the message, then the old table.
    QFile::remove(dir.filePath("lgt.bak"));
    // lgt.bak was removed just before, so its absence at the end shows that this run made no
    // backup.
    ui.clear();
    ReferenceTables off(folderOf(dir));
    openAll(off, false, ui);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(off.tblLgt.fieldCount(), 5);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("lgt.bak")));
}

TEST(ReferenceTables, ImportCopiesAReadOnlyStaffListAndRetries) {
    const QString reachable = test::reachableTempFolder() + QStringLiteral("/talver-XXXXXX");
    QTemporaryDir dir(reachable), other(reachable);
    ASSERT_TRUE(dir.isValid() && other.isValid());
    const QString source = other.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(source, StaffLayout()));
    {
        // The inner scope ends the table object before the file is made read-only and copied.
        dbf::Table t;
        t.open(source.toStdString());
        t.append();
        t.setString("TIN", "1234567890");
        t.post();
    }
    QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadUser);

    // Root would open the read-only copy whatever the import does to it.
    test::runUnprivileged({dir.path(), other.path()}, [&] {
        ScriptedInteraction ui;
        // OK to the question; the dialog is cancelled, "No" shows it again; then the file.
        ui.answers = {MsgResult::Ok, MsgResult::No};
        // An empty name stands for a cancelled dialog, so the first request fails and the second
        // returns the source file.
        ui.files = {QString(), source};
        ReferenceTables refs(folderOf(dir));
        refs.OpenStaffList(true, ui);
        EXPECT_EQ(ui.openRequests.size(), 2);
        EXPECT_EQ(ui.openRequests[0].title, "Поиск справочника списочного состава");
        const QStringList texts = ui.texts();
        ASSERT_EQ(texts.size(), 3);
        EXPECT_EQ(texts[1], "Отказаться от импорта и создать пустой справочник?");
        EXPECT_EQ(texts[2], "Справочник списочного состава успешно импортирован.");
        EXPECT_EQ(refs.tblSpr.recordCount(), 1u);
        // The copy must be writable although its source is read-only; permissions carried over
        // with the file would block later edits.
        EXPECT_TRUE(QFileInfo(dir.filePath("spr.dbf")).permissions() & QFile::WriteOwner);
        EXPECT_TRUE(refs.tblSpr.seek("1234567890"));
    });
}

TEST(ReferenceTables, ImportGivenUpCreatesAnEmptyStaffList) {
    QTemporaryDir dir;
    ScriptedInteraction ui;
    ui.answers = {MsgResult::Ok, MsgResult::Cancel, MsgResult::Yes};
    // The folder "nowhere" does not exist, so the copy fails and the retry question appears.
    // Cancel there leads straight to an empty staff list.
    ui.files = {dir.filePath("nowhere/spr.dbf")};
    ReferenceTables refs(folderOf(dir));
    refs.OpenStaffList(true, ui);
    const QStringList texts = ui.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith("Не удается импортировать файл '"));
    EXPECT_TRUE(texts[1].endsWith("'. \r\rПовторить попытку?"));
    EXPECT_EQ(refs.tblSpr.recordCount(), 0u);
}

TEST(ReferenceTables, UncreatableTableRaisesItsMessage) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("no/such/folder/");
    ScriptedInteraction ui;
    ReferenceTables refs(missing);
    try {
        refs.OpenIncomeKinds(true, ui);
        // Reached only when no exception was thrown; another exception type would escape the
        // handler and fail the test as well.
        FAIL();
    } catch (const ETmpTable& e) {
        EXPECT_EQ(e.text(), "Ошибка создания признаков дохода");
    }
    dbf::Table buffer;
    try {
        CreateRecordBuffer(buffer, missing);
        FAIL();
    } catch (const ETmpTable& e) {
        EXPECT_EQ(e.text(), "Ошибка создания буфера");
    }
}

TEST(RecordBuffer, MadeEmptyAtStartAndDeletedAtExit) {
    QTemporaryDir dir;
    dbf::Table buffer;
    CreateRecordBuffer(buffer, folderOf(dir));
    buffer.append();
    buffer.setInt("NP", 1);
    buffer.post();
    // Closed but not deleted, so the next call meets a leftover file with one record and must
    // start from an empty one.
    buffer.close();
    CreateRecordBuffer(buffer, folderOf(dir));
    EXPECT_EQ(buffer.recordCount(), 0u);
    EXPECT_EQ(buffer.fieldCount(), 17);
    // The buffer is still open here; the call has to release the file as well as remove it.
    EXPECT_TRUE(DeleteRecordBuffer(buffer, folderOf(dir)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("buf.dbf")));
}
