/*
 * Builds and runs the main frame of a Qt program that edits reports in MDI child windows: menu,
 * toolbar, painted status bar, about box and progress display. Tables in createMenu and
 * createToolBar become actions and buttons, paired by object name without the first two letters.
 * UpdateMenuItems gathers the state of the windows, undo files and clipboard, and passes the
 * resulting states to the actions and then the toolbar. The constructor builds these parts before
 * FormCreate reads the settings, and makes the dialogs after it. On closing, the windows are asked
 * first, FormClose tidies files, and FormDestroy saves the placement once.
 */
#include "app/mainwindow.h"

#include "checking/checkresultsdialog.h"
#include "editing/filldialog.h"
#include "storage/convert.h"

#include "app/helpwindow.h"
#include "app/menustate.h"
#include "app/qtinteraction.h"
#include "core/apptitle.h"
#include "core/folders.h"
#include "core/settings.h"
#include "document/dialogplace.h"
#include "document/documentwindow.h"
#include "storage/undo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <qdrawutil.h>

using namespace talver;

namespace {

using Handler = void (MainWindow::*)();

// One line of the menu table; an item without a name is a separator.
struct ItemDef {
    // Becomes the action's object name and its key in actions_. Toolbar buttons are matched on the
    // part after the first two letters, so renaming an item can cut it off from its button.
    const char* name;
    // Source text for the translation lookup in shown(); an "&" marks the mnemonic letter.
    const char* caption;
    // Key sequence in the text form that QKeySequence parses, read as Latin-1; null leaves the
    // item without a shortcut.
    const char* shortcut;
    const char* hint;
    // Null where createMenu connects the action itself or turns the item into a submenu.
    Handler handler;
};

// The list in items refers to its elements without owning them. A MenuDef is therefore good while
// the table it was written in is in scope; a copy kept longer would point at dead items.
struct MenuDef {
    const char* name;
    const char* caption;
    std::initializer_list<ItemDef> items;
};

constexpr ItemDef kSeparator{nullptr, nullptr, nullptr, nullptr, nullptr};

// A text of the tables below in the program's language.
QString shown(const char* text) {
    // The tables mark their texts with QT_TRANSLATE_NOOP in the same "MainWindow" context, which
    // is what lets this lookup find them. Null gives a null string, so items without a hint need
    // no special case.
    return text ? QCoreApplication::translate("MainWindow", text) : QString();
}

// Shared by progressStarted, which writes it, and progressEnded, which compares the panel with it;
// both must get the same string for the line to be cleared.
QString stopHint() {
    return QCoreApplication::translate("MainWindow", "ESC - прервать процесс");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// AboutDialog

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    // The box is not modal: the user can click back into the program, and changeEvent then closes
    // it.
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(tr("О программе"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(programPicture(64));

    auto* product = new QLabel(tr("Тальвер"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont large = product->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    product->setFont(large);

    auto* version = new QLabel(tr("Версия 1.0"), this);
    version->setObjectName(QStringLiteral("Version"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* close = new QPushButton(tr("Закрыть"), this);
    close->setObjectName(QStringLiteral("OKButton"));
    close->setDefault(true);
    // Rejecting hides the dialog without deleting it, so the main window can show the same object
    // again.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // The dialog follows the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Draws on a grid of 64 by 64 units and lets the painter scale it. For size 128 the scale is 2, so
// the sheet's lower right corner at (54, 60) lands on pixel (108, 120).
QPixmap AboutDialog::programPicture(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents; without this fill the area round the sheet would show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The divisor is a floating-point number on purpose: size 32 gives 0.5, where integer division
    // would give 0 and draw nothing.
    const qreal s = size / 64.0;
    p.scale(s, s);
    // A sheet with a folded corner and the form's name on it.
    QPainterPath sheet;
    sheet.moveTo(10, 4);
    sheet.lineTo(42, 4);
    sheet.lineTo(54, 16);
    sheet.lineTo(54, 60);
    sheet.lineTo(10, 60);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 90), 2));
    p.setBrush(QColor(250, 250, 235));
    p.drawPath(sheet);
    p.setBrush(QColor(210, 210, 190));
    p.drawPolygon(QPolygonF({QPointF(42, 4), QPointF(42, 16), QPointF(54, 16)}));
    p.setPen(QPen(QColor(150, 150, 170), 1.5));
    // Gives three ruled lines, at y = 40, 45 and 50; the next step, 55, is past the limit.
    for (int y = 40; y <= 54; y += 5) p.drawLine(16, y, 48, y);
    QFont font;
    // A pixel size is scaled with the drawing, while a point size would also depend on the
    // resolution of the device.
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 160));
    p.drawText(QRectF(10, 16, 44, 20), Qt::AlignCenter, QStringLiteral("1ДФ"));
    return pixmap;
}

void AboutDialog::showCentred() {
    // Centred once it is shown, when its frame and final size are known.
    show();
    centreOnScreen(this);
    // The box may already be open behind another window, where show() changes nothing. It also has
    // to become active once, since changeEvent closes it on losing activation.
    raise();
    activateWindow();
}

void AboutDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes both when activation is gained and when it is lost, so the present state
    // decides. The visibility test keeps a dialog that is already hidden from being closed again.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) close();
}

// ---------------------------------------------------------------------------------------------
// FrameStatusBar

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    // Starting widths in pixels. The first two are replaced by MainWindow::StatusBarResize when
    // the bar is resized; the third panel holds the percentage, and the fourth is stretched over
    // the remainder when painting.
    const int widths[kPanels] = {180, 200, 50, 16};
    for (int i = 0; i < kPanels; ++i) panels_[i].width = widths[i];
    panels_[2].alignment = Qt::AlignCenter;
    panels_[3].bevel = false;
    // At least 19 pixels, more for a larger font: a font height of 10 gives 18 and so 19, a height
    // of 15 gives 23.
    setMinimumHeight(qMax(19, fontMetrics().height() + 8));
}

int FrameStatusBar::panelWidth(int panel) const {
    // A panel number out of range gives 0 here and an empty text in panelText; the setters ignore
    // it.
    return panel >= 0 && panel < kPanels ? panels_[panel].width : 0;
}

void FrameStatusBar::setPanelWidth(int panel, int width) {
    // An unchanged width returns early and causes no repaint. Setting a width does not emit
    // resized() either, so StatusBarResize can call this from its slot without starting a loop.
    if (panel < 0 || panel >= kPanels || panels_[panel].width == width) return;
    panels_[panel].width = width;
    update();
}

QString FrameStatusBar::panelText(int panel) const {
    return panel >= 0 && panel < kPanels ? panels_[panel].text : QString();
}

void FrameStatusBar::setPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanels || panels_[panel].text == text) return;
    panels_[panel].text = text;
    // Only schedules the painting. During a long operation the new text appears with the next
    // repaint, which drawBar forces.
    update();
}

