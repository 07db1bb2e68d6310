#include "editing/spis.h"

#include "document/dialogplace.h"
#include "reference/refgrid.h"
#include "reference/refmodel.h"
#include "reference/reftables.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace talver;

TfmSpis::TfmSpis(ReferenceTables& references, Interaction& ui, QWidget* parent)
    : QDialog(parent), refs_(references) {
    setObjectName(QStringLiteral("fmSpis"));
    setWindowTitle(QStringLiteral("Вставка из списочного состава"));
    setSizeGripEnabled(true);
    model = new ReferenceModel(refs_.tblSpr, StaffColumns(), &ui, this);
    model->setReadOnly(true);
    grdSpr = new TRefGrid(model, TRefGrid::Marking::Picker, nullptr, this);
    grdSpr->setObjectName(QStringLiteral("grdSpr"));
    QHBoxLayout* buttons = okCancelRow(this, btnOk, btnCancel);
    btnEdit = new QPushButton(QStringLiteral("Редактировать"), this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEdit, &QPushButton::clicked, this, &TfmSpis::btnEditClick);
    connect(model, &ReferenceModel::marksChanged, this,
            [this] { btnOk->setEnabled(model->markedCount() > 0); });
    // Any title click gives the staff list's record order, as on the options dialog's page.
    connect(grdSpr, &TRefGrid::titleClicked, this, [this](int) {
        refs_.tblSpr.setOrder(0);
        model->reload();
    });

    buttons->insertWidget(0, btnEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdSpr, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

int TfmSpis::ShowPicker() {
    editRequested_ = false;
    dbf::Table& staff = refs_.tblSpr;
    const int previous = staff.setOrder(refs_.sprOrders.kod);
    model->reload();
    btnOk->setEnabled(model->markedCount() > 0);
    centreOnScreen(this);
    grdSpr->setFocus();
    if (model->rowCount() > 0) grdSpr->setCurrentIndex(model->index(0, 0));
    const int result = runner ? runner(*this) : exec();
    staff.setOrder(previous);
    return result;
}

const QList<std::uint32_t>& TfmSpis::markedRecords() const {
    return model->markedList();
}

void TfmSpis::UnmarkAll() {
    model->clearMarks();
}

void TfmSpis::btnEditClick() {
    editRequested_ = true;
    reject();
}
