// The record commands on real windows: marking by test, deleting marked records, the record
// buffer between windows with the entries for the other windows, and a cell's text through the
// clipboard; Undo and Redo of the bulk changes, byte for byte.
#include "editing/cellclipboard.h"
#include "editing/windowentries.h"
#include "forms/report_frame_fixture.h"
#include "storage/documents.h"
#include "storage/undo.h"
#include "support/file_size_limit.h"

#include <QCheckBox>
#include <QLabel>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace talver;
using namespace talver::test;

namespace {

// Helpers for tests that drive one or more report windows through the frame's menu. Record numbers
// count from 1, as in the table, while model rows count from 0. raw() and the inherited column()
// read the whole table and put the cursor back, so they can be called between two checks of the
// cursor.
class RecordsFormTest : public ReportFrameTest {
protected:
    // Record r gets NP firstNp + r - 1, S_DOX 10 * r and S_TAXP r. Records 2, 5, 8 and so on share
    // the short TIN 12345, the others have 2222222222. A firstNp of 50 lets the records of a
    // second window be told apart by NP. Returns null when no window came up.
    DocumentWindow* open(const char* name, int records, int firstNp = 1) {
        std::vector<ReportRow> rows;
        for (int i = 0; i < records; ++i)
            rows.push_back(
                {firstNp + i, i % 3 == 1 ? "12345" : "2222222222", 10.0 * (i + 1), 1.0 * (i + 1)});
        const QString path = data(QLatin1String(name));
        writeReport(path, rows);
        DocumentWindow* w = openReport(path);
        EXPECT_NE(w, nullptr) << user.texts().join('|').toStdString();
        user.clear();
        return w;
    }

    void activate(DocumentWindow* w) {
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        settle();
    }

    // The order of the list matters: records are copied in the order they were marked, not by
    // number.
    static void mark(DocumentWindow* w, std::initializer_list<std::uint32_t> records) {
        for (std::uint32_t r : records) w->setRecordMarked(r, true);
    }

    // The row is looked up from the record number because a filtered view shows fewer rows than
    // the table has records.
    static void setCell(DocumentWindow* w, std::uint32_t record, const char* field) {
        ReportModel* m = w->model();
        w->grdData->setCurrentIndex(
            m->index(m->rowOfRecord(record), m->columnOfField(QLatin1String(field))));
    }

    static std::vector<std::string> raw(DocumentWindow* w) {
        std::vector<std::string> out;
        const std::uint32_t keep = w->tblData.recNo();
        for (std::uint32_t r = 1; r <= w->tblData.recordCount(); ++r) {
            w->tblData.go(r);
            out.push_back(w->tblData.rawRecord());
        }
        // 0 is not a record number, so there is no place to return to.
        if (keep) w->tblData.go(keep);
        return out;
    }

    // Esc reaches the stop button as soon as the indicator lets events run.
    void pressEscDuringNextOperation() {
        // Posted, not sent: the key waits in the queue until the command itself processes events.
        // Call this directly before the command, since settle() in between would use the key up
        // too early. Qt takes over the event and deletes it.
        QCoreApplication::postEvent(
            frame->btStop(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }

    bool run(const char* item) { return frame->runMenuCommand(QLatin1String(item)); }
    bool on(const char* item) const { return frame->menuItemEnabled(QLatin1String(item)); }
};

// Finds a window's entry in a Copy to or Move to menu; null when it has none. Both texts go
// through ShortCaption, so they are compared in the same form.
QAction* entryFor(QMenu* menu, const QString& caption) {
    const QList<QAction*> items = menu->actions();
    // The first two actions are not window entries; the test of the entries counts on the same
    // offset of 2.
    for (qsizetype i = 2; i < items.size(); ++i)
        if (ShortCaption(items[i]->text()) == ShortCaption(caption)) return items[i];
    return nullptr;
}

} // namespace

// ------------------------------------------------------------------------------ marking by test

TEST_F(RecordsFormTest, MarkingByTestMarksTheFailingRecordsAndStandsOnTheFirst) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 6); // records 2 and 5 hold a short TIN
    ASSERT_NE(w, nullptr);
    w->tblData.go(4);
    ASSERT_TRUE(run("mnViewSelectTIN"));
    EXPECT_EQ(w->markedList(), (QList<std::uint32_t>{2, 5}));
    EXPECT_EQ(w->MarkedCount, 2);
    EXPECT_EQ(w->tblData.recNo(), 2u);
    // Index 1 holds the S_DOX sum: 10 * 2 for record 2 and 10 * 5 for record 5, 70 in all.
    EXPECT_DOUBLE_EQ(double(w->MarkedTotals[1]), 20.0 + 50.0);
    EXPECT_TRUE(on("mnEditAppoint"));
    EXPECT_TRUE(w->isEnabled() && !frame->Busy());

