/*
 * Builds and runs the dialog in which the user enters the filter's amount ranges and codes. The
 * caller loads texts with setConditions, calls execute and, when it returns true, reads them back
 * with conditions. Showing the dialog refills two of the lists from the reference tables while
 * keeping their texts. Key presses pass through eventFilter to filterKey, amount fields also have
 * a validator, and OK closes the dialog only when FilterValueError finds nothing wrong.
 */
#include "document/filterdialog.h"

#include "core/interaction.h"
#include "document/dialogplace.h"
#include "document/fieldentry.h"
#include "reference/reftables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

using namespace talver;

namespace {

// Pasted text too: digits with at most one point, a comma taken as the point.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // The input is changed in place, so a pasted "1,5" appears in the field as "1.5".
        input.replace(u',', u'.');
        int points = 0;
        for (const QChar c : std::as_const(input)) {
            if (c == u'.')
                ++points;
            else if (c < u'0' || c > u'9')
                return Invalid;
        }
        // Empty text and a lone point are accepted while typing; the check on OK turns the lone
        // point away.
        return points <= 1 ? Acceptable : Invalid;
    }
};

QComboBox* codedList(QWidget* parent, const char* name, int typedLength) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    // Must come first: a combo box has no line edit until it is editable, and the property below
    // is set on that line edit.
    list->setEditable(true);
    // Enter must not add the typed text to the list as a new item.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumContentsLength(24);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Serves twice: filterKey reads it as the limit on typed characters, and the constructor takes
    // its presence as the sign of a list field.
    list->lineEdit()->setProperty("typedLength", typedLength);
    // The hint is the chosen item, empty when the text matches none.
    QObject::connect(list, &QComboBox::currentTextChanged, list, [list](const QString& text) {
        list->setToolTip(list->findText(text, Qt::MatchExactly) >= 0 ? text : QString());
    });
    return list;
}

void refill(QComboBox* list, const QStringList& items) {
    // Clearing the box and adding items both change the edit text, since the first item added to
    // an empty box becomes current. The text is therefore saved and put back, even when it matches
    // no item.
    const QString text = list->currentText();
    list->clear();
    list->addItems(items);
    list->setEditText(text);
}

} // namespace

