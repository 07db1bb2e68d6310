/*
 * Runs one report window: a grid over the table tblData, with sorting, filters, record marks and
 * running totals of the marked amounts. syncGridToCursor brings the grid to the table's record and
 * gridCurrentChanged does the reverse; syncing_ keeps the first from setting off the second.
 * Sorting, filtering and MarkAll post a pending edit first and stop if it is refused, because they
 * move the cursor or rebuild the rows. The table events take a marked record's amounts out of
 * MarkedTotals before an edit and put them back afterwards. Commands shared with the main menu go
 * through frame_ by item name.
 */
#include "document/documentwindow.h"

#include "core/interaction.h"
#include "core/progress.h"
#include "document/fieldentry.h"
#include "document/filterdialog.h"
#include "document/frameservices.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "storage/documents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace talver;

namespace {

// Releases the view guard however a handler ends.
struct GuardScope {
    // The destructor clears the flag instead of restoring it, so a scope must not be opened while
    // the flag is held. Code that can run under a held guard, such as ApplyFilter, saves and
    // restores the flag by hand.
    explicit GuardScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~GuardScope() { flag_ = false; }
    bool& flag_;
};

// Drops the keypad flag, so a key on the numeric pad compares equal to its twin with the same
// Shift, Ctrl and Alt.
Qt::KeyboardModifiers plainModifiers(const QKeyEvent* e) {
    return e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// The keypad flag is what tells the gray plus and minus from the ones in the main block.
bool isGray(const QKeyEvent* e, int key) {
    return e->key() == key && (e->modifiers() & Qt::KeypadModifier);
}

} // namespace

// ---------------------------------------------------------------- DocumentWindow

DocumentWindow::DocumentWindow(FrameServices& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
    resize(594, 300);
    // The report file is the user's, and indexes belong to working copies only.
    tblSource.setIndexFile(dbf::IndexFile::None);
    model_ = new ReportModel(tblData, this);
    model_->setRequisites(&frame_.requisites());
    model_->setReferenceTables(&frame_.referenceTables());
    model_->setEvents(this);
    // createControls hands model_ to the grid, and the reset handlers connected below read
    // grdData, so the order is model, controls, connections.
    createControls();
    createPopup();
    // A marker is 2 for the field marked as the sort column, 1 for another field that can be
    // sorted by and 0 for the rest. SetSortOrder moves the 2 and turns the former one into 1.
    for (int i = 0; i < 17; ++i) {
        const QString name = QLatin1String(WorkingLayout()[std::size_t(i)].name);
        SortMarkers[std::size_t(i)] = name == u"NP" ? 2
                                      : (name == u"TIN" || name == u"TABN" || name == u"FULLNAME")
                                          ? 1
                                          : 0;
    }
    connect(model_, &ReportModel::valueRefused, this, &DocumentWindow::showRefusal);
    connect(model_, &ReportModel::postRefused, this, [this](const QString& message) {
        frame_.ui().message(kDocumentCaption, message, MsgIcon::Error);
    });
    connect(model_, &ReportModel::dataStateChanged, this, &DocumentWindow::dsDataDataChange);
    // Rebuilt rows (after a post, for one) keep the column the user is in.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { resetColumn_ = grdData->currentIndex().column(); });
    // By now the reset has cleared the grid's current index; syncGridToCursor finds the row again
    // by record number and the column from resetColumn_.
    connect(model_, &QAbstractItemModel::modelReset, this, &DocumentWindow::syncGridToCursor);
    pnlGrid->hide();
    pnlBtn->hide();
}

DocumentWindow::~DocumentWindow() {
    // Events are cut off first, so that the teardown below cannot call back into a window that is
    // going away.
    model_->setEvents(nullptr);
    // The grid reads this window and the model reads tblData: both go while the window is still
    // whole and the table still exists, not later among the QWidget's children.
    delete pnlGrid;
    pnlGrid = nullptr;
    grdData = nullptr;
    btnTop = nullptr;
    delete model_;
    model_ = nullptr;
    // An exception leaving a destructor would end the program, so table errors stop here.
    try {
        if (tblData.isOpen()) tblData.close();
        if (tblSource.isOpen()) tblSource.close();
    } catch (const dbf::Error&) {
        // The window goes anyway; the working copy is recovered at the next start.
    }
}

void DocumentWindow::createControls() {
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    grdData = new ReportGrid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    // The grid receives the window through its constructor and is then moved under pnlGrid, so
    // deleting pnlGrid takes the grid along.
    grdData->setParent(pnlGrid);
    grdData->setModel(model_);
    grdData->setItemDelegate(new CellDelegate(this));
    grdData->setSelectionMode(QAbstractItemView::SingleSelection);
    grdData->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdData->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    grdData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdData->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grdData->setShowGrid(true);
    grdData->setWordWrap(false);
    grdData->setCornerButtonEnabled(false);
    grdData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdData->verticalHeader()->setDefaultSectionSize(grdData->rowHeight());
    grdData->verticalHeader()->setMinimumWidth(14);
    grdData->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdData->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grdData->horizontalHeader()->setSectionsClickable(true);
    grdData->horizontalHeader()->setSectionsMovable(true);
    grdData->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdData->horizontalHeader()->setHighlightSections(false);
    connect(grdData->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &DocumentWindow::grdDataTitleButtonClick);
    gridLayout->addWidget(grdData);
    btnTop = new QToolButton(grdData);
    btnTop->setObjectName(QStringLiteral("btnTop"));
    btnTop->setAutoRaise(true);
    btnTop->setToolTip(tr("Настройка столбцов"));
    connect(btnTop, &QToolButton::clicked, this,
            [this] { frame_.runMenuCommand(QStringLiteral("mnViewGridCol")); });
    main->addWidget(pnlGrid, 1);

    pnlBtn = new QWidget(this);
    pnlBtn->setObjectName(QStringLiteral("pnlBtn"));
    pnlBtn->setFixedHeight(37);
    auto* bottom = new QHBoxLayout(pnlBtn);
    bottom->setContentsMargins(2, 2, 2, 2);
    bottom->setSpacing(2);

    // The groups are at least as wide as designed and as wide as their texts need; the totals
    // take what is left.
    auto* group1 = new QWidget(pnlBtn);
    group1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* g1 = new QHBoxLayout(group1);
    g1->setContentsMargins(0, 0, 0, 0);
    g1->setSpacing(2);
    cbMan = new QCheckBox(tr("ОФЛ"), group1);
    cbMan->setObjectName(QStringLiteral("cbMan"));
    cbMan->setToolTip(tr("Одно физическое лицо"));
    sbFilter = new QToolButton(group1);
    sbFilter->setObjectName(QStringLiteral("sbFilter"));
    sbFilter->setText(tr("      Фильтр"));
    sbFilter->setToolTip(tr("Условия фильтра"));
    sbFilter->setAutoRaise(true);
    // The box is a child lying on top of the button; the spaces at the start of the button's text
    // keep the words clear of it.
    cbFilter = new QCheckBox(sbFilter);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    cbFilter->setToolTip(tr("Включить/Выключить фильтр"));
    cbFilter->move(3, 3);
    cbSort = new QComboBox(group1);
    cbSort->setObjectName(QStringLiteral("cbSort"));
    cbSort->setToolTip(tr("Виды сортировок"));
    // The "c" of "cортировки" is the Latin letter.
    cbSort->addItems({tr("Без cортировки"), tr("По номеру"), tr("По иден. коду"),
                      tr("По таб. номеру"), tr("По фамилии")});
    cbSort->setCurrentIndex(0);
    cbSort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbSort->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    g1->addWidget(cbMan);
    g1->addWidget(sbFilter);
    g1->addWidget(cbSort, 1);
    // A minimum width overrides the size the texts need in the layout: give the larger.
    group1->setMinimumWidth(std::max(226, group1->sizeHint().width()));
    bottom->addWidget(group1);

    auto splitter = [this] {
        auto* line = new QFrame(pnlBtn);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    bottom->addWidget(splitter());
    auto* group2 = new QWidget(pnlBtn);
    group2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* g2 = new QHBoxLayout(group2);
    g2->setContentsMargins(0, 0, 0, 0);
    g2->addWidget(new QLabel(tr("Отм."), group2));
    stSel = new QLabel(QStringLiteral("0"), group2);
    stSel->setObjectName(QStringLiteral("stSel"));
    g2->addWidget(stSel, 1);
    group2->setMinimumWidth(std::max(78, group2->sizeHint().width()));
    bottom->addWidget(group2);

    bottom->addWidget(splitter());
    auto* group3 = new QWidget(pnlBtn);
    auto* g3 = new QGridLayout(group3);
    g3->setContentsMargins(0, 0, 0, 0);
    g3->setVerticalSpacing(0);
    g3->addWidget(new QLabel(tr("Доход (Н / В)"), group3), 0, 0);
    g3->addWidget(new QLabel(tr("Налог (Н / П)"), group3), 1, 0);
    stIncome = new QLabel(QStringLiteral("0 / 0"), group3);
    stIncome->setObjectName(QStringLiteral("stIncome"));
    stIncome->setAlignment(Qt::AlignCenter);
    stTax = new QLabel(QStringLiteral("0 / 0"), group3);
    stTax->setObjectName(QStringLiteral("stTax"));
    stTax->setAlignment(Qt::AlignCenter);
    g3->addWidget(stIncome, 0, 1);
    g3->addWidget(stTax, 1, 1);
    g3->setColumnStretch(1, 1);
    bottom->addWidget(group3, 1);

    stRecs = new QLabel(QStringLiteral("0"), pnlBtn);
    stRecs->setObjectName(QStringLiteral("stRecs"));
    stRecs->setFixedWidth(67);
    stRecs->setAlignment(Qt::AlignCenter);
    stRecs->setWordWrap(true);
    bottom->addWidget(stRecs);
    main->addWidget(pnlBtn);

    // The signals are connected after the combo box has been filled and set to its first item, so
    // building the window does not run SetSortOrder.
    connect(cbMan, &QCheckBox::toggled, this, [this] { cbManClick(); });
    connect(cbFilter, &QCheckBox::toggled, this, [this] { cbFilterClick(); });
    connect(sbFilter, &QToolButton::clicked, this, [this] { sbFilterClick(); });
    connect(cbSort, &QComboBox::currentIndexChanged, this, [this] { SetSortOrder(); });

    // eventFilter takes every watched object other than these five for a cell editor. A control
    // added here must be added to its test too.
    for (QWidget* w : {static_cast<QWidget*>(grdData), static_cast<QWidget*>(cbMan),
                       static_cast<QWidget*>(cbFilter), static_cast<QWidget*>(sbFilter),
                       static_cast<QWidget*>(cbSort)})
        w->installEventFilter(this);
}

void DocumentWindow::createPopup() {
    pmGrd = new QMenu(this);
    pmGrd->setObjectName(QStringLiteral("pmGrd"));
    miMark = pmGrd->addMenu(tr("Отметка записей..."));
    miMarkAll =
        miMark->addAction(tr("Отметить все  (Серый плюс)"), this, [this] { MarkAll(false); });
    miUnmarkAll =
        miMark->addAction(tr("Снять все отметки  (Серый минус)"), this, [this] { UnmarkAll(); });
    miMarkAllButTotals =
        miMark->addAction(tr("Отметить все кроме итоговых"), this, [this] { MarkAll(true); });
    miMarkAllButTotals->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    miMark->addSeparator();
    // The "C" at the start is the Latin letter.
    const char* const tests[4] = {
        QT_TR_NOOP("C неверным иден. кодом"), QT_TR_NOOP("C неверным видом дохода"),
        QT_TR_NOOP("C неверным видом льготы"), QT_TR_NOOP("C неверным признаком удаления")};
    // The same k picks the text, the key and the test: k = 0 is Ctrl+1 and k = 3 is Ctrl+4.
    for (int k = 0; k < 4; ++k) {
        miMarkTest[k] = miMark->addAction(tr(tests[k]), this, [this, k] { MarkByTest(k); });
        miMarkTest[k]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + k)));
    }
    miDelete = pmGrd->addAction(tr("Удалить записи"), this,
                                [this] { frame_.runMenuCommand(QStringLiteral("mnEditDel")); });
    miDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pmGrd->addSeparator();
    miColumns = pmGrd->addAction(tr("Настройка столбцов..."), this, [this] {
        frame_.runMenuCommand(QStringLiteral("mnViewGridCol"));
    });
    miStandard = pmGrd->addAction(tr("Стандартная установка"), this,
                                  [this] { frame_.runMenuCommand(QStringLiteral("mnStandart")); });
    miSaveColumns = pmGrd->addAction(tr("Запомнить настройку"), this, [this] {
        frame_.runMenuCommand(QStringLiteral("mnSaveTuning"));
    });
    miRefresh = pmGrd->addAction(tr("Обновить фамилии"), this, [this] { RefreshSurnames(); });
    miRefresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    pmGrd->addSeparator();
    miCopyTo = pmGrd->addMenu(tr("Копировать отмеченные в..."));
    miCopyToBuffer =
        miCopyTo->addAction(tr("Буфер обмена"), this, [this] { miCopyToBufferClick(); });
    miCopyDivider = miCopyTo->addSeparator();
    // The divider appears once pmGrdPopup finds further targets below it, and the submenu itself
    // is enabled once records are marked.
    miCopyDivider->setVisible(false);
    miCopyTo->menuAction()->setEnabled(false);
    miMoveTo = pmGrd->addMenu(tr("Переместить отмеченные в..."));
    miMoveToBuffer =
        miMoveTo->addAction(tr("Буфер обмена"), this, [this] { miMoveToBufferClick(); });
    miMoveDivider = miMoveTo->addSeparator();
    miMoveDivider->setVisible(false);
    miMoveTo->menuAction()->setEnabled(false);
    miExport = pmGrd->addAction(tr("Экспорт в список"), this,
                                [this] { frame_.runMenuCommand(QStringLiteral("mnExport")); });
    miExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    miExport->setEnabled(false);
    connect(pmGrd, &QMenu::aboutToShow, this, &DocumentWindow::pmGrdPopup);
}

