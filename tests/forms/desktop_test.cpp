// The frame as a desktop program: files handed over by a later start or dropped on it, the
// recent files of "Файл", and the unsaved mark in the captions.
#include "app/helpwindow.h"
#include "app/singleinstance.h"
#include "core/language.h"
#include "core/recentfiles.h"
#include "core/settings.h"
#include "forms/frame_support.h"
#include "forms/report_frame_fixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLocalSocket>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextImageFormat>
#include <QUrl>

using namespace talver;
using namespace talver::test;

namespace {

// Files come in through OpenHandedFiles, drop events or the recent menu, and the tests then look
// at the documents the frame holds. The real program is started in the plain tests named Program,
// which don't use this fixture.
class DesktopTest : public ReportFrameTest {
protected:
    // The file opened in a window of its own, as the user sees it.
    int windowsOf(const QString& path) const {
        // Either name counts, the file read or the one to be saved under. The result is 0 when the
        // file isn't open and 1 when it is; 2 would mean that it was opened twice.
        int n = 0;
        for (const DocumentWindow* w : frame->documents())
            if (w->SourceFileName == path || w->DocumentFileName == path) ++n;
        return n;
    }
    // Minimising, the caption with its mark and the modified state are read from this outer
    // window, not from the document inside it. Null if the parent is of another kind.
    QMdiSubWindow* frameOf(DocumentWindow* w) const {
        return qobject_cast<QMdiSubWindow*>(w->parentWidget());
    }
    HelpWindow* pressF1() {
        // A shortcut works only in the active window, and without a window manager nothing else
        // makes the frame active.
        QApplication::setActiveWindow(frame.get());
        QTest::keyClick(frame.get(), Qt::Key_F1);
        return frame->helpWindow();
    }
    // The widths the guide's pictures are shown at, in the order they come.
    static QList<double> pictureWidths(const HelpWindow* help) {
        QList<double> widths;
        // Goes through the text block by block and, in each, piece by piece. A picture is a piece
        // whose format is a valid image format; ordinary text gives an invalid one and is passed
        // over.
        for (QTextBlock b = help->browser()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                    f.isValid())
                    widths << f.width();
        return widths;
    }
};

// The caller owns the result: drag and drop events only point to their data, so it has to outlive
// them.
QMimeData* filesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

} // namespace

// ------------------------------------------------------------------- files handed over