    // Nothing with a deletion sign above 1: no marks, the cursor stays.
    w->tblData.go(4);
    ASSERT_TRUE(run("mnViewSelectDEL"));
    EXPECT_TRUE(w->markedList().isEmpty());
    EXPECT_EQ(w->tblData.recNo(), 4u);
    EXPECT_EQ(w->stSel->text(), QStringLiteral("0"));
    EXPECT_FALSE(on("mnEditAppoint"));
}

// ------------------------------------------------------------------------------ deleting

TEST_F(RecordsFormTest, DeletingMarkedRecordsKeepsNumbersAndUndoRedoSwapTheFiles) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 10);
    ASSERT_NE(w, nullptr);
    const QByteArray before = bytesOf(w->WorkingCopyName);
    mark(w, {3, 4});
    ASSERT_TRUE(run("mnEditDel"));
    // No answer is scripted and the deletion goes ahead; a test that wants a refusal has to queue
    // MsgResult::No.
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Удаление"));
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Удалить 2 отмеченные записи?"));
    // NP is not renumbered: 3 and 4 leave a gap. The cursor then stands on record 3, the place of
    // the first deleted one, which now holds NP 5.
    EXPECT_EQ(column(w, "NP"), QString("1 2 5 6 7 8 9 10").split(' '));
    EXPECT_EQ(w->tblData.recNo(), 3u);
    EXPECT_TRUE(w->markedList().isEmpty());
    EXPECT_EQ(w->stSel->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->model()->rowCount(), 8);
    const QByteArray after = bytesOf(w->WorkingCopyName);

    ASSERT_TRUE(on("mnEditUndo"));
    ASSERT_TRUE(run("mnEditUndo"));
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_TRUE(w->Saved); // nothing was unsaved before the deletion
    EXPECT_FALSE(on("mnEditUndo"));
    ASSERT_TRUE(run("mnEditRedo"));
    EXPECT_EQ(bytesOf(w->WorkingCopyName), after);
    EXPECT_EQ(w->model()->rowCount(), 8);
}

// A refused question must leave no trace: no undo step, and all five marks still there. The queued
// No serves the first command only, so the second one deletes and the table may become empty.
TEST_F(RecordsFormTest, DeletingEveryRecordEmptiesTheTableAndNoKeepsThem) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 5);
    ASSERT_NE(w, nullptr);
    w->MarkAll(false);
    user.answers << MsgResult::No;
    ASSERT_TRUE(run("mnEditDel"));
    EXPECT_EQ(w->tblData.recordCount(), 5u);
    EXPECT_FALSE(on("mnEditUndo")); // no snapshot for a No
    EXPECT_EQ(w->MarkedCount, 5);

    ASSERT_TRUE(run("mnEditDel"));
    EXPECT_EQ(w->tblData.recordCount(), 0u);
    EXPECT_FALSE(w->Saved);
    EXPECT_FALSE(on("mnEditDel"));
    ASSERT_TRUE(run("mnEditUndo"));
    EXPECT_EQ(w->tblData.recordCount(), 5u);
    // Undo restores the records but not the marks they had.
    EXPECT_TRUE(w->markedList().isEmpty());
}