// Gives eventFilter the actions whose shortcuts it compares with keys pressed in the grid. Each
// one's own enabled state is tested there.
QList<QAction*> DocumentWindow::popupShortcutActions() const {
    QList<QAction*> list{miMarkAllButTotals, miDelete, miRefresh, miExport};
    for (QAction* a : miMarkTest) list << a;
    // A disabled submenu disables its items.
    if (!miMark->menuAction()->isEnabled()) {
        list.removeAll(miMarkAllButTotals);
        for (QAction* a : miMarkTest) list.removeAll(a);
    }
    return list;
}

void DocumentWindow::setTagOrders(const TagOrders& orders) {
    OrderFio = orders.fio;
    OrderTin = orders.tin;
    OrderTabn = orders.tabn;
    OrderNp = orders.np;
    OrderTop = orders.top;
}

// Expects tblData to be open already. The columns are set before the rows are loaded, and the
// panels are shown when both are in place.
void DocumentWindow::attachTable(const TagOrders& orders) {
    setTagOrders(orders);
    tblData.setCentury(true);
    LoadColumnLayout();
    ApplyColumnLayout();
    RefreshColumnLists();
    {
        // Changing the combo box would otherwise run SetSortOrder, which reloads the model and
        // takes the focus; order 0 is set directly below instead.
        const QSignalBlocker block(cbSort);
        cbSort->setCurrentIndex(0);
    }
    tblData.setOrder(0);
    tblData.goTop();
    model_->reload();
    pnlGrid->show();
    pnlBtn->show();
    syncGridToCursor();
}

