// The general error guard: what an event handler, a timer or a command throws is shown, and the
// program goes on.
#include "app/application.h"
#include "core/apptitle.h"
#include "core/errors.h"
#include "support/scripted_interaction.h"

#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace talver;
using namespace talver::test;

namespace {

// Throws exceptions of several types inside timer callbacks and guarded(), and checks that one
// error message comes out of each. The fixture puts its own title and a scripted interaction into
// the running application before each test. The tests then raise something and read what the
// interaction recorded.
class GeneralErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousTitle_ = talver::ApplicationTitle();
        talver::SetApplicationTitle(QStringLiteral("ТОВ Тест - Тальвер"));
        app()->setInteraction(&user);
    }
    void TearDown() override {
        // The application outlives the fixture, so it must drop its pointer to user before that
        // member is destroyed.
        app()->setInteraction(nullptr);
        talver::SetApplicationTitle(previousTitle_);
    }
    // The cast is unchecked: the test program must have created an Application, not a plain
    // QCoreApplication.
    static Application* app() { return static_cast<Application*>(QCoreApplication::instance()); }

    ScriptedInteraction user;

private:
    QString previousTitle_;
};

struct Case {
    const char* name;
    std::function<void()> raise;
    QString text;
};

} // namespace

TEST_F(GeneralErrorTest, ATimerThatThrowsIsShownAndTheLoopGoesOn) {
    // The first two cases carry a text that must appear unchanged; bad_alloc and the int expect
    // fixed texts instead.
    const QList<Case> cases = {
        {"engine", [] { throw std::runtime_error("Неизвестное поле FULLNAME"); },
         QStringLiteral("Неизвестное поле FULLNAME")},
        {"own", [] { throw EFile(QStringLiteral("Ошибка создания временного файла tbl")); },
         QStringLiteral("Ошибка создания временного файла tbl")},
        {"memory", [] { throw std::bad_alloc(); },
         QStringLiteral("Недостаточно памяти для выполнения операции.")},
        {"other", [] { throw 42; }, QStringLiteral("Неизвестная ошибка.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.clear();
        bool later = false;
        QTimer::singleShot(0, c.raise);
        // Started after the throwing timer, so later shows whether the loop still delivers events
        // once an exception has passed through.
        QTimer::singleShot(0, [&later] { later = true; });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // ASSERT rather than EXPECT, because the lines below index messages[0].
        ASSERT_EQ(user.messages.size(), 1);
        EXPECT_EQ(user.messages[0].caption, QStringLiteral("ТОВ Тест - Тальвер"));
        EXPECT_EQ(user.messages[0].text, c.text);
        EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(user.messages[0].buttons, MsgButtons::Ok);
        EXPECT_TRUE(later);
    }
}

TEST_F(GeneralErrorTest, StartUpWorkRunsUnderTheSameGuard) {
    app()->guarded([] { throw std::runtime_error("Ошибка при запуске"); });
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Ошибка при запуске"));
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("ТОВ Тест - Тальвер"));
}