// A stopped deletion counts as if nothing had been deleted: the file is byte for byte the old one,
// and neither Undo nor Redo is offered. The marks, however, are gone. The command itself still
// reports true, so the outcome has to be read from the file.
TEST_F(RecordsFormTest, StoppedDeletionPutsEveryRecordBackWithoutUndo) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 300);
    ASSERT_NE(w, nullptr);
    const QByteArray before = bytesOf(w->WorkingCopyName);
    for (std::uint32_t r = 1; r <= 250; ++r) w->setRecordMarked(r, true);
    pressEscDuringNextOperation();
    ASSERT_TRUE(run("mnEditDel"));
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_EQ(w->model()->rowCount(), 300);
    EXPECT_FALSE(on("mnEditUndo"));
    EXPECT_FALSE(on("mnEditRedo"));
    EXPECT_TRUE(w->markedList().isEmpty());
    EXPECT_FALSE(frame->Busy());
}

// The view shows the records with the TIN of the current one, here 2 and 5. After 5 is deleted the
// view must be built again, or its second row would point at a record number that now belongs to
// NP 6.
TEST_F(RecordsFormTest, DeletingUnderAOnePersonViewAppliesTheViewAgain) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 6); // records 2 and 5 share the TIN 12345
    ASSERT_NE(w, nullptr);
    w->tblData.go(2);
    w->cbMan->setChecked(true);
    ASSERT_TRUE(w->FilterOn);
    ASSERT_EQ(w->model()->rowCount(), 2);
    mark(w, {5});
    ASSERT_TRUE(run("mnEditDel"));
    EXPECT_EQ(column(w, "NP"), QString("1 2 3 4 6").split(' '));
    EXPECT_TRUE(w->FilterOn);
    EXPECT_EQ(w->model()->rowCount(), 1);
}

// Without marks Del is about the current cell and removes no record. KOD refuses the change and
// the table stays in Browse; S_DOX goes into Edit and has to be posted before the cursor moves to
// read it back as 0.00.
TEST_F(RecordsFormTest, DelWithoutMarksEmptiesAWritableCellOnly) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 2);
    ASSERT_NE(w, nullptr);
    setCell(w, 1, "KOD");
    ASSERT_TRUE(run("mnEditDel"));
    EXPECT_EQ(w->tblData.state(), dbf::EditState::Browse);
    setCell(w, 1, "S_DOX");
    ASSERT_TRUE(run("mnEditDel"));
    EXPECT_EQ(w->tblData.state(), dbf::EditState::Edit); // posted when the row is left
    ASSERT_TRUE(w->postPendingEdit());
    w->tblData.go(1);
    EXPECT_EQ(w->tblData.getTrimmed("S_DOX"), "0.00");
    EXPECT_EQ(w->tblData.recordCount(), 2u);
}

// ------------------------------------------------------------------------------ the record buffer