// A refused edit does not stop the detaching. A caller that wants to keep the window in that case
// must call postPendingEdit itself beforehand, as closeEvent does.
void DocumentWindow::detachTable() {
    postPendingEdit();
    if (tblData.isOpen()) tblData.close();
    if (tblSource.isOpen()) tblSource.close();
    model_->reload();
    pnlGrid->hide();
    pnlBtn->hide();
}

void DocumentWindow::reloadTable(const TagOrders& orders) {
    setTagOrders(orders);
    // Marks are record numbers, so those past the end of the reloaded table must go; a closed
    // table counts as having no records.
    marks_.dropBeyond(tblData.isOpen() ? tblData.recordCount() : 0);
    tblData.setCentury(true);
    model_->reload();
    syncGridToCursor();
    dsDataDataChange();
}

// Unchecks both boxes without running their handlers. The former guard value is put back, since
// the caller may hold the guard itself.
void DocumentWindow::clearViewBoxes() {
    const bool guard = ViewGuard;
    ViewGuard = true;
    cbFilter->setChecked(false);
    cbMan->setChecked(false);
    ViewGuard = guard;
}

QString DocumentWindow::shortCaption() const {
    return ShortCaption(windowTitle());
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    // What was typed counts before the question; an edit the engine refused keeps the window.
    if (!postPendingEdit()) {
        event->ignore();
        return;
    }
    if (!Saved) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        // The window is brought to the front so that the user sees which document the question is
        // about.
        if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        const MsgResult answer =
            frame_.ui().message(shortCaption(), tr("Файл был изменен. Сохранить изменения?"),
                                MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel) {
            event->ignore();
            return;
        }
        if (answer == MsgResult::Yes) {
            frame_.runMenuCommand(QStringLiteral("mnFileSave"));
            // The save command returns nothing, so Saved is read again: if it is still false,
            // nothing was saved and the window stays open.
            if (!Saved) {
                event->ignore();
                return;
            }
        }
    }
    // Both tables are closed before the working copy is deleted, since an open file cannot be
    // removed on every platform. Listeners to closing run in between, with the tables closed and
    // the file still there.
    detachTable();
    emit closing(this);
    if (!WorkingCopyName.isEmpty()) {
        QFile::remove(WorkingCopyName);
        DeleteCompanionFiles(WorkingCopyName);
    }
    event->accept();
}

bool DocumentWindow::hasRecord() const {
    return tblData.isOpen() && tblData.recordCount() > 0;
}

QString DocumentWindow::workingCopy() const {
    return tblData.isOpen() ? QString::fromStdString(tblData.path()) : QString();
}

void DocumentWindow::suspendDisplay() {
    grdData->commitEditor(); // a frozen model takes no value
    grdData->setUpdatesEnabled(false);
    model_->freeze();
}

void DocumentWindow::resumeDisplay() {
    model_->thaw();
    // Suspensions can nest: painting comes back when the last thaw leaves the model unfrozen.
    if (!model_->frozen()) grdData->setUpdatesEnabled(true);
}

void DocumentWindow::focusGrid() {
    grdData->setFocus();
    grdData->viewport()->update();
}

// ---------------------------------------------------------------- columns

void DocumentWindow::LoadColumnLayout() {
    // An old-layout file has just given the standard layout; the frame is then told to reset as
    // well.
    if (frame_.columnSetup().LoadColumnLayout()) frame_.ResetColumnLayout();
}

int DocumentWindow::charWidth() const {
    // Widths are counted in characters; digits are what the narrow columns hold.
    return std::max(grdData->fontMetrics().averageCharWidth(),
                    grdData->fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void DocumentWindow::ApplyColumnLayout() {
    // The former state is restored at the end, because the layout may be applied while the display
    // is suspended.
    const bool updates = grdData->updatesEnabled();
    grdData->setUpdatesEnabled(false);
    model_->setColumns(shownColumns(frame_.columnSetup().layout));
    QHeaderView* header = grdData->horizontalHeader();
    for (int c = 0; c < model_->columnCount(); ++c) {
        // The header keeps an order the user dragged the columns into. Going from left to right,
        // each column is moved to its own number; columns already placed on the left are not
        // disturbed.
        if (header->visualIndex(c) != c) header->moveSection(header->visualIndex(c), c);
        grdData->setColumnWidth(c, model_->columns()[c].Width * charWidth() + 12);
    }
    grdData->setUpdatesEnabled(updates);
}

void DocumentWindow::RefreshColumnLists() {
    frame_.columnSetup().RefreshColumnLists();
}

// The header is walked in visual order, so columns the user has dragged are reported where they
// now stand.
QVector<WindowColumn> DocumentWindow::currentColumns() const {
    QVector<WindowColumn> columns;
    const QHeaderView* header = grdData->horizontalHeader();
    const ColumnLayout& shown = model_->columns();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (c < 0 || c >= shown.size()) continue;
        // Undoes the width set in ApplyColumnLayout, rounding to the nearest character. At 7
        // pixels a character, 10 characters make 82 pixels and (82 - 12 + 3) / 7 gives 10 again;
        // dragged to 86 pixels, the column counts as 11. At least 1 is returned, as a stored width
        // of 0 would be replaced on reading.
        const int width =
            std::max(1, (header->sectionSize(c) - 12 + charWidth() / 2) / charWidth());
        columns.push_back({shown[c].FieldName, shown[c].Title, width, !header->isSectionHidden(c)});
    }
    // Fields the model does not show are added at the end as hidden, with their stored title and
    // width; without them a captured layout would lose those fields.
    for (const ColumnInfo& c : frame_.columnSetup().layout)
        if (model_->columnOfField(c.FieldName) < 0)
            columns.push_back({c.FieldName, c.Title, c.Width, false});
    return columns;
}

QStringList DocumentWindow::visibleFields() const {
    QStringList fields;
    const QHeaderView* header = grdData->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c)) fields << model_->fieldOfColumn(c);
    }
    return fields;
}

