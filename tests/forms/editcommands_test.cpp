// The frame's table-wide edit commands on real working copies: "Проверка" with its findings
// dialog and the automatic correction, Undo and Redo of the correction, and their enabling.
#include "checking/checkresultsdialog.h"
#include "checking/checkrules.h"
#include "core/settings.h"
#include "forms/frame_support.h"
#include "forms/report_frame_fixture.h"
#include "storage/documents.h"
#include "storage/undo.h"
#include "support/check_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QTreeWidget>

// Failures show the listed findings as texts.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}

using namespace talver;
using namespace talver::test;

namespace {

const QString kNoFindings = QStringLiteral("Проверка таблицы закончена. Ошибок нет.");
const QString kProgramCaption = QStringLiteral("Тальвер 1.0b");
const QString kTitleDuplicate = QStringLiteral("Пара \"ИДЕН.КОД + ПРИЗНАК ДОХОДА\" не уникальна");
const QString kTitleSums = QStringLiteral("Итоговые суммы неверны");
const QString kTitleTotals = QStringLiteral("Нарушена логика итоговой записи");
const QString kTitleNumbering = QStringLiteral("Нарушена последовательность записей");
const QString kTitleOrder = QStringLiteral("Нарушена последовательность итоговых записей");
const QString kTitleIncome = QStringLiteral("Значение \"ВИД ДОХОДА\" не допустимо");

constexpr int kDirector = 99991;
constexpr int kAccountant = 99992;
constexpr int kTotals = 99999;

// One record of a first-quarter 2024 report of the company 12345678 (type 0).
using Row = CheckRow;

// What the dialog showed when the check command opened it.
struct Shown {
    int runs = 0;
    QStringList captions;
    QList<int> images;
    bool fixEnabled = false;
    // After the runner's action.
    QStringList captionsAfter;
    bool fixEnabledAfter = false;
    bool visibleAfter = false;
};

class EditCommandsTest : public ReportFrameTest {
protected:
    void SetUp() override {
        ReportFrameTest::SetUp();
        writeCompanyCode(ini(), QStringLiteral("12345678"));
        // Income kind 1 valid from 2004 on; kind 2 ended in 2010; benefit code 0 always.
        const QString ozn = home->filePath(QStringLiteral("ozn.dbf"));
        ASSERT_TRUE(CreateTableFromLayout(ozn, IncomeKindLayout()));
        dbf::Table t;
        t.open(ozn.toStdString());
        t.append();
        t.setInt("OZN_DOX", 1);
        t.setDate("D_BEGIN", {2004, 1, 1});
        t.post();
        t.append();
        t.setInt("OZN_DOX", 2);
        t.setDate("D_BEGIN", {2004, 1, 1});
        t.setDate("D_END", {2010, 1, 1});
        t.post();
        t.close();
        const QString lgt = home->filePath(QStringLiteral("lgt.dbf"));
        ASSERT_TRUE(CreateTableFromLayout(lgt, BenefitLayout()));
        t.open(lgt.toStdString());
        t.append();
        t.setInt("KOD_P", 0);
        t.post();
        t.close();
    }

    void setSit(bool on) {
        QSettings s(ini(), SettingsFormat());
        s.setValue(QStringLiteral("Turning/Sit"), on ? 1 : 0);
        s.sync();
    }

    MainWindow& start() {
        makeFrame();
        frame->setCheckDialogRunner([this](CheckResultsDialog& d) { runDialog(d); });
        return *frame;
    }

    QString writeRows(const QString& name, const std::vector<Row>& rows) {
        return writeCheckReport(data(name), rows, 2024);
    }

    DocumentWindow* open(const QString& name, const std::vector<Row>& rows) {
        DocumentWindow* w = openReport(writeRows(name, rows));
        EXPECT_NE(w, nullptr) << user.texts().join('|').toStdString();
        user.clear();
        return w;
    }