TEST_F(RecordsFormTest, CopyIntoAnotherWindowAppendsExactCopiesAndMarksThem) {
    makeFrame();
    DocumentWindow* a = open("a.dbf", 4);
    DocumentWindow* b = open("b.dbf", 1, 50);
    ASSERT_TRUE(a && b);
    activate(a);
    const std::vector<std::string> sourceBefore = raw(a);
    const QByteArray targetBefore = bytesOf(b->WorkingCopyName);
    // Marked out of order: source records 3, 1, 4 become records 2, 3, 4 of the target, after its
    // own record with NP 50.
    mark(a, {3, 1, 4});
    QGuiApplication::clipboard()->setText(QStringLiteral("something"));
    QAction* entry = entryFor(a->miCopyTo, b->shortCaption());
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    settle();

    // The target is filled without being activated. Undo works on the active document, so b is
    // brought to the front before it runs.
    EXPECT_EQ(frame->activeDocument(), a);
    EXPECT_EQ(raw(a), sourceBefore);
    EXPECT_TRUE(a->Saved);
    const std::vector<std::string> target = raw(b);
    ASSERT_EQ(target.size(), 4u);
    EXPECT_EQ(target[1], sourceBefore[2]);
    EXPECT_EQ(target[2], sourceBefore[0]);
    EXPECT_EQ(target[3], sourceBefore[3]);
    EXPECT_EQ(b->markedList(), (QList<std::uint32_t>{2, 3, 4}));
    EXPECT_DOUBLE_EQ(double(b->MarkedTotals[1]), 30.0 + 10.0 + 40.0);
    EXPECT_FALSE(b->Saved);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(frame->recordBuffer().recordCount(), 3u);

    activate(b);
    ASSERT_TRUE(run("mnEditUndo"));
    EXPECT_EQ(bytesOf(b->WorkingCopyName), targetBefore);
    EXPECT_TRUE(b->markedList().isEmpty()); // the pasted records are gone, and their marks
    EXPECT_EQ(b->stSel->text(), QStringLiteral("0"));
}

// A move is a copy into the target followed by the deletion in the source, with its question. No
// stops only the deletion, so the two copies stay in the target: 1 + 2 = 3 records. The second
// move adds the same two once more, giving NP 50 2 3 2 3, and then removes them from the source.
TEST_F(RecordsFormTest, MoveAnsweredNoStillAppendsInTheTarget) {
    makeFrame();
    DocumentWindow* a = open("a.dbf", 4);
    DocumentWindow* b = open("b.dbf", 1, 50);
    ASSERT_TRUE(a && b);
    activate(a);
    mark(a, {2, 3});
    user.answers << MsgResult::No;
    entryFor(a->miMoveTo, b->shortCaption())->trigger();
    settle();
    EXPECT_EQ(a->tblData.recordCount(), 4u);
    EXPECT_EQ(b->tblData.recordCount(), 3u);

    mark(a, {2, 3});
    entryFor(a->miMoveTo, b->shortCaption())->trigger();
    settle();
    EXPECT_EQ(column(a, "NP"), QString("1 4").split(' '));
    EXPECT_EQ(column(b, "NP"), QString("50 2 3 2 3").split(' '));
    EXPECT_EQ(frame->activeDocument(), a);
    EXPECT_FALSE(a->Saved);
}