// Counts visible columns from the left, which is the number goToCell expects, not the model's
// column number. The result is -1 when no cell is current.
int DocumentWindow::currentVisibleColumn() const {
    const int c = grdData->currentIndex().column();
    if (c < 0) return -1;
    return visibleFields().indexOf(model_->fieldOfColumn(c));
}

// Does nothing if the record is not among the rows, for instance when a filter hides it, or if the
// column number is out of range.
void DocumentWindow::goToCell(std::uint32_t record, int visibleColumn) {
    const QStringList fields = visibleFields();
    const int row = model_->rowOfRecord(record);
    if (row < 0 || visibleColumn < 0 || visibleColumn >= fields.size()) return;
    const QModelIndex index = model_->index(row, model_->columnOfField(fields[visibleColumn]));
    grdData->setCurrentIndex(index);
    grdData->scrollTo(index);
}

int DocumentWindow::fieldPosition(const QString& fieldName) const {
    return workingFieldPosition(fieldName);
}

// ---------------------------------------------------------------- cursor and counters

void DocumentWindow::syncGridToCursor() {
    if (!tblData.isOpen() || model_->frozen()) return;
    // Setting the current cell below reports a row change; the flag makes gridCurrentChanged
    // ignore it, so the table cursor is not moved in answer to its own move.
    syncing_ = true;
    // A record being inserted has no number to look up yet, so its row is asked for separately.
    int row = tblData.state() == dbf::EditState::Insert ? model_->newRow()
                                                        : model_->rowOfRecord(tblData.recNo());
    // The table may stand on a record the view does not contain. The first row is taken then, and
    // the table cursor is moved there too, so that both agree.
    if (row < 0 && model_->rowCount() > 0) {
        row = 0;
        model_->moveToRow(0);
    }
    int column = grdData->currentIndex().column();
    // After a reset the remembered column is used, cut to the last one: column 7 becomes 4 when 5
    // columns are left. With no column remembered the result is 0.
    if (column < 0) column = std::min(resetColumn_, model_->columnCount() - 1);
    column = std::max(0, column);
    if (row >= 0) {
        grdData->setCurrentIndex(model_->index(row, column));
        grdData->scrollTo(model_->index(row, column));
    }
    syncing_ = false;
    dsDataDataChange();
}

void DocumentWindow::gridCurrentChanged(int row) {
    if (syncing_) return;
    model_->moveToRow(row, true);
    dsDataDataChange();
}

// Moves the editor's text into the record, posts the record and then lets the model do a reload it
// has put off. False means that the value or the record was refused and the edit is still open, so
// the caller must stop. After true the rows may have a new order, and row numbers taken earlier no
// longer hold.
bool DocumentWindow::postPendingEdit() {
    if (grdData && !grdData->commitEditor()) return false;
    if (!tblData.isOpen()) return true;
    if (tblData.state() != dbf::EditState::Browse && !model_->postPending()) return false;
    model_->flushReload();
    return true;
}

// The previous record must be posted first, as the table holds one pending record at a time.
void DocumentWindow::appendRow() {
    if (!tblData.isOpen() || !postPendingEdit()) return;
    model_->beginNewRow();
    syncGridToCursor();
}

// Moves on the way data is typed in: to the next visible column, from the last column to the first
// one of the next row, and from the last row to a new record.
void DocumentWindow::confirmCell() {
    if (!tblData.isOpen() || !grdData->commitEditor()) return;
    const QStringList fields = visibleFields();
    const int visible = currentVisibleColumn();
    if (fields.isEmpty() || visible < 0) return;
    auto cellAt = [&](int row, int v) {
        return model_->index(row, model_->columnOfField(fields[v]));
    };
    if (visible >= 0 && visible + 1 < fields.size()) {
        grdData->setCurrentIndex(cellAt(grdData->currentIndex().row(), visible + 1));
        return;
    }
    // The last shown column: the record is posted, and the rows may be sorted anew.
    if (!postPendingEdit()) return;
    // Read after the post, since sorting may have moved the record just entered to another row.
    const int row = grdData->currentIndex().row();
    if (model_->newRow() >= 0 || row < 0 || row + 1 >= model_->rowCount()) {
        appendRow();
        // If the new record was not started there is no row to go to, and the cursor stays where
        // it is.
        if (model_->newRow() < 0) return;
        grdData->setCurrentIndex(cellAt(model_->newRow(), 0));
    } else {
        grdData->setCurrentIndex(cellAt(row + 1, 0));
    }
    grdData->scrollTo(grdData->currentIndex());
}

void DocumentWindow::dsDataDataChange() {
    if (!tblData.isOpen()) return;
    // A row without a record number counts as new, so the label reads "новая / 120" there and "3 /
    // 120" on record 3.
    const bool fresh = tblData.state() == dbf::EditState::Insert || tblData.recNo() == 0;
    const QString position = fresh ? tr("новая") : QString::number(tblData.recNo());
    stRecs->setText(position + QStringLiteral(" / ") + QString::number(tblData.recordCount()));
    const bool empty = tblData.recordCount() == 0;
    cbSort->setEnabled(!empty);
    cbMan->setEnabled(!empty);
    sbFilter->setEnabled(!empty);
    // The filter can be switched on here once conditions exist; until then the way to it is the
    // sbFilter button.
    cbFilter->setEnabled(!empty && !conditionsAllEmpty(Filter) && !Filter.Empty);
}