    void runDialog(CheckResultsDialog& d) {
        ++shown.runs;
        for (int i = 0; i < d.lstErrors->topLevelItemCount(); ++i) {
            shown.captions << d.lstErrors->topLevelItem(i)->text(0);
            shown.images
                << d.lstErrors->topLevelItem(i)->data(0, CheckResultsDialog::ImageRole).toInt();
        }
        shown.fixEnabled = d.btFix->isEnabled();
        d.show(); // as exec would, without waiting
        if (beforeFix) beforeFix();
        if (pressFix)
            d.btFix->click();
        else
            d.btClose->click();
        for (int i = 0; i < d.lstErrors->topLevelItemCount(); ++i)
            shown.captionsAfter << d.lstErrors->topLevelItem(i)->text(0);
        shown.fixEnabledAfter = d.btFix->isEnabled();
        shown.visibleAfter = d.isVisible();
        if (d.isVisible()) d.btClose->click();
    }

    // Through the menu, so that the enabling rule applies.
    bool check(bool fix) {
        shown = Shown{};
        pressFix = fix;
        user.clear();
        const bool ran = frame->runMenuCommand(QStringLiteral("mnEditCheck"));
        settle();
        return ran;
    }

    bool onlyNoFindingsMessage() const {
        return user.messages.size() == 1 &&
               user.messages[0].caption == QStringLiteral("Проверка") &&
               user.messages[0].text == kNoFindings &&
               user.messages[0].icon == MsgIcon::Information;
    }

    bool undoOn() const { return frame->menuItemEnabled(QStringLiteral("mnEditUndo")); }
    bool redoOn() const { return frame->menuItemEnabled(QStringLiteral("mnEditRedo")); }

    static QString nsx(DocumentWindow* w) {
        return QString::fromStdString(indexFileName(w->WorkingCopyName.toStdString()));
    }

    Shown shown;
    bool pressFix = false;
    std::function<void()> beforeFix; // runs while the dialog is shown
};

const std::vector<Row> kClean = {
    {1, "1010101010", 100}, {2, "2020202020", 50.5}, {3, "3030303030", 7}, {kDirector},
    {kAccountant},          {kTotals, "", 157.5},
};

} // namespace

// ------------------------------------------------------------------------------ without findings

TEST_F(EditCommandsTest, CleanReportShowsOnlyTheMessageAndLeavesTheTableAlone) {
    start();
    DocumentWindow* w = open(QStringLiteral("clean.dbf"), kClean);
    ASSERT_NE(w, nullptr);
    const QByteArray before = bytesOf(w->WorkingCopyName);

    ASSERT_TRUE(check(true));
    EXPECT_EQ(shown.runs, 0);
    EXPECT_TRUE(onlyNoFindingsMessage()) << user.texts().join('|').toStdString();
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_TRUE(w->Saved);
    // The check's copy lies beside the working copy, but without an index it is no redo step.
    EXPECT_TRUE(QFileInfo::exists(RedoTableFile(w->WorkingCopyName)));
    EXPECT_FALSE(undoOn());
    EXPECT_FALSE(redoOn());
    EXPECT_EQ(w->model()->rowCount(), int(kClean.size()));
    EXPECT_TRUE(w->isEnabled() && frame->toolBar()->isEnabled());
}

TEST_F(EditCommandsTest, EmptyReportCannotBeChecked) {
    start();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(frame->menuItemEnabled(QStringLiteral("mnEditCheck")));
    EXPECT_FALSE(check(true));
    EXPECT_EQ(shown.runs, 0);
    EXPECT_TRUE(user.messages.isEmpty());
}

// ------------------------------------------------------------------------------ manual findings