BarRect FrameStatusBar::barRect() const {
    // Worked out afresh from the current widths and height, so the bar moves with the first two
    // panels and there is no stored rectangle to keep in step.
    return progressBarRect(panels_[0].width, panels_[1].width, height());
}

void FrameStatusBar::drawBar(int percent) {
    // Kept even while the bar is hidden, so the next paintEvent shows the latest value.
    barPercent_ = percent;
    // repaint() paints at once, where update() would wait for the event loop, which a long
    // operation may not reach for some time.
    if (isVisible()) repaint();
}

// Paints the whole bar itself and does not call QStatusBar's painting, so a message set with
// showMessage() would not be drawn. What is to be seen has to go through setPanelText.
void FrameStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    int x = 0;
    for (int i = 0; i < kPanels; ++i) {
        const Panel& panel = panels_[i];
        // The last panel takes what is left, as a status bar's last panel does.
        const int w = i == kPanels - 1 ? qMax(panel.width, width() - x) : panel.width;
        // Leaves two pixels free above and to the right of the panel. A panel 180 wide at x = 0 is
        // drawn 178 wide and the next starts at 180; qMax keeps a very narrow panel from getting a
        // negative width.
        const QRect r(x, 2, qMax(0, w - 2), height() - 2);
        if (panel.bevel) qDrawShadePanel(&p, r, palette(), true, 1);
        if (!panel.text.isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            const QRect textRect = r.adjusted(3, 0, -3, 0);
            // The text keeps three pixels from either edge, and an overlong one ends in an
            // ellipsis instead of running into the next panel.
            p.drawText(textRect, int(panel.alignment),
                       fontMetrics().elidedText(panel.text, Qt::ElideRight, textRect.width()));
        }
        x += w;
    }
    // Drawn after the panels because it lies over them. An empty rectangle, as a very small window
    // may give, is skipped.
    const BarRect b = barRect();
    if (b.right > b.left && b.bottom > b.top) {
        const int w = progressFillWidth(b, barPercent_);
        if (w > 0) p.fillRect(QRect(b.left, b.top, w, b.bottom - b.top), QColor(0, 0, 255));
        // The rest of the bar is painted in the button colour, also at zero percent. With left
        // 300, right 400 and a fill of 25, blue covers 300 to 324 and this rectangle 325 to 399. A
        // negative fill counts as none.
        p.fillRect(
            QRect(b.left + qMax(w, 0), b.top, b.right - b.left - qMax(w, 0), b.bottom - b.top),
            palette().color(QPalette::Button));
    }
}

void FrameStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    // MainWindow answers by sharing out the panel widths again, which in turn schedules a repaint.
    emit resized();
}

// ---------------------------------------------------------------------------------------------
// MainWindow

