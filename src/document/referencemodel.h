// A grid's model over one reference table (the staff list, the income kinds, the benefit codes):
// rows are the records visible in the table's current order, columns the fields given. Edits go
// straight to the table, each posted at once; a value the field cannot hold is refused with a
// message and nothing is written. A row added with insertNewRow becomes a record with the first
// value typed into it and is dropped when left empty.
#pragma once

#include "dbf/table.h"
#include "document/recordmarks.h"

#include <QAbstractTableModel>
#include <QList>
#include <vector>

namespace talver {

class Interaction;

struct RefColumn {
    const char* field;
    const char* title;
    int width;     // display width in characters
    int maxLength; // of the text editor; 0: the field's width
};

// The grids of the options dialog, and the staff picker.
const QList<RefColumn>& StaffColumns();
const QList<RefColumn>& IncomeKindColumns();
const QList<RefColumn>& BenefitColumns();

class ReferenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { RecordNumberRole = Qt::UserRole + 1, FieldNameRole, MaxLengthRole };

    ReferenceModel(dbf::Table& table, QList<RefColumn> columns, Interaction* ui,
                   QObject* parent = nullptr);

    void setReadOnly(bool on) { readOnly_ = on; }
    dbf::Table& table() const { return table_; }
    const QList<RefColumn>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rebuilds the rows from the table's current order (one walk); the new row goes.
    void reload();
    std::uint32_t recordOfRow(int row) const; // 0 for the new row or out of range
    int rowOfRecord(std::uint32_t record) const;
    int newRow() const { return newRow_ ? int(rows_.size()) : -1; }

    // "Добавить": an empty row at the end; it is a record once something is typed into it.
    int insertNewRow();
    void dropNewRow();
    // Marks the row's record deleted and takes the row away (the new row is simply dropped).
    void deleteRow(int row);

    // Marked records, in marking order.
    bool isMarked(std::uint32_t record) const { return marks_.contains(record); }
    void setMarked(std::uint32_t record, bool marked);
    void clearMarks();
    const QList<std::uint32_t>& markedList() const { return marks_.list(); }
    int markedCount() const { return marks_.count(); }

signals:
    void marksChanged();

private:
    QVariant cell(std::uint32_t record, int column, int role) const;
    // Empty when the value fits the field, else the refusal's text.
    QString putValue(int fieldIndex, const QVariant& value);
    void refuse(const QString& text);

    dbf::Table& table_;
    QList<RefColumn> columns_;
    std::vector<int> fieldIndexes_;
    Interaction* ui_;
    bool readOnly_ = false;
    std::vector<std::uint32_t> rows_;
    std::vector<int> rowIndex_;
    bool newRow_ = false;
    RecordMarks marks_;
};

} // namespace talver