FilterDialog::FilterDialog(ReferenceTables& references, Interaction& ui, QWidget* parent)
    : QDialog(parent), references_(references), ui_(ui) {
    setObjectName(QStringLiteral("filterDialog"));
    setWindowTitle(tr("Фильтр"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout;
    struct Row {
        const char* caption;
        QLineEdit** from;
        QLineEdit** to;
        const char* fromName;
        const char* toName;
    };
    // Each row points at the dialog's own members, so the loop below can create both editors and
    // store them there.
    const Row rows[] = {
        {QT_TR_NOOP("Доход (начисл.)"), &edtDoxSN, &edtDoxPN, "edtDoxSN", "edtDoxPN"},
        {QT_TR_NOOP("Налог (начисл.)"), &edtTaxSN, &edtTaxPN, "edtTaxSN", "edtTaxPN"},
        {QT_TR_NOOP("Доход (выпл.)"), &edtDoxSP, &edtDoxPP, "edtDoxSP", "edtDoxPP"},
        {QT_TR_NOOP("Налог (перечисл.)"), &edtTaxSP, &edtTaxPP, "edtTaxSP", "edtTaxPP"},
    };
    int r = 0;
    for (const Row& row : rows) {
        *row.from = new QLineEdit(this);
        (*row.from)->setObjectName(QLatin1String(row.fromName));
        (*row.from)->setMaxLength(12);
        *row.to = new QLineEdit(this);
        (*row.to)->setObjectName(QLatin1String(row.toName));
        grid->addWidget(new QLabel(tr(row.caption), this), r, 0);
        grid->addWidget(new QLabel(tr("с"), this), r, 1);
        grid->addWidget(*row.from, r, 2);
        grid->addWidget(new QLabel(tr("по"), this), r, 3);
        grid->addWidget(*row.to, r, 4);
        ++r;
    }
    // The limits of 2, 2 and 1 equal the lengths to which the filter's conditions cut these codes.
    cbOzn = codedList(this, "cbOzn", 2);
    cbLgt = codedList(this, "cbLgt", 2);
    cbDl = codedList(this, "cbDl", 1);
    cbDl->addItems({tr("0 - введение записи"), tr("1 - удаление записи")});
    // Adding the items has selected the first one; without this the dialog would open with a
    // deletion sign already set.
    cbDl->setEditText(QString());
    const std::pair<const char*, QComboBox*> lists[] = {{QT_TR_NOOP("Вид дохода"), cbOzn},
                                                        {QT_TR_NOOP("Вид льготы"), cbLgt},
                                                        {QT_TR_NOOP("Признак удаления"), cbDl}};
    for (const auto& [caption, list] : lists) {
        grid->addWidget(new QLabel(tr(caption), this), r, 0);
        grid->addWidget(list, r, 1, 1, 4);
        ++r;
    }
    // An editable combo box holds the focus for its line edit, so keys arrive at the box and the
    // filter has to sit there too.
    for (QComboBox* list : {cbOzn, cbLgt, cbDl}) list->installEventFilter(this);
    for (QLineEdit* edit : editors()) {
        edit->installEventFilter(this);
        // List fields get no validator, because their items contain letters that it would refuse.
        if (!edit->property("typedLength").isValid()) edit->setValidator(new AmountValidator(edit));
    }

    btnClear = new QPushButton(tr("Очистить"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);
    connect(btnClear, &QPushButton::clicked, this, &FilterDialog::btnClearClick);
    connect(btnOk, &QPushButton::clicked, this, &FilterDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->insertWidget(0, btnClear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The default is a modal run. Whatever replaces it has to finish with the dialog's result set,
    // as execute reads nothing else.
    runner = [](FilterDialog& dialog) { dialog.exec(); };
}

// Reads the line edits of the three lists, so it can be called only after those lists exist.
std::array<QLineEdit*, 11> FilterDialog::editors() const {
    return {edtDoxSN, edtDoxPN, edtTaxSN,          edtTaxPN,          edtDoxSP,        edtDoxPP,
            edtTaxSP, edtTaxPP, cbOzn->lineEdit(), cbLgt->lineEdit(), cbDl->lineEdit()};
}

bool FilterDialog::execute() {
    // The dialog object may be run again, so an earlier Accepted is wiped first; a run that sets
    // no result then counts as cancelled.
    setResult(QDialog::Rejected);
    runner(*this);
    return result() == QDialog::Accepted;
}

// Carries the texts alone: Empty keeps its default here, and setConditions does not look at it.
FilterConditions FilterDialog::conditions() const {
    FilterConditions f;
    f.DoxSN = edtDoxSN->text();
    f.DoxPN = edtDoxPN->text();
    f.TaxSN = edtTaxSN->text();
    f.TaxPN = edtTaxPN->text();
    f.DoxSP = edtDoxSP->text();
    f.DoxPP = edtDoxPP->text();
    f.TaxSP = edtTaxSP->text();
    f.TaxPP = edtTaxPP->text();
    f.Ozn = cbOzn->currentText();
    f.Lgt = cbLgt->currentText();
    f.Dl = cbDl->currentText();
    return f;
}

void FilterDialog::setConditions(const FilterConditions& f) {
    edtDoxSN->setText(f.DoxSN);
    edtDoxPN->setText(f.DoxPN);
    edtTaxSN->setText(f.TaxSN);
    edtTaxPN->setText(f.TaxPN);
    edtDoxSP->setText(f.DoxSP);
    edtDoxPP->setText(f.DoxPP);
    edtTaxSP->setText(f.TaxSP);
    edtTaxPP->setText(f.TaxPP);
    cbOzn->setEditText(f.Ozn);
    cbLgt->setEditText(f.Lgt);
    cbDl->setEditText(f.Dl);
}

void FilterDialog::btnClearClick() {
    // A default FilterConditions has every text empty. The dialog stays open, so the cleared
    // filter takes effect only through OK.
    setConditions({});
}

void FilterDialog::btnOkClick() {
    const QString bad = FilterValueError(conditions());
    if (!bad.isEmpty()) {
        ui_.message(windowTitle(), tr("'%1' - недопустимое числовое значение").arg(bad),
                    MsgIcon::Error);
        // The dialog stays open with its texts kept, so the user can correct the value named in
        // the message.
        return;
    }
    accept();
}

void FilterDialog::FormActivate() {
    // Read again at each showing, so the lists follow the current reference tables; a closed table
    // gives an empty list. Texts loaded before execute survive the refill. The third list is fixed
    // and was filled in the constructor.
    refill(cbOzn, codedListItems(references_.tblOzn, "OZN_DOX", "NAME_SHOT"));
    refill(cbLgt, codedListItems(references_.tblLgt, "KOD_P", "NAME_P"));
    edtDoxSN->setFocus();
}

void FilterDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
    centreOnScreen(this);
}

// Returns true when the key is to be swallowed. A digit passes unless the field is full, a point
// or comma is inserted here as a point, and other printable characters are dropped.
bool FilterDialog::filterKey(QLineEdit* edit, QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false; // editing keys, Backspace
    const QChar c = text.at(0);
    const int limit = edit->property("typedLength").toInt();
    // Selected characters will be replaced, so they do not count: with a limit of 2, "10" with the
    // 0 selected still takes a digit. Amount fields lack the property, so the limit is 0 and only
    // their maximum length of 12 applies.
    const bool full = limit > 0 && edit->text().size() - edit->selectedText().size() >= limit;
    if (c >= u'0' && c <= u'9') return full;
    if ((c == u'.' || c == u',') && !edit->text().contains(u'.') && !full)
        edit->insert(QStringLiteral("."));
    return true;
}

// For a list field the watched object may be the combo box, which is the parent of its line edit;
// both lead to the same edit. Keys that filterKey lets through go on to normal handling.
bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        for (QLineEdit* edit : editors())
            if ((watched == edit || watched == edit->parent()) &&
                filterKey(edit, static_cast<QKeyEvent*>(event)))
                return true;
    return QDialog::eventFilter(watched, event);
}
