/*
 * Drives a MainWindow through its menus, toolbar, status bar and close event, and checks what the
 * user would see and what remains in the home folder. FrameTest gives each test its own home and a
 * scripted user; settings the frame must read at start are written before makeFrame(). Documents
 * are FakeDocument widgets whose fields a test sets by hand, and UpdateMenuItems() or a window
 * switch turns those fields into enabled commands. The frame writes its settings when destroyed,
 * so tests call frame.reset() before reading them back.
 */
#include "app/mainwindow.h"
#include "storage/layouts.h"

#include "core/apptitle.h"
#include "core/folders.h"
#include "core/settings.h"
#include "forms/frame_support.h"
#include "options/optionsdialog.h"
#include "support/scripted_interaction.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace talver;
using namespace talver::test;

namespace {

// A document window as the frame sees it.
class FakeDocument : public QWidget, public DocumentInterface {
public:
    // The tests write these fields directly. The frame is not told of a change, so a test must
    // call UpdateMenuItems() or activate another window before it checks the commands.
    bool isSaved = true;
    bool records = false;
    int marked = 0;
    QString copy;
    bool refuseClose = false;
    // A log owned by the test and shared by its documents; null means closings are not recorded.
    // It has to live as long as a document may still be closed.
    QStringList* closed = nullptr;
    // Counters rather than flags, so that a test can tell one call from several.
    int suspended = 0, resumed = 0, focused = 0;

    bool saved() const override { return isSaved; }
    bool hasRecord() const override { return records; }
    int markedCount() const override { return marked; }
    QString workingCopy() const override { return copy; }
    void suspendDisplay() override { ++suspended; }
    void resumeDisplay() override { ++resumed; }
    void focusGrid() override { ++focused; }

protected:
    // An ignored event keeps the window open and is how a document vetoes the shutdown. The title
    // is logged only after that check, so the log holds completed closings in their order and no
    // refused attempts.
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose) {
            event->ignore();
            return;
        }
        if (closed) closed->append(windowTitle());
        event->accept();
    }
};

// Separators become "-", so that one joined string shows both the order and the grouping of a
// menu. Hidden actions are listed too.
QStringList actionNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

// Creates an empty file, or empties an existing one. A failure is recorded, but the ASSERT returns
// only from here and the calling test goes on.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

class FrameTest : public ::testing::Test {
protected:
    TempHome home;
    ScriptedInteraction user;
    std::unique_ptr<MainWindow> frame;

    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    // The frame holds a pointer to user and writes its settings into home as it is destroyed, so
    // it has to go before both of them.
    void TearDown() override { frame.reset(); }

    // With shown false the frame is built but never displayed, which is enough for tests of
    // captions, settings and lookups. Focus, mouse and layout tests need it on the screen.
    MainWindow& makeFrame(bool shown = true) {
        // Empty reference tables, so that the first start asks nothing.
        const std::pair<const char*, const TableLayout& (*)()> tables[] = {
            {"spr.dbf", &StaffLayout}, {"ozn.dbf", &IncomeKindLayout}, {"lgt.dbf", &BenefitLayout}};
        // Existing tables are left alone, so a test may build several frames over the same home.
        for (const auto& [name, layout] : tables)
            if (!QFileInfo::exists(home.filePath(QLatin1String(name))))
                CreateTableFromLayout(home.filePath(QLatin1String(name)), layout());
        // The new frame is built before the assignment destroys an old one, which would then write
        // its settings after the new one had read them. Tests that build frames in a loop
        // therefore call frame.reset() at the end of each pass.
        frame = std::make_unique<MainWindow>(&user);
        if (shown) {
            frame->show();
            QApplication::processEvents();
        }
        return *frame;
    }

    // The title is given to both widgets: the document's goes into the closing log, the
    // subwindow's is what the area shows. The area owns the subwindow and that owns the document,
    // so the returned pointer dies with its window.
    FakeDocument* addDocument(const QString& title) {
        auto* document = new FakeDocument;
        document->setWindowTitle(title);
        QMdiSubWindow* window = frame->mdiArea()->addSubWindow(document);
        window->setWindowTitle(title);
        window->show();
        frame->mdiArea()->setActiveSubWindow(window);
        // Computes the commands from the document's default fields; what a test sets on the
        // returned document afterwards is not yet counted.
        frame->UpdateMenuItems();
        return document;
    }

    // addSubWindow() wraps the document in a subwindow that becomes its parent, so the way back is
    // the parent pointer.
    QMdiSubWindow* windowOf(FakeDocument* document) const {
        return qobject_cast<QMdiSubWindow*>(document->parentWidget());
    }

    // An unknown name fails the test and reads as disabled, so a misspelt item cannot pass
    // unnoticed in an EXPECT_FALSE.
    bool enabled(const char* name) const {
        const QAction* a = frame->menuItem(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    }

    // Every visible item of the menus and their submenus that is enabled.
    QSet<QString> enabledItems() const {
        QSet<QString> result;
        // A lambda cannot call itself by name, so it is held in a std::function that it captures
        // by reference.
        std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
            for (const QAction* a : menu->actions()) {
                // A hidden or unnamed item is skipped together with its submenu.
                if (a->isSeparator() || !a->isVisible() || a->objectName().isEmpty()) continue;
                if (a->isEnabled()) result.insert(a->objectName());
                // The submenu is entered even when its parent is disabled, so an enabled command
                // beneath a disabled parent still shows up in the set.
                if (a->menu()) walk(a->menu());
            }
        };
        // The walk starts inside the top menus, so the top entries themselves are not in the
        // result.
        for (const QAction* top : frame->menuBar()->actions()) walk(top->menu());
        return result;
    }