void DocumentWindow::UpdateCounters(int markedCount) {
    stSel->setText(QString::number(markedCount));
    // With nothing marked the sums are set to zero outright, instead of showing whatever the
    // additions and subtractions left.
    if (markedCount == 0) MarkedTotals.fill(0);
    stIncome->setText(
        counterLabelText(counterAmountText(MarkedTotals[0]), counterAmountText(MarkedTotals[1])));
    stTax->setText(
        counterLabelText(counterAmountText(MarkedTotals[2]), counterAmountText(MarkedTotals[3])));
    widenToFitPanel();
    // The menu is updated before the popup, because updatePopupStates reads several of its states
    // from the menu items.
    frame_.UpdateMenuItems();
    updatePopupStates();
}

void DocumentWindow::updatePopupStates() {
    miDelete->setEnabled(frame_.menuItemEnabled(QStringLiteral("mnEditDel")));
    miCopyTo->menuAction()->setEnabled(marks_.count() > 0);
    miMoveTo->menuAction()->setEnabled(marks_.count() > 0);
    miExport->setEnabled(frame_.menuItemEnabled(QStringLiteral("mnExport")));
    miMark->menuAction()->setEnabled(frame_.menuItemEnabled(QStringLiteral("mnViewSelect")));
}

void DocumentWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Enabling the window enables its submenus' entries too; the marks decide them once the
    // change has reached every child.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        QMetaObject::invokeMethod(this, &DocumentWindow::updatePopupStates, Qt::QueuedConnection);
}

void DocumentWindow::widenToFitPanel() {
    // A squeezed panel would cut the totals to other numbers. The totals' group passes its new
    // size on to the panel's layout now, not when its layout request comes round.
    stIncome->parentWidget()->updateGeometry();
    // If the panel needs 640 pixels and has 594, the window grows by 46. It is not made narrower
    // again when the texts get shorter.
    const int missing = pnlBtn->minimumSizeHint().width() - pnlBtn->width();
    if (missing <= 0 || !isVisible()) return;
    // Inside the MDI area the parent is the subwindow, and that is what has to grow.
    QWidget* window = parentWidget() ? parentWidget() : this;
    window->resize(window->width() + missing, window->height());
}

void DocumentWindow::pmGrdPopup() {
    updatePopupStates();
    // Each submenu starts with two actions, the clipboard entry and the divider, so more than two
    // means that other targets have been added.
    const bool others = miCopyTo->actions().size() > 2;
    miCopyDivider->setVisible(others);
    miMoveDivider->setVisible(others);
}

// ---------------------------------------------------------------- marks

bool DocumentWindow::isRecordMarked(std::uint32_t record) const {
    return marks_.contains(record);
}

// A record being inserted has no number of its own yet and therefore counts as unmarked.
bool DocumentWindow::IsCurrentMarked() const {
    if (!tblData.isOpen() || tblData.state() == dbf::EditState::Insert) return false;
    const std::uint32_t r = tblData.recNo();
    return r != 0 && marks_.contains(r);
}

// Called before marks_ changes, so the new count is worked out here: with 4 records marked,
// unmarking one shows 3. For Bulk and Single the table must stand on the record concerned, because
// its amounts are read from the current record. Bulk leaves the labels alone; a run of them ends
// with one Closing call that refreshes them.
void DocumentWindow::grdDataMultiSelectRecord(MarkKind kind, bool selecting, bool& accept) {
    MarkedCount = marks_.count();
    switch (kind) {
    case MarkKind::Bulk:
        // accept = false tells the caller to leave the record unmarked; neither the count nor the
        // sums have been touched.
        if (ExcludeSpecialRecords && isSpecialRecord(tblData)) {
            accept = false;
            return;
        }
        ++MarkedCount;
        addRecordAmounts(MarkedTotals, tblData, 1);
        return;
    case MarkKind::Single:
        if (selecting) {
            ++MarkedCount;
            addRecordAmounts(MarkedTotals, tblData, 1);
        } else {
            --MarkedCount;
            addRecordAmounts(MarkedTotals, tblData, -1);
        }
        if (MarkedCount == 0) MarkedTotals.fill(0);
        UpdateCounters(MarkedCount);
        return;
    case MarkKind::Closing:
        if (MarkedCount == 0) MarkedTotals.fill(0);
        UpdateCounters(MarkedCount);
        return;
    }
}

void DocumentWindow::setRecordMarked(std::uint32_t record, bool marked) {
    // A record already in the wanted state is left alone; going on would add or subtract its
    // amounts twice.
    if (!tblData.isOpen() || record == 0 || isRecordMarked(record) == marked) return;
    if (!postPendingEdit()) return;
    // Taken after the post, which may have given a new record its number. The cursor visits the
    // record for its amounts and then comes back.
    const std::uint32_t saved = tblData.recNo();
    tblData.go(record);
    bool accept = true;
    grdDataMultiSelectRecord(MarkKind::Single, marked, accept);
    if (accept) {
        if (marked)
            marks_.add(record);
        else
            marks_.remove(record);
    }
    tblData.go(saved);
    grdData->viewport()->update();
}

// Adds a range of rows to the marks already there. Limits outside the grid are cut: -2 to 20 in a
// grid of 10 rows becomes 0 to 9, and a reversed range marks nothing. The record in except is left
// out.
void DocumentWindow::markRows(int fromRow, int toRow, std::uint32_t except) {
    if (!tblData.isOpen() || !postPendingEdit()) return;
    // The reference is taken after the post, which may rebuild the list of rows.
    const std::vector<std::uint32_t>& rows = model_->rows();
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, int(rows.size()) - 1);
    std::vector<std::uint32_t> range;
    range.reserve(std::size_t(std::max(0, toRow - fromRow + 1)));
    for (int row = fromRow; row <= toRow; ++row)
        if (const std::uint32_t r = rows[std::size_t(row)]; r != except && r != 0)
            range.push_back(r);
    markRecords(marks_, MarkedTotals, tblData, range, false);
    bool accept = true;
    grdDataMultiSelectRecord(MarkKind::Closing, false, accept);
    grdData->viewport()->update();
}

void DocumentWindow::MarkAll(bool excludeSpecial) {
    if (!tblData.isOpen() || !postPendingEdit()) return;
    // Marks and sums start from nothing, since the sums are built up again record by record.
    MarkedTotals.fill(0);
    ExcludeSpecialRecords = excludeSpecial;
    marks_.clear();
    markRecords(marks_, MarkedTotals, tblData, model_->rows(), excludeSpecial);
    bool accept = true;
    grdDataMultiSelectRecord(MarkKind::Closing, false, accept);
    ExcludeSpecialRecords = false;
    grdData->viewport()->update();
}

void DocumentWindow::UnmarkAll() {
    marks_.clear();
    bool accept = true;
    // With no marks left, Closing zeroes the totals and refreshes the labels and menus.
    grdDataMultiSelectRecord(MarkKind::Closing, false, accept);
    grdData->viewport()->update();
}

