// Alt keys in either language: no two items of one menu, nor two top-level menus, share one.
#include "core/language.h"
#include "forms/report_frame_fixture.h"
#include "options/optionsdialog.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

using namespace talver;
using namespace talver::test;

namespace {

// The letter after a single '&', upper-cased; null when the text has none.
QChar accelerator(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// "menu: letter used by A and B" for every clash among `actions`.
QStringList clashes(const QString& where, const QList<QAction*>& actions) {
    QStringList found;
    QHash<QChar, QString> seen;
    for (const QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QChar key = accelerator(a->text());
        if (key.isNull()) continue;
        if (seen.contains(key))
            found << QStringLiteral("%1: %2 in \"%3\" and \"%4\"")
                         .arg(where, key, seen[key], a->text());
        else
            seen.insert(key, a->text());
    }
    return found;
}

QStringList menuClashes(QWidget* root) {
    QStringList found;
    if (auto* bar = root->findChild<QMenuBar*>())
        found << clashes(QStringLiteral("menu bar"), bar->actions());
    for (QMenu* menu : root->findChildren<QMenu*>()) {
        // The window menu of a document is Qt's own, with Qt's translations.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(menu->parentWidget());
            sub && sub->systemMenu() == menu)
            continue;
        emit menu->aboutToShow(); // the menus filled as they open (windows, recent files)
        found << clashes(menu->title().isEmpty() ? menu->objectName() : menu->title(),
                         menu->actions());
    }
    return found;
}

class AcceleratorTest : public ReportFrameTest, public ::testing::WithParamInterface<Language> {
protected:
    void TearDown() override {
        ReportFrameTest::TearDown();
        InstallLanguage(Language::Russian);
    }
};

} // namespace

TEST_P(AcceleratorTest, NoTwoItemsOfAMenuShareAnAltKey) {
    InstallLanguage(GetParam());
    makeFrame();
    writeReport(data(QStringLiteral("DA1.1")), {{1, "1010101010", 100, 18}});
    ASSERT_TRUE(openReport(data(QStringLiteral("DA1.1"))));
    EXPECT_EQ(menuClashes(frame.get()), QStringList());
    OptionsDialog* options = frame->optionsDialog();
    EXPECT_EQ(menuClashes(options), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AcceleratorTest,
                         ::testing::Values(Language::Russian, Language::Ukrainian),
                         [](const auto& info) {
                             return info.param == Language::Russian ? "Russian" : "Ukrainian";
                         });