TEST_F(EditCommandsTest, OnlyManualFindingsKeepTheCorrectionDisabled) {
    start();
    // Kind 7 is not in the income kinds, kind 2 no longer valid in 2024.
    std::vector<Row> rows = kClean;
    rows[0].kind = 7;
    rows[2].kind = 2;
    DocumentWindow* w = open(QStringLiteral("manual.dbf"), rows);
    ASSERT_NE(w, nullptr);
    const QByteArray before = bytesOf(w->WorkingCopyName);

    ASSERT_TRUE(check(false));
    ASSERT_EQ(shown.runs, 1);
    EXPECT_EQ(shown.captions, QStringList{kTitleIncome + QStringLiteral(" (2)")});
    EXPECT_EQ(shown.images, QList<int>{CheckResultsDialog::ImageManual});
    EXPECT_FALSE(shown.fixEnabled);
    EXPECT_FALSE(shown.visibleAfter);
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_TRUE(w->Saved);
    EXPECT_FALSE(undoOn());
    EXPECT_FALSE(redoOn());
}

// ------------------------------------------------------------------------------ the correction

struct CorrectionCase {
    const char* name;
    bool sit;
    std::vector<Row> rows;
    QStringList findings;
    QStringList remaining;     // listed after the correction; empty: the message
    std::vector<long long> np; // the corrected table, physical order
    std::vector<const char*> tin;
    std::vector<double> amount; // S_DOX; the heads carry none
};

// The case's name in the test's title, not its bytes.
void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.name;
}

class EditCommandsCorrection : public EditCommandsTest,
                               public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(EditCommandsCorrection, FixReplacesTheTableAndUndoRedoSwapItByteForByte) {
    const CorrectionCase& c = GetParam();
    setSit(c.sit);
    start();
    DocumentWindow* w = open(QStringLiteral("fix.dbf"), c.rows);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Saved);
    const QByteArray original = bytesOf(w->WorkingCopyName);

    ASSERT_TRUE(check(true));
    ASSERT_EQ(shown.runs, 1);
    EXPECT_EQ(shown.captions, c.findings);
    EXPECT_TRUE(shown.fixEnabled);
    EXPECT_EQ(shown.captionsAfter, c.remaining);
    if (c.remaining.isEmpty()) {
        EXPECT_TRUE(onlyNoFindingsMessage()) << user.texts().join('|').toStdString();
        EXPECT_FALSE(shown.visibleAfter);
    } else {
        EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
        EXPECT_FALSE(shown.fixEnabledAfter);
        EXPECT_TRUE(shown.visibleAfter);
    }

    // The window shows the corrected table.
    ASSERT_EQ(w->tblData.recordCount(), c.np.size());
    EXPECT_EQ(w->model()->rowCount(), int(c.np.size()));
    for (std::uint32_t r = 1; r <= c.np.size(); ++r) {
        w->tblData.go(r);
        const std::size_t i = r - 1;
        EXPECT_EQ(w->tblData.getInt("NP"), c.np[i]) << r;
        EXPECT_EQ(fromDbfTrimmed(w->tblData.getString("TIN")), QLatin1String(c.tin[i])) << r;
        EXPECT_DOUBLE_EQ(w->tblData.getDouble("S_DOX"), c.amount[i]) << r;
        EXPECT_EQ(fromDbfTrimmed(w->tblData.getString("KOD")), QStringLiteral("12345678")) << r;
    }
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(undoOn());
    EXPECT_FALSE(redoOn());
    const QByteArray corrected = bytesOf(w->WorkingCopyName);
    EXPECT_NE(corrected, original);

    // Undo, Redo, Undo: the two tables alternate, and never both commands are on.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo"))) << round;
        settle();
        EXPECT_EQ(bytesOf(w->WorkingCopyName), original) << round;
        EXPECT_EQ(w->model()->rowCount(), int(c.rows.size())) << round;
        EXPECT_FALSE(undoOn()) << round;
        EXPECT_TRUE(redoOn()) << round;
        EXPECT_TRUE(w->Saved) << round;

        ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditRedo"))) << round;
        settle();
        EXPECT_EQ(bytesOf(w->WorkingCopyName), corrected) << round;
        EXPECT_EQ(w->model()->rowCount(), int(c.np.size())) << round;
        EXPECT_TRUE(undoOn()) << round;
        EXPECT_FALSE(redoOn()) << round;
        EXPECT_FALSE(w->Saved) << round;
    }
    // The corrected table passes its own check.
    ASSERT_TRUE(check(true));
    EXPECT_EQ(shown.runs, c.remaining.isEmpty() ? 0 : 1);
    EXPECT_FALSE(shown.fixEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    , EditCommandsCorrection,
    ::testing::Values(
        // Two duplicate groups out of TIN order, wrong numbers, no totals.
        CorrectionCase{"DuplicatesNumbersNoTotals",
                       false,
                       {{5, "2020202020", 100},
                        {7, "1010101010", 30},
                        {9, "2020202020", 20},
                        {2, "1010101010", 5},
                        {kDirector},
                        {kAccountant}},
                       {kTitleSums, kTitleTotals, kTitleNumbering, kTitleOrder,
                        kTitleDuplicate + QStringLiteral(" (2)")},
                       {},
                       {1, 2, kDirector, kAccountant, kTotals},
                       {"1010101010", "2020202020", "", "", ""},
                       {35, 120, 0, 0, 155}},
        // Heads after the totals by the setting; the records stored the other way round.
        CorrectionCase{"HeadsAfterTotals",
                       true,
                       {{1, "1010101010", 10},
                        {2, "2020202020", 20},
                        {kDirector},
                        {kAccountant},
                        {kTotals, "", 30}},
                       {kTitleOrder},
                       {},
                       {1, 2, kTotals, kDirector, kAccountant},
                       {"1010101010", "2020202020", "", "", ""},
                       {10, 20, 30, 0, 0}},
        // A manual finding stays listed; the automatic ones are gone.
        CorrectionCase{"ManualFindingRemains",
                       false,
                       {{1, "1010101010", 10, 7},
                        {1, "1010101010", 5, 7},
                        {kDirector},
                        {kAccountant},
                        {kTotals, "", 15}},
                       {kTitleDuplicate, kTitleIncome + QStringLiteral(" (2)")},
                       {kTitleIncome + QStringLiteral(" (2)")},
                       {1, kDirector, kAccountant, kTotals},
                       {"1010101010", "", "", ""},
                       {15, 0, 0, 15}}),
    [](const ::testing::TestParamInfo<CorrectionCase>& info) { return info.param.name; });