void DocumentWindow::MarkByTest(int kind) {
    if (!tblData.isOpen() || !postPendingEdit()) return;
    const std::uint32_t saved = tblData.recNo();
    // A copy, so that the walk does not depend on the model's own list staying as it is.
    const std::vector<std::uint32_t> rows = model_->rows();
    QList<std::uint32_t> found;
    try {
        ProgressScope scope(frame_.progress(), tblData.recordCount());
        UnmarkAll();
        ReferenceTables& refs = frame_.referenceTables();
        found =
            recordsFailingTest(kind, tblData, rows, refs.tblOzn, refs.tblLgt, frame_.progress());
    } catch (const std::exception& e) {
        frame_.ui().message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
    }
    // The cursor goes to the first record found, or back to where it was. After an error found is
    // still empty, so the old marks are cleared and no new ones are set.
    tblData.go(found.isEmpty() ? saved : found.first());
    replaceMarks(found);
    syncGridToCursor();
}

void DocumentWindow::replaceMarks(const QList<std::uint32_t>& records) {
    marks_.clear();
    for (std::uint32_t r : records) marks_.add(r);
    RecomputeMarkedTotals();
    grdData->viewport()->update();
}

// Sums the marked records from scratch instead of adjusting the totals, for use after the set of
// marks has been replaced. If the table is closed or the edit is refused, the totals stay at zero.
void DocumentWindow::RecomputeMarkedTotals() {
    MarkedCount = marks_.count();
    MarkedTotals.fill(0);
    if (tblData.isOpen() && postPendingEdit()) MarkedTotals = sumOfRecords(tblData, marks_.list());
    UpdateCounters(marks_.count());
}

void DocumentWindow::keyboardMarkStep(bool up) {
    if (!tblData.isOpen() || tblData.state() == dbf::EditState::Insert) return;
    // ShiftDirection is 0 for a run upwards, 1 for a run downwards and 2 for no run. The first
    // record decides what the run does: starting on a marked record unmarks, starting on an
    // unmarked one marks.
    if (ShiftDirection == 2) ShiftUnmark = IsCurrentMarked();
    const int direction = up ? 0 : 1;
    if (ShiftDirection == direction || ShiftDirection == 2) {
        setRecordMarked(tblData.recNo(), !ShiftUnmark);
        ShiftDirection = direction;
    } else {
        // Turning round costs one step without a change. After Shift+Down has marked 5 and 6 and
        // the cursor is on 7, the first Shift+Up just ends the run; the next one, on 6, finds it
        // marked and starts to unmark.
        ShiftDirection = 2;
    }
}

// ---------------------------------------------------------------- table events

void DocumentWindow::tblDataBeforeEdit() {
    // The old amounts leave the totals before the edit, and the post or the cancel adds the
    // amounts then in the record. With a total of 300 and a marked amount changed from 100 to 150,
    // the sum goes to 200 and then to 350. Each call must be matched by one of the other two, or
    // the totals drift.
    if (IsCurrentMarked()) addRecordAmounts(MarkedTotals, tblData, -1);
}

void DocumentWindow::tblDataBeforePost() {}

void DocumentWindow::tblDataAfterPost() {
    // Before the counters, which refresh the menus: "Сохранить все" follows `Saved`.
    Saved = false;
    if (IsCurrentMarked()) addRecordAmounts(MarkedTotals, tblData, 1);
    // RefreshSurnames holds the labels back during its walk and updates them once at the end.
    if (!countersHeld_) UpdateCounters(marks_.count());
}

void DocumentWindow::tblDataAfterCancel() {
    if (IsCurrentMarked()) addRecordAmounts(MarkedTotals, tblData, 1);
}

void DocumentWindow::tblDataAfterDelete() {
    Saved = false;
}

void DocumentWindow::FillEmptyFields() {
    // The qualifier picks the free function; without it the name would mean this method.
    talver::FillEmptyFields(tblData, frame_.requisites());
}

void DocumentWindow::LookupStaff() {
    talver::LookupStaff(tblData, frame_.referenceTables());
}

void DocumentWindow::RefreshSurnames() {
    if (!tblData.isOpen() || !postPendingEdit()) return;
    const std::uint32_t saved = tblData.recNo();
    // The rows are copied because the posts below may reorder or rebuild the model's list.
    const std::vector<std::uint32_t> rows = model_->rows();
    suspendDisplay();
    try {
        ProgressScope scope(frame_.progress(), tblData.recordCount());
        // The surname order's keys change under the walk: the tags are computed once at its end.
        tblData.setBatchMode(true);
        countersHeld_ = true; // shown once after the walk
        ReferenceTables& references = frame_.referenceTables();
        StaffLookup lookup(tblData, references.tblSpr, references.sprOrders.kod,
                           std::uint32_t(rows.size()));
        for (std::uint32_t r : rows) {
            tblData.go(r);
            // The edit goes straight to the table, so the event is raised by hand here; the post
            // then adds the amounts back through tblDataAfterPost.
            tblDataBeforeEdit();
            tblData.edit();
            lookup.lookUp();
            // A request to stop is acted on after the post, so the current record is still
            // finished.
            const bool stop = frame_.progress().ProgressStep(r);
            if (!model_->postPending()) break;
            if (stop) break;
        }
    } catch (const dbf::Error& e) {
        frame_.ui().message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
    }
    // An exception or a refused post can leave the last record in edit state; it is posted before
    // the batch ends and the cursor moves.
    if (tblData.state() != dbf::EditState::Browse) model_->postPending();
    countersHeld_ = false;
    UpdateCounters(marks_.count());
    // Ending the batch computes the tags and can fail on its own. It has its own handler, so that
    // the cursor and the display are restored in any case.
    try {
        tblData.setBatchMode(false);
    } catch (const dbf::Error& e) {
        frame_.ui().message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
    }
    tblData.go(saved);
    resumeDisplay();
    syncGridToCursor();
}

// ---------------------------------------------------------------- sort and views

QString DocumentWindow::plainCaption() const {
    return ShortCaption(windowTitle());
}

