// A report typed in with the keyboard alone: what each key sequence leaves in the working copy.
#include "forms/report_frame_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace talver;
using namespace talver::test;

namespace {

// Each test opens a new report, types a script with keys() and then compares stored() with the
// rows it expects. stored() reads the working copy file, not the grid, so a value counts only once
// the window has posted it.
class KeyboardEntryTest : public ReportFrameTest {
protected:
    // Returns null when no report opened, so callers assert the result before using it. The frame
    // is activated first because key events go to the focus widget, and there is none without an
    // active window.
    DocumentWindow* startNewReport() {
        makeFrame();
        frame->activateWindow();
        DocumentWindow* w = newReport();
        if (w) w->grdData->setFocus();
        return w;
    }

    // Characters are typed; {Enter}, {Tab}, {Down}, {Up}, {Insert} and {Esc} are keys. Each key
    // goes where the keyboard sends it, and what it queues runs before the next.
    static void keys(const QString& script) {
        static const QHash<QString, Qt::Key> named = {
            {QStringLiteral("Enter"), Qt::Key_Return},  {QStringLiteral("Tab"), Qt::Key_Tab},
            {QStringLiteral("Down"), Qt::Key_Down},     {QStringLiteral("Up"), Qt::Key_Up},
            {QStringLiteral("Insert"), Qt::Key_Insert}, {QStringLiteral("Esc"), Qt::Key_Escape},
        };
        // The focus widget is looked up again for each key, since the key before may have opened,
        // closed or moved a cell editor. An ASSERT here leaves keys() alone, not the test that
        // called it.
        for (qsizetype i = 0; i < script.size(); ++i) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_TRUE(target) << "no focus before key " << i;
            if (script[i] == u'{') {
                const qsizetype end = script.indexOf(u'}', i);
                const QString name = script.mid(i + 1, end - i - 1);
                ASSERT_TRUE(named.contains(name)) << name.toStdString();
                QTest::keyClick(target, named.value(name));
                // Jumping to the closing brace lets ++i land on the next key: in "1{Tab}5" the
                // brace at 1 ends at 5, and the loop goes on at 6.
                i = end;
            } else {
                QTest::keyClick(target, script[i].toLatin1());
            }
            QApplication::processEvents();
        }
    }

    // NP, TIN, S_NAR, OZN_DOX and D_PRIYN of every record in the working copy file.
    QList<QStringList> stored(DocumentWindow* w) {
        return readRecords(w->workingCopy(), {"NP", "TIN", "S_NAR", "OZN_DOX", "D_PRIYN"}).rows;
    }
};

// The values stand in the order of the fields read by stored(). The defaults are what a record
// holds when its OZN_DOX and D_PRIYN cells were never typed in.
QStringList rec(const char* np, const char* tin, const char* sum, const char* kind = "0",
                const char* date = "") {
    return {QLatin1String(np), QLatin1String(tin), QLatin1String(sum), QLatin1String(kind),
            QLatin1String(date)};
}

QString repeated(const char* key, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += QLatin1String(key);
    return s;
}

// From NP through the sixteen columns after it: the last shown column is the seventeenth.
const QString kToLastColumn = repeated("{Enter}", 16);

struct KeyCase {
    const char* name;
    QString script;
    QList<QStringList> records;
    QString position; // the position label afterwards
};

} // namespace

TEST_F(KeyboardEntryTest, KeySequencesPostTheirRecords) {
    // Counting columns explains the scripts: sixteen keys go from the first column to the
    // seventeenth, and one more leaves the row and opens a new one, where the next digit starts
    // the second record. Six go to OZN_DOX and a seventh to D_PRIYN, where 01.02.2004 is stored as
    // 20040201.
    const QList<KeyCase> cases = {
        {"Down on the new row",
         "1{Tab}1111111111{Enter}100{Down}",
         {rec("1", "1111111111", "100.00")},
         QStringLiteral("новая / 1")},
        {"Insert on the new row",
         "1{Tab}2222222222{Insert}",
         {rec("1", "2222222222", "0.00")},
         QStringLiteral("новая / 1")},
        {"Enter on the last column",
         "2" + kToLastColumn + "{Enter}3{Enter}",
         {rec("2", "", "0.00"), rec("3", "", "0.00")},
         QStringLiteral("2 / 2")},
        {"Tab on the last column",
         "4" + repeated("{Tab}", 17) + "5{Enter}",
         {rec("4", "", "0.00"), rec("5", "", "0.00")},
         QStringLiteral("2 / 2")},
        {"confirmed cell, row not left",
         "6{Tab}3333333333{Enter}",
         {rec("6", "3333333333", "0.00")},
         QStringLiteral("1 / 1")},
        {"letters in №", "a1b2{Enter}", {rec("12", "", "0.00")}, QStringLiteral("1 / 1")},
        {"Up from a new row drops it",
         "7{Down}{Up}",
         {rec("7", "", "0.00")},
         QStringLiteral("1 / 1")},
        {"Down from a date cell",
         "1" + repeated("{Enter}", 6) + "3{Enter}01.02.2004{Down}",
         {rec("1", "", "0.00", "3", "20040201")},
         QStringLiteral("новая / 1")},
        {"Down from a code cell",
         "1" + repeated("{Enter}", 6) + "4{Down}",
         {rec("1", "", "0.00", "4")},
         QStringLiteral("новая / 1")},
        {"Esc on an untyped new row",
         "8{Insert}{Esc}",
         {rec("8", "", "0.00")},
         QStringLiteral("1 / 1")},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new home and an empty message list, so records and messages of one case
        // cannot count in the next.
        newHome();
        user.clear();
        DocumentWindow* w = startNewReport();
        ASSERT_TRUE(w);
        keys(c.script);
        // A failed ASSERT inside keys() only returns from it, so without this check the
        // comparisons would run on a half-typed report.
        if (HasFatalFailure()) return;
        EXPECT_EQ(stored(w), c.records);
        EXPECT_EQ(w->stRecs->text(), c.position);
        EXPECT_TRUE(user.messages.isEmpty());
        // A report with posted records must count as unsaved, since they are in the working copy
        // only.
        EXPECT_EQ(w->Saved, c.records.isEmpty());
        frame.reset();
    }
}