TEST(SingleInstanceFiles, TheSecondStartsFilesReachTheFirstBeforeItComesForward) {
    // The process number keeps this key apart from a running program and from another run of the
    // tests.
    const QString key =
        QStringLiteral("talver-test-files-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_TRUE(first.IsFirstInstance());
    QList<QStringList> handed;
    // -1 stands for no request yet. The request stores how many lists had come by then, so 1 means
    // that the files were first and 0 would mean that they were overtaken.
    int raisedWithFiles = -1;
    // Opening takes a while and runs the event loop, in which the second start's connection
    // ends and goes.
    QObject::connect(&first, &SingleInstance::filesRequested, [&](const QStringList& files) {
        handed << files;
        // The condition is never met, so this simply runs the event loop for the full 300 ms.
        waitUntil([] { return false; }, 300);
        // Objects given to deleteLater() outside this inner loop may wait until it is left, so
        // their deletion is forced here. The connection is then gone while the signal is still
        // being handled, and the code that sent the signal must not touch it afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    QObject::connect(&first, &SingleInstance::raiseRequested,
                     [&] { raisedWithFiles = int(handed.size()); });

    // Names with blanks, a line break and letters beyond ASCII arrive as they were sent.
    const QStringList files = {QStringLiteral("/tmp/звіт DA26140101.1"),
                               QStringLiteral("/tmp/two\nlines.2")};
    SingleInstance second(key);
    // The call that asks whether this is the first start also takes the files to hand over. Both
    // ends are in this one process, so the first gets them only when the wait below runs the event
    // loop.
    EXPECT_FALSE(second.IsFirstInstance(files));
    ASSERT_TRUE(waitUntil([&] { return raisedWithFiles >= 0; }));
    EXPECT_EQ(handed, QList<QStringList>{files});
    EXPECT_EQ(raisedWithFiles, 1);

    // A start without files only asks to come forward.
    raisedWithFiles = -1;
    SingleInstance third(key);
    EXPECT_FALSE(third.IsFirstInstance());
    ASSERT_TRUE(waitUntil([&] { return raisedWithFiles >= 0; }));
    // Still the one list from before: a start without files doesn't announce an empty one.
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(DesktopTest, HandedFilesOpenAndAnOpenOneComesForward) {
    const QString a = data(QStringLiteral("DA26140101.1"));
    const QString b = data(QStringLiteral("DA26140102.2"));
    writeReport(a, {{1, "1010101010"}});
    writeReport(b, {{1, "2020202020"}, {2, "1010101010"}});
    makeFrame();
    frame->OpenHandedFiles({a});
    // Events are let through before anything is checked, since opening need not be finished when
    // the call returns.
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    DocumentWindow* first = frame->activeDocument();
    frame->OpenHandedFiles({b});
    settle();
    ASSERT_EQ(frame->documents().size(), 2);
    // The second file has two records and the first has one, so the count tells which of them is
    // in front.
    EXPECT_EQ(frame->activeDocument()->tblData.recordCount(), 2u);

    // Handed again, the first file brings its window forward, also from minimised.
    frameOf(first)->showMinimized();
    frame->OpenHandedFiles({a});
    settle();
    // The same window is found again by its file: the count stays at 2 and the pointer is the one
    // kept from the first opening.
    EXPECT_EQ(frame->documents().size(), 2);
    EXPECT_EQ(frame->activeDocument(), first);
    EXPECT_FALSE(frameOf(first)->isMinimized());
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();

    // A name not there yet is a new report to be saved under it, as on the command line.
    const QString later = data(QStringLiteral("LATER.3"));
    frame->OpenHandedFiles({later});
    settle();
    ASSERT_EQ(frame->documents().size(), 3);
    // The missing file is no error here: it gives an empty report that already knows its name.
    EXPECT_TRUE(frame->activeDocument()->IsNewDocument);
    EXPECT_EQ(frame->activeDocument()->DocumentFileName, later);
}

TEST_F(DesktopTest, HandedFilesWaitForALongOperationToEnd) {
    const QString a = data(QStringLiteral("R.1"));
    writeReport(a, {{1, "1010101010"}});
    makeFrame();
    // From here to ProgressEnd the frame counts as busy, as it does during a check or an import.
    frame->ProgressStart(10);
    frame->OpenHandedFiles({a});
    settle();
    // Events have been handled and still no window is there, so the files are held back by the
    // operation and not by a lack of turns of the event loop.
    EXPECT_TRUE(frame->documents().isEmpty());
    frame->ProgressEnd();
    // The file wasn't lost while it waited. It need not open inside ProgressEnd itself, so it is
    // given time.
    EXPECT_TRUE(waitUntil([&] { return frame->documents().size() == 1; }));
    EXPECT_EQ(windowsOf(a), 1);
}

// The real program twice under a key of this run: the second start's file opens in the first.
TEST(Program, SecondStartsFileOpensInTheRunningCopy) {
    // Without a program to start, each step below would fail with a less telling message.
    ASSERT_FALSE(talverExe().isEmpty()) << "neither TALVER_EXE nor the built program";
    TempHome home;
    ASSERT_TRUE(home.isValid());
    writeStaff(home.filePath(QStringLiteral("spr.dbf")));
    // With a company code the start shows no notice that would hold the first copy up.
    writeCompanyCode(home.filePath(QStringLiteral("talver.ini")), QStringLiteral("12345678"));
    // The report is kept outside the program's home, so a bare file name can be found only from
    // the folder the second copy is started in.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString report = elsewhere.filePath(QStringLiteral("DA26140101.1"));
    writeReport(report, {{1, "1010101010"}, {2, "2020202020"}});

    // Both copies get this name through TALVER_INSTANCE and so find each other, but not a program
    // that is already running on the desktop.
    const QString instance =
        QStringLiteral("test-files-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVER_HOME"), home.path());
    env.insert(QStringLiteral("TALVER_INSTANCE"), instance);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(talverExe(), {});
    ASSERT_TRUE(first.waitForStarted());
    // The same function that turns the instance name into the key gives the test the name of the
    // socket to try.
    const QString key = singleInstanceKey(instance);
    // Started is not yet listening, and a second copy that came too early would take itself for
    // the first. The wait also ends when the process has died, which the check of its state then
    // tells apart from success.
    ASSERT_TRUE(waitUntil(
        [&] {
            // A new socket for each try, so a failed attempt leaves nothing behind. The abstract
            // namespace is apart from socket files, so the probe has to ask for it to reach a
            // server that listens there.
            QLocalSocket probe;
            probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
            probe.connectToServer(key);
            return first.state() != QProcess::Running || probe.waitForConnected(200);
        },
        30000));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    // Started in the report's folder with a relative name, as a file manager may.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(elsewhere.path());
    second.start(talverExe(), {QStringLiteral("DA26140101.1")});
    // The second copy ends by itself with code 0: having handed over its file, it doesn't stay as
    // a program of its own.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);

    // The running copy opened it: the report is its newest recent file, its working copy is there.
    const QString ini = home.filePath(QStringLiteral("talver.ini"));
    // The list has the full path although the second copy was given only DA26140101.1, so the name
    // was completed with that copy's folder and not with the first one's. On a list that is still
    // empty, value(0) gives an empty string and the wait goes on.
    EXPECT_TRUE(waitUntil([&] { return readRecentFiles(ini).value(0) == report; }, 30000))
        << readRecentFiles(ini).join('|').toStdString();
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("TEMP")))
                     .entryList({QStringLiteral("tbl*.tmp")}, QDir::Files)
                     .isEmpty());
    // And it goes on running after the second start has gone.
    EXPECT_FALSE(first.waitForFinished(1000)) << first.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    // The program would run on without end, so it is killed. Waiting for it afterwards makes sure
    // that it is gone before the temporary folders are removed.
    first.kill();
    first.waitForFinished();
}

