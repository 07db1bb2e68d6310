// Key texts in both languages, from the code that shows them.
#include "core/language.h"
#include "core/settings.h"
#include "editing/deletion.h"
#include "forms/report_frame_fixture.h"
#include "options/optionfields.h"

#include <QMenuBar>
#include <QProcess>

using namespace talver;
using namespace talver::test;

namespace {

// Checks menu titles, command-line errors, the deletion question and the refused-number text in
// Russian and Ukrainian. Most tests call InstallLanguage and then ask the code under test for its
// text. The command-line test starts a separate process instead, which takes its language from the
// environment and the settings file. An installed language outlasts the test that set it, so
// TearDown goes back to Russian.
class InterfaceLanguageTest : public ReportFrameTest {
protected:
    void TearDown() override {
        ReportFrameTest::TearDown();
        InstallLanguage(Language::Russian);
    }

    QStringList menuTitles() {
        QStringList titles;
        for (const QAction* a : frame->menuBar()->actions()) titles << a->text();
        return titles;
    }

    // talver-cli as a process under the locale `lang`, on this test's program folder.
    QString cliError(const char* lang, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TALVER_HOME"), home->path());
        env.insert(QStringLiteral("LANG"), QLatin1String(lang));
        // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can override the choice
        // of message language, so values inherited from the developer's shell would mask lang.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("LANGUAGE"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TALVER_CLI_PATH), args);
        // ASSERT cannot be used in a function that returns a value. After a timeout the failure is
        // recorded and whatever reached standard error is still returned.
        EXPECT_TRUE(p.waitForFinished(20000));
        return QString::fromUtf8(p.readAllStandardError());
    }
};

} // namespace

TEST_F(InterfaceLanguageTest, MainMenu) {
    const struct {
        Language language;
        QStringList titles;
    } cases[] = {
        {Language::Russian, {"&Файл", "&Правка", "&Вид", "Се&рвис", "&Окно", "&Справка"}},
        {Language::Ukrainian, {"&Файл", "&Правка", "&Вигляд", "Се&рвіс", "В&ікно", "&Довідка"}},
    };
    for (const auto& c : cases) {
        // The language goes in before the frame is built, and the frame is dropped after each
        // pass, so every menu is created under the language being checked.
        InstallLanguage(c.language);
        makeFrame();
        EXPECT_EQ(menuTitles(), c.titles);
        frame.reset();
    }
}

TEST_F(InterfaceLanguageTest, TalverCliFollowsTheLocaleUnlessTheSettingSaysOtherwise) {
    const QStringList args{QStringLiteral("check"), home->filePath(QStringLiteral("none.1"))};
    const QString ru = QStringLiteral("Не удалось открыть файл"),
                  uk = QStringLiteral("Не вдалося відкрити файл");
    // With no language written by the test yet, the locale decides. Its language part counts, not
    // the territory: ru_UA gives Russian and uk_UA Ukrainian, while C falls to Russian.
    EXPECT_TRUE(cliError("C.UTF-8", args).contains(ru));
    EXPECT_TRUE(cliError("ru_UA.UTF-8", args).contains(ru));
    EXPECT_TRUE(cliError("uk_UA.UTF-8", args).contains(uk));
    // From here the stored setting must win over the locale, first ru under uk_UA, then uk under
    // en_US.
    writeValue(ini(), QStringLiteral("Turning"), QStringLiteral("Language"), QStringLiteral("ru"));
    EXPECT_TRUE(cliError("uk_UA.UTF-8", args).contains(ru));
    writeValue(ini(), QStringLiteral("Turning"), QStringLiteral("Language"), QStringLiteral("uk"));
    EXPECT_TRUE(cliError("en_US.UTF-8", args).contains(uk));
}

TEST_F(InterfaceLanguageTest, DeletionQuestionInItsPluralForms) {
    // The last digit picks the form, except that 11 to 14 take the third one: 21 reads like 1 and
    // 104 like 3, but 11 and 112 read like 5.
    const struct {
        int n;
        const char *ru, *uk;
    } cases[] = {
        {1, "Удалить 1 отмеченную запись?", "Видалити 1 позначений запис?"},
        {3, "Удалить 3 отмеченные записи?", "Видалити 3 позначені записи?"},
        {5, "Удалить 5 отмеченных записей?", "Видалити 5 позначених записів?"},
        {11, "Удалить 11 отмеченных записей?", "Видалити 11 позначених записів?"},
        {21, "Удалить 21 отмеченную запись?", "Видалити 21 позначений запис?"},
        {104, "Удалить 104 отмеченные записи?", "Видалити 104 позначені записи?"},
        {112, "Удалить 112 отмеченных записей?", "Видалити 112 позначених записів?"},
    };
    for (const auto& c : cases) {
        InstallLanguage(Language::Russian);
        EXPECT_EQ(DeleteMarkedQuestion(c.n), QString::fromUtf8(c.ru));
        InstallLanguage(Language::Ukrainian);
        EXPECT_EQ(DeleteMarkedQuestion(c.n), QString::fromUtf8(c.uk));
    }
}

TEST_F(InterfaceLanguageTest, RefusedValue) {
    InstallLanguage(Language::Ukrainian);
    // The user's text is put in as typed, "%1" included.
    EXPECT_EQ(NumericValueError(QStringLiteral("12%1")),
              QStringLiteral("'12%1' - неприпустиме числове значення"));
    InstallLanguage(Language::Russian);
    EXPECT_EQ(NumericValueError(QStringLiteral("12%1")),
              QStringLiteral("'12%1' - недопустимое числовое значение"));
}