TEST_F(KeyboardEntryTest, ARefusedValueStaysInItsCellSelected) {
    DocumentWindow* w = startNewReport();
    ASSERT_TRUE(w);
    // The first Tab confirms NP, the second passes the empty TIN, and the letters land in S_NAR,
    // where Enter has to refuse them.
    keys(QStringLiteral("1{Tab}{Tab}abc{Enter}"));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("'abc' - недопустимое числовое значение"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_EQ(editor->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(w->model()->fieldOfColumn(w->grdData->currentIndex().column()),
              QStringLiteral("S_NAR"));
    // The cells confirmed before are in the working copy; the refused one kept its value.
    EXPECT_EQ(stored(w), (QList<QStringList>{rec("1", "", "0.00")}));
    // The next key replaces the refused text.
    keys(QStringLiteral("5{Enter}"));
    // Still one message: the corrected value is accepted silently, and Enter then moves on to the
    // next column.
    EXPECT_EQ(user.messages.size(), 1);
    EXPECT_EQ(stored(w), (QList<QStringList>{rec("1", "", "5.00")}));
    EXPECT_EQ(w->model()->fieldOfColumn(w->grdData->currentIndex().column()),
              QStringLiteral("S_DOX"));
}

TEST_F(KeyboardEntryTest, ARefusedDateStaysInItsCell) {
    DocumentWindow* w = startNewReport();
    ASSERT_TRUE(w);
    // Seven Enters lead from NP to D_PRIYN. The text has the form of a date, but February has no
    // 31st day, so the refusal comes from the calendar.
    keys(QStringLiteral("1") + repeated("{Enter}", 7) + QStringLiteral("31.02.2004{Enter}"));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("'31.02.2004' - недопустимая дата"));
    ASSERT_TRUE(w->dtpDate);
    EXPECT_EQ(w->dtpDate->text(), QStringLiteral("31.02.2004"));
    EXPECT_EQ(w->model()->fieldOfColumn(w->grdData->currentIndex().column()),
              QStringLiteral("D_PRIYN"));
    // The new date is typed without deleting the refused one, so this passes only if the typing
    // replaces the old text.
    keys(QStringLiteral("01.02.2004{Enter}"));
    EXPECT_EQ(readRecords(w->workingCopy(), {"D_PRIYN"}).rows, (QList<QStringList>{{"20040201"}}));
}

TEST_F(KeyboardEntryTest, ActivatingAnotherWindowPostsTheCellBeingTyped) {
    DocumentWindow* first = startNewReport();
    ASSERT_TRUE(first);
    keys(QStringLiteral("9{Tab}4444444444")); // the TIN still in its editor
    // Makes sure the TIN is not posted yet; otherwise the check after the switch would prove
    // nothing.
    ASSERT_TRUE(first->InCellEdit);
    ASSERT_TRUE(newReport());
    QApplication::processEvents();
    EXPECT_EQ(stored(first), (QList<QStringList>{rec("9", "4444444444", "0.00")}));
    EXPECT_FALSE(first->Saved);
}

TEST_F(KeyboardEntryTest, OpeningAMenuPostsTheCellAndKeepsItsEditor) {
    DocumentWindow* w = startNewReport();
    ASSERT_TRUE(w);
    keys(QStringLiteral("3{Tab}{Tab}999"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QMenu* menu = frame->findChild<QMenu*>(QStringLiteral("mnEditMenu"));
    ASSERT_TRUE(menu);
    // popup() returns at once, whereas exec() would hold the test until the menu closed.
    menu->popup(frame->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    menu->close();
    settle();
    EXPECT_EQ(stored(w), (QList<QStringList>{rec("3", "", "999.00")}));
    EXPECT_FALSE(w->Saved);
    // Posting did not end the edit: the file already has 999.00 while the editor is still open
    // with 999 as typed.
    ASSERT_TRUE(w->edtCustom);
    EXPECT_EQ(w->edtCustom->text(), QStringLiteral("999"));
}