// ------------------------------------------------------------------------------ views and orders

TEST_F(EditCommandsTest, CheckAndCorrectionKeepTheOnePersonViewAndTheSortOrder) {
    start();
    DocumentWindow* w = open(QStringLiteral("view.dbf"), {{1, "2020202020", 100},
                                                          {2, "1010101010", 30},
                                                          {3, "2020202020", 20},
                                                          {4, "3030303030", 5},
                                                          {kDirector},
                                                          {kAccountant},
                                                          {kTotals, "", 155}});
    ASSERT_NE(w, nullptr);
    w->cbSort->setCurrentIndex(1); // by NP
    ASSERT_EQ(w->tblData.tagName(w->tblData.order()), "NP");
    // The one-person view of the second record, 1010101010.
    w->tblData.go(2);
    w->cbMan->setChecked(true);
    ASSERT_EQ(w->model()->rowCount(), 1);
    const QString viewCaption = w->windowTitle();
    ASSERT_TRUE(viewCaption.endsWith(QStringLiteral(" (фильтр)")));

    auto expectView = [&](int rows, const char* when) {
        EXPECT_TRUE(w->cbMan->isChecked()) << when;
        EXPECT_EQ(w->windowTitle(), viewCaption) << when;
        EXPECT_EQ(w->model()->rowCount(), rows) << when;
        EXPECT_EQ(w->tblData.tagName(w->tblData.order()), "NP") << when;
        EXPECT_EQ(w->cbSort->currentIndex(), 1) << when;
        EXPECT_EQ(fromDbfTrimmed(w->tblData.getString("TIN")), QStringLiteral("1010101010"))
            << when;
    };

    ASSERT_TRUE(check(false));
    ASSERT_EQ(shown.runs, 1);
    expectView(1, "after the check");

    // The other person is merged by the correction; the view still shows the same person.
    w->cbMan->setChecked(false);
    w->tblData.go(1); // 2020202020
    w->cbMan->setChecked(true);
    ASSERT_EQ(w->model()->rowCount(), 2);
    const QString otherCaption = w->windowTitle();
    ASSERT_TRUE(check(true));
    EXPECT_TRUE(onlyNoFindingsMessage()) << user.texts().join('|').toStdString();
    EXPECT_TRUE(w->cbMan->isChecked());
    EXPECT_EQ(w->windowTitle(), otherCaption);
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->tblData.tagName(w->tblData.order()), "NP");
    EXPECT_DOUBLE_EQ(w->tblData.getDouble("S_DOX"), 120);

    // Undo and Redo keep them too.
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo")));
    settle();
    EXPECT_TRUE(w->cbMan->isChecked());
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(w->tblData.tagName(w->tblData.order()), "NP");
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditRedo")));
    settle();
    EXPECT_TRUE(w->cbMan->isChecked());
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->tblData.tagName(w->tblData.order()), "NP");
}