void DocumentWindow::SetSortOrder() {
    if (!tblData.isOpen()) return;
    int order = 0;
    QString column;
    // The cases follow the order of the items in cbSort. Item 0 has no case: it keeps order 0 and
    // an empty column name, which leaves no field marked 2.
    switch (cbSort->currentIndex()) {
    case 1:
        order = OrderNp;
        column = QStringLiteral("NP");
        break;
    case 2:
        order = OrderTop;
        column = QStringLiteral("TIN");
        break;
    case 3:
        order = OrderTabn;
        column = QStringLiteral("TABN");
        break;
    case 4:
        order = OrderFio;
        column = QStringLiteral("FULLNAME");
        break;
    default:
        break;
    }
    for (int i = 0; i < 17; ++i) {
        const QString name = QLatin1String(WorkingLayout()[std::size_t(i)].name);
        if (!column.isEmpty() && name.compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            SortMarkers[std::size_t(i)] = 2;
        else if (SortMarkers[std::size_t(i)] == 2)
            SortMarkers[std::size_t(i)] = 1;
    }
    if (!postPendingEdit()) return;
    try {
        tblData.setOrder(order);
    } catch (const dbf::Error& e) {
        frame_.ui().message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
    }
    model_->reload();
    grdData->setFocus();
}

// A click on a title chooses the matching item in cbSort; a column that cannot be sorted by
// chooses item 0 and so ends the sorting.
void DocumentWindow::grdDataTitleButtonClick(int column) {
    const QString field = model_->fieldOfColumn(column);
    int item = 0;
    if (field == u"NP")
        item = 1;
    else if (field == u"TIN")
        item = 2;
    else if (field == u"TABN")
        item = 3;
    else if (field == u"FULLNAME")
        item = 4;
    if (!cbSort->isEnabled()) return;
    // Setting the item that is already current sends no signal, so SetSortOrder is called
    // directly; otherwise the change of index runs it.
    if (cbSort->currentIndex() == item)
        SetSortOrder();
    else
        cbSort->setCurrentIndex(item);
}

void DocumentWindow::ClearFilter() {
    if (!tblData.isOpen() || !postPendingEdit()) return;
    // Changing the filter may move the cursor, so the record is noted first and visited again at
    // the end.
    const std::uint32_t saved = tblData.recNo();
    tblData.setFilter(std::string());
    setWindowTitle(plainCaption());
    FilterOn = false;
    tblData.go(saved);
    model_->reload();
}

// Needs a filter text and one of the two boxes checked. On success the caption gets its suffix;
// after an error or with no matching record both boxes are unchecked and the filter is removed.
void DocumentWindow::ApplyFilter() {
    if (!tblData.isOpen() || FilterText.isEmpty() ||
        (!cbMan->isChecked() && !cbFilter->isChecked()))
        return;
    if (!postPendingEdit()) return;
    const std::uint32_t before = tblData.recNo();
    std::uint32_t shown = 0;
    bool failed = false;
    try {
        // The result is the number of records that pass the filter; 0 is treated like a failure,
        // but with its own message.
        shown = tblData.setFilter(toDbf(FilterText));
    } catch (const dbf::Error& e) {
        failed = true;
        frame_.ui().message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
    }
    if (!failed && shown > 0) {
        // The suffix is added to a plain caption, so replacing one filter by another does not add
        // it twice.
        if (windowTitle() == plainCaption()) {
            FilterOn = true;
            setWindowTitle(windowTitle() + FilterCaptionSuffix());
        }
    } else {
        if (!failed)
            frame_.ui().message(QString(),
                                tr("Записи, удовлетворяющие условию фильтра, "
                                   "отсутствуют."),
                                MsgIcon::Information);
        {
            // The click handlers call this with the guard held, so the former value is restored
            // rather than cleared.
            const bool outer = ViewGuard;
            ViewGuard = true;
            cbMan->setChecked(false);
            cbFilter->setChecked(false);
            ViewGuard = outer;
        }
        ClearFilter();
        // A view that showed nothing leaves the cursor on its record.
        if (before != 0 && before <= tblData.recordCount()) tblData.go(before);
    }
    model_->reload();
}

void DocumentWindow::ShowOnePerson() {
    // The post comes first because the TIN of the current record, which the filter is built from,
    // may just have been typed.
    if (!tblData.isOpen() || !postPendingEdit()) return;
    FilterText = OnePersonFilterText(fromDbfTrimmed(tblData.getString("TIN")));
    ApplyFilter();
}

void DocumentWindow::BuildFilter() {
    if (conditionsAllEmpty(Filter) || Filter.Empty) {
        cbFilter->setEnabled(false);
        // cbFilterClick holds ViewGuard during this call, so unchecking the box does not start the
        // handler again.
        cbFilter->setChecked(false);
        return;
    }
    // Values are checked before the text is built, so the message can name the one that is wrong.
    if (const QString bad = FilterValueError(Filter); !bad.isEmpty()) {
        frame_.ui().message(kDocumentCaption, tr("'%1' - недопустимое числовое значение").arg(bad),
                            MsgIcon::Error);
        return;
    }
    FilterText = BuildFilterText(Filter);
    ApplyFilter();
}

void DocumentWindow::cbManClick() {
    if (ViewGuard) return;
    GuardScope guard(ViewGuard);
    if (cbMan->isChecked()) {
        // The two boxes exclude each other. The guard keeps unchecking cbFilter from running its
        // handler, whose ClearFilter would take away the filter just set.
        ShowOnePerson();
        cbFilter->setChecked(false);
    } else {
        ClearFilter();
    }
    grdData->setFocus();
}

void DocumentWindow::cbFilterClick() {
    if (ViewGuard) return;
    GuardScope guard(ViewGuard);
    if (cbFilter->isChecked()) {
        LoadFilterDialog();
        BuildFilter();
        cbMan->setChecked(false);
    } else {
        ClearFilter();
    }
    grdData->setFocus();
}

void DocumentWindow::miCopyToBufferClick() {
    frame_.runMenuCommand(QStringLiteral("mnEditCopy"));
}

void DocumentWindow::miMoveToBufferClick() {
    frame_.runMenuCommand(QStringLiteral("mnEditCut"));
}

FilterDialog* DocumentWindow::filterDialog() {
    // The frame's shared dialog is used if there is one; otherwise the window makes its own at the
    // first call and keeps it as its child.
    if (FilterDialog* shared = frame_.filterDialog()) return shared;
    if (!ownFilterDialog_)
        ownFilterDialog_ = new FilterDialog(frame_.referenceTables(), frame_.ui(), this);
    return ownFilterDialog_;
}

void DocumentWindow::LoadFilterDialog() {
    FilterDialog* dialog = filterDialog();
    if (Filter.Empty)
        dialog->btnClearClick();
    else
        dialog->setConditions(Filter);
}

void DocumentWindow::StoreFilterDialog() {
    Filter = filterDialog()->conditions();
    // Empty is worked out from the texts, and BuildFilter and dsDataDataChange rely on it to tell
    // whether there is a filter to apply.
    Filter.Empty = textsAllEmpty(Filter);
    if (Filter.Empty) ClearFilter();
}

void DocumentWindow::sbFilterClick() {
    LoadFilterDialog();
    if (!filterDialog()->execute()) return;
    StoreFilterDialog();
    {
        // Unchecking silently first makes the next line a real change, so the toggled signal comes
        // and cbFilterClick applies the new conditions even if the box was checked before. With no
        // conditions BuildFilter unchecks it again.
        const GuardScope guard(ViewGuard);
        cbFilter->setChecked(false);
    }
    cbFilter->setChecked(true);
    dsDataDataChange();
}

// ---------------------------------------------------------------- keyboard and mouse

bool DocumentWindow::FormKeyDown(QKeyEvent* e, bool inGrid) {
    const auto mods = plainModifiers(e);
    const int key = e->key();
    auto command = [this](const char* name) {
        const QString item = QString::fromLatin1(name);
        if (frame_.menuItemEnabled(item)) frame_.runMenuCommand(item);
        // The key is used up even when the menu item is disabled, so it does not reach the control
        // with another meaning.
        return true;
    };
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) return command("mnEditDel");
    if (key == Qt::Key_Insert && mods == Qt::ShiftModifier) return command("mnEditPaste");
    if (key == Qt::Key_Insert && mods == Qt::ControlModifier) return command("mnEditCopy");
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) return command("mnEditCut");
    // One key serves both ways: undo if it is enabled, otherwise redo.
    if (key == Qt::Key_Backspace && mods == Qt::AltModifier) {
        if (frame_.menuItemEnabled(QStringLiteral("mnEditUndo")))
            frame_.runMenuCommand(QStringLiteral("mnEditUndo"));
        else if (frame_.menuItemEnabled(QStringLiteral("mnEditRedo")))
            frame_.runMenuCommand(QStringLiteral("mnEditRedo"));
        return true;
    }
    ExcludeSpecialRecords = false;
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::ShiftModifier && inGrid) {
        keyboardMarkStep(key == Qt::Key_Up);
        // The key goes on, so the grid still moves to the neighbouring row after the mark has been
        // set.
        return false;
    }
    if (key == Qt::Key_A && mods == Qt::ControlModifier) {
        // Left for gridKey, which passes the flag to MarkAll when the same key arrives there.
        ExcludeSpecialRecords = true;
        return false;
    }
    if (isGray(e, Qt::Key_Plus)) {
        // With every row marked there is nothing to do, so the key stops here and the totals keep
        // their values.
        if (std::size_t(marks_.count()) == model_->rows().size()) return true;
        MarkedTotals.fill(0);
        return false;
    }
    if (isGray(e, Qt::Key_Minus)) return marks_.isEmpty();
    return false;
}

