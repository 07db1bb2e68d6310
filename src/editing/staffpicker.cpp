/*
 * Lets the user mark staff records in a read-only grid and hands over their record numbers. The
 * grid shows the shared staff table through a model, so a change of the table's order must be
 * followed by a reload. ShowPicker borrows that table: it switches the order, runs the dialog and
 * puts the former order back. The caller then reads the result, editRequested and the marked
 * records.
 */
#include "editing/staffpicker.h"

#include "document/dialogplace.h"
#include "document/referencegrid.h"
#include "document/referencemodel.h"
#include "reference/reftables.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace talver;

StaffPicker::StaffPicker(ReferenceTables& references, Interaction& ui, QWidget* parent)
    : QDialog(parent), refs_(references) {
    setObjectName(QStringLiteral("staffPicker"));
    setWindowTitle(tr("Вставка из списочного состава"));
    setSizeGripEnabled(true);
    model = new ReferenceModel(refs_.tblSpr, StaffColumns(), &ui, this);
    model->setReadOnly(true);
    grdSpr = new ReferenceGrid(model, ReferenceGrid::Marking::Picker, nullptr, this);
    grdSpr->setObjectName(QStringLiteral("grdSpr"));
    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);
    btnEdit = new QPushButton(tr("Редактировать"), this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEdit, &QPushButton::clicked, this, &StaffPicker::btnEditClick);
    connect(model, &ReferenceModel::marksChanged, this,
            [this] { btnOk->setEnabled(model->markedCount() > 0); });
    // Any title click gives the staff list's record order, as on the options dialog's page.
    connect(grdSpr, &ReferenceGrid::titleClicked, this, [this](int) {
        refs_.tblSpr.setOrder(0);
        model->reload();
    });

    buttons->insertWidget(0, btnEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdSpr, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

int StaffPicker::ShowPicker() {
    // The picker can be shown repeatedly, so the answer of the previous showing is dropped.
    editRequested_ = false;
    dbf::Table& staff = refs_.tblSpr;
    const int previous = staff.setOrder(refs_.sprOrders.kod);
    model->reload();
    // Set here as well, since marksChanged reports only later changes. Marks are not cleared by
    // this method; that is UnmarkAll's part.
    btnOk->setEnabled(model->markedCount() > 0);
    centreOnScreen(this);
    grdSpr->setFocus();
    if (model->rowCount() > 0) grdSpr->setCurrentIndex(model->index(0, 0));
    const int result = runner ? runner(*this) : exec();
    // Undoes the order set above and also the record order a title click may have chosen
    // meanwhile.
    staff.setOrder(previous);
    return result;
}

const QList<std::uint32_t>& StaffPicker::markedRecords() const {
    return model->markedList();
}

void StaffPicker::UnmarkAll() {
    model->clearMarks();
}

// Closes with the same result as Cancel; only the flag tells the two apart.
void StaffPicker::btnEditClick() {
    editRequested_ = true;
    reject();
}