// ------------------------------------------------------------------------------ stopping

TEST_F(EditCommandsTest, EscDuringTheCheckShowsNothing) {
    start();
    std::vector<Row> rows;
    for (int i = 0; i < 50; ++i) rows.push_back({i + 1, "2020202020", 1}); // all duplicates
    DocumentWindow* w = open(QStringLiteral("stop.dbf"), rows);
    ASSERT_NE(w, nullptr);
    const QByteArray before = bytesOf(w->WorkingCopyName);

    // Waiting until the pass lets events run: then Esc reaches the stop button.
    QCoreApplication::postEvent(frame->btStop(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ASSERT_TRUE(check(true));
    EXPECT_EQ(shown.runs, 0);
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_TRUE(w->Saved);
    EXPECT_FALSE(undoOn());
    EXPECT_FALSE(redoOn());
    EXPECT_FALSE(frame->Busy());
    EXPECT_TRUE(w->isEnabled() && frame->toolBar()->isEnabled());
    EXPECT_EQ(w->model()->rowCount(), 50);
    // The half-written corrected copy does not stay behind.
    EXPECT_FALSE(QFileInfo::exists(RedoTableFile(w->WorkingCopyName)));

    // The stop is not left behind for the next check.
    ASSERT_TRUE(check(false));
    EXPECT_EQ(shown.runs, 1);
}

// ------------------------------------------------------------------------------ windows

TEST_F(EditCommandsTest, SwitchingWindowsFollowsTheActiveWindowsSnapshots) {
    start();
    DocumentWindow* a = open(
        QStringLiteral("a.dbf"),
        {{1, "1010101010", 1}, {2, "1010101010", 2}, {kDirector}, {kAccountant}, {kTotals, "", 3}});
    ASSERT_NE(a, nullptr);
    QMdiSubWindow* subA = frame->activeWindow();
    ASSERT_TRUE(check(true));
    ASSERT_EQ(shown.runs, 1);
    ASSERT_TRUE(undoOn());

    DocumentWindow* b = open(QStringLiteral("b.dbf"), kClean);
    ASSERT_NE(b, nullptr);
    QMdiSubWindow* subB = frame->activeWindow();
    ASSERT_NE(subA, subB);

    auto activate = [&](QMdiSubWindow* sub) {
        frame->mdiArea()->setActiveSubWindow(sub);
        settle();
    };
    const struct {
        QMdiSubWindow* window;
        const char* command; // run in that window before looking, or nullptr
        bool undo, redo;
    } steps[] = {
        {subB, nullptr, false, false},     {subA, nullptr, true, false},
        {subA, "mnEditUndo", false, true}, {subB, nullptr, false, false},
        {subA, nullptr, false, true},      {subA, "mnEditRedo", true, false},
        {subB, nullptr, false, false},
    };
    int n = 0;
    for (const auto& s : steps) {
        activate(s.window);
        ASSERT_EQ(frame->activeWindow(), s.window) << n;
        if (s.command) {
            ASSERT_TRUE(frame->runMenuCommand(QLatin1String(s.command))) << n;
            settle();
        }
        EXPECT_EQ(undoOn(), s.undo) << n;
        EXPECT_EQ(redoOn(), s.redo) << n;
        ++n;
    }
    EXPECT_EQ(b->tblData.recordCount(), kClean.size());
    EXPECT_EQ(a->tblData.recordCount(), 4u);
}

// Closing the window takes the snapshot files with it.
TEST_F(EditCommandsTest, ClosingTheWindowRemovesEverySnapshotFile) {
    start();
    DocumentWindow* w = open(QStringLiteral("close.dbf"),
                             {{1, "1010101010", 1}, {2, "1010101010", 2}, {3, "2020202020", 3}});
    ASSERT_NE(w, nullptr);
    const QString copy = w->WorkingCopyName;
    ASSERT_TRUE(check(true));
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo")));
    settle();
    ASSERT_TRUE(redoOn());
    user.answers << MsgResult::No; // no save, whatever Saved says
    frame->mnFileCloseClick();
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    for (const QString& f :
         {copy, UndoTableFile(copy), UndoIndexFile(copy), RedoTableFile(copy), RedoIndexFile(copy)})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

// A correction that cannot be applied is a failure: it is reported, the findings stay listed and
// the table is as the check found it.
TEST_F(EditCommandsTest, ACorrectionWhoseCopyIsGoneIsReportedAndKeepsTheFindings) {
    start();
    DocumentWindow* w = open(QStringLiteral("gone.dbf"),
                             {{1, "1010101010", 1}, {2, "1010101010", 2}, {3, "2020202020", 3}});
    ASSERT_NE(w, nullptr);
    const QByteArray before = bytesOf(w->WorkingCopyName);
    beforeFix = [w] { QFile::remove(RedoTableFile(w->WorkingCopyName)); };
    ASSERT_TRUE(check(true));
    ASSERT_EQ(shown.runs, 1);
    ASSERT_TRUE(shown.fixEnabled);
    ASSERT_EQ(user.messages.size(), 1) << user.texts().join('|').toStdString();
    EXPECT_EQ(user.messages[0].caption, kProgramCaption);
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
    EXPECT_NE(user.messages[0].text, kNoFindings);
    EXPECT_EQ(shown.captionsAfter, shown.captions);
    EXPECT_TRUE(shown.fixEnabledAfter);
    EXPECT_TRUE(shown.visibleAfter);
    EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
    EXPECT_TRUE(w->Saved);
    EXPECT_FALSE(undoOn());
    EXPECT_EQ(w->model()->rowCount(), 3);
}

// ------------------------------------------------------------------------------ saved state

// One person twice under one income kind: the check has something to correct.
const std::vector<Row> kOnePersonTwice = {
    {1, "1010101010", 1}, {2, "1010101010", 2}, {kDirector}, {kAccountant}, {kTotals, "", 3}};

// Undo of the correction gives the window back the saved state it had before the correction,
// whatever a bulk change in another window left in the program-wide mark.
TEST_F(EditCommandsTest, UndoOfTheCorrectionRestoresTheSavedStateItReplaced) {
    const struct {
        bool typedBefore;  // the window has unsaved typing when it is corrected
        bool otherUnsaved; // the other window's snapshot was taken with unsaved changes
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "typed " << c.typedBefore << ", other unsaved " << c.otherUnsaved);
        SetUp(); // a fresh program folder each time
        start();
        DocumentWindow* other = open(QStringLiteral("other.dbf"), kClean);
        ASSERT_NE(other, nullptr);
        if (c.otherUnsaved) type(other, 0, "S_TAXN", QStringLiteral("1"));
        ASSERT_EQ(other->Saved, !c.otherUnsaved);
        TakeUndoSnapshot(other->tblData, other->Saved); // as a bulk change there does
        other->reloadTable(
            {other->OrderFio, other->OrderTin, other->OrderTabn, other->OrderNp, other->OrderTop});

        DocumentWindow* w = open(QStringLiteral("w.dbf"), kOnePersonTwice);
        ASSERT_NE(w, nullptr);
        if (c.typedBefore) type(w, 0, "S_TAXN", QStringLiteral("0,5"));
        ASSERT_EQ(w->Saved, !c.typedBefore);
        const QByteArray before = bytesOf(w->WorkingCopyName);
        ASSERT_TRUE(check(true));
        ASSERT_EQ(shown.runs, 1);
        ASSERT_FALSE(w->Saved);
        ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo")));
        settle();
        EXPECT_EQ(bytesOf(w->WorkingCopyName), before);
        EXPECT_EQ(w->Saved, !c.typedBefore);

        // Closing asks exactly when something would be lost.
        user.clear();
        user.answers << MsgResult::No;
        frame->mnFileCloseClick();
        settle();
        EXPECT_EQ(user.messages.size(), c.typedBefore ? 1 : 0)
            << user.texts().join('|').toStdString();
        frame.reset();
    }
}

// After a save the file is what counts: an Undo or Redo leaves the window saved only when it
// shows the file's state again.
TEST_F(EditCommandsTest, AfterASaveUndoAndRedoCountAsSavedOnlyWhenTheyMatchTheFile) {
    const struct {
        const char* steps; // after the correction: u Undo, r Redo, s Save
        bool saved;        // at the end
    } cases[] = {
        {"su", false}, {"ursu", false}, {"usru", true}, {"us", true}, {"sur", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        SetUp();
        start();
        DocumentWindow* w = open(QStringLiteral("w.dbf"), kOnePersonTwice);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(check(true));
        ASSERT_EQ(shown.runs, 1);
        for (const char* step = c.steps; *step; ++step) {
            const char* command = *step == 'u'   ? "mnEditUndo"
                                  : *step == 'r' ? "mnEditRedo"
                                                 : "mnFileSave";
            ASSERT_TRUE(frame->runMenuCommand(QLatin1String(command))) << command;
            settle();
        }
        EXPECT_EQ(w->Saved, c.saved);
        // Closing asks exactly when the window differs from the file.
        user.clear();
        user.answers << MsgResult::No;
        frame->mnFileCloseClick();
        settle();
        EXPECT_EQ(user.messages.size(), c.saved ? 0 : 1) << user.texts().join('|').toStdString();
        frame.reset();
    }
}

// After an Undo the redo table is the check's file: a later check replaces it with its own copy
// while the old index file stays. Redo then brings that copy with tags that fit it.
TEST_F(EditCommandsTest, ACheckClosedWithoutCorrectionOffersNoRedo) {
    start();
    DocumentWindow* w = open(QStringLiteral("redo.dbf"),
                             {{1, "1010101010", 1}, {2, "1010101010", 2}, {3, "2020202020", 3}});
    ASSERT_NE(w, nullptr);
    w->cbSort->setCurrentIndex(1); // by NP
    ASSERT_TRUE(check(true));
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo")));
    settle();
    ASSERT_TRUE(redoOn());
    // The next check writes its own corrected copy over the redo table: declined, it must not
    // come back through Redo.
    type(w, 2, "TIN", QStringLiteral("1010101010"));
    ASSERT_TRUE(check(false));
    ASSERT_EQ(shown.runs, 1);
    EXPECT_FALSE(redoOn());
    EXPECT_FALSE(frame->runMenuCommand(QStringLiteral("mnEditRedo")));
    EXPECT_EQ(w->tblData.recordCount(), 3u);
    EXPECT_EQ(w->tblData.tagName(w->tblData.order()), "NP");
}
