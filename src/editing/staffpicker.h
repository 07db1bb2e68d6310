// The staff picker: the staff list in a read-only grid, several records marked by mouse; "&OK"
// hands the marked ones over in marking order, "Редактировать" asks for the options dialog.
#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

namespace talver {
class Interaction;
class ReferenceModel;
class ReferenceTables;
class ReferenceGrid;
} // namespace talver

class StaffPicker : public QDialog {
    Q_OBJECT
public:
    StaffPicker(talver::ReferenceTables& references, talver::Interaction& ui,
                QWidget* parent = nullptr);

    // Shows the picker modally (or through `runner`); the staff list is in TIN order while it
    // is shown and gets its previous order back when it closes.
    int ShowPicker();
    std::function<int(StaffPicker&)> runner;
    // Set when the picker was closed by "Редактировать".
    bool editRequested() const { return editRequested_; }

    const QList<std::uint32_t>& markedRecords() const;
    void UnmarkAll();

    talver::ReferenceGrid* grdSpr = nullptr;
    talver::ReferenceModel* model = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnEdit = nullptr;

    void btnEditClick();

private:
    talver::ReferenceTables& refs_;
    bool editRequested_ = false;
};