    QSet<QString> enabledButtons() const {
        QSet<QString> result;
        for (const QAction* a : frame->toolBar()->actions()) {
            // The separator's widget is not a QToolButton, so the cast gives null and it drops
            // out. The const_cast is needed because widgetForAction() takes a non-const action.
            auto* button = qobject_cast<QToolButton*>(
                frame->toolBar()->widgetForAction(const_cast<QAction*>(a)));
            // Visibility is asked of the action, since a toolbar shows and hides its widgets
            // through their actions; the enabled state is the button's own.
            if (button && a->isVisible() && button->isEnabled())
                result.insert(button->objectName());
        }
        return result;
    }

    QString ini() const { return home.filePath(QStringLiteral("talver.ini")); }
};

QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> result;
    for (const char* n : list) result.insert(QString::fromLatin1(n));
    return result;
}

} // namespace

TEST_F(FrameTest, MenusInOrder) {
    makeFrame(false);
    QStringList captions;
    for (const QAction* top : frame->menuBar()->actions()) captions << top->text();
    // The ampersands mark the access keys and are compared as well, so a moved access key fails
    // here.
    EXPECT_EQ(captions.join('|'), QStringLiteral("&Файл|&Правка|&Вид|Се&рвис|&Окно|&Справка"));

    const struct {
        const char* menu;
        const char* items;
    } menus[] = {
        {"mnFileMenu",
         "mnFileNew mnFileOpen mnFileRecent mnFileImportCsv mnFileExportCsv - mnFileSave "
         "mnFileSaveAs mnFileFloppy mnFileSaveAll - "
         "mnFileClose mnFileCloseAll - mnFilePrint - mnFileExit"},
        {"mnEditMenu", "mnEditUndo mnEditRedo - mnEditCut mnEditCopy mnEditPaste mnEditDel - "
                       "mnEditFind mnEditFindNext mnEditFindPrev"},
        {"mnViewMenu", "mnViewCol"},
        {"mnViewColMenu", "mnViewGridCol mnStandart - mnSaveTuning"},
        {"mnServiceMenu", "mnEditCheck mnViewSelect - mnEditAppoint mnEditAdd mnExport - "
                          "mnViewOptions"},
        {"mnViewSelectMenu", "mnViewSelectTIN mnViewSelectDOX mnViewSelectLGT mnViewSelectDEL"},
        {"mnWindowMenu", "mnWindowCascade mnWindowTile mnWindowArrange mnWindowMinimize"},
        {"mnHelpMenu", "mnHelpOpen mnHelpAbout"},
    };
    for (const auto& m : menus) {
        // findChild() searches the whole tree below the frame, so submenus such as mnViewColMenu
        // are found in the same way as the top menus.
        const QMenu* menu = frame->findChild<QMenu*>(QLatin1String(m.menu));
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(actionNames(menu).join(' ').toStdString(), m.items) << m.menu;
    }
    EXPECT_TRUE(frame->menuItem(QStringLiteral("mnHelpOpen"))->isVisible());
}

TEST_F(FrameTest, MenuCaptionsShortcutsAndHints) {
    makeFrame(false);
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        const char* hint;
    } items[] = {
        {"mnFileOpen", "Открыть", "Ctrl+O", "Открыть сушествующий файл"},
        {"mnFileFloppy", "Сохранить на дискету", "", ""},
        {"mnFileClose", "Закрыть", "Ctrl+F4", "Закрыть текущий файл"},
        {"mnFilePrint", "Печать", "F9", "Просмотр и печать документа"},
        {"mnEditRedo", "Повторить", "Ctrl+Shift+Z", "Вернуть изменения обратно"},
        {"mnEditPaste", "Вставить", "Ctrl+V", "Вставить из  буфера обмена"},
        {"mnEditDel", "Удалить", "Del", "Удалить"},
        {"mnEditFindNext", "Найти далее", "F3", "Продолжить поиск"},
        {"mnEditFindPrev", "Найти предыдущее", "Shift+F3", "Искать назад к началу таблицы"},
        {"mnViewCol", "Настройка столбцов", "", "Настройка столбцов таблицы"},
        {"mnStandart", "Стандартная установка", "", "Выставить столбцы по-умолчанию"},
        {"mnEditCheck", "Проверка", "F7", "Проверка файла "},
        {"mnViewSelectDEL", "С неверным признаком удаления", "Ctrl+4", ""},
        {"mnEditAppoint", "Заполнить", "F5", "Заполнить поля отмеченных записей"},
        {"mnExport", "Экспорт в список", "Ctrl+E",
         "Добавить информацию из отмеченных в списочный состав"},
        {"mnViewOptions", "Параметры...", "F10", "Настройка различных параметров"},
        {"mnWindowCascade", "&Каскадом", "", "Расположить окна с  перекрытием"},
        {"mnWindowArrange", "&Упорядочить значки", "",
         "Выстроить значки окон в нижней части основного окна"},
        {"mnHelpAbout", "О программе", "", "Краткая информация о программе"},
    };
    // Captions and hints are compared character by character, including double and trailing
    // spaces. An empty string means that the item must have no shortcut or no hint.
    for (const auto& item : items) {
        const QAction* a = frame->menuItem(QLatin1String(item.name));
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text().toStdString(), item.caption) << item.name;
        // PortableText gives "Ctrl+O" on every platform and in every interface language, where the
        // native text could differ.
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText).toStdString(), item.shortcut)
            << item.name;
        EXPECT_EQ(a->statusTip().toStdString(), item.hint) << item.name;
    }
}