MainWindow::MainWindow(Interaction* interaction, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    // Comes first because createDialogs hands *interaction_ to the dialogs, so it must not be null
    // by then.
    setInteraction(interaction);
    progress_.setView(this);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("ClientArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);

    // Menu and toolbar must exist before FormCreate, whose call of UpdateMenuItems uses the paste
    // action and the toolbar without testing them for null.
    createMenu();
    createToolBar();
    createStatusBar();

    btStop_ = new QPushButton(this);
    btStop_->setObjectName(QStringLiteral("btStop"));
    // The button has no area to click on. It is there to hold the keyboard focus while an
    // operation runs, and so to receive the keys.
    btStop_->setGeometry(0, 0, 0, 0);
    btStop_->setFocusPolicy(Qt::StrongFocus);
    btStop_->hide();
    // A push button does not react to Escape by itself; eventFilter turns the key into a click.
    btStop_->installEventFilter(this);
    connect(btStop_, &QPushButton::clicked, this, &MainWindow::btStopClick);

    // createDialogs passes on requisites_ and dereferences refs_, so it has to follow FormCreate,
    // which reads the company data and opens the reference tables.
    FormCreate();
    createDialogs();
    // Report files dropped from a file manager open as handed-over files do.
    setAcceptDrops(true);
    // With no recent files the submenu is greyed out. Its contents are not built here but by
    // fillRecentMenu each time it opens.
    recentMenu_->setEnabled(!recentFiles().isEmpty());
}

MainWindow::~MainWindow() {
    // Must precede the deletion of the windows: it cuts the signals that lead to UpdateMenuItems
    // and sets destroyed_, so the menu is not refreshed from windows that are half gone.
    FormDestroy();
    // The windows go while the frame is whole: their editors still report focus changes to it.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) delete sub;
}

// Null chooses the window's own QtInteraction, made on first need and reused later. An object
// passed in is held by plain pointer and not owned, so it must live as long as it is in use here.
void MainWindow::setInteraction(Interaction* interaction) {
    if (!interaction) {
        if (!ownInteraction_) ownInteraction_ = std::make_unique<QtInteraction>(this);
        interaction = ownInteraction_.get();
    }
    interaction_ = interaction;
    // A QtInteraction without a parent gets this window; one that already has a parent keeps it.
    if (auto* qt = dynamic_cast<QtInteraction*>(interaction_); qt && !qt->parentWidget())
        qt->setParentWidget(this);
}

void MainWindow::FormCreate() {
    // 1. Hints go to the status bar (event()); the commands follow the active window.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::UpdateMenuItems);
    // The clipboard may have changed while another window had the focus, and the paste item
    // depends on it. The connection is kept because the application object outlives this window,
    // and FormDestroy cuts it.
    focusConnection_ = connect(qApp, &QGuiApplication::focusWindowChanged, this,
                               [this](QWindow*) { UpdateMenuItems(); });
    // 2. Placement.
    applyPlacement();
    // 3, 4. The company's code, padded as "Zeroes" says, and its type.
    const QString ini = SettingsFileName();
    EstablishCompany(requisites_, ini);
    setWindowTitle(tr("Тальвер") + QStringLiteral("[*]"));
    // 5.
    backup_ = readBool(ini, QStringLiteral("Turning"), QStringLiteral("Backup"), true);
    // 6.
    const QString reports = DefaultReportFolder();
    // The folder settled here is what FormDestroy writes back to the settings, so it carries over
    // to the next start.
    workFolder_ = ResolveWorkFolder(reports, ProgramFolder(), readWorkDir(ini, reports));
    EnsureTempFolder();
    // 8.
    openReferenceTables(backup_);
    // Sets the first state of menu and toolbar, before a window activation has had a chance to do
    // so.
    UpdateMenuItems();
}

void MainWindow::applyPlacement() {
    const FramePlacement p = readFramePlacement(SettingsFileName(), 458, 652);
    // A stored width or height of zero or less becomes 1, so the rectangle is valid for the steps
    // that follow.
    QRect g(p.left, p.top, qMax(p.width, 1), qMax(p.height, 1));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // A size from the settings never exceeds the screen: a window of 100000 pixels a side
        // would take gigabytes for its backing store.
        const QRect area = screen->availableGeometry();
        // Each side is limited on its own: 100000 by 800 on an available area of 1920 by 1040
        // becomes 1920 by 800.
        g.setSize(g.size().boundedTo(area.size()));
        // kCentred in the top value is a marker and not a coordinate. Centring has to follow the
        // size limit, since moveCenter works from the final size.
        if (p.top == FramePlacement::kCentred) g.moveCenter(area.center());
    }
    setGeometry(g);
    // Set after the geometry, so the window has a normal size to return to when it is no longer
    // maximised.
    if (p.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::createDialogs() {
    // The dialogs are children of this window and are deleted with it, so no destructor code is
    // needed for them.
    aboutBox_ = new AboutDialog(this);
    convertQuestionDialog_ = new ConvertQuestionDialog(this);
    dialogChoice_ = std::make_unique<DialogConvertChoice>(*convertQuestionDialog_);
    // A plain pointer to the object that dialogChoice_ owns. It may be pointed elsewhere, but must
    // not be deleted.
    convertChoice_ = dialogChoice_.get();
    checkResultsDialog_ = new CheckResultsDialog(*interaction_, CheckRules, this);
    // The dialog is run through a stored callable, so the way it is run can be exchanged without
    // touching the callers. exec() returns when the dialog has been closed.
    checkDialogRunner_ = [](CheckResultsDialog& dialog) { dialog.exec(); };
    createFindingDialogs();
    fillDialog_ = new FillDialog(requisites_, *refs_, *interaction_, this);
    // True only if the dialog was accepted; closing it by other means counts as a refusal.
    fillDialogRunner_ = [](FillDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    setWindowIcon(QIcon(AboutDialog::programPicture(64)));
    createStaffDialogs();
}

void MainWindow::UpdateProgramTitle(const QString& name) {
    const QString title = ProgramTitle(name);
    // ShowError takes its caption from the application title, so the two titles are set together.
    SetApplicationTitle(title);
    // "[*]": the caption shows a "*" while some report is unsaved.
    setWindowTitle(title + QStringLiteral("[*]"));
}

bool MainWindow::FormCloseQuery() {
    // The list has the topmost window first, and the loop runs from its end, so the window in
    // front is asked last. The first refusal stops the loop, and windows closed before it stay
    // closed. Without open windows the answer is true.
    const QList<QMdiSubWindow*> windows = documentWindows();
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        if (!windows[i]->close()) return false;
    return true;
}

void MainWindow::deleteLeftoverFile(const QString& folderName, const QString& name,
                                    const QString& failureText) {
    const QDir folder(folderName);
    // The folder is listed instead of testing one path because the name is compared without regard
    // to case: on a case-sensitive file system "BUF.DBF" is found for "buf.dbf", and both go if
    // both exist. A missing file is no error. Directories are listed as well; one of that name
    // cannot be removed as a file and brings up the warning.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                 QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (!QFile::remove(folder.filePath(entry)))
            interaction_->message(kDocumentCaption, failureText, MsgIcon::Warning);
    }
}

void MainWindow::FormClose() {
    // The tables are closed before the files are deleted, since some systems refuse to remove a
    // file that is still open.
    closeReferenceTables();
    deleteLeftoverFile(StateFolder(), QStringLiteral("buf.dbf"),
                       tr("Ошибка удаления временного файла - буфер обмена."));
    deleteLeftoverFile(ProgramFolder(), QStringLiteral("Spr.nsx"),
                       tr("Ошибка удаления индексного файла."));
}

void MainWindow::FormDestroy() {
    // Called by the destructor and also by EndSession, so the second call must do nothing.
    // UpdateMenuItems tests the same flag and stays idle from here on.
    if (destroyed_) return;
    destroyed_ = true;
    disconnect(focusConnection_);
    disconnect(mdiArea_, nullptr, this, nullptr);
    // A refused start leaves the settings to the copy that runs.
    if (startFailed_) return;
    const QString ini = SettingsFileName();
    // normalGeometry() is the size the window has when not maximised. Saving the current one would
    // make a maximised window lose its normal size at the next start.
    writeFramePlacement(ini, normalGeometry(), isMaximized());
    writeWorkDir(ini, workFolder_);
}

void MainWindow::EndSession() {
    if (endingSession_) return;
    // Set before the work starts: a second call returns at once, and closeEvent accepts without
    // asking.
    endingSession_ = true;
    // What was typed counts; an edit the engine refuses stays unposted (no question now).
    for (DocumentWindow* child : documents()) {
        // Caught for each window separately, so one refused edit does not keep the others from
        // being posted.
        try {
            child->postPendingEdit();
        } catch (const std::exception&) {
        }
    }
    FormClose();
    FormDestroy();
    // Only tells the event loop to leave; this method still returns to its caller. When the
    // destructor runs later, its FormDestroy returns at the first test.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (endingSession_) { // nothing to ask: the windows and their working copies stay
        event->accept();
        return;
    }
    // Windows cannot go while a long operation runs on one of them.
    if (Busy() || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Saving the placement is left to FormDestroy, which the destructor calls.
    FormClose();
    event->accept();
}

void MainWindow::mnFileExitClick() {
    // Goes through closeEvent, so this command asks the same questions as the window's close
    // button.
    close();
}

void MainWindow::ShowError(const QString& text) {
    interaction_->message(ApplicationTitle(), text, MsgIcon::Error);
}

// ---------------------------------------------------------------------------------------------
// Menu and toolbar

void MainWindow::createMenu() {
    // The tables live only during this call; what remains are the Qt objects and actions_. Three
    // items, mnViewCol, mnFileRecent and mnViewSelect, are recognised by name in the loop below
    // and become submenus.
    const MenuDef menus[] = {
        {"mnFile",
         QT_TRANSLATE_NOOP("MainWindow", "&Файл"),
         {
             {"mnFileNew", QT_TRANSLATE_NOOP("MainWindow", "Создать"), "Ctrl+N",
              QT_TRANSLATE_NOOP("MainWindow", "Создать новый файл"), &MainWindow::mnFileNewClick},
             {"mnFileOpen", QT_TRANSLATE_NOOP("MainWindow", "Открыть"), "Ctrl+O",
              QT_TRANSLATE_NOOP("MainWindow", "Открыть сушествующий файл"),
              &MainWindow::mnFileOpenClick},
             {"mnFileRecent", QT_TRANSLATE_NOOP("MainWindow", "Последние файлы"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Открыть недавно открытый файл"), nullptr},
             {"mnFileImportCsv", QT_TRANSLATE_NOOP("MainWindow", "Импорт из CSV..."), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Добавить в отчет записи из файла CSV"),
              &MainWindow::mnFileImportCsvClick},
             {"mnFileExportCsv", QT_TRANSLATE_NOOP("MainWindow", "Экспорт в CSV..."), nullptr,
              QT_TRANSLATE_NOOP("MainWindow",
                                "Записать записи отчета в файл CSV для электронной таблицы"),
              &MainWindow::mnFileExportCsvClick},
             kSeparator,
             {"mnFileSave", QT_TRANSLATE_NOOP("MainWindow", "Сохранить"), "Ctrl+S",
              QT_TRANSLATE_NOOP("MainWindow", "Сохранить файл"), &MainWindow::mnFileSaveClick},
             {"mnFileSaveAs", QT_TRANSLATE_NOOP("MainWindow", "Сохранить как..."), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Сохранить файл под другим именем"),
              &MainWindow::mnFileSaveAsClick},
             {"mnFileFloppy", QT_TRANSLATE_NOOP("MainWindow", "Сохранить на дискету"), nullptr,
              nullptr, &MainWindow::mnFileFloppyClick},
             {"mnFileSaveAll", QT_TRANSLATE_NOOP("MainWindow", "Сохранить все"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Сохранить все файлы"),
              &MainWindow::mnFileSaveAllClick},
             kSeparator,
             {"mnFileClose", QT_TRANSLATE_NOOP("MainWindow", "Закрыть"), "Ctrl+F4",
              QT_TRANSLATE_NOOP("MainWindow", "Закрыть текущий файл"),
              &MainWindow::mnFileCloseClick},
             {"mnFileCloseAll", QT_TRANSLATE_NOOP("MainWindow", "Закрыть все"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Закрыть все файлы"),
              &MainWindow::mnFileCloseAllClick},
             kSeparator,
             {"mnFilePrint", QT_TRANSLATE_NOOP("MainWindow", "Печать"), "F9",
              QT_TRANSLATE_NOOP("MainWindow", "Просмотр и печать документа"),
              &MainWindow::mnFilePrintClick},
             kSeparator,
             {"mnFileExit", QT_TRANSLATE_NOOP("MainWindow", "Выход"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Закрыть все окна и выйти из программы"),
              &MainWindow::mnFileExitClick},
         }},
        {"mnEdit",
         QT_TRANSLATE_NOOP("MainWindow", "&Правка"),
         {
             {"mnEditUndo", QT_TRANSLATE_NOOP("MainWindow", "Отменить"), "Ctrl+Z",
              QT_TRANSLATE_NOOP("MainWindow", "Отменить сделанные изменения"),
              &MainWindow::mnEditUndoClick},
             {"mnEditRedo", QT_TRANSLATE_NOOP("MainWindow", "Повторить"), "Ctrl+Shift+Z",
              QT_TRANSLATE_NOOP("MainWindow", "Вернуть изменения обратно"),
              &MainWindow::mnEditRedoClick},
             kSeparator,
             {"mnEditCut", QT_TRANSLATE_NOOP("MainWindow", "Вырезать"), "Ctrl+X",
              QT_TRANSLATE_NOOP("MainWindow", "Вырезать в буфер обмена"),
              &MainWindow::mnEditCutClick},
             {"mnEditCopy", QT_TRANSLATE_NOOP("MainWindow", "Копировать"), "Ctrl+C",
              QT_TRANSLATE_NOOP("MainWindow", "Копировать в буфер обмена"),
              &MainWindow::mnEditCopyClick},
             {"mnEditPaste", QT_TRANSLATE_NOOP("MainWindow", "Вставить"), "Ctrl+V",
              QT_TRANSLATE_NOOP("MainWindow", "Вставить из  буфера обмена"),
              &MainWindow::mnEditPasteClick},
             {"mnEditDel", QT_TRANSLATE_NOOP("MainWindow", "Удалить"), "Del",
              QT_TRANSLATE_NOOP("MainWindow", "Удалить"), &MainWindow::mnEditDelClick},
             kSeparator,
             {"mnEditFind", QT_TRANSLATE_NOOP("MainWindow", "Найти..."), "Ctrl+F",
              QT_TRANSLATE_NOOP("MainWindow", "Поиск в таблице"), &MainWindow::mnEditFindClick},
             {"mnEditFindNext", QT_TRANSLATE_NOOP("MainWindow", "Найти далее"), "F3",
              QT_TRANSLATE_NOOP("MainWindow", "Продолжить поиск"),
              &MainWindow::mnEditFindNextClick},
             {"mnEditFindPrev", QT_TRANSLATE_NOOP("MainWindow", "Найти предыдущее"), "Shift+F3",
              QT_TRANSLATE_NOOP("MainWindow", "Искать назад к началу таблицы"),
              &MainWindow::mnEditFindPrevClick},
         }},
        {"mnView",
         QT_TRANSLATE_NOOP("MainWindow", "&Вид"),
         {
             {"mnViewCol", QT_TRANSLATE_NOOP("MainWindow", "Настройка столбцов"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Настройка столбцов таблицы"), nullptr},
         }},
        {"mnService",
         QT_TRANSLATE_NOOP("MainWindow", "Се&рвис"),
         {
             {"mnEditCheck", QT_TRANSLATE_NOOP("MainWindow", "Проверка"), "F7",
              QT_TRANSLATE_NOOP("MainWindow", "Проверка файла "), &MainWindow::mnEditCheckClick},
             {"mnViewSelect", QT_TRANSLATE_NOOP("MainWindow", "Отметить записи"), nullptr, nullptr,
              nullptr},
             kSeparator,
             {"mnEditAppoint", QT_TRANSLATE_NOOP("MainWindow", "Заполнить"), "F5",
              QT_TRANSLATE_NOOP("MainWindow", "Заполнить поля отмеченных записей"),
              &MainWindow::mnEditAppointClick},
             {"mnEditAdd", QT_TRANSLATE_NOOP("MainWindow", "Добавить из списка"), "Ctrl+I",
              QT_TRANSLATE_NOOP("MainWindow", "Добавление физических лиц"),
              &MainWindow::mnEditAddClick},
             {"mnExport", QT_TRANSLATE_NOOP("MainWindow", "Экспорт в список"), "Ctrl+E",
              QT_TRANSLATE_NOOP("MainWindow",
                                "Добавить информацию из отмеченных в списочный состав"),
              &MainWindow::mnExportClick},
             kSeparator,
             {"mnViewOptions", QT_TRANSLATE_NOOP("MainWindow", "Параметры..."), "F10",
              QT_TRANSLATE_NOOP("MainWindow", "Настройка различных параметров"),
              &MainWindow::mnViewOptionsClick},
         }},
        {"mnWindow",
         QT_TRANSLATE_NOOP("MainWindow", "&Окно"),
         {
             {"mnWindowCascade", QT_TRANSLATE_NOOP("MainWindow", "&Каскадом"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Расположить окна с  перекрытием"),
              &MainWindow::mnWindowCascadeClick},
             {"mnWindowTile", QT_TRANSLATE_NOOP("MainWindow", "&Рядом"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Расположить окна без  перекрытия"),
              &MainWindow::mnWindowTileClick},
             {"mnWindowArrange", QT_TRANSLATE_NOOP("MainWindow", "&Упорядочить значки"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow",
                                "Выстроить значки окон в нижней части основного окна"),
              &MainWindow::mnWindowArrangeClick},
             {"mnWindowMinimize", QT_TRANSLATE_NOOP("MainWindow", "&Минимизировать все"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Минимизировать все окна"),
              &MainWindow::mnWindowMinimizeClick},
         }},
        {"mnHelp",
         QT_TRANSLATE_NOOP("MainWindow", "&Справка"),
         {
             {"mnHelpOpen", QT_TRANSLATE_NOOP("MainWindow", "Вызов справки"), "F1",
              QT_TRANSLATE_NOOP("MainWindow", "Показать файл справки"),
              &MainWindow::mnHelpOpenClick},
             {"mnHelpAbout", QT_TRANSLATE_NOOP("MainWindow", "О программе"), nullptr,
              QT_TRANSLATE_NOOP("MainWindow", "Краткая информация о программе"),
              &MainWindow::mnHelpAboutClick},
         }},
    };
    // The submenus' own items.
    const ItemDef columnItems[] = {
        {"mnViewGridCol", QT_TRANSLATE_NOOP("MainWindow", "Настроить..."), nullptr,
         QT_TRANSLATE_NOOP("MainWindow", "Настройка отображаемых столбцов и их расположения"),
         &MainWindow::mnViewGridColClick},
        {"mnStandart", QT_TRANSLATE_NOOP("MainWindow", "Стандартная установка"), nullptr,
         QT_TRANSLATE_NOOP("MainWindow", "Выставить столбцы по-умолчанию"),
         &MainWindow::mnStandartClick},
        kSeparator,
        {"mnSaveTuning", QT_TRANSLATE_NOOP("MainWindow", "Запомнить настройку"), nullptr,
         QT_TRANSLATE_NOOP("MainWindow", "Сохранить текущую настройку столбцов"),
         &MainWindow::mnSaveTuningClick},
    };
    // The order counts: an item's position, 0 to 3, is passed to mnViewSelectTINClick as the
    // number of the test. Ctrl+1 therefore runs test 0 and Ctrl+4 test 3.
    const ItemDef selectItems[] = {
        {"mnViewSelectTIN", QT_TRANSLATE_NOOP("MainWindow", "С неверным иден. кодом"), "Ctrl+1",
         nullptr, nullptr},
        {"mnViewSelectDOX", QT_TRANSLATE_NOOP("MainWindow", "С неверным видом дохода"), "Ctrl+2",
         nullptr, nullptr},
        {"mnViewSelectLGT", QT_TRANSLATE_NOOP("MainWindow", "С неверным видом льгот"), "Ctrl+3",
         nullptr, nullptr},
        {"mnViewSelectDEL", QT_TRANSLATE_NOOP("MainWindow", "С неверным признаком удаления"),
         "Ctrl+4", nullptr, nullptr},
    };

    auto addItem = [this](QMenu* menu, const ItemDef& def) -> QAction* {
        // A separator gets no name and no entry in actions_.
        if (!def.name) return menu->addSeparator();
        QAction* action = menu->addAction(shown(def.caption));
        action->setObjectName(QLatin1String(def.name));
        if (def.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        action->setStatusTip(shown(def.hint));
        if (def.handler) connect(action, &QAction::triggered, this, def.handler);
        // Entering the action here is what lets UpdateMenuItems enable and disable it by name.
        actions_.insert(action->objectName(), action);
        return action;
    };
    auto addSubmenu = [this](QMenu* menu, const ItemDef& def) -> QMenu* {
        QMenu* sub = menu->addMenu(shown(def.caption));
        // The bare name goes to the submenu's action below, the one entered in actions_; the menu
        // object takes the suffix so that the two differ. Disabling that action greys out the
        // whole submenu.
        sub->setObjectName(QLatin1String(def.name) + QStringLiteral("Menu"));
        QAction* action = sub->menuAction();
        action->setObjectName(QLatin1String(def.name));
        action->setStatusTip(shown(def.hint));
        actions_.insert(action->objectName(), action);
        return sub;
    };

    for (const MenuDef& def : menus) {
        QMenu* menu = menuBar()->addMenu(shown(def.caption));
        menu->setObjectName(QLatin1String(def.name) + QStringLiteral("Menu"));
        menu->menuAction()->setObjectName(QLatin1String(def.name));
        for (const ItemDef& item : def.items) {
            // A separator has a null name and gives an empty string, which matches none of the
            // special names and falls through to addItem.
            const QString name = shown(item.name);
            if (name == QLatin1String("mnViewCol")) {
                QMenu* sub = addSubmenu(menu, item);
                for (const ItemDef& c : columnItems) addItem(sub, c);
            } else if (name == QLatin1String("mnFileRecent")) {
                recentMenu_ = addSubmenu(menu, item);
                connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
            } else if (name == QLatin1String("mnViewSelect")) {
                QMenu* sub = addSubmenu(menu, item);
                int test = 0;
                for (const ItemDef& s : selectItems) {
                    QAction* action = addItem(sub, s);
                    // The number is captured by value, so each action keeps its own. A reference
                    // would point at a local variable that is gone when the item is chosen.
                    connect(action, &QAction::triggered, this,
                            [this, test] { mnViewSelectTINClick(test); });
                    ++test;
                }
            } else {
                addItem(menu, item);
            }
        }
        if (QLatin1String(def.name) == QLatin1String("mnWindow")) windowMenu_ = menu;
        // Opening a menu posts the cell being typed; its editor stays open for the edit commands.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (DocumentWindow* w = activeDocument()) w->grdData->storeEditorValue();
        });
    }
    // A highlighted item shows its hint, also in a menu that was not opened from the menu bar.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::hovered, this, [this](QAction* a) { setHint(a->statusTip()); });
    // The keys of Linux desktop programs, beside (after) the program's own.
    const struct {
        const char* item;
        QKeySequence key;
    } desktopKeys[] = {
        {"mnFileClose", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"mnFileExit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnFilePrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnFileSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    };
    for (const auto& [item, key] : desktopKeys) {
        QAction* action = actions_.value(QLatin1String(item));
        // The new key goes after those already there, because a menu shows the first one: printing
        // keeps F9 and also takes Ctrl+P. Items without a key of their own, such as mnFileExit,
        // show the new one. The names listed must be in actions_, as the pointer is not tested.
        action->setShortcuts(action->shortcuts() << key);
    }
    // Starting state for UpdateMenuItems, which reads this item's enabled flag back as the input
    // previousPaste.
    actions_.value(QStringLiteral("mnEditPaste"))->setEnabled(false);
    // Connected after the loop, since windowMenu_ is set in it.
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);
}

void MainWindow::fillWindowMenu() {
    // The window list is rebuilt each time the menu opens. Only entries made here are taken out,
    // so the fixed commands stay in place; deleteLater() keeps an old action valid until control
    // is back in the event loop.
    for (QAction* action : std::as_const(windowListActions_)) {
        windowMenu_->removeAction(action);
        action->deleteLater();
    }
    windowListActions_.clear();
    // In creation order a window does not change its place because another one was activated.
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    windowListActions_ << windowMenu_->addSeparator();
    QMdiSubWindow* active = activeWindow();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // The title still holds the raw placeholder for the unsaved mark, which a menu would show
        // as text.
        QString title = window->windowTitle().remove(QStringLiteral("[*]"));
        // A single "&" would be taken for a mnemonic: "A&B" becomes "A&&B", which the menu shows
        // as "A&B".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine windows get their digit as mnemonic, so the third with title "x" reads
        // "&3 x". From the tenth on the title stands alone.
        QAction* action = windowMenu_->addAction(
            number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title);
        action->setCheckable(true);
        action->setChecked(window == active);
        // The window may be deleted before the entry is chosen; the guarded pointer is null then
        // and the click does nothing.
        connect(action, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(window)] {
            if (w) mdiArea_->setActiveSubWindow(w);
        });
        windowListActions_ << action;
        ++number;
    }
}

void MainWindow::createToolBar() {
    struct ButtonDef {
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap picture;
        bool visible;
    };
    // A name without "bt" must equal a menu item's name without "mn", or the button stays
    // disabled. The row without a name makes a separator.
    const ButtonDef buttons[] = {
        {"btFileNew", QT_TRANSLATE_NOOP("MainWindow", "Создать"),
         QT_TRANSLATE_NOOP("MainWindow", "Создать новую таблицу 1ДФ"), QStyle::SP_FileIcon, true},
        {"btFileOpen", QT_TRANSLATE_NOOP("MainWindow", "Открыть"),
         QT_TRANSLATE_NOOP("MainWindow", "Открыть таблицу 1ДФ"), QStyle::SP_DialogOpenButton, true},
        {"btFileSave", QT_TRANSLATE_NOOP("MainWindow", "Сохранить"),
         QT_TRANSLATE_NOOP("MainWindow", "Сохранить таблицу 1ДФ"), QStyle::SP_DialogSaveButton,
         true},
        {"btFilePrint", QT_TRANSLATE_NOOP("MainWindow", "Печать"),
         QT_TRANSLATE_NOOP("MainWindow", "Предварительный просмотр и печать"),
         QStyle::SP_FileDialogContentsView, true},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase, true},
        {"btEditUndo", QT_TRANSLATE_NOOP("MainWindow", "Отмена"),
         QT_TRANSLATE_NOOP("MainWindow", "Отменить"), QStyle::SP_ArrowBack, false},
        {"btEditRedo", QT_TRANSLATE_NOOP("MainWindow", "Возврат"),
         QT_TRANSLATE_NOOP("MainWindow", "Вернуть"), QStyle::SP_ArrowForward, false},
        {"btEditAdd", QT_TRANSLATE_NOOP("MainWindow", "Добавить"),
         QT_TRANSLATE_NOOP("MainWindow", "Вставить сотрудников из списка"),
         QStyle::SP_FileDialogNewFolder, true},
        {"btEditAppoint", QT_TRANSLATE_NOOP("MainWindow", "Заполнить"),
         QT_TRANSLATE_NOOP("MainWindow", "Массовое заполнение отмеченных записей"),
         QStyle::SP_DialogApplyButton, true},
        {"btEditCheck", QT_TRANSLATE_NOOP("MainWindow", "Проверка"),
         QT_TRANSLATE_NOOP("MainWindow", "Поиск ошибок в таблице"), QStyle::SP_MessageBoxQuestion,
         true},
        {"btViewOptions", QT_TRANSLATE_NOOP("MainWindow", "Реквизиты"),
         QT_TRANSLATE_NOOP("MainWindow", "Реквизиты предприятия и справочники"),
         QStyle::SP_ComputerIcon, true},
    };
    toolBar_ = new QToolBar(tr("Панель инструментов"), this);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // Takes the toolbar's entry out of the window's context menu, so it cannot be hidden from
    // there.
    toolBar_->toggleViewAction()->setVisible(false);
    toolBar_->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, toolBar_);
    for (const ButtonDef& def : buttons) {
        if (!def.name) {
            toolBar_->addSeparator();
            continue;
        }
        auto* button = new QToolButton(toolBar_);
        button->setObjectName(QLatin1String(def.name));
        button->setText(shown(def.caption));
        button->setToolTip(shown(def.hint));
        button->setStatusTip(shown(def.hint));
        button->setIcon(style()->standardIcon(def.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        // A click leaves the focus where it was, so an edit command still finds the cell being
        // worked on.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, &MainWindow::btClick);
        QAction* holder = toolBar_->addWidget(button);
        // Visibility has to be set on the action that addWidget returns, as the toolbar's layout
        // goes by the action and not by the button.
        holder->setVisible(def.visible);
    }
}

QToolButton* MainWindow::toolButton(const QString& name) const {
    // Gives null for an unknown name.
    return toolBar_->findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly);
}

bool MainWindow::menuItemEnabled(const QString& name) const {
    const QAction* item = menuItem(name);
    // A name that does not exist counts as disabled.
    return item && item->isEnabled();
}

bool MainWindow::runMenuCommand(const QString& name) {
    QAction* item = menuItem(name);
    // The result tells whether the command was started, not whether it succeeded.
    if (!item || !item->isEnabled()) return false;
    item->trigger();
    return true;
}

QAction* MainWindow::FindMenuItemForButton(const QObject* button) const {
    if (!button) return nullptr;
    // "btEditCheck" gives "EditCheck", which matches mnEditCheck. The search goes through all the
    // menus of the bar, so it does not matter that this item sits under mnService. Items inside
    // submenus are not looked at.
    const QString name = button->objectName().mid(2);
    if (name.isEmpty()) return nullptr;
    const QList<QAction*> menus = menuBar()->actions();
    for (QAction* top : menus) {
        const QMenu* menu = top->menu();
        if (!menu) continue;
        const QList<QAction*> items = menu->actions();
        for (QAction* item : items)
            if (!item->isSeparator() && item->objectName().mid(2) == name) return item;
    }
    return nullptr;
}

void MainWindow::btClick() {
    // sender() is set only while a signal is being handled; in a direct call it is null, and the
    // lookup then gives null too.
    if (QAction* item = FindMenuItemForButton(sender())) item->trigger();
}

void MainWindow::SyncToolbarWithMenu() {
    const QList<QToolButton*> buttons =
        toolBar_->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QToolButton* button : buttons) {
        if (button->objectName().isEmpty()) continue; // the toolbar's own extension button
        const QAction* item = FindMenuItemForButton(button);
        // A button without a matching menu item is disabled, as is one whose item is.
        button->setEnabled(item && item->isEnabled());
    }
}

QList<QMdiSubWindow*> MainWindow::documentWindows() const {
    QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::StackingOrder);
    // Qt lists the topmost window last; reversed, it comes first. Loops that want the front window
    // handled last run through this list backwards.
    std::reverse(windows.begin(), windows.end());
    return windows;
}

DocumentInterface* MainWindow::documentOf(QMdiSubWindow* window) {
    if (!window) return nullptr;
    // The document may be the MDI window itself or the widget inside it, so both are tried. The
    // result is null for other windows and for an empty frame.
    if (auto* document = dynamic_cast<DocumentInterface*>(window)) return document;
    return dynamic_cast<DocumentInterface*>(window->widget());
}

QMdiSubWindow* MainWindow::activeWindow() const {
    // currentSubWindow() still names a window when the program itself is not active, while
    // activeSubWindow() would give null and the commands would lose their target.
    return mdiArea_->currentSubWindow();
}

void MainWindow::UpdateMenuItems() {
    if (destroyed_) return;
    // Fields not set below keep their defaults, for instance when there is no active window or it
    // holds no document. The decisions are made in computeMenuState; this method collects its
    // input and applies the result.
    MenuInputs in;
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    in.openWindows = int(windows.size());
    for (QMdiSubWindow* window : windows) {
        const DocumentInterface* document = documentOf(window);
        const bool unsaved = document && !document->saved();
        if (unsaved) in.someUnsaved = true;
        // Set only on a real change, because setWindowModified() sends events to the window. A
        // window without a document counts as saved.
        if (window->isWindowModified() != unsaved) window->setWindowModified(unsaved);
    }
    if (isWindowModified() != in.someUnsaved) setWindowModified(in.someUnsaved);
    QMdiSubWindow* active = activeWindow();
    in.activeWindow = active != nullptr;
    if (const DocumentInterface* document = documentOf(active)) {
        in.activeHasRecord = document->hasRecord();
        in.markedCount = document->markedCount();
        in.undoFiles = undoAvailable(document->workingCopy());
        in.redoFiles = redoAvailable(document->workingCopy());
    }
    in.bufferHasRecord = bufferHasRecord();
    // The clipboard text is fetched only if it can matter: with a window open and no record in the
    // buffer. Fetching may mean waiting for the program that owns the clipboard.
    if (in.activeWindow && !in.bufferHasRecord)
        in.clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    in.previousPaste = actions_.value(QStringLiteral("mnEditPaste"))->isEnabled();

    const QList<QPair<QString, bool>> states = menuItemStates(computeMenuState(in));
    // A name that has no action is passed over.
    for (const auto& [name, enabled] : states)
        if (QAction* action = actions_.value(name)) action->setEnabled(enabled);
    // Must come last, since the buttons copy the state the actions have just been given.
    SyncToolbarWithMenu();
}

// ---------------------------------------------------------------------------------------------
// Window commands

void MainWindow::mnWindowCascadeClick() {
    mdiArea_->cascadeSubWindows();
}

void MainWindow::mnWindowTileClick() {
    mdiArea_->tileSubWindows();
}

void MainWindow::mnWindowArrangeClick() {
    // The icons of minimised windows in rows along the bottom, left to right.
    const QSize area = mdiArea_->viewport()->size();
    int x = 0;
    // y is the lower edge of the current row, x the next free place in it. In an area of 500 by
    // 300, icons of 200 by 30 go to (0, 270) and (200, 270); the third would end at 600, so it
    // starts a new row at (0, 240).
    int y = area.height();
    int rowHeight = 0;
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        if (!window->isMinimized()) continue;
        const QSize size = window->size();
        // The test for x > 0 keeps an icon wider than the area from opening a new row before it is
        // placed.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        // The first icon of a row sets the row's height.
        if (rowHeight == 0) rowHeight = size.height();
        window->move(x, y - rowHeight);
        x += size.width();
    }
}

void MainWindow::mnWindowMinimizeClick() {
    const QList<QMdiSubWindow*> windows = documentWindows();
    // Works on a copy of the list, so changes of the stacking order during the loop do no harm.
    // The front window is minimised last.
    for (qsizetype i = windows.size() - 1; i >= 0; --i) windows[i]->showMinimized();
}

void MainWindow::mnHelpOpenClick() {
    // Made at the first call and then reused; as a child of this window it is deleted with it.
    if (!helpWindow_) helpWindow_ = new HelpWindow(this);
    helpWindow_->showGuide();
}

void MainWindow::mnHelpAboutClick() {
    aboutBox_->showCentred();
}

// ---------------------------------------------------------------------------------------------
// Status bar and hints

void MainWindow::createStatusBar() {
    statusBar_ = new FrameStatusBar(this);
    setStatusBar(statusBar_);
    connect(statusBar_, &FrameStatusBar::resized, this, &MainWindow::StatusBarResize);
}

void MainWindow::StatusBarResize() {
    // Shares what the two right-hand panels leave between the first two. A bar 900 wide gives (900
    // - 50 - 16) / 2 = 417 for each. With 901 the odd pixel is dropped here and falls to the last
    // panel when painting.
    const int w = (statusBar_->width() - statusBar_->panelWidth(2) - statusBar_->panelWidth(3)) / 2;
    statusBar_->setPanelWidth(0, w);
    statusBar_->setPanelWidth(1, w);
}

void MainWindow::setHint(const QString& hint) {
    // The two spaces are part of the stored text, so a cleared hint leaves the panel with spaces
    // and not empty.
    statusBar_->setPanelText(0, QStringLiteral("  ") + hint);
}

bool MainWindow::event(QEvent* event) {
    // Handled here because QMainWindow would pass the tip to showMessage(), which the painted
    // status bar does not display.
    if (event->type() == QEvent::StatusTip) {
        setHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// ---------------------------------------------------------------------------------------------
// Progress indicator

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A report window's frame follows its caption with the place of the unsaved mark.
    if (event->type() == QEvent::WindowTitleChange) {
        // Applies to a widget sitting directly in a QMdiSubWindow. The frame needs the placeholder
        // in its title, or the setWindowModified() call in UpdateMenuItems would have no place to
        // show the mark.
        if (auto* child = qobject_cast<QWidget*>(watched))
            if (auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
                window->setWindowTitle(child->windowTitle() + QStringLiteral("[*]"));
        // The event is not consumed, so the widget still handles its own title change.
        return false;
    }
    if (watched == btStop_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && btStop_->isVisible()) {
        // Takes the same way as a real click, through btStopClick; the key itself goes no further.
        btStop_->click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::btStopClick() {
    // Only passes the request on. The window stays in its busy state until progressEnded is
    // called.
    progress_.requestStop();
}

void MainWindow::progressStarted() {
    btStop_->show();
    btStop_->raise();
    // Written without setHint, so without its two leading spaces; progressEnded compares against
    // exactly this text.
    statusBar_->setPanelText(0, stopHint());
    toolBar_->setEnabled(false);
    // Remembered so that progressEnded restores this window even if another has become the active
    // one.
    busyWindow_ = activeWindow();
    if (busyWindow_) {
        // Events are still dispatched during the operation, so the window has to refuse input
        // while its document is being worked on.
        busyWindow_->setEnabled(false);
        if (DocumentInterface* document = documentOf(busyWindow_)) document->suspendDisplay();
    }
    // Focus after the window is disabled, which would otherwise move the focus on.
    btStop_->setFocus(Qt::OtherFocusReason);
    // Qt keeps override cursors on a stack. The flag allows one push for one pop, even if this
    // method is called twice.
    if (!overrideCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        overrideCursor_ = true;
    }
}

void MainWindow::processEvents() {
    // Lets waiting paint and key events through, among them the Escape that stops the operation. A
    // close event can come in this way as well, which is why closeEvent tests Busy().
    QCoreApplication::processEvents();
}

void MainWindow::drawPercent(int percent) {
    // The text is set before drawBar, whose immediate repaint then shows both.
    statusBar_->setPanelText(2, QString::number(percent) + QLatin1Char('%'));
    statusBar_->drawBar(percent);
}

void MainWindow::progressEnded() {
    toolBar_->setEnabled(true);
    // The operation is over: the line no longer offers to stop it.
    if (statusBar_->panelText(0) == stopHint()) setHint(QString());
    statusBar_->setPanelText(2, QString());
    statusBar_->drawBar(0);
    // Hiding the button that has the focus makes Qt move the focus on, so the window takes it back
    // further down.
    btStop_->hide();
    if (overrideCursor_) {
        QApplication::restoreOverrideCursor();
        overrideCursor_ = false;
    }
    try {
        if (busyWindow_) {
            // Enabling comes first because a disabled widget cannot take the focus. The display is
            // resumed before the focus goes to the grid.
            busyWindow_->setEnabled(true);
            DocumentInterface* document = documentOf(busyWindow_);
            if (document) document->resumeDisplay();
            busyWindow_->setFocus(Qt::OtherFocusReason);
            if (document) document->focusGrid();
        }
    } catch (...) {
        // The window may be going away; the indicator itself has ended.
    }
    // Runs after an exception too, so no later operation finds an old window here.
    busyWindow_.clear();
}
