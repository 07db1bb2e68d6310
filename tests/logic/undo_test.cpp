/*
 * Drives the undo and redo snapshots of a working copy through real files in a temporary folder.
 * TakeUndoSnapshot, called before a change, leaves copies of the table and its index;
 * RestoreUndoSnapshot puts them back and, when its last argument is true, keeps the undone state
 * for RestoreRedoSnapshot. The calls share one open table and one saved flag, so the tests check
 * the table, the flag and the files on disk together. A lack of disk space is imitated by a limit
 * on file size, and the last test checks the availability functions on file names alone.
 */
#include "core/errors.h"
#include "storage/documents.h"
#include "storage/layouts.h"
#include "storage/undo.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// Gives an empty array when the file cannot be opened, the same as for an empty file.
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
        // The TINs go in descending, so the order by TIN differs from the record order: 1000000001
        // is the second record but comes first by its tag.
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
        // The snapshot has to come first: it holds the table of two records and the saved flag as
        // they were before the change. The appends then make five records, and only after them is
        // the flag cleared.
        TakeUndoSnapshot(table, saved);
        for (const char* tin : {"2000000002", "2000000003", "2000000004"}) addRecord(tin);
        saved = false;
    }
    QString index() const { return QString::fromStdString(indexFileName(work.toStdString())); }
    bool snapshotFilesGone() const {
        // The .nsx index belongs to the working copy itself and may stay; another companion file
        // still there means a snapshot was left behind.
        for (const QString& f : CompanionFiles(work))
            if (!f.endsWith(".nsx") && QFileInfo::exists(f)) return false;
        return true;
    }

    // Declared before the table, so that the table is destroyed before the folder with its files
    // is removed.
    QTemporaryDir dir;
    QString work;
    dbf::Table table;
    TagOrders orders;
    // The document's saved mark, which the restores write: an undo puts back the value it had at
    // the snapshot, a redo clears it.
    bool saved = true;
};

} // namespace

TEST_F(UndoFixture, UndoAndRedoAlternate) {
    paste();
    EXPECT_TRUE(undoAvailable(work));
    EXPECT_FALSE(redoAvailable(work));
    // Each round goes from 5 records to 2 and back to 5. The second one shows that the snapshot
    // made by a redo can be undone again like the first.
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
    // This TIN is in record 2, so it comes first only if the TIN order is really in force.
    EXPECT_EQ(table.getString("TIN"), "1000000001");
    // Set once in SetUp, so the restores must carry the setting over.
    EXPECT_TRUE(table.century());
}

TEST_F(UndoFixture, UndoRestoresTheFilesByteForByte) {
    // Closed before the bytes are read, here and after the undo, so that both files are compared
    // as the table leaves them on disk.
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
    // Without a redo at this point, the checks after the second paste would prove nothing.
    ASSERT_TRUE(redoAvailable(work));
    paste(); // a bulk fill, say
    EXPECT_FALSE(redoAvailable(work));
    // redoAvailable is already false when one of the two files is missing, so each file is checked
    // by itself.
    EXPECT_FALSE(QFileInfo::exists(RedoTableFile(work)));
    EXPECT_FALSE(QFileInfo::exists(RedoIndexFile(work)));
    EXPECT_TRUE(undoAvailable(work));
}

TEST_F(UndoFixture, StoppedOperationLeavesNoSnapshot) {
    paste();
    // With false the undone state is not kept: the snapshot is used up and the three pasted
    // records cannot be brought back.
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
        // The mark is the reverse of the saved flag at the moment of the snapshot.
        EXPECT_EQ(UndoModifiedMark, !c.savedBefore);
        addRecord("5000000005");
        // Cleared as an edit would do, so the true expected in the first case can only come from
        // the undo.
        saved = false;
        RestoreUndoSnapshot(table, saved, true);
        EXPECT_EQ(saved, c.savedAfterUndo) << c.savedBefore;
        // Set to true so that the false expected below can only come from the redo.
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
    // A table copy without its index copy does not count as an available redo, yet
    // RestoreRedoSnapshot still takes it.
    EXPECT_FALSE(redoAvailable(work));
    // An order is in use before the restore, to show that it falls back to 0 when the restored
    // table has no tags.
    table.setOrder(orders.tin);
    RestoreRedoSnapshot(table, saved, true);
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_EQ(table.tagCount(), 0);
    EXPECT_EQ(table.order(), 0);
    EXPECT_FALSE(QFileInfo::exists(index()));
    // The redo kept the state it replaced as an undo snapshot with its index, so the two records
    // and five tags come back below.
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
    // A redo that had gone ahead would have cleared the flag.
    EXPECT_TRUE(saved);
    EXPECT_FALSE(undoAvailable(work));
    EXPECT_FALSE(redoAvailable(work));
}

