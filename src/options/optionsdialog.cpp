/*
 * Runs the options dialog: plain settings on the first two pages, three editable reference tables
 * on the others. Settings travel from the requisites object into the controls and come back only
 * on OK, which checks them, stores them and saves the file. The tables are edited directly, so
 * cancelling does not undo changes already posted there. ShowOptions() frames each showing with
 * opening(), which prepares tables and controls, and closing(), which posts pending edits and
 * packs the tables whatever the result was.
 */
#include "options/optionsdialog.h"

#include "core/interaction.h"
#include "core/settings.h"
#include "document/dialogplace.h"
#include "document/referencegrid.h"
#include "document/referencemodel.h"
#include "options/optionfields.h"
#include "reference/reftables.h"
#include "reference/requisites.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace talver;

namespace {

// Keys that edit or move rather than type: they pass the input rules.
bool isEditingKey(const QKeyEvent* e) {
    // The empty test must come first, because the next one reads the first character. Arrows have
    // no text, Backspace has an unprintable one, and Ctrl or Alt combinations such as Ctrl+V are
    // let through by their modifier.
    return e->text().isEmpty() || !e->text()[0].isPrint() ||
           (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

DigitEdit::DigitEdit(QWidget* parent) : QLineEdit(parent) {
    // Pasted text keeps its digits only.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Pasting "12-34" leaves "1234". The corrected text is set only when it differs, and
        // setText() does not emit textEdited, so this handler is not entered again.
        const QString digits = DigitsOnly(t);
        if (digits != t) setText(digits);
    });
}

void DigitEdit::keyPressEvent(QKeyEvent* e) {
    // A refused key is simply not handed on, so the text and the cursor stay as they were.
    if (isEditingKey(e) || IsDigitFieldChar(e->text()[0])) QLineEdit::keyPressEvent(e);
}

void NumberEdit::keyPressEvent(QKeyEvent* e) {
    if (isEditingKey(e)) return QLineEdit::keyPressEvent(e);
    QString rest = text();
    // The selected part is about to be replaced, so it must not count. With "1,5" and ",5"
    // selected, a typed comma is judged against "1" and accepted; judged against the whole text it
    // would be refused.
    if (hasSelectedText()) rest.remove(selectionStart(), selectedText().size());
    const QChar kept = NumberFieldChar(rest, e->text()[0]);
    if (kept.isNull()) return;
    // The key goes on as a new event carrying the converted character, so a typed "." enters the
    // field as the decimal separator while the base class still handles selection, cursor and
    // length limit.
    QKeyEvent typed(e->type(), e->key(), e->modifiers(), QString(kept));
    QLineEdit::keyPressEvent(&typed);
}

OptionsDialog::OptionsDialog(Requisites& requisites, const QString& settingsFile,
                             ReferenceTables& references, Interaction& ui,
                             std::function<void(const QString&)> setTitle, QWidget* parent)
    : QDialog(parent), r_(requisites), file_(settingsFile), refs_(references), ui_(ui),
      setTitle_(std::move(setTitle)) {
    setObjectName(QStringLiteral("optionsDialog"));
    setWindowTitle(tr("Параметры"));
    // Start: the requisites, the printer members put into force, the title.
    const int current = ui_.defaultPrinter();
    LoadRequisites(r_, file_, current);
    ApplyPrinterMembers(r_, int(ui_.printerNames().size()), current);
    // Remembered once, when the dialog is constructed. Later changes of r_.Zeroes do not touch it,
    // so btnOkClick() can compare the stored choice with the value the program started this dialog
    // with.
    zeroesInForce_ = zeroesFromText(r_.Zeroes);
    createControls();
    loadControls();
    if (setTitle_) setTitle_(r_.Name);
}

// Builds the pages and connects their signals without filling in any values. It has to run before
// loadControls(), which writes to these widgets.
void OptionsDialog::createControls() {
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));

    // ---- "Общие"
    auto* general = new QWidget;
    auto text = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        return e;
    };
    auto digits = [this](const char* name, int maxLength) {
        auto* e = new DigitEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        return e;
    };
    auto number = [this](const char* name) {
        auto* e = new NumberEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(7);
        return e;
    };
    edtNameNal = text("edtNameNal", 95);
    edtKodNal = digits("edtKodNal", 10);
    edtRR = digits("edtRR", 2);
    edtCC = digits("edtCC", 10);
    edtName = text("edtName", 130);
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    cbTyp->addItems({tr("0 - юридическое лицо"), tr("1 - физическое лицо")});
    // The company's type and code are for display only: both controls are disabled, and
    // storeControls() does not copy them back.
    cbTyp->setEnabled(false);
    edtKod = digits("edtKod", 10);
    edtKod->setReadOnly(true);
    edtKod->setEnabled(false);
    edtNameDir = text("edtNameDir", 40);
    edtTinDir = digits("edtTinDir", 10);
    edtTelDir = digits("edtTelDir", 10);
    cbZeroes = new QComboBox(this);
    cbZeroes->setObjectName(QStringLiteral("cbZeroes"));
    cbZeroes->addItems({tr("8 знаков"), tr("9 знаков")});
    edtNameBux = text("edtNameBux", 40);
    edtTinBux = digits("edtTinBux", 10);
    edtTelBux = digits("edtTelBux", 10);
    edtStat = number("edtStat");
    edtSovm = number("edtSovm");

    // The row labels arrive as untranslated literals marked with QT_TR_NOOP and are translated
    // here, while the box title must already be translated by the caller.
    auto group = [](const QString& title,
                    std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        auto* box = new QGroupBox(title);
        auto* form = new QFormLayout(box);
        for (const auto& [label, field] : rows) form->addRow(tr(label), field);
        return box;
    };
    auto* grid = new QGridLayout(general);
    grid->addWidget(group(tr("Государственная налоговая администрация"),
                          {{QT_TR_NOOP("Название "), edtNameNal},
                           {QT_TR_NOOP("ЕГРПОУ "), edtKodNal},
                           {QT_TR_NOOP("Код области"), edtRR},
                           {QT_TR_NOOP("Код органа гос. налоговой службы"), edtCC}}),
                    0, 0, 1, 2);
    grid->addWidget(group(tr("Предприятие"), {{QT_TR_NOOP("Название "), edtName},
                                              {QT_TR_NOOP("Тип"), cbTyp},
                                              {QT_TR_NOOP("ЕГРПОУ / Иден. номер"), edtKod}}),
                    1, 0, 1, 2);
    grid->addWidget(group(tr("Директор"), {{QT_TR_NOOP("Ф.И.О."), edtNameDir},
                                           {QT_TR_NOOP("Иден. код"), edtTinDir},
                                           {QT_TR_NOOP("Тел."), edtTelDir}}),
                    2, 0);
    grid->addWidget(group(tr("Главный бухгалтер"), {{QT_TR_NOOP("Ф.И.О."), edtNameBux},
                                                    {QT_TR_NOOP("Иден. код"), edtTinBux},
                                                    {QT_TR_NOOP("Тел."), edtTelBux}}),
                    2, 1);
    grid->addWidget(
        group(tr("Корректировка ЕГРПОУ"), {{QT_TR_NOOP("Дополнять нулями до"), cbZeroes}}), 3, 0);
    grid->addWidget(group(tr("Сотрудники"), {{QT_TR_NOOP("Работало в штате"), edtStat},
                                             {QT_TR_NOOP("По совместительству"), edtSovm}}),
                    3, 1);
    pcMain->addTab(general, tr("Общие"));

    // The title follows the company name as it is typed; each field shows its text as its tip.
    for (QLineEdit* e : general->findChildren<QLineEdit*>()) {
        // The layouts above have already moved the edits from the dialog into the group boxes
        // under `general`, which is why findChildren() reaches them. A loop placed before the
        // layouts would find none.
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
            e->setToolTip(t);
            if (setTitle_) setTitle_(edtName->text());
        });
    }
    // These four fields are checked when the focus leaves them; the rules are in eventFilter().
    edtTelDir->installEventFilter(this);
    edtTelBux->installEventFilter(this);
    edtTinDir->installEventFilter(this);
    edtTinBux->installEventFilter(this);

    // ---- "Дополнительно"
    auto* more = new QWidget;
    rbTwoDigits = new QRadioButton(tr("Две цифры номера года"), more);
    rbTwoDigits->setObjectName(QStringLiteral("rbTwoDigits"));
    rbFourDigits = new QRadioButton(tr("Четыре цифры номера года"), more);
    rbFourDigits->setObjectName(QStringLiteral("rbFourDigits"));
    cbAutoUnselect = new QCheckBox(tr("Автоматическое снятие отметки"), more);
    cbAutoUnselect->setObjectName(QStringLiteral("cbAutoUnselect"));
    cbSit = new QCheckBox(tr("Руководители после итоговой записи"), more);
    cbSit->setObjectName(QStringLiteral("cbSit"));
    cbBak = new QCheckBox(tr("Создавать .bak файлы"), more);
    cbBak->setObjectName(QStringLiteral("cbBak"));
    btnAdjustPrinter = new QPushButton(tr("Настройка принтера..."), more);
    btnAdjustPrinter->setObjectName(QStringLiteral("btnAdjustPrinter"));
    connect(btnAdjustPrinter, &QPushButton::clicked, this, &OptionsDialog::btnAdjustPrinterClick);
    auto* reports = new QGroupBox(tr("Отчеты"), more);
    auto* rl = new QVBoxLayout(reports);
    rl->addWidget(rbTwoDigits);
    rl->addWidget(rbFourDigits);
    auto* tables = new QGroupBox(tr("Таблицы"), more);
    auto* tl = new QVBoxLayout(tables);
    tl->addWidget(cbAutoUnselect);
    tl->addWidget(cbSit);
    tl->addWidget(cbBak);
    auto* ml = new QVBoxLayout(more);
    ml->addWidget(reports);
    ml->addWidget(tables);
    // Each language named in itself, so that a user can find their own in either interface.
    auto* language = new QGroupBox(tr("Язык интерфейса"), more);
    cbLanguage = new QComboBox(language);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    // Each item carries its Language value as data. Loading and storing go by that data, so the
    // order of the items can change without changing what is saved.
    cbLanguage->addItem(tr("Как в системе"), int(Language::System));
    cbLanguage->addItem(QStringLiteral("Українська"), int(Language::Ukrainian));
    cbLanguage->addItem(QStringLiteral("Русский"), int(Language::Russian));
    auto* ll = new QVBoxLayout(language);
    ll->addWidget(cbLanguage);
    ml->addWidget(language);
    ml->addWidget(btnAdjustPrinter, 0, Qt::AlignLeft);
    ml->addStretch();
    pcMain->addTab(more, tr("Дополнительно"));

    // ---- the three grids
    mdlSpr = new ReferenceModel(refs_.tblSpr, StaffColumns(), &ui_, this);
    mdlOzn = new ReferenceModel(refs_.tblOzn, IncomeKindColumns(), &ui_, this);
    mdlLgt = new ReferenceModel(refs_.tblLgt, BenefitColumns(), &ui_, this);
    grdSpr = new ReferenceGrid(mdlSpr, ReferenceGrid::Marking::Editing, &refs_.tblLgt, this);
    grdSpr->setObjectName(QStringLiteral("grdSpr"));
    grdOzn = new ReferenceGrid(mdlOzn, ReferenceGrid::Marking::Editing, nullptr, this);
    grdOzn->setObjectName(QStringLiteral("grdOzn"));
    grdLgt = new ReferenceGrid(mdlLgt, ReferenceGrid::Marking::Editing, nullptr, this);
    grdLgt->setObjectName(QStringLiteral("grdLgt"));
    // A title click on the staff list gives its record order.
    connect(grdSpr, &ReferenceGrid::titleClicked, this, [this](int) {
        // Posts pending edits first, while the rows still stand in the order in which they were
        // typed.
        postGridEdits();
        refs_.tblSpr.setOrder(0);
        mdlSpr->reload();
    });
    pcMain->addTab(grdSpr, tr("Списочный состав"));
    pcMain->addTab(grdOzn, tr("Виды дохода"));
    pcMain->addTab(grdLgt, tr("Виды льгот"));

    pmInsDel = new QMenu(this);
    pmInsDel->setObjectName(QStringLiteral("pmInsDel"));
    miInsert = pmInsDel->addAction(tr("Добавить"), this, &OptionsDialog::miInsertClick);
    miInsert->setShortcut(QKeySequence(Qt::Key_Insert));
    miDelete = pmInsDel->addAction(tr("Удалить"), this, &OptionsDialog::miDeleteClick);
    miDelete->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    // Adding the actions to the dialog as well makes Insert and Shift+Delete work without the menu
    // being open. On the first two pages they do nothing, because pageGrid() returns null there.
    addAction(miInsert);
    addAction(miDelete);
    for (ReferenceGrid* g : {grdSpr, grdOzn, grdLgt})
        connect(g, &ReferenceGrid::contextMenuAt, pmInsDel,
                [this](const QPoint& at) { pmInsDel->popup(at); });
    // Lets eventFilter() open the same menu on a right click on the tabs.
    pcMain->tabBar()->installEventFilter(this);

    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, &OptionsDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Moves the focus to OK after a page change. Code that switches the page and wants the focus
    // elsewhere must set it afterwards, as btnOkClick() does for a refused tax number.
    connect(pcMain, &QTabWidget::currentChanged, btnOk, [this] { btnOk->setFocus(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(buttons);
    resize(620, 520);
}

// Overwrites whatever the controls held, so unsaved input from an earlier showing is lost here.
// The edits still emit textChanged while they are filled, which refreshes their tips and, through
// the company name, the title.
void OptionsDialog::loadControls() {
    const QSignalBlocker block(this);
    edtNameNal->setText(r_.NameNal);
    edtKodNal->setText(r_.KodNal);
    edtRR->setText(r_.rr);
    edtCC->setText(r_.cc);
    edtKod->setText(r_.Kod);
    // A stored type other than 1 is shown as item 0.
    cbTyp->setCurrentIndex(r_.Typ == 1 ? 1 : 0);
    edtNameDir->setText(r_.NameDir);
    edtTinDir->setText(r_.TinDir);
    edtTelDir->setText(r_.TelDir);
    cbZeroes->setCurrentIndex(ZeroesItem(r_.Zeroes));
    edtNameBux->setText(r_.NameBux);
    edtTinBux->setText(r_.TinBux);
    edtTelBux->setText(r_.TelBux);
    edtStat->setText(r_.Stat);
    edtSovm->setText(r_.Sovm);
    edtName->setText(r_.Name); // last: its change sets the title
    rbTwoDigits->setChecked(r_.TwoDigits);
    rbFourDigits->setChecked(!r_.TwoDigits);
    cbAutoUnselect->setChecked(r_.AutoUnselect);
    cbSit->setChecked(r_.Sit);
    cbBak->setChecked(r_.Backup);
    cbLanguage->setCurrentIndex(cbLanguage->findData(int(r_.InterfaceLanguage)));
}

// Copies the controls into r_ without checking them; btnOkClick() has tested the tax numbers
// before calling this. The file is not written until SaveRequisites().
void OptionsDialog::storeControls() {
    r_.Name = edtName->text();
    r_.NameNal = edtNameNal->text();
    r_.KodNal = edtKodNal->text();
    r_.rr = edtRR->text();
    r_.cc = edtCC->text();
    r_.NameDir = edtNameDir->text();
    r_.TinDir = edtTinDir->text();
    r_.TelDir = edtTelDir->text();
    r_.NameBux = edtNameBux->text();
    r_.TinBux = edtTinBux->text();
    r_.TelBux = edtTelBux->text();
    r_.Stat = edtStat->text();
    r_.Sovm = edtSovm->text();
    r_.Zeroes = ZeroesOfItem(cbZeroes->currentIndex());
    r_.Backup = cbBak->isChecked();
    r_.Sit = cbSit->isChecked();
    r_.TwoDigits = rbTwoDigits->isChecked();
    r_.AutoUnselect = cbAutoUnselect->isChecked();
    r_.InterfaceLanguage = Language(cbLanguage->currentData().toInt());
}

// Handles three cases: leaving a tax number field, leaving a telephone field, and a right click on
// the tabs. The focus events are passed on after the check, so the edit still does its own work on
// losing the focus.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == edtTinDir || watched == edtTinBux) && event->type() == QEvent::FocusOut &&
        !refusing_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the focus (the message box among them) is no leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto* e = static_cast<QLineEdit*>(watched);
            // The check waits until the focus change is complete, since it may open a message box
            // and take the focus back. With the edit as context, the call is dropped if the edit
            // is destroyed first.
            QTimer::singleShot(0, e, [this, e] { refusedTaxNumber(e); });
        }
    }
    if ((watched == edtTelDir || watched == edtTelBux) && event->type() == QEvent::FocusOut) {
        auto* e = static_cast<QLineEdit*>(watched);
        const QString kept = CheckedTelephone(e->text());
        // A number outside the range empties the field without a message. An unchanged text is not
        // set again, which would move the cursor and clear the undo history.
        if (kept != e->text()) e->setText(kept);
    }
    if (watched == pcMain->tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            pmInsDel->popup(m->globalPosition().toPoint());
            // The press is swallowed, so the tab bar does not see it and the page does not change.
            // The menu therefore acts on the page that is open, not on the tab under the mouse.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Null means the current page has no grid, and the insert and delete handlers then return at once.
// The Page... constants must match the order of the addTab() calls.
ReferenceGrid* OptionsDialog::pageGrid() const {
    switch (pcMain->currentIndex()) {
    case PageStaff:
        return grdSpr;
    case PageIncome:
        return grdOzn;
    case PageBenefit:
        return grdLgt;
    default:
        return nullptr;
    }
}

void OptionsDialog::postGridEdits() {
    for (ReferenceGrid* g : {grdSpr, grdOzn, grdLgt}) {
        // Each grid has its own try, so a failure in one does not keep the edits of the others
        // from being posted.
        try {
            g->postEdit();
        } catch (...) {
            // A pending edit that cannot be posted is dropped.
        }
    }
}

// Prepares one showing. The deleted records are hidden before the models reload, so that the rows
// are built from the filtered tables, and the first row is made current only in a grid that has
// rows.
void OptionsDialog::opening() {
    for (dbf::Table* t : {&refs_.tblSpr, &refs_.tblOzn, &refs_.tblLgt})
        if (t->isOpen()) t->setHideDeleted(true);
    for (ReferenceModel* m : {mdlSpr, mdlOzn, mdlLgt}) m->reload();
    if (refs_.tblSpr.isOpen()) refs_.tblSpr.goTop();
    for (ReferenceGrid* g : {grdSpr, grdOzn, grdLgt})
        if (g->model()->rowCount() > 0) g->setCurrentIndex(g->model()->index(0, 0));
    loadControls();
}

// The order matters: edits are posted while their rows still exist, marks are cleared because they
// hold record numbers that packing changes, and the models reload once the tables have their new
// numbering.
void OptionsDialog::closing() {
    postGridEdits();
    for (ReferenceModel* m : {mdlSpr, mdlOzn, mdlLgt}) m->clearMarks();
    QString failure;
    for (dbf::Table* t : {&refs_.tblOzn, &refs_.tblLgt, &refs_.tblSpr}) {
        if (!t->isOpen()) continue;
        t->setHideDeleted(false);
        try {
            t->pack();
        } catch (const dbf::Error& e) {
            // The loop goes on, so one table that cannot be packed does not stop the others. If
            // several fail, the message shows the text of the last one.
            failure = QString::fromUtf8(e.what());
        }
    }
    for (ReferenceModel* m : {mdlSpr, mdlOzn, mdlLgt}) m->reload();
    if (!failure.isEmpty()) ui_.message(kDocumentCaption, failure, MsgIcon::Error);
}

// `page` is a tab index. The result is that of the dialog or of `runner`; for anything but
// Accepted, r_ and the settings file go through ReadEditedRequisites() before the tables are
// closed.
int OptionsDialog::ShowOptions(int page) {
    opening();
    pcMain->setCurrentIndex(page);
    btnOk->setFocus();
    const int result = runner ? runner(*this) : exec();
    if (result != QDialog::Accepted) ReadEditedRequisites(r_, file_);
    closing();
    // Typing in the name field has been changing the title all along, so it is set again from r_:
    // the saved name after OK, the name without the typed changes after cancelling.
    if (setTitle_) setTitle_(r_.Name);
    return result;
}

// Returns true when the text was refused. An empty field passes, "12345" is refused; the field
// then gets the focus back with its text selected, ready to be overtyped.
bool OptionsDialog::refusedTaxNumber(QLineEdit* edit) {
    if (IsPersonTaxNumber(edit->text())) return false;
    // While this is set, eventFilter() ignores focus leaving the tax number fields, so the message
    // box and the refocusing do not start a second check.
    refusing_ = true;
    ui_.message(kDocumentCaption, NumericValueError(edit->text()), MsgIcon::Error);
    edit->setFocus();
    edit->selectAll();
    refusing_ = false;
    return true;
}

// Every test that can refuse comes before anything is stored, so an early return leaves r_ and the
// file untouched and the dialog open. The numbers are tested here again because Enter presses the
// default button without the focus leaving the field.
void OptionsDialog::btnOkClick() {
    // A tax number of another length would be written into the head records by the correction.
    for (QLineEdit* tin : {edtTinDir, edtTinBux})
        if (!IsPersonTaxNumber(tin->text())) {
            pcMain->setCurrentIndex(0); // the page that holds it
            // Comes after the page switch, which puts the focus on OK; in the other order the
            // field would lose the focus again.
            refusedTaxNumber(tin);
            return;
        }
    postGridEdits();
    // Must be read before storeControls() overwrites it.
    const Language before = r_.InterfaceLanguage;
    storeControls();
    SaveRequisites(r_, file_);
    // Compared with the value in force, not with the previous choice. With 8 in force, choosing 9
    // warns on every OK until 8 is chosen again.
    if (ZeroesChangeNeedsRestart(r_.Zeroes, zeroesInForce_))
        ui_.message(tr("Предупреждение"), ZeroesWarningText(), MsgIcon::Information);
    // Both conditions are needed: the first keeps later OKs from repeating the message, the second
    // leaves it out when the new choice comes down to the language already shown, as the system
    // setting may.
    if (r_.InterfaceLanguage != before && LanguageInForce(r_.InterfaceLanguage) != LanguageShown())
        ui_.message(tr("Предупреждение"),
                    tr("Язык интерфейса сменится при следующем запуске программы."),
                    MsgIcon::Information);
    accept();
}

void OptionsDialog::btnAdjustPrinterClick() {
    PrinterSetup setup;
    setup.printers = ui_.printerNames();
    setup.index = r_.Index;
    setup.landscape = r_.landscape();
    // With an empty printer list the setup is not opened at all and the result is NoPrinter. The
    // setup itself can report the same, so both ways end in one message.
    const PrinterSetupResult result =
        setup.printers.isEmpty() ? PrinterSetupResult::NoPrinter : ui_.printerSetup(setup);
    if (result == PrinterSetupResult::NoPrinter) {
        ui_.message(tr("Тальвер"), NoPrinterText(), MsgIcon::Information);
    } else if (result == PrinterSetupResult::Ok) {
        // Runs as soon as the printer setup is confirmed, without waiting for OK in this dialog.
        SavePrinterSetup(r_, file_, setup.index, setup.landscape);
    }
}

void OptionsDialog::miInsertClick() {
    ReferenceGrid* g = pageGrid();
    if (!g) return;
    // A pending edit is posted before the new row is added, while the current row is still the one
    // it belongs to.
    g->postEdit();
    const int row = g->refModel()->insertNewRow();
    // A negative row means that nothing was inserted, and the selection stays where it was.
    if (row < 0) return;
    g->setCurrentIndex(g->model()->index(row, 0));
    g->setFocus();
}

void OptionsDialog::miDeleteClick() {
    ReferenceGrid* g = pageGrid();
    if (!g) return;
    g->postEdit();
    // Read after the edit is posted, so it is the row that is current now; -1 when there is none.
    const int row = g->currentIndex().row();
    try {
        if (g == grdSpr) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            DeleteFromStaffList(*mdlSpr, row, ui_);
            QApplication::restoreOverrideCursor();
            // The deletion has reloaded the model and placed the table's cursor, so the row is
            // looked up anew from the record number. It is negative when that record has no row,
            // and the selection is then not set.
            const int back = mdlSpr->rowOfRecord(refs_.tblSpr.recNo());
            if (back >= 0) g->setCurrentIndex(mdlSpr->index(back, 0));
        } else if (row >= 0) {
            g->refModel()->deleteRow(row);
        }
    } catch (const dbf::Error& e) {
        // An exception from the staff deletion skips the restore above, so it is done here, before
        // the message appears. The test is needed because the other two grids delete without
        // setting a wait cursor.
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        ui_.message(kDocumentCaption, QString::fromUtf8(e.what()), MsgIcon::Error);
    }
}