// Moving the marked records at the edges: the source keeps exactly the unmarked records, the
// target gets the marked ones after its own, in marking order, and only they are marked.
TEST_F(RecordsFormTest, MoveAtTheEdgesTakesExactlyTheMarkedRecordsAcross) {
    struct Case {
        const char* what;
        int records;
        std::initializer_list<std::uint32_t> marked;
        std::vector<std::size_t> kept; // source records (1-based) left in the source
    };
    const Case cases[] = {
        {"the first", 4, {1}, {2, 3, 4}}, {"the last", 4, {4}, {1, 2, 3}},
        {"all", 4, {1, 2, 3, 4}, {}},     {"all but one", 4, {4, 1, 3}, {2}},
        {"the only record", 1, {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass gets a new folder and frame, so no file, undo step or mark is left over from
        // the one before.
        newHome();
        makeFrame();
        DocumentWindow* a = open("a.dbf", c.records);
        DocumentWindow* b = open("b.dbf", 1, 50);
        ASSERT_TRUE(a && b);
        activate(a);
        const std::vector<std::string> source = raw(a);
        const std::vector<std::string> targetBefore = raw(b);
        mark(a, c.marked);
        QAction* entry = entryFor(a->miMoveTo, b->shortCaption());
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        settle();

        // The expected result is worked out from the raw records taken before the move. For "all
        // but one" the target has its own record, then source records 4, 1 and 3; the size after
        // each push is the new record's number, giving marks 2, 3, 4.
        std::vector<std::string> kept;
        for (std::size_t r : c.kept) kept.push_back(source[r - 1]);
        std::vector<std::string> received = targetBefore;
        QList<std::uint32_t> receivedMarks;
        for (std::uint32_t r : c.marked) { // in marking order
            received.push_back(source[r - 1]);
            receivedMarks << std::uint32_t(received.size());
        }
        EXPECT_EQ(user.messages.size(), 1); // the one question before the deletion
        EXPECT_EQ(raw(a), kept);
        EXPECT_EQ(a->model()->rowCount(), int(kept.size()));
        EXPECT_TRUE(a->markedList().isEmpty());
        EXPECT_EQ(a->stSel->text(), QStringLiteral("0"));
        EXPECT_FALSE(a->Saved);
        EXPECT_EQ(raw(b), received);
        EXPECT_EQ(b->markedList(), receivedMarks);
        EXPECT_FALSE(b->Saved);
        EXPECT_EQ(frame->activeDocument(), a);
    }
}

// The records are pasted into the window they were copied from. A stopped paste must take back
// what it added and leave the buffer usable: the second paste runs without another copy.
TEST_F(RecordsFormTest, StoppedPasteLeavesTheTargetAsItWas) {
    makeFrame();
    DocumentWindow* a = open("a.dbf", 300);
    ASSERT_NE(a, nullptr);
    a->MarkAll(false);
    ASSERT_TRUE(run("mnEditCopy"));
    a->UnmarkAll();
    const QByteArray before = bytesOf(a->WorkingCopyName);
    pressEscDuringNextOperation();
    ASSERT_TRUE(run("mnEditPaste"));
    EXPECT_EQ(bytesOf(a->WorkingCopyName), before);
    EXPECT_EQ(a->model()->rowCount(), 300);
    EXPECT_TRUE(a->markedList().isEmpty());
    EXPECT_FALSE(on("mnEditUndo"));

    // Once more to the end: duplicates, NP included, exactly the pasted ones marked.
    ASSERT_TRUE(run("mnEditPaste"));
    // 300 own records and 300 pasted: the marks start at 301, the cursor stands on the last, and
    // record 301 repeats record 1 with NP 1.
    EXPECT_EQ(a->tblData.recordCount(), 600u);
    EXPECT_EQ(a->MarkedCount, 300);
    EXPECT_EQ(a->markedList().first(), 301u);
    EXPECT_EQ(a->tblData.recNo(), 600u);
    a->tblData.go(301);
    EXPECT_EQ(a->tblData.getInt("NP"), 1);
}

// A bulk command on a full disk: the failure is shown with its reason, and the table, the marks
// and the undo state are as they were. Without room for the undo snapshot nothing is changed;
// cut short after it, the snapshot is put back.
TEST_F(RecordsFormTest, ABulkCommandOnAFullDiskChangesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        const char* command;
        qint64 room; // bytes the working copy may grow by (negative: less than its size)
        const char* reason;
    };
    // Room -1 puts the limit one byte below the size of the working copy, so a full copy of it
    // cannot be written. With 1024 the snapshot fits but the 40 pasted records do not, so the
    // failure comes midway and the snapshot has to be used.
    const Case cases[] = {
        {"delete, no room for the snapshot", "mnEditDel", -1, "на диске нет места"},
        {"paste, no room for the pasted records", "mnEditPaste", 1024, "файл слишком велик"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFrame();
        // The buffer is filled from b before a is opened, which gives the paste its 40 records;
        // the deletion uses only the marks in a.
        DocumentWindow* b = open("b.dbf", 40, 100);
        ASSERT_NE(b, nullptr);
        b->MarkAll(false);
        ASSERT_TRUE(run("mnEditCopy"));
        DocumentWindow* a = open("a.dbf", 10);
        ASSERT_NE(a, nullptr);
        activate(a);
        mark(a, {2, 3});
        const QList<std::uint32_t> marks = a->markedList();
        const QString working = a->WorkingCopyName;
        const QByteArray before = bytesOf(working);
        const QStringList files = QDir(QFileInfo(working).path()).entryList(QDir::Files);
        user.clear();
        // The child opens the working copy itself: a lock shared across fork would refuse it.
        a->tblData.close();
        // The work runs in a forked child under the limit. What happens in the child's memory is
        // lost to the parent, gtest failures included, so the return value reports the outcome:
        // each number from 2 to 7 tells which check failed.
        const int rc = runWithFileSizeLimit(std::size_t(before.size() + c.room), [&] {
            frame->setUpdatesEnabled(false); // painting waits for threads the child lacks
            a->tblData.open(working.toStdString());
            if (!run(c.command)) return 2;
            // The last message is the one to look at, since a deletion asks its question before
            // the error is shown.
            if (user.messages.isEmpty() || user.messages.last().icon != MsgIcon::Error) return 3;
            if (!user.messages.last().text.contains(QString::fromUtf8(c.reason))) {
                std::fprintf(stderr, "%s\n", qPrintable(user.messages.last().text));
                return 4;
            }
            if (a->markedList() != marks) return 5;
            if (a->tblData.recordCount() != 10 || a->model()->rowCount() != 10) return 6;
            if (on("mnEditUndo")) return 7;
            return 0;
        });
        EXPECT_EQ(rc, 0);
        // The files are common to both processes, so the parent can check on disk what the child
        // left behind.
        EXPECT_EQ(bytesOf(working), before);
        EXPECT_EQ(QDir(QFileInfo(working).path()).entryList(QDir::Files), files);
        a->tblData.open(working.toStdString());
        frame.reset();
    }
}

TEST_F(RecordsFormTest, EntriesFollowWindowsOpeningClosingAndSavedUnderANewName) {
    makeFrame();
    DocumentWindow* a = open("a.dbf", 1);
    EXPECT_TRUE(WindowEntryCaptions(a).isEmpty());
    DocumentWindow* b = open("b.dbf", 1);
    DocumentWindow* c = open("c.dbf", 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(WindowEntryCaptions(a), (QStringList{b->shortCaption(), c->shortCaption()}));
    EXPECT_EQ(WindowEntryCaptions(c), (QStringList{b->shortCaption(), a->shortCaption()}));
    EXPECT_EQ(WindowEntryCaptions(a).size(), a->miMoveTo->actions().size() - 2);
    a->pmGrdPopup();
    // The divider's state is read after pmGrdPopup(), here and at the end: shown while there is
    // another window to copy to, hidden when there is none.
    EXPECT_TRUE(a->miCopyDivider->isVisible());

    qobject_cast<QMdiSubWindow*>(c->parentWidget())->close();
    // The closed window is deleted in settle(), before the lists are read.
    settle();
    EXPECT_EQ(WindowEntryCaptions(a), QStringList{b->shortCaption()});
    EXPECT_EQ(WindowEntryCaptions(b), QStringList{a->shortCaption()});

    activate(b);
    user.files << data(QStringLiteral("renamed.1"));
    frame->mnFileSaveAsClick();
    settle();
    EXPECT_EQ(WindowEntryCaptions(a), QStringList{b->shortCaption()});
    // Shows that the caption did change, so the match above is with the new name and not the old
    // one.
    EXPECT_TRUE(b->shortCaption().contains(QStringLiteral("renamed")));

    qobject_cast<QMdiSubWindow*>(b->parentWidget())->close();
    settle();
    EXPECT_TRUE(WindowEntryCaptions(a).isEmpty());
    a->pmGrdPopup();
    EXPECT_FALSE(a->miCopyDivider->isVisible());
}

// ------------------------------------------------------------------------------ one cell's text

TEST_F(RecordsFormTest, ACellsTextTravelsThroughTheClipboard) {
    makeFrame();
    DocumentWindow* a = open("a.dbf", 2);
    DocumentWindow* b = open("b.dbf", 2, 50);
    ASSERT_TRUE(a && b);
    activate(a);
    ASSERT_TRUE(run("mnEditCopy")); // fills the buffer first: Copy of a cell empties it
    mark(a, {1});
    ASSERT_TRUE(run("mnEditCopy"));
    // With marks Copy takes records; with none it takes the current cell's text.
    a->UnmarkAll();
    setCell(a, 1, "TIN");
    ASSERT_TRUE(run("mnEditCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2222222222"));
    // The two kinds of copy exclude each other: a cell's text empties the record buffer, so the
    // paste below puts text into one cell and adds no record.
    EXPECT_EQ(frame->recordBuffer().recordCount(), 0u);

    activate(b);
    setCell(b, 2, "TIN");
    ASSERT_TRUE(run("mnEditPaste"));
    EXPECT_EQ(column(b, "TIN"), (QStringList{"2222222222", "2222222222"}));
    EXPECT_EQ(b->tblData.recordCount(), 2u);

    // Read-only and refused cells keep their values, without a message.
    setCell(b, 1, "KOD");
    QGuiApplication::clipboard()->setText(QStringLiteral("9999999999"));
    ASSERT_TRUE(run("mnEditPaste"));
    setCell(b, 1, "S_DOX");
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    ASSERT_TRUE(run("mnEditPaste"));
    EXPECT_EQ(column(b, "KOD"), (QStringList{"5555555555", "5555555555"}));
    EXPECT_EQ(column(b, "S_DOX"), (QStringList{"10.00", "20.00"}));
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
}

// While a cell's editor is open the same menu commands act on its text and selection. The record
// buffer stays empty and the number of records does not change.
TEST_F(RecordsFormTest, InsideAnEditorTheCommandsWorkOnItsText) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 1);
    ASSERT_NE(w, nullptr);
    w->focusGrid();
    setCell(w, 1, "TIN");
    w->grdData->edit(w->grdData->currentIndex());
    settle();
    QLineEdit* editor = FocusedCellEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(w->InCellEdit);
    editor->setText(QStringLiteral("1234567890"));
    editor->setSelection(0, 4);
    ASSERT_TRUE(run("mnEditCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1234"));
    EXPECT_EQ(frame->recordBuffer().recordCount(), 0u);
    editor->setCursorPosition(0);
    ASSERT_TRUE(run("mnEditDel")); // nothing selected: nothing removed
    EXPECT_EQ(editor->text(), QStringLiteral("1234567890"));
    // Start 4, length 2 selects "56", which leaves 12347890. The next selection covers "7890", and
    // the copied "1234" takes its place.
    editor->setSelection(4, 2);
    ASSERT_TRUE(run("mnEditDel"));
    EXPECT_EQ(editor->text(), QStringLiteral("12347890"));
    editor->setSelection(4, 4); // the paste replaces the selection
    ASSERT_TRUE(run("mnEditPaste"));
    EXPECT_EQ(editor->text(), QStringLiteral("12341234"));
    EXPECT_EQ(w->tblData.recordCount(), 1u);
}

// The keys go to the grid itself. Record 2 is copied and pasted as record 4, which becomes the
// only marked one, so Del removes that copy and three records remain.
TEST_F(RecordsFormTest, TheWindowKeysRunTheRecordCommands) {
    makeFrame();
    DocumentWindow* w = open("a.dbf", 3);
    ASSERT_NE(w, nullptr);
    mark(w, {2});
    QTest::keyClick(w->grdData, Qt::Key_Insert, Qt::ControlModifier); // Copy
    EXPECT_EQ(frame->recordBuffer().recordCount(), 1u);
    QTest::keyClick(w->grdData, Qt::Key_Insert, Qt::ShiftModifier); // Paste
    EXPECT_EQ(w->tblData.recordCount(), 4u);
    EXPECT_EQ(w->markedList(), QList<std::uint32_t>{4});
    QTest::keyClick(w->grdData, Qt::Key_Delete); // Delete, after the question
    EXPECT_EQ(user.messages.size(), 1);
    EXPECT_EQ(w->tblData.recordCount(), 3u);
}
