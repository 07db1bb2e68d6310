/*
 * Drives the dialog that lists the findings of a table check, without a user at the screen. Each
 * test sets counts in a rule table the dialog was built over, calls ShowFindings, then compares
 * the rows, their icons and the state of the correction button. With no count set, a message
 * replaces the list. Tests that go on to correct set the `correction` callback first, then press
 * the button or call its handler. Messages land in the scripted interaction, where they can be
 * counted and read.
 */
#include "checking/checkresultsdialog.h"
#include "core/errors.h"
#include "support/scripted_interaction.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace talver;
using talver::test::ScriptedInteraction;

namespace {

class CheckDialog : public ::testing::Test {
protected:
    // Rows from top to bottom, so comparing with a list checks both the texts and their order.
    QStringList captions() const {
        QStringList out;
        for (int i = 0; i < dialog.lstErrors->topLevelItemCount(); ++i)
            out << dialog.lstErrors->topLevelItem(i)->text(0);
        return out;
    }
    int image(int row) const {
        return dialog.lstErrors->topLevelItem(row)->data(0, CheckResultsDialog::ImageRole).toInt();
    }
    // Requires exactly one message, so it also fails when the notice comes twice or follows
    // another message.
    bool noFindingsShown() const {
        return ui.messages.size() == 1 && ui.messages[0].caption == "Проверка" &&
               ui.messages[0].text == "Проверка таблицы закончена. Ошибок нет." &&
               ui.messages[0].icon == MsgIcon::Information;
    }

    // Members are built in the order declared and destroyed in reverse: `ui` and `rules` must stay
    // above `dialog`, which is constructed from both. Counts set after that still reach the
    // dialog.
    ScriptedInteraction ui;
    RuleTable rules = DefaultCheckRules();
    CheckResultsDialog dialog{ui, rules};
};

} // namespace

TEST_F(CheckDialog, Controls) {
    EXPECT_EQ(dialog.windowTitle(), "Проверка файла");
    EXPECT_EQ(dialog.btFix->text(), "Автоисправление");
    EXPECT_EQ(dialog.btClose->text(), "Закрыть");
    EXPECT_TRUE(dialog.lstErrors->isHeaderHidden());
    EXPECT_EQ(dialog.lstErrors->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(dialog.lstErrors->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // QIcon::pixmap gives a null or smaller pixmap when the image is missing or too small, so the
    // exact size shows that each icon has a picture of at least 22 pixels.
    for (const QIcon& icon : dialog.ImageList1)
        EXPECT_EQ(icon.pixmap(22, 22).size(), QSize(22, 22));
}

// Counts are set with income first, yet the year finding must come first: the rows do not follow
// the order of setting. A count of 2 adds " (2)" to the title, a count of 1 adds nothing.
TEST_F(CheckDialog, OnlyManualFindingsLeaveTheCorrectionDisabled) {
    rules[RuleIncome].Count = 2;
    rules[RuleYear].Count = 1;
    rules[RuleLimit].Count = 1;
    EXPECT_TRUE(dialog.ShowFindings());
    EXPECT_EQ(captions(), (QStringList{"Значения \"ГОД\" не допустимы или разные",
                                       "Значение \"ВИД ДОХОДА\" не допустимо (2)",
                                       "Превышено допустимое количество записей"}));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(image(row), CheckResultsDialog::ImageManual) << row;
    EXPECT_FALSE(dialog.btFix->isEnabled());
    EXPECT_TRUE(ui.messages.isEmpty());
}

// One repairable finding is enough to enable the button, even beside a manual one. RuleRole holds
// the rule's index in the table, which leads from a row back to its hint.
TEST_F(CheckDialog, CountFollowsTheTitleAndTipsAreTheHints) {
    rules[RuleDuplicate].Count = 3;
    rules[RuleTin].Count = 1;
    ASSERT_TRUE(dialog.ShowFindings());
    EXPECT_EQ(captions(), (QStringList{"Пара \"ИДЕН.КОД + ПРИЗНАК ДОХОДА\" не уникальна (3)",
                                       "Значение \"ИДЕН.КОД\" не допустимо"}));
    EXPECT_EQ(image(0), CheckResultsDialog::ImageRepaired);
    EXPECT_EQ(image(1), CheckResultsDialog::ImageManual);
    EXPECT_TRUE(dialog.btFix->isEnabled());
    for (int row = 0; row < 2; ++row) {
        QTreeWidgetItem* item = dialog.lstErrors->topLevelItem(row);
        const int rule = item->data(0, CheckResultsDialog::RuleRole).toInt();
        EXPECT_EQ(dialog.lstErrorsInfoTip(item), rules[std::size_t(rule)].Hint);
        EXPECT_EQ(item->toolTip(0), rules[std::size_t(rule)].Hint);
    }
    EXPECT_EQ(dialog.lstErrors->topLevelItem(0)->data(0, CheckResultsDialog::RuleRole).toInt(),
              RuleDuplicate);
}

TEST_F(CheckDialog, NoFindingsShowOnlyTheMessage) {
    EXPECT_FALSE(dialog.ShowFindings());
    EXPECT_TRUE(noFindingsShown());
    EXPECT_EQ(dialog.lstErrors->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.isVisible());
}

// The callback only counts its calls and leaves the rules alone, so the zero count at the end is
// the dialog's doing. With nothing left to list, it gives the no-findings message and closes.
TEST_F(CheckDialog, CorrectionOfOnlyAutomaticFindingsClosesTheDialog) {
    rules[RuleDuplicate].Count = 2;
    rules[RuleTotalsSums].Count = 1;
    int corrections = 0;
    dialog.correction = [&] { ++corrections; };
    ASSERT_TRUE(dialog.ShowFindings());
    dialog.show();
    // The window has to be exposed before the simulated click, which goes through the button
    // itself instead of calling the handler.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.btFix, Qt::LeftButton);
    EXPECT_EQ(corrections, 1);
    EXPECT_TRUE(noFindingsShown());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rules[RuleDuplicate].Count, 0);
}

// The heads finding goes after the correction while the benefit finding keeps its count of 4. As
// only a manual one is left, the button turns off and no message appears.
TEST_F(CheckDialog, ManualFindingsRemainAfterTheCorrection) {
    rules[RuleHeads].Count = 1;
    rules[RuleBenefit].Count = 4;
    dialog.correction = [] {};
    ASSERT_TRUE(dialog.ShowFindings());
    dialog.show();
    dialog.btFixClick();
    EXPECT_EQ(captions(), QStringList{"Значение \"ВИД ЛЬГОТ\" не допустимо (4)"});
    EXPECT_FALSE(dialog.btFix->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(ui.messages.isEmpty());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// The exception must be caught inside btFixClick and shown as an error. The count stays at 1, so
// the finding is not taken for corrected.
TEST_F(CheckDialog, FailedCorrectionIsReportedAndTheListStays) {
    rules[RuleDuplicate].Count = 1;
    dialog.correction = [] { throw ProgramError(QStringLiteral("Файл занят")); };
    ASSERT_TRUE(dialog.ShowFindings());
    dialog.btFixClick();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Файл занят");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(rules[RuleDuplicate].Count, 1);
    EXPECT_EQ(captions().size(), 1);
}
