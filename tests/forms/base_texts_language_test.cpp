// The texts of the engine, storage and the check in both languages, through the real translation.
#include "checking/checkrules.h"
#include "core/language.h"
#include "dbf/expr.h"
#include "storage/convert.h"
#include "storage/documents.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// The loop ends with Ukrainian installed, so TearDown puts Russian back for tests that run later
// in the same process, even when an assertion fails midway.
class BaseTextsLanguageTest : public ::testing::Test {
protected:
    void TearDown() override { InstallLanguage(Language::Russian); }
};

// Parses with an empty second argument, so the name X resolves to no field, and hands back the
// error's text. If nothing is thrown, the test is marked failed and an empty string is returned.
std::string expressionError(const std::string& text) {
    try {
        dbf::expr::Expression::parse(text, {});
    } catch (const dbf::Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no dbf::Error thrown";
    return {};
}

} // namespace

TEST_F(BaseTextsLanguageTest, InBothLanguages) {
    const struct {
        Language language;
        const char *dialogTitle, *cancel, *finding, *filterSuffix, *expression;
    } cases[] = {
        {Language::Russian, "Преобразование файла", "О&тмена",
         "Значение \"ИДЕН.КОД\" не допустимо (2)", " (фильтр)",
         "Неизвестное поле \"X\" в позиции 1 выражения \"X\""},
        {Language::Ukrainian, "Перетворення файлу", "&Скасувати",
         "Значення \"ІДЕНТ.КОД\" неприпустиме (2)", " (фільтр)",
         "Невідоме поле \"X\" у позиції 1 виразу \"X\""},
    };
    // The language goes in before the dialog and the rule table are made, and both are made anew
    // on each pass, so no text is carried over from the previous language.
    for (const auto& c : cases) {
        InstallLanguage(c.language);
        // a dialog of a namespace: its context is the one its tr() asks for
        ConvertQuestionDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.dialogTitle));
        EXPECT_EQ(dialog.btnCancel->text(), QString::fromUtf8(c.cancel));
        RuleTable rules = DefaultCheckRules();
        rules[RuleTin].Count = 2;
        EXPECT_EQ(FindingCaption(rules[RuleTin]), QString::fromUtf8(c.finding));
        // what a script reads stays the source text
        EXPECT_EQ(rules[RuleTin].Title, QStringLiteral("Значение \"ИДЕН.КОД\" не допустимо"));
        EXPECT_EQ(FilterCaptionSuffix(), QString::fromUtf8(c.filterSuffix));
        // The suffix is cut in the language in force: under Ukrainian " (фільтр)" is added and
        // must come off again, leaving the bare form name.
        EXPECT_EQ(ShortCaption(QStringLiteral("Форма 1ДФ 'A.1'") + FilterCaptionSuffix()),
                  QStringLiteral("Форма 1ДФ 'A.1'"));
        EXPECT_EQ(expressionError("X"), c.expression);
    }
}
