// Nothing typed is lost: an edit left in its row, or still in the cell's editor, is posted before
// a close, Close all, Exit or Save looks at whether the report has changed.
#include "report_frame_fixture.h"

#include <QLineEdit>
#include <QTest>

using namespace talver;
using namespace talver::test;

namespace {

// S_NAR is not among the fields writeReport() fills, so a 777.00 read back later can only come
// from the typing.
const std::vector<ReportRow> kTwo = {{1, "1010101010", 100, 18}, {2, "2020202020", 200, 36}};

class PendingEditTest : public ReportFrameTest {
protected:
    // 777 typed into S_NAR of the first row with the keyboard; Enter posts the record at once,
    // without it the cell's editor is still open and nothing is posted.
    void type777(DocumentWindow* w, bool enter) {
        ReportModel* m = w->model();
        w->grdData->setFocus();
        w->grdData->setCurrentIndex(m->index(0, m->columnOfField(QStringLiteral("S_NAR"))));
        // The key pressed on the grid opens the cell's editor with the first 7 in it; the focus
        // moves there, so the other two are sent to the editor.
        QTest::keyClick(w->grdData, Qt::Key_7);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
        QTest::keyClicks(editor, QStringLiteral("77"));
        ASSERT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("777"));
        if (enter) {
            QTest::keyClick(editor, Qt::Key_Return);
            ASSERT_EQ(w->tblData.state(), dbf::EditState::Browse);
        }
        // With the editor still open the report counts as saved although text is waiting in it, so
        // a close cannot go by this flag before the edit is posted.
        ASSERT_EQ(w->Saved, !enter);
    }
};

// One way to close or save: `name` goes into the trace and `run` is called on the frame of the
// current pass.
struct Command {
    const char* name;
    std::function<void(MainWindow&)> run;
    bool asks; // the question about unsaved changes comes up
};

} // namespace

TEST_F(PendingEditTest, EveryCloseAndSavePostsWhatWasTypedFirst) {
    const QList<Command> commands = {
        {"Закрыть", [](MainWindow& f) { f.runMenuCommand(QStringLiteral("mnFileClose")); }, true},
        {"Закрыть все", [](MainWindow& f) { f.runMenuCommand(QStringLiteral("mnFileCloseAll")); },
         true},
        {"Выход", [](MainWindow& f) { f.runMenuCommand(QStringLiteral("mnFileExit")); }, true},
        {"Сохранить", [](MainWindow& f) { f.runMenuCommand(QStringLiteral("mnFileSave")); }, false},
    };
    for (const Command& command : commands) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(std::string(command.name) + (enter ? ", after Enter" : ", editor open"));
            newHome();
            const QString path = data(QStringLiteral("R.1"));
            writeReport(path, kTwo);
            makeFrame();
            DocumentWindow* w = openReport(path);
            ASSERT_NE(w, nullptr);
            type777(w, enter);
            // An ASSERT in type777() returns from that helper only, so the test has to stop
            // itself.
            if (HasFatalFailure()) return;
            user.clear();
            user.answers << MsgResult::Yes; // save
            command.run(*frame);
            settle();
            // A command that asks also closes the window, and settle() deletes it, so `w` may be
            // used only in the other branch.
            if (command.asks) {
                ASSERT_EQ(user.messages.size(), 1);
                EXPECT_EQ(user.messages[0].caption, QStringLiteral("Форма 1ДФ 'R.1'"));
                EXPECT_EQ(user.messages[0].text,
                          QStringLiteral("Файл был изменен. Сохранить изменения?"));
                EXPECT_TRUE(frame->documents().isEmpty());
            } else {
                EXPECT_TRUE(user.messages.isEmpty());
                EXPECT_TRUE(w->Saved);
            }
            // The frame is gone before the file is read, so the check is of what reached the disk.
            frame.reset();
            const QList<QStringList> rows = readRecords(path, {"S_NAR"}).rows;
            ASSERT_EQ(rows.size(), 2);
            EXPECT_EQ(rows[0], QStringList{QStringLiteral("777.00")});
        }
    }
}

// The typed digit is still in the editor of a row that has no record yet. mnEditCheckClick() has
// to post it before checking, which creates the record and leaves the report unsaved. The runner
// takes the place of the results dialog and only notes that it was called.
TEST_F(PendingEditTest, CheckSeesTheRecordStillInItsEditor) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    w->appendRow();
    ReportModel* m = w->model();
    w->grdData->setFocus();
    w->grdData->setCurrentIndex(m->index(m->newRow(), m->columnOfField(QStringLiteral("TIN"))));
    QTest::keyClick(w->grdData, Qt::Key_1);
    ASSERT_FALSE(w->hasRecord());
    bool shown = false;
    frame->setCheckDialogRunner([&shown](CheckResultsDialog&) { shown = true; });
    frame->mnEditCheckClick();
    EXPECT_TRUE(w->hasRecord());
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(shown);
}