TEST_F(FrameTest, WithoutWindowsOnlyTheAlwaysCommandsAreEnabled) {
    makeFrame();
    // mnViewCol counts as enabled because its submenu can be opened, while the commands inside it
    // are missing from the set and so disabled.
    EXPECT_EQ(enabledItems(), names({"mnFileNew", "mnFileOpen", "mnFileExit", "mnViewCol",
                                     "mnViewOptions", "mnHelpOpen", "mnHelpAbout"}));
    // The top menus stay open to the user even when, as in the Edit menu, every command in them is
    // disabled.
    for (const QAction* top : frame->menuBar()->actions()) EXPECT_TRUE(top->isEnabled());
    EXPECT_EQ(enabledButtons(), names({"btFileNew", "btFileOpen", "btViewOptions"}));
}

TEST_F(FrameTest, ToolbarButtonsInOrderWithUndoAndRedoHidden) {
    makeFrame(false);
    QStringList order, hidden;
    for (QAction* a : frame->toolBar()->actions()) {
        if (a->isSeparator()) {
            order << QStringLiteral("-");
            continue;
        }
        // The object name belongs to the button, not to its action, so the order has to be read
        // through the widgets.
        QWidget* w = frame->toolBar()->widgetForAction(a);
        order << w->objectName();
        if (!a->isVisible()) hidden << w->objectName();
    }
    EXPECT_EQ(order.join(' '), QStringLiteral("btFileNew btFileOpen btFileSave btFilePrint - "
                                              "btEditUndo btEditRedo btEditAdd btEditAppoint "
                                              "btEditCheck btViewOptions"));
    EXPECT_EQ(hidden.join(' '), QStringLiteral("btEditUndo btEditRedo"));
    const QToolButton* print = frame->toolButton(QStringLiteral("btFilePrint"));
    EXPECT_EQ(print->text(), QStringLiteral("Печать"));
    EXPECT_EQ(print->toolTip(), QStringLiteral("Предварительный просмотр и печать"));
    EXPECT_EQ(print->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(print->icon().isNull());
}

TEST_F(FrameTest, ButtonsFindTheirMenuItemsByName) {
    makeFrame(false);
    const struct {
        const char* button;
        const char* item;
    } cases[] = {
        {"btFileNew", "mnFileNew"},         {"btFilePrint", "mnFilePrint"},
        {"btEditUndo", "mnEditUndo"},       {"btEditAdd", "mnEditAdd"},
        {"btEditAppoint", "mnEditAppoint"}, {"btEditCheck", "mnEditCheck"},
        {"btViewOptions", "mnViewOptions"},
    };
    // The pairs differ only in the prefix, bt against mn. The rest of the name does not tell the
    // menu: mnEditAdd and mnEditCheck are found although they sit in the Service menu.
    for (const auto& c : cases) {
        const QAction* found =
            frame->FindMenuItemForButton(frame->toolButton(QLatin1String(c.button)));
        ASSERT_NE(found, nullptr) << c.button;
        EXPECT_EQ(found->objectName().toStdString(), c.item);
    }
    // A plain QObject shows that the lookup goes by object name alone. Names without a
    // counterpart, a bare prefix and an empty name must all give null.
    QObject stranger;
    for (const char* name : {"btNothing", "bt", "", "btViewGridCol"}) {
        // btViewGridCol lives in a submenu, which the lookup does not enter.
        stranger.setObjectName(QLatin1String(name));
        EXPECT_EQ(frame->FindMenuItemForButton(&stranger), nullptr) << name;
    }
}

TEST_F(FrameTest, ButtonPressRunsTheMenuItem) {
    makeFrame();
    // Replaces the running of the dialog with an immediate rejection. It must be set before the
    // click, which would otherwise wait in the dialog for a user.
    frame->optionsDialog()->runner = [](OptionsDialog& p) {
        p.reject();
        return p.result();
    };
    int triggered = 0;
    QObject::connect(frame->menuItem(QStringLiteral("mnViewOptions")), &QAction::triggered,
                     [&] { ++triggered; });
    mouseClick(frame->toolButton(QStringLiteral("btViewOptions")));
    EXPECT_EQ(triggered, 1);

    int saves = 0;
    QObject::connect(frame->menuItem(QStringLiteral("mnFileSave")), &QAction::triggered,
                     [&] { ++saves; });
    mouseClick(frame->toolButton(QStringLiteral("btFileSave"))); // disabled without a window
    EXPECT_EQ(saves, 0);
}

TEST_F(FrameTest, EmptyReportEnablesTheDocumentCommandsButNotTheRecordOnes) {
    makeFrame();
    // The document starts saved, without records and with nothing marked. That is why
    // mnFileSaveAll is off here although a window is open, while searching and adding are already
    // allowed.
    FakeDocument* doc = addDocument(QStringLiteral("NONAME01.1"));
    for (const char* on : {"mnFileSave", "mnFilePrint", "mnEditFind", "mnEditAdd",
                           "mnViewSelectTIN", "mnWindowTile"})
        EXPECT_TRUE(enabled(on)) << on;
    for (const char* off : {"mnEditCopy", "mnEditCut", "mnEditDel", "mnEditCheck", "mnEditAppoint",
                            "mnFileSaveAll", "mnEditUndo"})
        EXPECT_FALSE(enabled(off)) << off;

    // One marked record switches on mnEditAppoint and mnExport, and the toolbar button must follow
    // its menu item.
    doc->records = true;
    doc->marked = 1;
    frame->UpdateMenuItems();
    EXPECT_TRUE(enabled("mnEditAppoint"));
    EXPECT_TRUE(enabled("mnExport"));
    EXPECT_TRUE(enabled("mnEditCheck"));
    EXPECT_TRUE(frame->toolButton(QStringLiteral("btEditAppoint"))->isEnabled());

    // The records remain and only the mark goes, which shows that these two commands depend on the
    // marked count and not on the presence of records.
    doc->marked = 0;
    frame->UpdateMenuItems();
    EXPECT_FALSE(enabled("mnEditAppoint"));
    EXPECT_FALSE(enabled("mnExport"));
    EXPECT_FALSE(frame->toolButton(QStringLiteral("btEditAppoint"))->isEnabled());
}

TEST_F(FrameTest, SwitchingWindowsRecomputesUndoFromTheirSnapshots) {
    makeFrame();
    const QString a = TempFolder() + QStringLiteral("tblA.tmp");
    const QString b = TempFolder() + QStringLiteral("tblB.tmp");
    // A has the pair .unt and .uni, so undo is offered. B has .unt without .uni, so undo stays
    // off, and its pair .ret and .rei gives redo: one file of a pair is not enough.
    for (const char* ext : {".tmp", ".unt", ".uni"}) touch(TempFolder() + "tblA" + ext);
    for (const char* ext : {".tmp", ".unt", ".ret", ".rei"}) touch(TempFolder() + "tblB" + ext);
    FakeDocument* first = addDocument(QStringLiteral("A"));
    // The path is set after addDocument() has already computed the commands without it, so the
    // right state can come only from the later window switch.
    first->copy = a;
    FakeDocument* second = addDocument(QStringLiteral("B"));
    second->copy = b;

    // Activation alone must refresh the commands.
    frame->mdiArea()->setActiveSubWindow(windowOf(first));
    EXPECT_TRUE(enabled("mnEditUndo"));
    EXPECT_FALSE(enabled("mnEditRedo"));
    frame->mdiArea()->setActiveSubWindow(windowOf(second));
    EXPECT_FALSE(enabled("mnEditUndo"));
    EXPECT_TRUE(enabled("mnEditRedo"));
}

TEST_F(FrameTest, PasteKeepsItsStateWhenTheLastWindowCloses) {
    makeFrame();
    // The clipboard is filled before the window is added, so the first update with a window
    // already finds text to paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567890"));
    FakeDocument* doc = addDocument(QStringLiteral("A"));
    doc->isSaved = false;
    frame->UpdateMenuItems();
    EXPECT_TRUE(enabled("mnEditPaste"));
    EXPECT_TRUE(enabled("mnFileSaveAll"));

    QMdiSubWindow* window = windowOf(doc);
    // Closing alone could leave the subwindow in the area; deleting it makes sure that the frame
    // has no window at the next update.
    window->close();
    delete window;
    frame->UpdateMenuItems();
    // The same set as in a frame that never had a window, plus mnEditPaste: without a window its
    // state is not recomputed but stays as it was last.
    EXPECT_EQ(enabledItems(), names({"mnFileNew", "mnFileOpen", "mnFileExit", "mnViewCol",
                                     "mnViewOptions", "mnHelpOpen", "mnHelpAbout", "mnEditPaste"}));

    // Once a window is there again, paste follows the clipboard, which is now empty.
    QGuiApplication::clipboard()->setText(QString());
    addDocument(QStringLiteral("B"));
    EXPECT_FALSE(enabled("mnEditPaste"));
}

TEST_F(FrameTest, StatusBarPanelsShareTheWidth) {
    makeFrame();
    FrameStatusBar* bar = frame->StatusBar();
    // The last two panels have fixed widths, 50 and 16, and the first two share the rest equally:
    // at 700 pixels that is 700 - 66 = 634, or 317 each.
    EXPECT_EQ(bar->panelWidth(2), 50);
    EXPECT_EQ(bar->panelWidth(3), 16);
    frame->resize(700, 480);
    // The bar gets its new width from the frame's layout, possibly only after events have run, so
    // the panels are measured once the width has arrived.
    ASSERT_TRUE(waitUntil([&] { return bar->width() == 700; }));
    EXPECT_EQ(bar->panelWidth(0), 317);
    EXPECT_EQ(bar->panelWidth(1), 317);
    frame->resize(701, 480);
    ASSERT_TRUE(waitUntil([&] { return bar->width() == 701; }));
    // The odd pixel is given to neither panel.
    EXPECT_EQ(bar->panelWidth(0), 317); // 635 div 2
}

TEST_F(FrameTest, HintOfTheButtonUnderTheMouse) {
    makeFrame();
    // The panel shows the button's tooltip behind two spaces, and moving to another button has to
    // replace the text.
    hover(frame->toolButton(QStringLiteral("btFilePrint")));
    EXPECT_EQ(frame->StatusBar()->panelText(0),
              QStringLiteral("  Предварительный просмотр и печать"));
    hover(frame->toolButton(QStringLiteral("btFileNew")));
    EXPECT_EQ(frame->StatusBar()->panelText(0), QStringLiteral("  Создать новую таблицу 1ДФ"));
}

TEST_F(FrameTest, HintOfTheHighlightedMenuItem) {
    makeFrame();
    QMenu* file = frame->findChild<QMenu*>(QStringLiteral("mnFileMenu"));
    file->popup(frame->mapToGlobal(QPoint(10, 10)));
    // The geometry of an item is known only after the menu has been laid out, so the position is
    // computed once it is visible.
    ASSERT_TRUE(waitUntil([&] { return file->isVisible(); }));
    const QPointF at =
        QRectF(file->actionGeometry(frame->menuItem(QStringLiteral("mnFileOpen")))).center();
    // The event is built by hand and sent straight to the menu, so the test does not depend on
    // where the real pointer is. Both the local and the global position are given.
    QMouseEvent move(QEvent::MouseMove, at, file->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(file, &move);
    EXPECT_EQ(frame->StatusBar()->panelText(0), QStringLiteral("  Открыть сушествующий файл"));
    file->close();
}

TEST_F(FrameTest, PlacementIsReadAndWrittenBack) {
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Top"), 40);
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Left"), 30);
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Height"), 300);
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Width"), 500);
    makeFrame(false);
    // QRect takes left, top, width, height, so the values written above appear here in another
    // order.
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 500, 300));
    EXPECT_FALSE(frame->isMaximized());
    frame->setGeometry(20, 25, 510, 320);
    // Destroying the frame writes the placement; the checks below read it from the file and not
    // from the window.
    frame.reset();

    const FramePlacement p = readFramePlacement(ini());
    EXPECT_EQ(p.top, 25);
    EXPECT_EQ(p.left, 20);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(p.width, 510);
    EXPECT_FALSE(p.maximized);
    // The raw text is compared because the file keeps a boolean as 0, not as the word false.
    EXPECT_EQ(QSettings(ini(), SettingsFormat()).value("MainWindow/Maximized").toString(),
              QStringLiteral("0"));
}

