// The grid over a reference table, shared by the options dialog and the staff picker: marks
// painted from the model's list, cell editors by field (dates with the report grid's date
// picker, the benefit code list on the staff list), clickable titles.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace dbf {
class Table;
}

namespace talver {

class ReferenceModel;

class ReferenceGrid : public QTableView {
    Q_OBJECT
public:
    // Picker: a plain click marks only the clicked record, Ctrl-click toggles one, Shift-click
    // marks a range. Editing: Shift-click marks a range, Ctrl-click toggles one.
    enum class Marking { Picker, Editing };

    // `benefits`: the table the benefit code list is built from (the staff list's OZN_PILG).
    ReferenceGrid(ReferenceModel* model, Marking marking, dbf::Table* benefits,
                  QWidget* parent = nullptr);
    ReferenceModel* refModel() const { return model_; }
    // Column widths from the model's columns, in characters.
    void applyColumnWidths();
    // The record under the current row; 0 for the new row or none.
    std::uint32_t currentRecord() const;
    // Commits and closes the cell editor, if one is open.
    void postEdit();

signals:
    void titleClicked(int column);
    void contextMenuAt(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    // Enter in an editing grid is the grid's: it never reaches a dialog's default button.
    void keyPressEvent(QKeyEvent* e) override;
    // The grid keeps the focus when a cell editor closes, also after a refused value.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Leaving the added row untouched drops it.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    ReferenceModel* model_;
    Marking marking_;
    std::uint32_t anchor_ = 0;
};

class ReferenceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ReferenceDelegate(ReferenceGrid* grid, dbf::Table* benefits);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    ReferenceGrid* grid_;
    dbf::Table* benefits_;
};

} // namespace talver
