#include "storage/documents.h"
#include "storage/layouts.h"
#include "storage/undo.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A working copy with its tags, as a document window holds it.
class UndoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        work = dir.filePath("tblUNDO.tmp");
        ASSERT_TRUE(CreateTableFromLayout(work, WorkingLayout()));
        table.open(work.toStdString());
        table.setCentury(true);
        for (const char* tin : {"3000000003", "1000000001"}) addRecord(tin);
        orders = BuildIndexTags(table);
    }

    void addRecord(const char* tin) {
        table.append();
        table.setInt("NP", table.recordCount() + 1);
        table.setString("TIN", tin);
        table.setDouble("S_DOX", 12.5);
        table.post();
    }
    // A paste: three records appended at the end, after the snapshot.
    void paste() {
        TakeUndoSnapshot(table, saved);
        for (const char* tin : {"2000000002", "2000000003", "2000000004"}) addRecord(tin);
        saved = false;
    }
    QString index() const { return QString::fromStdString(indexFileName(work.toStdString())); }
    bool snapshotFilesGone() const {
        for (const QString& f : CompanionFiles(work))
            if (!f.endsWith(".nsx") && QFileInfo::exists(f)) return false;
        return true;
    }

    QTemporaryDir dir;
    QString work;
    dbf::Table table;
    TagOrders orders;
    bool saved = true;
};

} // namespace

TEST_F(UndoFixture, UndoAndRedoAlternate) {
    paste();
    EXPECT_TRUE(undoAvailable(work));
    EXPECT_FALSE(redoAvailable(work));
    for (int round = 0; round < 2; ++round) {
        RestoreUndoSnapshot(table, saved, true);
        EXPECT_EQ(table.recordCount(), 2u) << round;
        EXPECT_FALSE(undoAvailable(work));
        EXPECT_TRUE(redoAvailable(work));
        RestoreRedoSnapshot(table, saved, true);
        EXPECT_EQ(table.recordCount(), 5u) << round;
        EXPECT_TRUE(undoAvailable(work));
        EXPECT_FALSE(redoAvailable(work));
        EXPECT_FALSE(saved);
    }
    // The index came back with the table: the tags and the order still work.
    EXPECT_EQ(table.tagCount(), 5);
    table.setOrder(orders.tin);
    table.goTop();
    EXPECT_EQ(table.getString("TIN"), "1000000001");
    EXPECT_TRUE(table.century());
}

TEST_F(UndoFixture, UndoRestoresTheFilesByteForByte) {
    table.close();
    const QByteArray dbfBefore = bytesOf(work), nsxBefore = bytesOf(index());
    table.open(work.toStdString());
    paste();
    table.goTop();
    table.setString("TIN", "9999999999"); // typed after the paste: goes with the undo
    table.post();
    RestoreUndoSnapshot(table, saved, true);
    table.close();
    EXPECT_EQ(bytesOf(work), dbfBefore);
    EXPECT_EQ(bytesOf(index()), nsxBefore);
}

TEST_F(UndoFixture, ANewSnapshotDropsTheRedo) {
    paste();
    RestoreUndoSnapshot(table, saved, true);
    ASSERT_TRUE(redoAvailable(work));
    paste(); // a bulk fill, say
    EXPECT_FALSE(redoAvailable(work));
    EXPECT_FALSE(QFileInfo::exists(RedoTableFile(work)));
    EXPECT_FALSE(QFileInfo::exists(RedoIndexFile(work)));
    EXPECT_TRUE(undoAvailable(work));
}

TEST_F(UndoFixture, StoppedOperationLeavesNoSnapshot) {
    paste();
    RestoreUndoSnapshot(table, saved, false);
    EXPECT_EQ(table.recordCount(), 2u);
    EXPECT_FALSE(undoAvailable(work));
    EXPECT_FALSE(redoAvailable(work));
    EXPECT_TRUE(snapshotFilesGone());
}

TEST_F(UndoFixture, UndoModifiedMarkDecidesWhetherTheUndoneDocumentIsChanged) {
    struct Case {
        bool savedBefore;
        bool savedAfterUndo;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        saved = c.savedBefore;
        TakeUndoSnapshot(table, saved);
        EXPECT_EQ(UndoModifiedMark, !c.savedBefore);
        addRecord("5000000005");
        saved = false;
        RestoreUndoSnapshot(table, saved, true);
        EXPECT_EQ(saved, c.savedAfterUndo) << c.savedBefore;
        saved = true;
        RestoreRedoSnapshot(table, saved, true);
        EXPECT_FALSE(saved) << "redo always counts as a change";
    }
}

TEST_F(UndoFixture, RedoWithoutIndexSnapshotLeavesTheTableWithoutIndex) {
    // The check writes its corrected table as W.ret without W.rei.
    // Creating W.ret drops W.nsx (same base name): the check builds the tags again afterwards.
    ASSERT_TRUE(CreateTableFromLayout(RedoTableFile(work), WorkingLayout()));
    orders = BuildIndexTags(table);
    EXPECT_FALSE(redoAvailable(work));
    table.setOrder(orders.tin);
    RestoreRedoSnapshot(table, saved, true);
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_EQ(table.tagCount(), 0);
    EXPECT_EQ(table.order(), 0);
    EXPECT_FALSE(QFileInfo::exists(index()));
    EXPECT_TRUE(undoAvailable(work));
    EXPECT_FALSE(QFileInfo::exists(RedoTableFile(work)));
    RestoreUndoSnapshot(table, saved, true);
    EXPECT_EQ(table.recordCount(), 2u);
    EXPECT_EQ(table.tagCount(), 5);
}

TEST_F(UndoFixture, RestoreWithoutSnapshotKeepsTheWorkingCopy) {
    saved = true;
    RestoreUndoSnapshot(table, saved, true);
    RestoreRedoSnapshot(table, saved, true);
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.recordCount(), 2u);
    EXPECT_TRUE(saved);
    EXPECT_FALSE(undoAvailable(work));
    EXPECT_FALSE(redoAvailable(work));
}

TEST_F(UndoFixture, SnapshotNeedsBothFiles) {
    paste();
    QFile::remove(UndoIndexFile(work));
    EXPECT_FALSE(undoAvailable(work));
    EXPECT_EQ(UndoTableFile(work), dir.filePath("tblUNDO.unt"));
    EXPECT_EQ(RedoIndexFile(work), dir.filePath("tblUNDO.rei"));
}