// A size in the settings far beyond the screen is bounded to it: the frame never takes the
// memory such a window would need.
TEST_F(FrameTest, ASizeBeyondTheScreenIsBoundedToIt) {
    // Only the size is out of range; the position is left unset, so the bound has to work without
    // one.
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Height"), 100000);
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Width"), 100000);
    makeFrame(false);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(frame->width(), screen.width());
    EXPECT_LE(frame->height(), screen.height());
}

TEST_F(FrameTest, MaximizedFrameKeepsItsNormalPlacement) {
    // Height and Width are left out on purpose of the check below: the default size of 652 by 458
    // must be written back, not the size of the maximized window, or the frame could not return to
    // its normal size.
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Top"), 50);
    writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Left"), 60);
    writeBool(ini(), QStringLiteral("MainWindow"), QStringLiteral("Maximized"), true);
    makeFrame();
    EXPECT_TRUE(frame->isMaximized());
    frame.reset();
    const FramePlacement p = readFramePlacement(ini());
    EXPECT_TRUE(p.maximized);
    EXPECT_EQ(p.top, 50);
    EXPECT_EQ(p.left, 60);
    EXPECT_EQ(p.height, 458);
    EXPECT_EQ(p.width, 652);
}

TEST_F(FrameTest, WithoutTopTheFrameIsCentred) {
    // The first pass has no Top at all. In the second the frame before has written its placement,
    // and Top is then replaced by a value far above the screen; both must end in the centre.
    for (const bool written : {false, true}) {
        if (written) writeValue(ini(), QStringLiteral("MainWindow"), QStringLiteral("Top"), -3000);
        makeFrame(false);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(frame->size(), QSize(652, 458));
        // The centre of a rectangle is a whole pixel, so an even and an odd length may differ by
        // one. The tolerance covers both axes together.
        EXPECT_LE((frame->geometry().center() - screen.center()).manhattanLength(), 1)
            << "Top written: " << written;
        frame.reset();
    }
}

