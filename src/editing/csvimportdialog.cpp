/*
 * Lets the user match the columns of a parsed CSV file to fields and shows at once what an import
 * would take. ShowPreview fills the widgets while tester_ is empty, installs the tester, runs it
 * once, and only then shows the dialog. From then on a change of a column list, the year or the
 * quarter goes through retest, which stores the tester's answer in tested_. The refused rows, the
 * summary and the state of btnOK all follow from that answer.
 */
#include "editing/csvimportdialog.h"

#include "document/columnlayout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace talver;

namespace {

QString delimiterName(char delimiter) {
    switch (delimiter) {
    case ';':
        return CsvImportDialog::tr("точка с запятой");
    case '\t':
        return CsvImportDialog::tr("табуляция");
    default:
        return CsvImportDialog::tr("запятая");
    }
}

// A field that the standard layout does not know is shown by its bare name.
QString fieldCaption(const QString& field) {
    for (const ColumnInfo& c : StandardColumnLayout())
        if (c.FieldName == field) return field + QStringLiteral(" - ") + c.Title;
    return field;
}

} // namespace

CsvImportDialog::CsvImportDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Импорт из CSV"));
    auto* layout = new QVBoxLayout(this);
    lblFile = new QLabel(this);
    lblFile->setWordWrap(true);
    layout->addWidget(lblFile);
    layout->addWidget(
        new QLabel(tr("Поле отчета для каждого столбца (первая строка таблицы):"), this));
    grdPreview = new QTableWidget(this);
    grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPreview->setMinimumSize(640, 240);
    layout->addWidget(grdPreview, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(tr("Год и квартал записей, где в файле их нет:"), this));
    edtYear = new QSpinBox(this);
    edtYear->setRange(1900, 2999);
    edtQuarter = new QSpinBox(this);
    edtQuarter->setRange(1, 4);
    period->addWidget(edtYear);
    period->addWidget(edtQuarter);
    period->addStretch(1);
    layout->addLayout(period);
    lblSummary = new QLabel(this);
    layout->addWidget(lblSummary);
    lstRefused = new QListWidget(this);
    lstRefused->setMaximumHeight(120);
    layout->addWidget(lstRefused);
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(tr("Импортировать"), QDialogButtonBox::AcceptRole);
    btnCancel = buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // These connections exist before there is a tester; retest returns early as long as tester_ is
    // empty.
    connect(edtYear, &QSpinBox::valueChanged, this, [this] { retest(); });
    connect(edtQuarter, &QSpinBox::valueChanged, this, [this] { retest(); });
}

int CsvImportDialog::ShowPreview(const QString& fileName, const CsvPreview& preview, int year,
                                 int quarter, const Tester& tester) {
    // Dropping the previous tester first keeps signals raised during the refill from testing a
    // half-built match.
    tester_ = {};
    lblFile->setText(tr("Файл: %1\nКодировка: %2, разделитель: %3")
                         .arg(QFileInfo(fileName).fileName(),
                              csvEncodingName(preview.dialect.encoding),
                              delimiterName(preview.dialect.delimiter)));
    const int columns = int(preview.headers.size());
    grdPreview->clear();
    grdPreview->setColumnCount(columns);
    // One row more than the data, because row 0 holds the field lists: 10 preview rows make 11
    // table rows.
    grdPreview->setRowCount(int(preview.rows.size()) + 1);
    grdPreview->setHorizontalHeaderLabels(preview.headers);
    cbFields.clear();
    const QStringList importable = ImportableFields();
    for (int c = 0; c < columns; ++c) {
        auto* combo = new QComboBox(grdPreview);
        // The empty string as item data marks a column that is not loaded; fields() passes it on
        // as it is.
        combo->addItem(tr("(не загружать)"), QString());
        for (const QString& field : importable) combo->addItem(fieldCaption(field), field);
        // findData gives -1 for a field that is not importable, and max turns that into item 0, so
        // the column is left out. The signal is connected only afterwards, so the preset choice
        // triggers no test.
        combo->setCurrentIndex(std::max(0, combo->findData(preview.fields.value(c))));
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { retest(); });
        grdPreview->setCellWidget(0, c, combo);
        cbFields << combo;
    }
    // Preview row r lands in table row r + 1. A short row leaves its last cells empty, and cells
    // beyond the header count are not shown.
    for (int r = 0; r < preview.rows.size(); ++r)
        for (int c = 0; c < columns && c < preview.rows[r].size(); ++c)
            grdPreview->setItem(r + 1, c, new QTableWidgetItem(preview.rows[r][c]));
    grdPreview->resizeColumnsToContents();
    {
        // The spin boxes clamp what they are given: a year of 0 is shown, and tested, as 1900.
        const QSignalBlocker blockYear(edtYear), blockQuarter(edtQuarter);
        edtYear->setValue(year);
        edtQuarter->setValue(quarter);
    }
    // Set only now that every control holds its starting value, so that the first test sees the
    // whole state.
    tester_ = tester;
    retest();
    return runner ? runner(*this) : exec();
}

// One entry per column in file order, empty for a skipped one: three columns with the middle one
// skipped could give "RIK", "", "PERIOD". The position is the column number, so empty entries must
// stay.
QStringList CsvImportDialog::fields() const {
    QStringList result;
    for (const QComboBox* combo : cbFields) result << combo->currentData().toString();
    return result;
}

int CsvImportDialog::year() const {
    return edtYear->value();
}

int CsvImportDialog::quarter() const {
    return edtQuarter->value();
}

void CsvImportDialog::retest() {
    if (!tester_) return;
    const QStringList chosen = fields();
    // A field comes from one column only: the first that names it.
    QStringList seen;
    // The gray is only a sign for the user: of two columns set to RIK the second turns gray, yet
    // both stay in the list given to the tester. Skipped columns may repeat freely.
    for (QComboBox* combo : cbFields) {
        const QString field = combo->currentData().toString();
        combo->setStyleSheet(
            !field.isEmpty() && seen.contains(field) ? QStringLiteral("color: gray") : QString());
        seen << field;
    }
    // Both boxes stay open until both fields have a column; the tester gets their values in either
    // case.
    const bool hasYear = chosen.contains(QStringLiteral("RIK"));
    const bool hasQuarter = chosen.contains(QStringLiteral("PERIOD"));
    edtYear->setEnabled(!hasYear || !hasQuarter);
    edtQuarter->setEnabled(!hasYear || !hasQuarter);
    lstRefused->clear();
    QString failure;
    // A failed test clears tested_, so the refusals of an earlier match do not linger, and its
    // message takes the place of the summary.
    try {
        tested_ = tester_(chosen, year(), quarter());
    } catch (const std::exception& e) {
        tested_ = {};
        failure = QString::fromUtf8(e.what());
    }
    for (const CsvRefusal& refusal : tested_.refused) lstRefused->addItem(refusalText(refusal));
    if (!failure.isEmpty())
        lblSummary->setText(failure);
    else
        lblSummary->setText(tr("Будет загружено записей: %1. Строк с ошибками: %2 "
                               "(они не загружаются).")
                                .arg(tested_.taken)
                                .arg(tested_.refused.size()));
    // Refused rows alone do not block the import: 12 taken and 3 refused leave the button enabled,
    // 0 taken disables it.
    btnOK->setEnabled(failure.isEmpty() && tested_.taken > 0);
}