// ------------------------------------------------------------------------- drag and drop

TEST_F(DesktopTest, DroppedReportFilesOpen) {
    const QString a = data(QStringLiteral("DA26140101.1"));
    const QString b = data(QStringLiteral("DA26140101.2"));
    writeReport(a, {{1, "1010101010"}});
    writeReport(b, {{1, "2020202020"}});
    makeFrame();
    const QPoint at = frame->mdiArea()->geometry().center();

    // Text, a web address or a folder is no file to open: the drop is refused.
    const struct {
        // Each case has a function and not a ready object, so the data is made when its turn comes
        // and freed before the next.
        const char* what;
        std::function<QMimeData*()> make;
    } refused[] = {
        {"text",
         [] {
             auto* d = new QMimeData;
             // The text is the name of a report, yet it isn't a file address, and only those
             // count.
             d->setText(QStringLiteral("DA26140101.1"));
             return d;
         }},
        {"web address",
         [] {
             auto* d = new QMimeData;
             d->setUrls({QUrl(QStringLiteral("https://example.org/DA26140101.1"))});
             return d;
         }},
        {"folder", [this] { return filesData({data()}); }},
    };
    for (const auto& r : refused) {
        // Declared before the event, so it is destroyed after it.
        std::unique_ptr<QMimeData> mime(r.make());
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // The event goes straight to the frame, with no real drag. Such an event starts out not
        // accepted, so an accepted one was taken by the frame's own handler.
        QApplication::sendEvent(frame.get(), &enter);
        EXPECT_FALSE(enter.isAccepted()) << r.what;
    }

    std::unique_ptr<QMimeData> mime(filesData({a, b}));
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // In a real drag a drop comes only after an accepted enter, so the two are sent in that order
    // and with the same data.
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Opening may go on after the drop has been answered, so the windows are waited for.
    EXPECT_TRUE(waitUntil([&] { return frame->documents().size() == 2; }));
    EXPECT_EQ(windowsOf(a), 1);
    EXPECT_EQ(windowsOf(b), 1);
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
}

// -------------------------------------------------------------------------- recent files

TEST(RecentFiles, NewestFirstOnceEachAndEightAtMost) {
    QStringList list;
    // Each call returns a new list with the name in front. After ten names and a limit of eight,
    // 10 down to 3 are left and the two oldest, 1 and 2, have dropped off.
    for (int n = 1; n <= 10; ++n) list = withRecentFile(list, QStringLiteral("/r/%1.1").arg(n));
    ASSERT_EQ(list.size(), kRecentFileCount);
    EXPECT_EQ(list.first(), QStringLiteral("/r/10.1"));
    EXPECT_EQ(list.last(), QStringLiteral("/r/3.1"));
    // A name already in the list moves to the front: its old place goes, so the length stays at
    // eight and nothing is pushed off the end.
    list = withRecentFile(list, QStringLiteral("/r/5.1"));
    EXPECT_EQ(list.size(), kRecentFileCount);
    EXPECT_EQ(list.first(), QStringLiteral("/r/5.1"));
    EXPECT_EQ(list.count(QStringLiteral("/r/5.1")), 1);
    EXPECT_EQ(withoutRecentFile(list, QStringLiteral("/r/5.1")).size(), kRecentFileCount - 1);
}