TEST_F(FrameTest, WorkFolderFallsBackToDataAndIsWritten) {
    // The saved folder does not exist, so the frame has to fall back to DATA and create it, along
    // with TEMP.
    writeWorkDir(ini(), home.filePath(QStringLiteral("gone/away/")));
    makeFrame(false);
    EXPECT_EQ(frame->workFolder(), home.filePath(QStringLiteral("DATA/")));
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("DATA"))).isDir());
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("TEMP"))).isDir());
    const QString saved = home.filePath(QStringLiteral("reports/"));
    QDir().mkpath(saved);
    // The folder is created first, so that the name written at the end is one that exists, and it
    // carries the trailing slash of the other folder names.
    frame->setWorkFolder(saved);
    frame.reset();
    // The default passed is empty, so equality proves that the folder was written to the settings.
    EXPECT_EQ(readWorkDir(ini(), QString()), saved);
}

TEST_F(FrameTest, CompanyCodeAndTitleFromTheSettings) {
    // An eight-digit code with Zeroes 9 gets one leading zero, 12345678 becoming 012345678, and
    // has Typ 0. A ten-digit code is left as it is and has Typ 1. With no code Kod is empty and
    // Typ is 0, and an empty name gives the placeholder title.
    const struct {
        const char* code; // nullptr: none set
        const char* zeroes;
        QString name;
        QString kod;
        int typ;
        QString title;
    } cases[] = {
        {"12345678", "9", {}, "012345678", 0, QStringLiteral("<без названия> - Тальвер")},
        {"1234567890", "9", QStringLiteral("ТОВ \"Вигадка\", м. Київ"), "1234567890", 1,
         QStringLiteral("ТОВ \"Вигадка\", м. Київ - Тальвер")},
        {nullptr,
         "8",
         QStringLiteral("ФОП Вигаданий"),
         {},
         0,
         QStringLiteral("ФОП Вигаданий - Тальвер")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code ? c.code : "no code");
        // The frame of the pass before wrote its settings when it was destroyed, so the file is
        // removed to keep the cases independent.
        QFile::remove(ini());
        if (c.code) writeCompanyCode(ini(), QString::fromLatin1(c.code));
        writeValue(ini(), QStringLiteral("Properties"), QStringLiteral("Zeroes"),
                   QString::fromLatin1(c.zeroes));
        writeValue(ini(), QStringLiteral("Properties"), QStringLiteral("Name"), c.name);
        writeBool(ini(), QStringLiteral("Turning"), QStringLiteral("Backup"), false);
        makeFrame(false);
        EXPECT_EQ(frame->requisites().Kod, c.kod);
        EXPECT_EQ(frame->requisites().Typ, c.typ);
        EXPECT_FALSE(frame->backup());
        EXPECT_EQ(frame->windowTitle(), c.title + QStringLiteral("[*]")); // "*" while unsaved
        // The title kept for message boxes has no "[*]", which Qt replaces only in a window title.
        EXPECT_EQ(ApplicationTitle(), c.title);
        // A display name set would be appended to the caption of every box and dialog.
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        frame.reset();
    }
}