void DocumentWindow::FormKeyUp(QKeyEvent* e) {
    // Releasing Shift ends the run, and the next one decides anew between marking and unmarking.
    if (e->key() == Qt::Key_Shift) ShiftDirection = 2;
}

bool DocumentWindow::gridKey(QKeyEvent* e) {
    const auto mods = plainModifiers(e);
    if (isGray(e, Qt::Key_Plus)) {
        MarkAll(false);
        return true;
    }
    if (isGray(e, Qt::Key_Minus)) {
        UnmarkAll();
        return true;
    }
    if (e->key() == Qt::Key_A && mods == Qt::ControlModifier) {
        MarkAll(ExcludeSpecialRecords);
        return true;
    }
    if (!tblData.isOpen()) return false;
    if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // Escape drops the pending changes; the grid is then brought back to the record the table
        // stands on.
        model_->cancelPending();
        syncGridToCursor();
        return true;
    }
    if (e->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        appendRow();
        return true;
    }
    if (mods == Qt::NoModifier &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab)) {
        confirmCell();
        return true;
    }
    const bool moves = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down ||
                       e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
    // A key that leaves the cell takes its value first; a refused one stays in the cell.
    if (moves && !grdData->commitEditor()) return true;
    // A reload that was put off is done before the row is read below, so the number belongs to the
    // rows as they now stand.
    if (moves) model_->flushReload();
    const int row = grdData->currentIndex().row();
    if (e->key() == Qt::Key_Down && mods == Qt::NoModifier &&
        (row == model_->newRow() || row == model_->rowCount() - 1)) {
        appendRow(); // posts the row typed, then a new one below it
        return true;
    }
    if (model_->rowCount() == 0 && !e->text().isEmpty() && e->text()[0].isPrint()) {
        appendRow(); // typing into an empty grid starts the first record
        // The record now exists and the character goes on, so it can open the editor of the new
        // cell.
        return false;
    }
    return false;
}

void DocumentWindow::grdDataMouseDown(QMouseEvent* e) {
    ExcludeSpecialRecords = false;
    if (e->buttons() & Qt::RightButton) {
        // The states are refreshed before the menu appears.
        pmGrdPopup();
        pmGrd->popup(e->globalPosition().toPoint());
    }
}

void DocumentWindow::grdDataMouseUp(QMouseEvent* e) {
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // On release, buttons() gives those still held, so this waits for the last one to go up.
    // Clicks with Shift, Ctrl or Alt leave the marks alone.
    if (mods == Qt::NoModifier && e->buttons() == Qt::NoButton && frame_.requisites().AutoUnselect)
        UnmarkAll();
}

void DocumentWindow::editorCreated(QWidget* editor) {
    if (!editor) return;
    editor->installEventFilter(this);
    // In an editable combo box the inner line edit has the focus and gets the keys, so it is
    // watched as well.
    if (auto* c = qobject_cast<QComboBox*>(editor); c && c->lineEdit())
        c->lineEdit()->installEventFilter(this);
    // An editor can be destroyed while InCellEdit is still set; the flag is then cleared here and
    // the menus follow.
    connect(editor, &QObject::destroyed, this, [this] {
        if (!InCellEdit) return;
        InCellEdit = false;
        frame_.UpdateMenuItems();
    });
}

void DocumentWindow::showRefusal(const QString& fieldName, const QString& text) {
    const bool date = editorKindOf(fieldName) == EditorKind::Date;
    frame_.ui().message(
        kDocumentCaption,
        (date ? tr("'%1' - недопустимая дата") : tr("'%1' - недопустимое числовое значение"))
            .arg(text),
        MsgIcon::Error);
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    // Cell editors are recognised by exclusion, as they come and go and are registered in
    // editorCreated.
    const bool isEditor = watched != grdData && watched != cbMan && watched != cbFilter &&
                          watched != sbFilter && watched != cbSort;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == grdData) {
            // Without the keypad flag, Ctrl+Delete on the numeric pad matches the shortcut too.
            const QKeySequence seq(k->keyCombination().toCombined() & ~Qt::KeypadModifier);
            // The popup's shortcuts come before FormKeyDown. Ctrl+Delete in the grid therefore
            // runs miDelete while that is enabled, and otherwise falls through to mnEditCut.
            for (QAction* a : popupShortcutActions())
                if (a->isEnabled() && a->shortcut() == seq) {
                    a->trigger();
                    return true;
                }
        }
        if (FormKeyDown(k, watched == grdData)) return true;
        break;
    }
    case QEvent::KeyRelease:
        FormKeyUp(static_cast<QKeyEvent*>(event));
        // Keys and mouse can change the selection in an editor, so the menu items are updated
        // after each release.
        if (isEditor) frame_.UpdateMenuItems();
        break;
    case QEvent::FocusIn:
        if (isEditor) InCellEdit = true;
        break;
    case QEvent::FocusOut:
        // A popup opened from the editor, such as its context menu, takes the focus for a while,
        // but the cell is still being edited.
        if (isEditor && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            InCellEdit = false;
            frame_.UpdateMenuItems();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (isEditor) frame_.UpdateMenuItems();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
