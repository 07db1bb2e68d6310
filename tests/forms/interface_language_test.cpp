// Key texts in both languages, from the code that shows them.
#include "core/language.h"
#include "core/settings.h"
#include "forms/report_frame_fixture.h"

#include <QMenuBar>
#include <QProcess>

using namespace talver;
using namespace talver::test;

namespace {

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
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("LANGUAGE"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TALVER_CLI_PATH), args);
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
    EXPECT_TRUE(cliError("C.UTF-8", args).contains(ru));
    EXPECT_TRUE(cliError("ru_UA.UTF-8", args).contains(ru));
    EXPECT_TRUE(cliError("uk_UA.UTF-8", args).contains(uk));
    writeValue(ini(), QStringLiteral("Turning"), QStringLiteral("Language"), QStringLiteral("ru"));
    EXPECT_TRUE(cliError("uk_UA.UTF-8", args).contains(ru));
    writeValue(ini(), QStringLiteral("Turning"), QStringLiteral("Language"), QStringLiteral("uk"));
    EXPECT_TRUE(cliError("en_US.UTF-8", args).contains(uk));
}