TEST_F(FrameTest, GeneralErrorUsesTheProgramTitle) {
    makeFrame(false);
    // guarded() catches the exception and turns its what() text into a message, so nothing reaches
    // the test itself.
    frame->guarded([] { throw std::runtime_error("Диск переполнен"); });
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("<без названия> - Тальвер"));
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Диск переполнен"));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
}

TEST_F(FrameTest, ProgressDrawsOncePerPercentAndStopsOnEsc) {
    makeFrame();
    FakeDocument* doc = addDocument(QStringLiteral("A"));
    FrameStatusBar* bar = frame->StatusBar();
    QPushButton* stop = frame->btStop();
    EXPECT_FALSE(stop->isVisible());

    // Everything that is switched off or replaced from here on has to be undone by ProgressEnd(),
    // which the second half of the test checks item by item.
    frame->ProgressStart(199);
    EXPECT_TRUE(frame->Busy());
    EXPECT_TRUE(stop->isVisible());
    // The button must be visible to take the focus, and with it the Esc key, but its zero size
    // keeps it from being seen.
    EXPECT_EQ(stop->size(), QSize(0, 0));
    EXPECT_EQ(frame->focusWidget(), stop);
    EXPECT_EQ(bar->panelText(0), QStringLiteral("ESC - прервать процесс"));
    // The toolbar and the document windows are blocked because steps let events run, and a click
    // could otherwise start a command in the middle of the operation.
    EXPECT_FALSE(frame->toolBar()->isEnabled());
    EXPECT_FALSE(windowOf(doc)->isEnabled());
    EXPECT_EQ(doc->suspended, 1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // The expected figures are half the position, with halves going to the even number: 1 gives
    // 0.5 and stays at 0, 3 gives 1.5 and shows 2%, 5 gives 2.5 and stays at 2%, 6 gives 3%.
    // Nothing is drawn while the figure is still 0.
    const struct {
        long long position;
        const char* shown;
    } steps[] = {{0, ""}, {1, ""}, {2, "1%"}, {3, "2%"}, {5, "2%"}, {6, "3%"}};
    for (const auto& s : steps) {
        EXPECT_FALSE(frame->ProgressStep(s.position)) << s.position;
        EXPECT_EQ(bar->panelText(2).toStdString(), s.shown) << s.position;
    }
    // Esc between two steps of the same percentage is seen at the next new percentage.
    keyClick(stop, Qt::Key_Escape);
    // Position 6 is still 3%, so the step returns before it looks for a stop.
    EXPECT_FALSE(frame->ProgressStep(6));
    // Position 8 is 4%, a new figure, so the stop is reported. The step ends before drawing, which
    // is why the panel still shows 3%.
    EXPECT_TRUE(frame->ProgressStep(8));
    EXPECT_EQ(bar->panelText(2), QStringLiteral("3%"));
    EXPECT_FALSE(frame->ProgressStep(8)) << "the stop is reported once";
    EXPECT_EQ(bar->panelText(2), QStringLiteral("4%"));

    // An Esc waiting in the event queue is delivered while the step lets events run.
    QCoreApplication::postEvent(stop, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    EXPECT_TRUE(frame->ProgressStep(100));

    // The stop was used up by the call before, so the same position is now drawn.
    EXPECT_FALSE(frame->ProgressStep(100));
    EXPECT_EQ(bar->panelText(2), QStringLiteral("50%"));
    // The bar's area from the panels as the status bar has them: 6 pixels into the second
    // panel, 4 short of its end, 5 from the top and 3 from the bottom; at 50% the left half blue.
    const int left = bar->panelWidth(0) + 6, right = bar->panelWidth(0) + bar->panelWidth(1) - 4;
    const int top = 5, bottom = bar->height() - 3, fill = (right - left) / 2;
    const int middle = (top + bottom) / 2;
    QImage image = bar->grab().toImage();
    // On a scaled display the grabbed image has more pixels than the widget has units, so
    // coordinates are multiplied by the ratio before a pixel is read.
    const qreal ratio = image.devicePixelRatio();
    // The image is captured by reference, so the same lambda reads the new picture after image is
    // assigned again below.
    auto pixel = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };
    const QColor blue(0, 0, 255);
    // Each edge is probed on both sides: the last pixel that must have a colour and the first that
    // must not. The right and bottom bounds themselves lie outside the bar.
    EXPECT_NE(pixel(left - 1, middle), blue);
    EXPECT_EQ(pixel(left, middle), blue);
    EXPECT_EQ(pixel(left + fill - 1, middle), blue);
    EXPECT_EQ(pixel(left + fill, middle), bar->palette().color(QPalette::Button));
    EXPECT_EQ(pixel(right - 1, middle), bar->palette().color(QPalette::Button));
    EXPECT_NE(pixel(left, top - 1), blue);
    EXPECT_EQ(pixel(left, top), blue);
    EXPECT_EQ(pixel(left, bottom - 1), blue);
    EXPECT_NE(pixel(left, bottom), blue);

    frame->ProgressEnd();
    EXPECT_FALSE(frame->Busy());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(bar->panelText(2).isEmpty());
    EXPECT_EQ(bar->barPercent(), 0);
    EXPECT_EQ(bar->panelText(0).trimmed(), QString()) << "the stop hint outlives the operation";
    EXPECT_TRUE(frame->toolBar()->isEnabled());
    EXPECT_TRUE(windowOf(doc)->isEnabled());
    EXPECT_EQ(doc->resumed, 1);
    EXPECT_EQ(doc->focused, 1);
    // Null means that no override cursor is left, so each one set during the operation was taken
    // back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A new picture is needed, since the old one still shows the bar at 50%.
    image = bar->grab().toImage();
    EXPECT_EQ(pixel(left, middle), bar->palette().color(QPalette::Button));
}

TEST_F(FrameTest, EscOutsideAnOperationDoesNothing) {
    makeFrame();
    // The key goes straight to the hidden button. A request remembered here could stop an
    // operation that had not even begun.
    keyClick(frame->btStop(), Qt::Key_Escape);
    EXPECT_FALSE(frame->progress().stopRequested());
}

TEST_F(FrameTest, AboutBoxShowsAndClosesOnEsc) {
    makeFrame();
    frame->menuItem(QStringLiteral("mnHelpAbout"))->trigger();
    AboutDialog* box = frame->aboutBox();
    ASSERT_TRUE(box->isVisible());
    // Being modeless is what lets trigger() return with the box still open, so that the test can
    // examine it.
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("О программе"));
    const QLabel* product = box->findChild<QLabel*>(QStringLiteral("ProductName"));
    const QLabel* version = box->findChild<QLabel*>(QStringLiteral("Version"));
    ASSERT_TRUE(product && version);
    EXPECT_EQ(product->text(), QStringLiteral("Тальвер"));
    // The sizes are compared with each other, not with fixed numbers, because the base font
    // depends on the platform.
    EXPECT_GT(product->font().pointSizeF(), version->font().pointSizeF());
    EXPECT_EQ(version->text(), QStringLiteral("Версия 1.0"));
    EXPECT_TRUE(version->font().bold());
    EXPECT_FALSE(box->findChild<QLabel*>(QStringLiteral("ProgramIcon"))->pixmap().isNull());
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("OKButton"))->text(),
              QStringLiteral("Закрыть"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The outer frame of the box is centred, not its contents; two pixels are allowed for
    // rounding.
    EXPECT_LE((box->frameGeometry().center() - screen.center()).manhattanLength(), 2);

    keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(FrameTest, AboutBoxClosesWhenItLosesTheFocus) {
    makeFrame();
    frame->menuItem(QStringLiteral("mnHelpAbout"))->trigger();
    AboutDialog* box = frame->aboutBox();
    // The box has to be active first, since a window that never had the focus cannot lose it.
    // Activation may arrive late, hence the waiting here and below.
    ASSERT_TRUE(waitUntil([&] { return box->isActiveWindow(); }));
    frame->activateWindow();
    EXPECT_TRUE(waitUntil([&] { return !box->isVisible(); }));
}

TEST_F(FrameTest, WindowMenuListsTheWindowsWithTheActiveChecked) {
    makeFrame();
    addDocument(QStringLiteral("DA0101.1"));
    FakeDocument* second = addDocument(QStringLiteral("NONAME01.1"));
    QMenu* menu = frame->findChild<QMenu*>(QStringLiteral("mnWindowMenu"));
    // The window list is built when the menu is about to show, so emitting the signal fills it
    // without opening the menu.
    emit menu->aboutToShow();
    QStringList entries;
    // Only the window entries are checkable, which separates them from the fixed commands.
    for (const QAction* a : menu->actions())
        if (a->isCheckable()) entries << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(entries.join('|'), QStringLiteral("&1 DA0101.1|&2 NONAME01.1*"));

    // Showing the menu again lists the windows afresh, not twice.
    menu->actions().last()->trigger();
    emit menu->aboutToShow();
    // The four fixed commands, one item between, and the two windows; a list that was added to
    // instead of rebuilt would be longer.
    EXPECT_EQ(menu->actions().size(), 4 + 1 + 2);
    EXPECT_EQ(frame->activeWindow(), windowOf(second));
}

TEST_F(FrameTest, WindowCommands) {
    makeFrame();
    frame->resize(800, 600);
    QList<FakeDocument*> docs;
    for (const char* title : {"A", "B", "C"}) docs << addDocument(QLatin1String(title));

    frame->menuItem(QStringLiteral("mnWindowTile"))->trigger();
    // Starting j after i compares each pair of windows once and no window with itself.
    for (int i = 0; i < docs.size(); ++i)
        for (int j = i + 1; j < docs.size(); ++j)
            EXPECT_FALSE(windowOf(docs[i])->geometry().intersects(windowOf(docs[j])->geometry()));

    frame->menuItem(QStringLiteral("mnWindowMinimize"))->trigger();
    for (FakeDocument* d : docs) EXPECT_TRUE(windowOf(d)->isMinimized());

    frame->menuItem(QStringLiteral("mnWindowArrange"))->trigger();
    const int bottom = frame->mdiArea()->viewport()->height();
    // QRect::bottom() is top + height - 1, the last row inside the window, so one is added to
    // compare it with the height of the viewport.
    for (FakeDocument* d : docs) EXPECT_EQ(windowOf(d)->geometry().bottom() + 1, bottom);
}

TEST_F(FrameTest, ShutdownClosesWindowsFromTheLastAndStopsAtARefusal) {
    makeFrame();
    QStringList closed;
    QList<FakeDocument*> docs;
    for (const char* title : {"A", "B", "C"}) {
        docs << addDocument(QLatin1String(title));
        docs.last()->closed = &closed;
    }
    // The window list runs from the active window C to the bottom one A.
    docs[1]->refuseClose = true;
    // The closing starts at the end of the list: A goes, B refuses, and C is not asked at all. The
    // refusal must also keep the frame itself open.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(closed.join(' '), QStringLiteral("A"));
    EXPECT_TRUE(windowOf(docs[2])->isVisible());

    docs[1]->refuseClose = false;
    EXPECT_TRUE(frame->close());
    // The log continues from the first attempt: B and C are added, and A, already closed, does not
    // appear twice.
    EXPECT_EQ(closed.join(' '), QStringLiteral("A B C"));
}

TEST_F(FrameTest, ShutdownDeletesTheBufferAndTheStaffIndex) {
    touch(home.filePath(QStringLiteral("buf.dbf")));
    // Written in capitals here and in mixed case in the next test, so the index has to be found
    // whatever the case of its name. The table spr.dbf beside it must survive.
    touch(home.filePath(QStringLiteral("SPR.NSX")));
    makeFrame();
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("buf.dbf"))));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("SPR.NSX"))));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("spr.dbf"))));
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(FrameTest, UndeletableLeftoversAreReportedAndTheShutdownGoesOn) {
    makeFrame();
    // A folder in the file's place cannot be removed as a file.
    QFile::remove(home.filePath(QStringLiteral("spr.nsx")));
    for (const char* name : {"buf.dbf", "Spr.nsx"}) {
        QFile::remove(home.filePath(QLatin1String(name)));
        QDir().mkpath(home.filePath(QLatin1String(name)));
        // A file inside keeps the folder from being removed as an empty one too.
        touch(home.filePath(QLatin1String(name) + QStringLiteral("/keep")));
    }
    EXPECT_TRUE(frame->close());
    // Both leftovers are reported, the buffer first, so the first failure does not end the
    // cleaning up, and close() has still succeeded.
    ASSERT_EQ(user.messages.size(), 2);
    EXPECT_EQ(user.messages[0].text,
              QStringLiteral("Ошибка удаления временного файла - буфер обмена."));
    EXPECT_EQ(user.messages[1].text, QStringLiteral("Ошибка удаления индексного файла."));
    // These two messages carry the program's name and version as their caption, not the title with
    // the company name.
    for (const RecordedMessage& m : user.messages) {
        EXPECT_EQ(m.caption, QStringLiteral("Тальвер 1.0b"));
        EXPECT_EQ(m.icon, MsgIcon::Warning);
    }
}

