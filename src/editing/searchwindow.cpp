/*
 * Runs the table search behind a small dialog with two faces, text entry and a busy bar. The walk
 * takes place on the GUI thread inside a button or shortcut handler, and its stop callback pumps
 * events, so clicks and other commands can arrive in the middle of it. running_ marks that span
 * and keeps activation and further search requests from disturbing it. Hiding the window is the
 * stop signal: the busy face's button merely rejects the dialog, and the callback notices that it
 * is no longer visible.
 */
#include "editing/searchwindow.h"

#include "document/dialogplace.h"
#include "editing/textsearch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace talver;

SearchWindow::SearchWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("searchWindow"));
    setWindowTitle(tr("Поиск"));
    setModal(false);

    pnlInput = new QWidget(this);
    auto* caption = new QLabel(tr("Искать"), pnlInput);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    edtText = new QLineEdit(pnlInput);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setMaxLength(40);
    edtText->setMinimumWidth(240);
    lblResult = new QLabel(pnlInput);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    QHBoxLayout* inputButtons = okCancelRow(pnlInput, btnOk, btnCancel);
    inputButtons->insertWidget(0, lblResult, 1);
    auto* input = new QVBoxLayout(pnlInput);
    input->addWidget(caption);
    input->addWidget(edtText);
    input->addLayout(inputButtons);

    pnlBusy = new QWidget(this);
    auto* busyText = new QLabel(tr("Просмотр таблицы..."), pnlBusy);
    aniFind = new QProgressBar(pnlBusy);
    aniFind->setObjectName(QStringLiteral("aniFind"));
    aniFind->setTextVisible(false);
    aniFind->setRange(0, 1);
    auto* line = new QFrame(pnlBusy);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    btnStop = new QPushButton(tr("О&тмена"), pnlBusy);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    auto* busy = new QVBoxLayout(pnlBusy);
    busy->addWidget(busyText);
    busy->addWidget(aniFind);
    busy->addWidget(line);
    busy->addWidget(btnStop, 0, Qt::AlignRight);

    faces = new QStackedWidget(this);
    faces->addWidget(pnlInput);
    faces->addWidget(pnlBusy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(faces);
    // The window follows the layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOk, &QPushButton::clicked, this, &SearchWindow::SearchNext);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStop, &QPushButton::clicked, this, &QDialog::reject);
    auto* again = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(again, &QShortcut::activated, this, &SearchWindow::findNext);
    auto* back = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(back, &QShortcut::activated, this, &SearchWindow::findPrevious);
}

// The default button moves with the face, so Enter starts a search on the input face and stops it
// on the busy one.
void SearchWindow::showFace(bool busy) {
    faces->setCurrentWidget(busy ? pnlBusy : pnlInput);
    btnStop->setDefault(busy);
    btnOk->setDefault(!busy);
    // A busy bar is the animation; a plain range stops it.
    aniFind->setRange(0, busy ? 0 : 1);
}

void SearchWindow::FormActivate() {
    lblResult->clear();
    showFace(false);
    edtText->setFocus();
    edtText->selectAll();
}

void SearchWindow::showSearch() {
    // Centred only when it was hidden; a window already open stays where the user moved it.
    if (!isVisible()) {
        show();
        centreOnScreen(this);
    }
    raise();
    activateWindow();
    // During a walk the busy face must stay, so the input face is not prepared.
    if (!running_) FormActivate();
}

void SearchWindow::findNext() {
    showSearch();
    if (!edtText->text().isEmpty()) SearchNext();
}

void SearchWindow::findPrevious() {
    showSearch();
    if (!edtText->text().isEmpty()) SearchPrevious();
}

void SearchWindow::SearchNext() {
    search(false);
}

void SearchWindow::SearchPrevious() {
    search(true);
}

void SearchWindow::search(bool backward) {
    if (running_) return;
    lblResult->clear();
    std::unique_ptr<SearchTarget> target = activeTarget ? activeTarget() : nullptr;
    // Refusals leave here, before running_ is set and the face changes. From this point
    // beginSearch has succeeded, so endSearch is owed on each way out while the table still
    // exists.
    if (!target || !target->searchTable() || !target->beginSearch()) return;
    running_ = true;
    showFace(true);
    // The callback borrows this pointer; `target` keeps the object alive until the method returns.
    SearchTarget* t = target.get();
    SearchOutcome outcome;
    try {
        // The qualified name is needed, since plain SearchNext here means the member. PacedStop
        // runs the callback after the first record and then at intervals of at least 10 ms, so a
        // stop takes effect with a slight delay.
        outcome = talver::SearchNext(*t->searchTable(), t->searchFields(), t->searchColumn(),
                                     edtText->text(), PacedStop([this, t] {
                                         QCoreApplication::processEvents();
                                         // Asked after the events have run, because they may have
                                         // closed either this window or the document window.
                                         return !isVisible() || !t->searchTable();
                                     }),
                                     backward);
    } catch (const std::exception&) {
        // The table was rewritten under the walk by a command run meanwhile: no result.
        outcome.kind = SearchOutcome::Kind::Stopped;
    }
    const bool found = outcome.kind == SearchOutcome::Kind::Found;
    if (found) hide();
    if (outcome.kind == SearchOutcome::Kind::NotFound) lblResult->setText(tr("Строка не найдена"));
    // Also reached after a stop or an exception, with `found` false, so that the display suspended
    // by beginSearch comes back. The table is asked for anew, as the document window may have gone
    // during the walk.
    if (t->searchTable()) t->endSearch(found, outcome.column);
    showFace(false);
    // Cleared last: an activation change during the lines above would otherwise run FormActivate
    // and wipe the "not found" message.
    running_ = false;
}

// The event comes both on gaining and on losing activation; isActiveWindow keeps only the gain.
// Returning to the window thus empties the old result and selects the text for retyping.
void SearchWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !running_) FormActivate();
}
