/*
 * Collects, for a bulk fill, which fields to change and to what, and returns the choice as a
 * FillInput. A check box enables the controls of its row through cbOznClick. Text changes pass
 * through cbChange and typed characters through eventFilter, which together restrict what a sum
 * can hold. Each showing runs FormActivate, which reloads the reference lists and requisites, and
 * then FormShow, which resets the operations. The four sums are addressed by their position in
 * sums(), and sbOKClick decides whether the dialog may close.
 */
#include "editing/filldialog.h"

#include "core/interaction.h"
#include "document/dialogplace.h"
#include "document/fieldentry.h"
#include "reference/reftables.h"
#include "reference/requisites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace talver;

namespace {

// NoInsert keeps Enter from adding typed text to an editable list's items.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->addItems(items);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// The Tag number is what cbOznClick switches on to find the controls of the box.
QCheckBox* box(QWidget* parent, const char* name, const QString& caption, int tag) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("Tag", tag);
    return b;
}

// "=" has to stay first: FormShow and cbChange select it as index 0.
const QStringList kOperations = {QStringLiteral("="), QStringLiteral("+"), QStringLiteral("-"),
                                 QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("%")};

// Reloads a list's items and keeps what the user typed or chose.
void reloadItems(QComboBox* c, const QStringList& items) {
    // Clearing wipes the text and refilling selects the first item, so the text is saved and put
    // back; an empty entry stays empty. Blocked signals keep the intermediate states from
    // cbChange.
    const QString text = c->currentText();
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
    c->setEditText(text);
}

} // namespace

