// The grid's model over a working copy: rows are the records visible in the table's current
// order and filter, columns the report fields in the window's column order.
#pragma once

#include "dbf/table.h"
#include "document/columnlayout.h"

#include <QAbstractTableModel>
#include <vector>

namespace talver {

class ReferenceTables;
struct Requisites;

// The table events the window reacts to; the model raises them around its own edits.
class TableEvents {
public:
    virtual ~TableEvents() = default;
    virtual void tblDataBeforeEdit() {}
    virtual void tblDataBeforePost() {}
    virtual void tblDataAfterPost() {}
    virtual void tblDataAfterCancel() {}
};

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { RecordNumberRole = Qt::UserRole + 1, FieldNameRole };

    explicit ReportModel(dbf::Table& table, QObject* parent = nullptr);

    // Entry rules: empty fields filled from the requisites before a post, TABN and FULLNAME
    // from the staff list when TIN is set. Either may be left out (tests of display alone).
    void setRequisites(const Requisites* requisites) { requisites_ = requisites; }
    void setReferenceTables(ReferenceTables* references) { references_ = references; }
    void setEvents(TableEvents* events) { events_ = events; }

    void setColumns(const ColumnLayout& shown);
    const ColumnLayout& columns() const { return columns_; }
    QString fieldOfColumn(int column) const;
    int columnOfField(const QString& fieldName) const; // -1 when not shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Puts the row's record in edit (the new row is already in insert) and applies the value by
    // the field's entry rule. Refused (false, valueRefused) for text that is not a number in a
    // numeric field or a value too wide for it; read-only fields refuse silently.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rebuilds the rows from the table's order and filter (one walk) and resets the view. The
    // cursor returns to its record. A pending edit is posted first.
    void reload();
    std::uint32_t recordOfRow(int row) const;    // 0 for the new row or a row out of range
    int rowOfRecord(std::uint32_t record) const; // -1 when not shown
    int newRow() const { return newRow_ ? int(rows_.size()) : -1; }
    std::uint32_t shownRecordCount() const { return std::uint32_t(rows_.size()); }
    const std::vector<std::uint32_t>& rows() const { return rows_; }

    // The cursor follows the grid: a pending edit of another record is posted first.
    void moveToRow(int row, bool deferReload = false);
    // A blank record at the end in insert state, shown as an extra row.
    void beginNewRow();
    bool newRowTyped() const { return typed_; }
    // Leaves the edited row: the new row is posted (or dropped when nothing was typed), an edit
    // is posted, both through the entry rules. False when the engine refused the post; the
    // record then stays in edit. `deferReload` queues the re-sort (called from a row change).
    bool postPending(bool deferReload = false);
    void cancelPending();
    // A re-sort queued by a post runs now, or waits for the next one (an editor that stays open
    // would be closed by it).
    void flushReload();
    void postponeReload() { reloadQueued_ = false; }

    // Display suspended: no data is served; thaw reloads once.
    void freeze();
    void thaw();
    bool frozen() const { return frozen_ > 0; }

    // The current record's indicator in the row header changed, or a field of the current row.
    void refreshRow(int row);

signals:
    void valueRefused(const QString& fieldName, const QString& text);
    void postRefused(const QString& message);
    // Record moved, field changed, state changed: the position label follows.
    void dataStateChanged();

private:
    QVariant fieldValue(const std::string& field, int role) const;
    QVariant readCell(std::uint32_t record, const std::string& field, int role) const;
    bool applyValue(const std::string& field, const QVariant& value);
    void ensureEditing(int row);
    void dropNewRow();
    void scheduleReload();

    dbf::Table& table_;
    const Requisites* requisites_ = nullptr;
    ReferenceTables* references_ = nullptr;
    TableEvents* events_ = nullptr;
    ColumnLayout columns_;
    std::vector<std::string> fields_; // per column, as the engine names them
    std::vector<std::uint32_t> rows_;
    std::vector<int> rowIndex_; // record number → row, -1 when not shown
    bool newRow_ = false;
    bool typed_ = false;
    int frozen_ = 0;
    bool reloadQueued_ = false;
};

} // namespace talver