TEST_F(DesktopTest, OpenedAndSavedReportsAreListedInTheFileMenu) {
    const QString a = data(QStringLiteral("DA26140101.1"));
    const QString b = data(QStringLiteral("DA26140101.2"));
    writeReport(a, {{1, "1010101010"}});
    writeReport(b, {{1, "2020202020"}});
    makeFrame();
    // The menu belongs to the frame, so this pointer is good only until the frame is reset and is
    // fetched again after that.
    QMenu* menu = frame->recentFilesMenu();
    EXPECT_FALSE(menu->menuAction()->isEnabled()); // nothing opened yet: nothing to choose

    ASSERT_NE(openReport(a), nullptr);
    DocumentWindow* second = openReport(b);
    ASSERT_NE(second, nullptr);
    // A new report saved under a name of the user's choosing joins the list too.
    DocumentWindow* fresh = newReport();
    ASSERT_NE(fresh, nullptr);
    const QString saved = data(QStringLiteral("MINE.1"));
    // The name has to be queued before the command, which asks for it while it runs.
    user.files << saved;
    frame->mnFileSaveAsClick();
    // Newest first: the save came last, and before it `b` was opened after `a`.
    EXPECT_EQ(frame->recentFiles(), (QStringList{saved, b, a}));
    EXPECT_TRUE(menu->menuAction()->isEnabled());

    // Kept in the settings file: a new frame lists them in the same order, numbered.
    frame.reset();
    makeFrame();
    menu = frame->recentFilesMenu();
    // The entries are made when the menu is about to show. It isn't really opened here, so the
    // signal is sent by hand.
    emit menu->aboutToShow();
    QStringList captions, tips;
    for (const QAction* item : menu->actions()) {
        captions << item->text();
        tips << item->statusTip();
    }
    // The caption has only the file's name, with its number as the access key; the full path goes
    // into the status tip, which tells apart files of the same name.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&1 MINE.1"), QStringLiteral("&2 DA26140101.2"),
                                     QStringLiteral("&3 DA26140101.1")}));
    EXPECT_EQ(tips, (QStringList{saved, b, a}));

    // Chosen, an entry opens its report; chosen again, it brings that window forward.
    menu->actions()[2]->trigger();
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    EXPECT_EQ(frame->activeDocument()->SourceFileName, a);
    // Opening an entry moves it to the front: the list is now `a`, MINE.1, `b`.
    EXPECT_EQ(frame->recentFiles().first(), a);
    // The menu still has the old order until it is told to show again. With the new one, entry 1
    // is MINE.1; opening that makes the list MINE.1, `a`, `b`, so after the next signal entry 1 is
    // `a`.
    emit menu->aboutToShow();
    menu->actions()[1]->trigger(); // MINE.1, now second
    settle();
    emit menu->aboutToShow();
    menu->actions()[1]->trigger(); // `a`, now second, already open
    settle();
    // Three entries were chosen but only two windows are open, because `a` was found in the one it
    // already had.
    EXPECT_EQ(frame->documents().size(), 2);
    EXPECT_EQ(frame->activeDocument()->SourceFileName, a);
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
}

TEST_F(DesktopTest, AMissingRecentFileIsReportedAndDropped) {
    const QString gone = data(QStringLiteral("GONE.1"));
    const QString kept = data(QStringLiteral("KEPT.1"));
    writeReport(kept, {{1, "1010101010"}});
    // Written before the frame is made, so that it starts with both names. Only `kept` has a file
    // behind it.
    writeRecentFiles(ini(), {gone, kept});
    makeFrame();
    frame->openRecentFile(gone);
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(user.messages[0].text.contains(gone)) << user.messages[0].text.toStdString();
    // The name is dropped from the frame's own list and from the settings file, so it doesn't come
    // back at the next start.
    EXPECT_EQ(frame->recentFiles(), QStringList{kept});
    EXPECT_EQ(readRecentFiles(ini()), QStringList{kept});
}

// ------------------------------------------------------------------------- unsaved mark