// The requisites, reference tables and interaction are held by reference and must outlive the
// dialog.
FillDialog::FillDialog(const Requisites& requisites, ReferenceTables& references, Interaction& ui,
                       QWidget* parent)
    : QDialog(parent), requisites_(requisites), references_(references), ui_(ui) {
    setObjectName(QStringLiteral("fillDialog"));
    setWindowTitle(tr("Заполнение отмеченных"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    cbOzn = box(this, "cbOzn", tr("Вид дохода"), 1);
    cbKod = box(this, "cbKod", tr("ЕГРПОУ/Иден.номер"), 2);
    cbType = box(this, "cbType", tr("Тип предприятия"), 3);
    cbPer = box(this, "cbPer", tr("Квартал"), 4);
    cbYear = box(this, "cbYear", tr("Год"), 5);
    cbDoxN = box(this, "cbDoxN", tr("Доход (начисл)"), 6);
    cbTaxN = box(this, "cbTaxN", tr("Налог (начисл)"), 7);
    cbLgt = box(this, "cbLgt", tr("Льгота"), 8);
    cbDel = box(this, "cbDel", tr("Признак удаления"), 9);
    cbDoxP = box(this, "cbDoxP", tr("Доход (выплачен)"), 10);
    cbTaxP = box(this, "cbTaxP", tr("Налог (перечислен)"), 11);

    cbOznD = list(this, "cbOznD", {}, true);
    cbLgtD = list(this, "cbLgtD", {}, true);
    cbOpDoxN = list(this, "cbOpDoxN", kOperations, false);
    cbOpTaxN = list(this, "cbOpTaxN", kOperations, false);
    cbOpDoxP = list(this, "cbOpDoxP", kOperations, false);
    cbOpTaxP = list(this, "cbOpTaxP", kOperations, false);
    // Each sum offers an empty item at index 0, which cbOpChange returns to, and then the keyword
    // of that sum.
    edtDoxN = list(this, "edtDoxN", {QString(), SumKeyword(SumNar)}, true);
    edtTaxN = list(this, "edtTaxN", {QString(), SumKeyword(SumTaxN)}, true);
    edtDoxP = list(this, "edtDoxP", {QString(), SumKeyword(SumDox)}, true);
    edtTaxP = list(this, "edtTaxP", {QString(), SumKeyword(SumTaxP)}, true);
    cbDelD = list(this, "cbDelD", {tr("0 - введение записи"), tr("1 - удаление записи")}, false);
    cbPeriod = list(this, "cbPeriod", quarterItems(), false);
    edtYear = list(this, "edtYear", {}, true);
    setStartYear(QDate::currentDate().year());
    edtYear->lineEdit()->setMaxLength(4);
    edtKod = new QLineEdit(this);
    edtKod->setObjectName(QStringLiteral("edtKod"));
    edtKod->setReadOnly(true);
    edtKod->setMaxLength(10);
    cbTyp = list(this, "cbTyp", {tr("0 - юридическое лицо"), tr("1 - физическое лицо")}, false);
    // A fixed list would start on its first item; -1 leaves it without a choice until the user
    // makes one.
    for (QComboBox* c : {cbDelD, cbPeriod}) c->setCurrentIndex(-1);

    auto* grid = new QGridLayout;
    int row = 0;
    // Without a second control the first one spans columns 1 and 2, so that all rows end at the
    // same edge.
    auto addRow = [&](QCheckBox* b, QWidget* first, QWidget* second = nullptr) {
        grid->addWidget(b, row, 0);
        if (second) {
            grid->addWidget(first, row, 1);
            grid->addWidget(second, row, 2);
        } else {
            grid->addWidget(first, row, 1, 1, 2);
        }
        ++row;
    };
    addRow(cbOzn, cbOznD);
    addRow(cbLgt, cbLgtD);
    addRow(cbDoxN, cbOpDoxN, edtDoxN);
    addRow(cbTaxN, cbOpTaxN, edtTaxN);
    addRow(cbDoxP, cbOpDoxP, edtDoxP);
    addRow(cbTaxP, cbOpTaxP, edtTaxP);
    addRow(cbDel, cbDelD);
    addRow(cbPer, cbPeriod);
    addRow(cbYear, edtYear);
    addRow(cbKod, edtKod);
    addRow(cbType, cbTyp);
    grid->setColumnStretch(2, 1);

    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, &FillDialog::sbOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // toggled is not raised for the initial state, so the handler is also called once by hand to
    // disable the rows of the unchecked boxes.
    for (QCheckBox* b :
         {cbOzn, cbLgt, cbDoxN, cbTaxN, cbDoxP, cbTaxP, cbDel, cbPer, cbYear, cbKod, cbType}) {
        connect(b, &QCheckBox::toggled, this, [this, b] { cbOznClick(b); });
        cbOznClick(b);
    }
    for (QComboBox* c : {cbOznD, cbLgtD, edtDoxN, edtTaxN, edtDoxP, edtTaxP, edtYear})
        connect(c, &QComboBox::currentTextChanged, this, [this, c] { cbChange(c); });
    for (QComboBox* c : {cbDelD, cbPeriod})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { cbChange(c); });
    // The index captured here is the position in sums(), the same number cbOpChange passes to
    // SumKeyword.
    const auto rows = sums();
    for (int s = 0; s < 4; ++s)
        connect(rows[std::size_t(s)].operation, &QComboBox::currentIndexChanged, this,
                [this, s] { cbOpChange(s); });
    // Key presses go to the inner line edit of an editable list, so the filter has to sit there
    // and not on the list.
    for (QComboBox* c : {cbOznD, cbLgtD, edtDoxN, edtTaxN, edtDoxP, edtTaxP})
        c->lineEdit()->installEventFilter(this);
    // Disabled once for good: the handler's branch for cbType touches only edtKod.
    setEnabledLook(cbTyp, false);
}

// The order is income then tax by pairs, not the order of the rows on screen. It must agree with
// SumKeyword and with the arrays of FillInput, since the same index is used for all of them.
std::array<FillDialog::SumRow, 4> FillDialog::sums() const {
    return {SumRow{cbDoxN, cbOpDoxN, edtDoxN}, SumRow{cbDoxP, cbOpDoxP, edtDoxP},
            SumRow{cbTaxN, cbOpTaxN, edtTaxN}, SumRow{cbTaxP, cbOpTaxP, edtTaxP}};
}

// Accepts the list or its line edit, because cbChange passes the former and eventFilter the
// latter.
int FillDialog::sumOfValue(const QObject* control) const {
    const auto rows = sums();
    for (int s = 0; s < 4; ++s)
        if (rows[std::size_t(s)].value == control ||
            rows[std::size_t(s)].value->lineEdit() == control)
            return s;
    return -1;
}

// Copies the controls as they stand, including the values of unchecked rows and an index of -1
// where nothing is chosen; sbOKClick has the result checked.
FillInput FillDialog::input() const {
    FillInput in;
    in.incomeKind = cbOzn->isChecked();
    in.incomeKindText = cbOznD->currentText();
    in.benefit = cbLgt->isChecked();
    in.benefitText = cbLgtD->currentText();
    const auto rows = sums();
    for (std::size_t s = 0; s < 4; ++s) {
        in.sum[s] = rows[s].box->isChecked();
        in.sumOperation[s] = rows[s].operation->currentText();
        in.sumValue[s] = rows[s].value->currentText();
    }
    in.deletion = cbDel->isChecked();
    in.deletionIndex = cbDelD->currentIndex();
    in.quarter = cbPer->isChecked();
    in.quarterIndex = cbPeriod->currentIndex();
    in.year = cbYear->isChecked();
    in.yearText = edtYear->currentText();
    in.kod = cbKod->isChecked();
    in.kodText = edtKod->text();
    in.type = cbType->isChecked();
    in.typeIndex = cbTyp->currentIndex();
    return in;
}

// The content is loaded before the base class handles the event, and the window is centred last.
void FillDialog::showEvent(QShowEvent* event) {
    FormActivate();
    FormShow();
    QDialog::showEvent(event);
    centreOnScreen(this);
}

bool FillDialog::event(QEvent* event) {
    // Coming back to the window rereads the reference lists and the requisites without resetting
    // the operations.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void FillDialog::setStartYear(int year) {
    // From 2000 to the next year: the one being reported, and the one about to begin.
    const int last = QDate::currentDate().year() + 1;
    QStringList years;
    for (int y = 2000; y <= last; ++y) years << QString::number(y);
    reloadItems(edtYear, years);
    // A year outside the list is entered as text: 1998 matches no item but is still shown.
    const int at = edtYear->findText(QString::number(year));
    if (at >= 0)
        edtYear->setCurrentIndex(at);
    else
        edtYear->setEditText(QString::number(year));
}

void FillDialog::FormActivate() {
    reloadItems(cbOznD, codedListItems(references_.tblOzn, "OZN_DOX", "NAME_SHOT"));
    reloadItems(cbLgtD, codedListItems(references_.tblLgt, "KOD_P", "NAME_P"));
    edtKod->setText(requisites_.Kod);
    // A type outside the list leaves no choice: with two items 0 and 1 are selected, while 2 or -1
    // gives -1.
    cbTyp->setCurrentIndex(
        requisites_.Typ >= 0 && requisites_.Typ < cbTyp->count() ? requisites_.Typ : -1);
}

// Values survive from the last use but operations go back to "=". cbChange is called by hand
// because an unchanged value raises no signal.
void FillDialog::FormShow() {
    for (const SumRow& row : sums()) row.operation->setCurrentIndex(0);
    for (const SumRow& row : sums()) cbChange(row.value);
}

// The enabled colour is taken from the dialog's palette, not the control's own, which an earlier
// call may have set to the button colour.
void FillDialog::setEnabledLook(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    QPalette p = control->palette();
    p.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
    control->setPalette(p);
}

void FillDialog::cbOznClick(QCheckBox* b) {
    const bool on = b->isChecked();
    switch (b->property("Tag").toInt()) {
    case 1:
        setEnabledLook(cbOznD, on);
        break;
    case 4:
        setEnabledLook(cbPeriod, on);
        break;
    case 5:
        setEnabledLook(edtYear, on);
        break;
    case 8:
        setEnabledLook(cbLgtD, on);
        break;
    case 9:
        setEnabledLook(cbDelD, on);
        break;
    // The four sum boxes share this branch; the row is found by comparing pointers, and its
    // operation and value change together.
    case 6:
    case 7:
    case 10:
    case 11:
        for (const SumRow& row : sums())
            if (row.box == b) {
                setEnabledLook(row.operation, on);
                setEnabledLook(row.value, on);
            }
        break;
    default: // the company's code and type always come from the requisites
        setEnabledLook(edtKod, false);
        break;
    }
}

void FillDialog::cbChange(QComboBox* control) {
    // Correcting the text below raises currentTextChanged and would enter this method again.
    if (changing_) return;
    changing_ = true;
    control->setToolTip(control->currentText());
    const int s = sumOfValue(control);
    if (s >= 0) {
        const QString text = control->currentText();
        // The keyword goes only with "=", so choosing it while "+" is set puts the operation back.
        // cbOpChange keeps the same rule from the other side.
        if (text == SumKeyword(s)) {
            sums()[std::size_t(s)].operation->setCurrentIndex(0);
        } else {
            // Catches what the key filter does not see, such as pasted text: "12a,5" becomes
            // "12,5". The text is rewritten only if something was dropped, so ordinary typing
            // keeps its cursor position.
            QString kept;
            for (QChar c : text)
                if (c.isDigit() || c == u',' || c == u'-' || c == u'.') kept += c;
            if (kept != text) {
                control->setEditText(kept);
                control->lineEdit()->setCursorPosition(int(kept.size()));
            }
        }
    }
    changing_ = false;
}

void FillDialog::cbOpChange(int sum) {
    const SumRow row = sums()[std::size_t(sum)];
    // Any operation but "=" needs a number, so the keyword is cleared; a number already entered is
    // kept.
    if (row.operation->currentText() != QStringLiteral("=") &&
        row.value->currentText() == SumKeyword(sum)) {
        row.value->setCurrentIndex(0);
        row.value->setEditText(QString());
    }
    row.value->setFocus();
}

// True means the key is swallowed. The caller guarantees that typed is not empty.
bool FillDialog::edtDoxNKeyPress(QComboBox* value, const QString& typed) {
    QLineEdit* edit = value->lineEdit();
    const QChar c = typed.at(0);
    // Point and comma both enter a comma, and only one is allowed. Selected text is left out of
    // the check because it is about to be replaced: in "1,5" with ",5" selected a new comma is
    // accepted.
    if (c == u'.' || c == u',') {
        QString rest = edit->text();
        if (edit->hasSelectedText())
            rest.remove(edit->selectionStart(), edit->selectedText().size());
        if (!rest.contains(u',')) edit->insert(QStringLiteral(","));
        return true;
    }
    if (c.isDigit()) return false;
    // A minus gets through only while the field is empty.
    if (c == u'-') return !edit->text().isEmpty();
    return true;
}

// Serves the income kind and the benefit alike; true swallows the key. With "12" in the field a
// third digit is refused, but if the "1" is selected one character remains and the digit may
// replace it.
bool FillDialog::cbLgtDKeyPress(QLineEdit* edit, const QString& typed) {
    if (!typed.at(0).isDigit()) return true;
    // At most two typed characters; a chosen item keeps its whole text.
    QString rest = edit->text();
    if (edit->hasSelectedText()) rest.remove(edit->selectionStart(), edit->selectedText().size());
    return rest.size() >= 2;
}

bool FillDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Backspace and the keys that type nothing are the editor's own.
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            // Sums are tried first, then the two coded lists; keys for other watched objects take
            // the normal path.
            const int s = sumOfValue(watched);
            if (s >= 0) return edtDoxNKeyPress(sums()[std::size_t(s)].value, typed);
            if (watched == cbOznD->lineEdit() || watched == cbLgtD->lineEdit())
                return cbLgtDKeyPress(static_cast<QLineEdit*>(watched), typed);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FillDialog::sbOKClick() {
    const FillInput in = input();
    // With no box checked there is nothing to fill, so OK ends the dialog like Cancel.
    if (!in.anyChecked()) {
        reject();
        return;
    }
    // Invalid input leaves the dialog open with the entries in place, so an accepted dialog has
    // passed FillInputValid.
    if (!FillInputValid(in)) {
        ui_.message(kDocumentCaption, tr("Неверные значения."), MsgIcon::Information);
        return;
    }
    accept();
}
