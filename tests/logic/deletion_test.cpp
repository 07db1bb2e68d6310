/*
 * Checks the Russian question put before marked records are deleted, first the noun's form for
 * each count, then the yes/no answer, using a scripted interaction that hands out prepared answers
 * and keeps the messages shown.
 */
#include "editing/deletion.h"

#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

using namespace talver;

TEST(AskDeleteMarked, PluralFormsOfTheNumber) {
    const char* const one = " отмеченную запись?";
    const char* const few = " отмеченные записи?";
    const char* const many = " отмеченных записей?";
    // The last two digits count before the last one: 11, 12, 111 and 112 take the form of 5, while
    // 21, 101 and 1001 take the singular.
    const std::pair<int, const char*> cases[] = {
        {1, one},    {21, one},   {101, one},  {2, few},    {3, few},    {4, few},     {22, few},
        {104, few},  {5, many},   {11, many},  {12, many},  {14, many},  {20, many},   {25, many},
        {100, many}, {111, many}, {112, many}, {114, many}, {1001, one}, {99990, many}};
    for (const auto& [n, noun] : cases)
        EXPECT_EQ(DeleteMarkedQuestion(n),
                  QStringLiteral("Удалить ") + QString::number(n) + QString::fromUtf8(noun))
            << n;
}

TEST(AskDeleteMarked, AsksYesOrNoUnderItsCaption) {
    test::ScriptedInteraction ui;
    ui.answers = {MsgResult::No, MsgResult::Yes};
    EXPECT_FALSE(AskDeleteMarked(ui, 3));
    EXPECT_TRUE(AskDeleteMarked(ui, 3));
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].caption, QStringLiteral("Удаление"));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
}