TEST_F(DesktopTest, AnUnsavedWindowAndTheFrameShowTheMark) {
    const QString a = data(QStringLiteral("DA26140101.1"));
    writeReport(a, {{1, "1010101010"}});
    makeFrame();
    DocumentWindow* w = openReport(a);
    ASSERT_NE(w, nullptr);
    // A second report that stays untouched shows that the mark is given to one window and not to
    // all of them.
    DocumentWindow* other = newReport();
    ASSERT_NE(other, nullptr);
    QMdiSubWindow* window = frameOf(w);
    // [*] is Qt's placeholder: on the screen it becomes an asterisk while the window is modified
    // and nothing otherwise. windowTitle() returns it as it stands.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Форма 1ДФ 'DA26140101.1'[*]"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(frame->isWindowModified());

    type(w, 0, "S_DOX", QStringLiteral("250"));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_FALSE(frameOf(other)->isWindowModified());
    // The frame is marked as soon as one of its reports is unsaved, even though the other one is
    // not.
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("[*]")));

    // The caption changes with a view (the filter) and keeps the mark.
    w->setWindowTitle(w->windowTitle() + QStringLiteral(" (фильтр)"));
    // The document's own title has no placeholder, or [*] would stand before «(фильтр)» here. It
    // is put at the end each time the title is passed on to the outer window.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Форма 1ДФ 'DA26140101.1' (фильтр)[*]"));
    w->setWindowTitle(w->shortCaption());

    // Saving works on the active report, and the new one was opened last, so the changed one is
    // brought to the front first.
    frame->mdiArea()->setActiveSubWindow(window);
    frame->mnFileSaveClick();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
}

// ---------------------------------------------------------------------- command line

// Help and version need no display: with none at all (and X11 asked for) they still answer.
TEST(Program, HelpAndVersionPrintWithoutADisplay) {
    ASSERT_FALSE(talverExe().isEmpty()) << "neither TALVER_EXE nor the built program";
    TempHome home;
    // The rest of the environment is kept. With both display variables gone and xcb asked for, Qt
    // can't start its graphical side and would abort, so an answer is possible only if it is
    // printed before that.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TALVER_HOME"), home.path());
    const struct {
        QString program;
        QStringList args;
        const char* says;
    } cases[] = {
        {talverExe(), {QStringLiteral("--version")}, "talver 1.0"},
        {talverExe(), {QStringLiteral("-v")}, "talver 1.0"},
        {talverExe(), {QStringLiteral("--help")}, "--set-company-code"},
        {talverExe(), {QStringLiteral("-h")}, "[ФАЙЛ...]"},
        {QStringLiteral(TALVER_CLI_PATH), {QStringLiteral("--version")}, "talver-cli 1.0"},
        {QStringLiteral(TALVER_CLI_PATH), {QStringLiteral("--help")}, "--version"},
    };
    for (const auto& c : cases) {
        const std::string name =
            (QFileInfo(c.program).fileName() + ' ' + c.args.join(' ')).toStdString();
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(c.program, c.args);
        ASSERT_TRUE(run.waitForFinished(30000)) << name;
        // Checked before the exit code, which means nothing when a program has crashed.
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(run.exitCode(), 0) << name << run.readAllStandardError().toStdString();
        // Only a telling part of the output is looked for, so the wording around it may change.
        // Both sides are read as UTF-8, as the help has Cyrillic text in it.
        EXPECT_TRUE(
            QString::fromUtf8(run.readAllStandardOutput()).contains(QString::fromUtf8(c.says)))
            << name;
    }
    // Nothing was started: no settings, no tables.
    EXPECT_TRUE(QDir(home.path()).isEmpty());
}

// ----------------------------------------------------------------------------- keys