TEST_F(FrameTest, ExitClosesTheFrame) {
    makeFrame();
    frame->menuItem(QStringLiteral("mnFileExit"))->trigger();
    EXPECT_FALSE(frame->isVisible());
}

// Every command the README names with its key, as `"Caption" (Key)`, has that key in the menus.
TEST_F(FrameTest, TheReadmeNamesEachCommandsOwnKey) {
    QFile readme(QStringLiteral(TALVER_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // Line breaks become spaces, so that a caption wrapped over two lines of the text still
    // matches.
    const QString text = QString::fromUtf8(readme.readAll()).replace(QLatin1Char('\n'), u' ');
    makeFrame();
    // A list for each caption, since items in different menus may share one; the documented key
    // has to belong to one of them.
    QHash<QString, QList<QKeySequence>> keys;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (const QAction* a : menu->actions()) {
            if (a->menu()) walk(a->menu());
            // The ampersand of the access key is dropped, because the README gives captions
            // without it.
            if (!a->isSeparator()) keys[QString(a->text()).remove(u'&')] << a->shortcuts();
        }
    };
    for (const QAction* top : frame->menuBar()->actions()) walk(top->menu());
    // The first group is the caption and the second the key with its modifiers: "Найти далее" (F3)
    // gives Найти далее and F3. Quoted text without a key in brackets after it is not matched.
    static const QRegularExpression named(
        QStringLiteral("\"([^\"]+)\" \\(((?:Ctrl\\+|Shift\\+|Alt\\+)*(?:F\\d+|[A-Z]|Ins|Del))\\)"));
    int found = 0;
    for (auto m = named.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch match = m.next();
        SCOPED_TRACE(match.captured(0).toStdString());
        ++found;
        ASSERT_TRUE(keys.contains(match.captured(1)));
        EXPECT_TRUE(keys[match.captured(1)].contains(QKeySequence(match.captured(2))));
    }
    // Without this the test would pass unnoticed if the README changed its notation and nothing
    // matched any more.
    EXPECT_GT(found, 0);
}