// A change cut short puts its snapshot back by renaming it: that needs no room on the disk.
TEST_F(UndoFixture, AStoppedChangeIsTakenBackWithoutRoomOnTheDisk) {
    // With 22 records the snapshot is larger than the limit set below, so putting it back by
    // copying would fail.
    for (int i = 0; i < 20; ++i) addRecord("4000000004");
    TakeUndoSnapshot(table, saved);
    table.close();
    const QByteArray before = bytesOf(work);
    table.open(work.toStdString());
    table.zap();
    table.close();
    // The limit is the size of the emptied table plus 64 bytes. The result is 2 when the restore
    // returns false and 3 when the record count is wrong.
    const int rc = test::runWithFileSizeLimit(std::size_t(bytesOf(work).size()) + 64, [&] {
        table.open(work.toStdString());
        if (!RestoreUndoSnapshot(table, saved, false)) return 2;
        return table.recordCount() == 22 ? 0 : 3;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(bytesOf(work), before);
    EXPECT_FALSE(undoAvailable(work));
    EXPECT_FALSE(redoAvailable(work));
}

// Without room for the snapshot the change must not go ahead: the failure is raised, and no
// snapshot file is left.
TEST_F(UndoFixture, ASnapshotWithoutRoomRaisesAndLeavesNoFiles) {
    table.close();
    const QByteArray before = bytesOf(work);
    // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // One byte less than the table itself, so a whole copy cannot be written. The result is 2 if
    // nothing was raised, 3 if the table did not stay open with its two records.
    const int rc = test::runWithFileSizeLimit(std::size_t(before.size()) - 1, [&] {
        table.open(work.toStdString());
        try {
            TakeUndoSnapshot(table, saved);
            return 2;
        } catch (const EFile&) {
        }
        return table.isOpen() && table.recordCount() == 2 ? 0 : 3;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(bytesOf(work), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
    table.open(work.toStdString());
}

TEST_F(UndoFixture, ARestoreThatCannotBeCopiedLeavesTheWorkingCopyAndTheSnapshots) {
    // The copy to put in place is bigger than a file may grow: it fails as on a full disk.
    struct Case {
        const char* what;
        std::function<void()> prepare; // leaves the table smaller than the copy to restore
        std::function<void()> restore; // raises EFile
        bool undoAfter, redoAfter;
    };
    const Case cases[] = {
        {"redo after the undo of a paste",
         [&] {
             paste();
             RestoreUndoSnapshot(table, saved, true);
         },
         [&] { RestoreRedoSnapshot(table, saved, true); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Here 2 records, while the redo copy waiting to be restored holds 5.
        const std::uint32_t records = table.recordCount();
        table.close();
        const QByteArray before = bytesOf(work);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        const int rc = test::runWithFileSizeLimit(std::size_t(before.size()) + 64, [&] {
            table.open(work.toStdString());
            try {
                c.restore();
                return 2;
            } catch (const EFile&) {
            }
            if (!table.isOpen() || table.recordCount() != records) return 3;
            return 0;
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(bytesOf(work), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
        // The failed redo leaves things as they were before it: nothing to undo, and the redo
        // still on offer.
        EXPECT_EQ(undoAvailable(work), c.undoAfter);
        EXPECT_EQ(redoAvailable(work), c.redoAfter);
        table.open(work.toStdString());
    }
}

TEST(UndoSnapshot, ExistsExactlyWhenBothItsFilesDo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = dir.filePath("tbl0A1.tmp");
    EXPECT_EQ(UndoTableFile(work), dir.filePath("tbl0A1.unt"));
    EXPECT_EQ(UndoIndexFile(work), dir.filePath("tbl0A1.uni"));
    EXPECT_EQ(RedoTableFile(work), dir.filePath("tbl0A1.ret"));
    EXPECT_EQ(RedoIndexFile(work), dir.filePath("tbl0A1.rei"));
    const struct {
        const char* present;
        bool undo, redo;
    } cases[] = {
        {"", false, false},           {"unt", false, false},
        {"uni", false, false},        {"unt uni", true, false},
        {"ret", false, false},        {"rei", false, false},
        {"ret rei", false, true},     {"unt rei", false, false},
        {"unt uni ret", true, false}, {"unt uni ret rei", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present);
        // The cases share one folder, so each starts with none of the four files.
        for (const char* ext : {"unt", "uni", "ret", "rei"})
            QFile::remove(WithExtension(work, ext));
        // Splitting an empty string gives one empty part; without SkipEmptyParts the first case
        // would create a file with no proper extension.
        for (const QString& ext : QString::fromLatin1(c.present).split(' ', Qt::SkipEmptyParts)) {
            QFile f(WithExtension(work, ext));
            // The files stay empty: only their presence decides whether a snapshot is available.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(undoAvailable(work), c.undo);
        EXPECT_EQ(redoAvailable(work), c.redo);
    }
    EXPECT_FALSE(undoAvailable(QString()));
    EXPECT_FALSE(redoAvailable(QString()));
}