TEST_F(DesktopTest, LinuxKeysStandBesideTheProgramsOwn) {
    makeFrame();
    const struct {
        const char* item;
        const char* keys;
    } items[] = {
        {"mnFileClose", "Ctrl+F4, Ctrl+W"}, {"mnFileExit", "Ctrl+Q"}, {"mnFilePrint", "F9, Ctrl+P"},
        {"mnFileSaveAs", "Ctrl+Shift+S"},   {"mnFileSave", "Ctrl+S"},
    };
    for (const auto& i : items) {
        QStringList keys;
        // Portable text gives the same names of keys in each language and on each platform, so it
        // can be compared with fixed strings.
        for (const QKeySequence& k : frame->menuItem(QLatin1String(i.item))->shortcuts())
            keys << k.toString(QKeySequence::PortableText);
        EXPECT_EQ(keys.join(QStringLiteral(", ")).toStdString(), i.keys) << i.item;
    }

    // Ctrl+W closes the active report, as Ctrl+F4 does.
    ASSERT_NE(newReport(), nullptr);
    // Two reports, one for each of the two keys tried below.
    ASSERT_NE(newReport(), nullptr);
    frame->activateWindow();
    // Without this the keys would reach a window that isn't active, and its shortcuts wouldn't
    // fire.
    QApplication::setActiveWindow(frame.get());
    QTest::keyClick(frame.get(), Qt::Key_W, Qt::ControlModifier);
    settle();
    EXPECT_EQ(frame->documents().size(), 1);
    QTest::keyClick(frame.get(), Qt::Key_F4, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
}

// ----------------------------------------------------------------------------- help

TEST_F(DesktopTest, F1ShowsTheUsersGuideWithItsPictures) {
    makeFrame();
    QAction* item = frame->menuItem(QStringLiteral("mnHelpOpen"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(frame->helpWindow(), nullptr); // made when first asked for

    HelpWindow* help = pressF1();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const QString text = help->browser()->toPlainText();
    // Headings from different parts of the guide, so a text cut short or not found is noticed.
    for (const char* section :
         {"Первый день", "Проверка и исправление", "Сохранение", "Печать", "Клавиши",
          "Файлы и папки", "Восстановление после сбоя", "talver-cli"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(section))) << section;
    // The pictures are in the program too.
    const QVariant picture = help->browser()->document()->resource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("main-window.png")));
    // A text document may keep a picture as an image or as a pixmap. It is missing only if both
    // come out null.
    EXPECT_FALSE(picture.value<QImage>().isNull() && picture.value<QPixmap>().isNull());
    // Shown narrower than the screen they were taken on.
    EXPECT_EQ(pictureWidths(help), QList<double>(3, HelpWindow::kPictureWidth));
    // ... in the proportions they were taken in.
    QTextDocument* document = help->browser()->document();
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
            // A piece of ordinary text has no picture to measure.
            if (!f.isValid()) continue;
            const QImage shot =
                document->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            // An empty picture has a width of 0, so the test has to stop before dividing by it.
            ASSERT_FALSE(shot.isNull()) << f.name().toStdString();
            // The height is made a double first: dividing whole numbers would give 0 for a picture
            // that is wider than tall. The tiny tolerance allows just for rounding.
            EXPECT_NEAR(f.height() / f.width(), double(shot.height()) / shot.width(), 1e-9)
                << f.name().toStdString();
        }

    // Asked again, the one window comes forward.
    help->close();
    // Closing only hid the window, so the same object is shown again and the pointer kept from
    // before still holds.
    frame->runMenuCommand(QStringLiteral("mnHelpOpen"));
    EXPECT_EQ(frame->helpWindow(), help);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(DesktopTest, TheGuideIsInTheInterfacesLanguageWithThePictures) {
    struct Case {
        Language language;
        const char* title;
        const char* heading;
        // The heading of the other language's guide, which must be missing; this catches a guide
        // in the wrong language or a mixture of both.
        const char* otherHeading;
        const char* section; // one more, beside the heading
        const char* picture; // the main window in the interface's language
    };
    const Case cases[] = {
        {Language::Ukrainian, "Довідка - Тальвер", "Посібник користувача Тальвер",
         "Руководство пользователя", "Відновлення після збою", "main-window-uk.png"},
        {Language::Russian, "Справка - Тальвер", "Руководство пользователя Тальвер",
         "Посібник користувача", "Восстановление после сбоя", "main-window.png"},
    };
    // The source language again for the tests after this one, whatever happens here.
    const struct Restore {
        // A failed ASSERT leaves the test by a plain return, past any code at its end, but
        // destructors run all the same.
        ~Restore() { InstallLanguage(Language::Russian); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // The language is set before the frame is made, so that the menus and the help window come
        // up in it from the start.
        InstallLanguage(c.language);
        makeFrame();
        HelpWindow* help = pressF1();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowTitle(), QString::fromUtf8(c.title));
        const QString text = help->browser()->toPlainText();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.heading))) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.section)));
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.otherHeading)));
        EXPECT_EQ(pictureWidths(help), QList<double>(3, HelpWindow::kPictureWidth));
        // Looked for by file name, as both languages have a picture of the same kind. The name
        // main-window.png is not a part of main-window-uk.png, so neither can pass for the other.
        EXPECT_TRUE(help->browser()->toHtml().contains(QLatin1String(c.picture)));
        const QVariant picture = help->browser()->document()->resource(
            QTextDocument::ImageResource, QUrl(QLatin1String(c.picture)));
        EXPECT_FALSE(picture.value<QImage>().isNull() && picture.value<QPixmap>().isNull());
        // The next case has to begin without a frame or help window made in this language. After
        // the last case it also means that no frame is left when the language is set back.
        frame.reset();
    }
}
