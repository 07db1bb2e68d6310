/*
 * Shows a dbf table in a grid: one row per visible record, plus an extra one while a record is
 * being added. reload() walks the table and keeps only record numbers; values are read from the
 * table on demand. The table has one cursor and one edit buffer, so readCell() puts both back
 * after reading elsewhere, and setData(), moveToRow() and beginNewRow() first post what is pending
 * on another record. Posting goes through postPending(), after which the rows are rebuilt at once,
 * from the event loop, or by the last thaw().
 */
#include "document/reportmodel.h"

#include "core/formats.h"
#include "document/fieldentry.h"
#include "reference/reftables.h"
#include "storage/codec.h"

#include <QCoreApplication>
#include <QDate>
#include <QMetaObject>

namespace talver {

namespace {

// Plain text for typing over, with fixed decimals and no digit grouping: 1234.5 with 2 decimals
// becomes "1234.50", then the point gives way to the program's separator.
QString numberEditText(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    text.replace(u'.', QChar(kDecimalSeparator));
    return text;
}

} // namespace

// The table is held by reference and must outlive the model. No records are listed until the first
// reload().
ReportModel::ReportModel(dbf::Table& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    setColumns(shownColumns(StandardColumnLayout()));
}

void ReportModel::setColumns(const ColumnLayout& shown) {
    beginResetModel();
    columns_ = shown;
    // fields_ runs parallel to columns_: headers come from one, cell values from the other, so
    // both change inside the same reset.
    fields_.clear();
    for (const ColumnInfo& c : columns_) fields_.push_back(c.FieldName.toStdString());
    endResetModel();
}

QString ReportModel::fieldOfColumn(int column) const {
    if (column < 0 || column >= int(columns_.size())) return {};
    return columns_[column].FieldName;
}

int ReportModel::columnOfField(const QString& fieldName) const {
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(rows_.size()) + (newRow_ ? 1 : 0);
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

std::uint32_t ReportModel::recordOfRow(int row) const {
    if (row < 0 || row >= int(rows_.size())) return 0;
    return rows_[std::size_t(row)];
}

int ReportModel::rowOfRecord(std::uint32_t record) const {
    if (record == 0 || record >= rowIndex_.size()) return -1;
    return rowIndex_[record];
}

// The current record's field, as shown or as edited.
QVariant ReportModel::fieldValue(const std::string& field, int role) const {
    const int i = table_.fieldIndex(field);
    if (i < 0) return {};
    const dbf::FieldInfo& f = table_.field(i);
    const bool edit = role == Qt::EditRole;
    if (f.type == 'D') {
        const dbf::Date d = table_.getDate(field);
        if (edit) return d.isNull() ? QDate() : QDate(d.year, d.month, d.day);
        return formatDate(d);
    }
    if (f.type == 'N' || f.type == 'F') {
        // Tested before any conversion, so a blank number shows as empty text and not as a zero.
        if (table_.isBlank(field)) return QString();
        if (isMoneyField(QString::fromStdString(field))) {
            const double v = table_.getDouble(field);
            return edit ? numberEditText(v, 2) : formatMoney(v);
        }
        if (f.decimals > 0) return numberEditText(table_.getDouble(field), f.decimals);
        return QString::number(table_.getInt(field));
    }
    return fromDbfTrimmed(table_.getString(field));
}

// Reads one cell of any record and leaves the cursor, and a pending edit, as they were.
QVariant ReportModel::readCell(std::uint32_t record, const std::string& field, int role) const {
    // The record under the cursor is read in place; in Browse another one costs a move there and
    // back; during an edit the buffer must be set aside too. Record 0 is the new row, whose values
    // exist only in the insert buffer.
    const dbf::EditState state = table_.state();
    if (record == 0) return state == dbf::EditState::Insert ? fieldValue(field, role) : QVariant();
    if (record > table_.recordCount()) return {};
    if (state == dbf::EditState::Edit && table_.recNo() == record) return fieldValue(field, role);
    if (state == dbf::EditState::Browse) {
        const std::uint32_t saved = table_.recNo();
        if (saved == record) return fieldValue(field, role);
        table_.go(record);
        QVariant v = fieldValue(field, role);
        table_.go(saved);
        return v;
    }
    // Another record is being edited: set its buffer aside without posting it.
    const std::string pending = table_.rawRecord();
    // The position to return to is read after cancel(), when no unposted record is under the
    // cursor. An insert has to be begun again before its saved bytes go back.
    table_.cancel();
    const std::uint32_t back = table_.recNo();
    table_.go(record);
    QVariant v = fieldValue(field, role);
    table_.go(back);
    if (state == dbf::EditState::Insert) table_.append();
    table_.setRawRecord(pending);
    return v;
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    // While frozen, a repaint gets nothing and so cannot move the table's cursor in the middle of
    // another operation.
    if (!index.isValid() || frozen_ || !table_.isOpen()) return {};
    const int row = index.row(), column = index.column();
    if (row >= rowCount() || column >= int(fields_.size())) return {};
    const std::uint32_t record = row == newRow() ? 0 : recordOfRow(row);
    const std::string& field = fields_[std::size_t(column)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        try {
            return readCell(record, field, role);
        } catch (const dbf::Error&) {
            return {};
        }
    case Qt::TextAlignmentRole: {
        const int i = table_.fieldIndex(field);
        if (i >= 0 && (table_.field(i).type == 'N' || table_.field(i).type == 'F'))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    case RecordNumberRole:
        return record;
    case FieldNameRole:
        return QString::fromStdString(field);
    default:
        return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(columns_.size())) return {};
        return columns_[section].Title;
    }
    if (frozen_ || !table_.isOpen()) return {};
    if (section == newRow()) return QStringLiteral("*");
    const std::uint32_t record = recordOfRow(section);
    if (record == 0 || record != table_.recNo()) return QString();
    return table_.state() == dbf::EditState::Edit ? QStringLiteral("I") : QStringLiteral("\u25B6");
}

Qt::ItemFlags ReportModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only fields still get their (read-only) editor, as the grid places one in every cell.
    return f | Qt::ItemIsEditable;
}

// The record number is taken before postPending(), as a post can rebuild the rows and change what
// the row number means. tblDataBeforeEdit() comes once per edit: later changes find the record
// already in Edit.
void ReportModel::ensureEditing(int row) {
    if (row == newRow()) return;
    const std::uint32_t record = recordOfRow(row);
    if (table_.state() != dbf::EditState::Browse && table_.recNo() != record) postPending();
    if (table_.recNo() != record) table_.go(record);
    if (table_.state() == dbf::EditState::Browse) {
        if (events_) events_->tblDataBeforeEdit();
        table_.edit();
    }
}

bool ReportModel::applyValue(const std::string& field, const QVariant& value) {
    const int i = table_.fieldIndex(field);
    if (i < 0) return false;
    const dbf::FieldInfo& f = table_.field(i);
    const QString name = QString::fromStdString(field);
    if (f.type == 'D') {
        QDate d =
            value.typeId() == QMetaType::QDate ? value.toDate() : parseDateText(value.toString());
        // Empty text or an invalid QDate clears the field; text that makes no date is refused and
        // the field keeps its value.
        if (!d.isValid()) {
            if (!value.toString().trimmed().isEmpty() && value.typeId() != QMetaType::QDate) {
                emit valueRefused(name, value.toString());
                return false;
            }
            table_.setBlank(field);
        } else {
            table_.setDate(field, dbf::Date{d.year(), d.month(), d.day()});
        }
        return true;
    }
    if (f.type == 'N' || f.type == 'F') {
        const QString text = value.toString();
        bool ok = false, blank = false;
        const double v = parseNumberText(text, &ok, &blank);
        if (!ok) {
            emit valueRefused(name, text);
            return false;
        }
        // setDouble() throws for a value too wide for the field; the old text is kept to undo
        // whatever the attempt left there.
        const std::string before = table_.getString(field);
        try {
            if (blank)
                table_.setBlank(field);
            else
                table_.setDouble(field, v);
        } catch (const dbf::Error&) {
            table_.setString(field, before);
            emit valueRefused(name, text);
            return false;
        }
        return true;
    }
    // Stored before LookupStaff() runs, since that gets only the table and the references to work
    // from.
    table_.setString(field, toDbf(value.toString()));
    if (name.compare(u"TIN", Qt::CaseInsensitive) == 0 && references_)
        LookupStaff(table_, *references_);
    return true;
}

bool ReportModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || frozen_ || !table_.isOpen()) return false;
    if (index.row() >= rowCount() || index.column() >= int(fields_.size())) return false;
    const std::string& field = fields_[std::size_t(index.column())];
    if (isReadOnlyField(QString::fromStdString(field))) return false;
    if (index.row() == newRow() && table_.state() != dbf::EditState::Insert) return false;
    try {
        ensureEditing(index.row());
        if (!applyValue(field, value)) return false;
    } catch (const dbf::Error& e) {
        emit valueRefused(QString::fromStdString(field), value.toString());
        return false;
    }
    // Set only once a value was accepted; postPending() drops a new row that still has this false.
    if (index.row() == newRow()) typed_ = true;
    // The whole row is announced because a TIN can fill other fields of the record as well.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    refreshRow(index.row());
    emit dataStateChanged();
    return true;
}

void ReportModel::reload() {
    if (!table_.isOpen()) {
        beginResetModel();
        rows_.clear();
        rowIndex_.clear();
        newRow_ = false;
        endResetModel();
        return;
    }
    if (table_.state() != dbf::EditState::Browse) postPending();
    reloadQueued_ = false;
    // Read after the post, so that the cursor returns to a record just added.
    const std::uint32_t saved = table_.recNo();
    beginResetModel();
    rows_.clear();
    rows_.reserve(table_.visibleCount());
    // One slot per record number plus slot 0, all -1 until the walk reaches them. With 4 records,
    // of which 3 and 1 are visible in that order, rows_ becomes {3, 1} and rowIndex_ {-1, 1, -1,
    // 0, -1}.
    rowIndex_.assign(std::size_t(table_.recordCount()) + 1, -1);
    for (table_.goTop(); !table_.eof(); table_.skip()) {
        const std::uint32_t r = table_.recNo();
        rowIndex_[r] = int(rows_.size());
        rows_.push_back(r);
    }
    newRow_ = false;
    typed_ = false;
    if (saved != 0)
        table_.go(saved);
    else
        table_.goTop();
    endResetModel();
    emit dataStateChanged();
}

// Several requests end in one rebuild, as the flag stays up until reload() clears it. Queuing lets
// the caller's row change finish before the model is reset. The lambda tests the flag again
// because another reload or postponeReload() may have cleared it meanwhile.
void ReportModel::scheduleReload() {
    if (reloadQueued_) return;
    if (!QCoreApplication::instance()) { // no event loop to run it later
        reload();
        return;
    }
    reloadQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // While the display is suspended the thaw reloads.
            if (reloadQueued_ && !frozen_) reload();
        },
        Qt::QueuedConnection);
}

// A refused post ends the move and leaves the cursor alone. The target's record number is taken
// before the post, which may rebuild the rows.
void ReportModel::moveToRow(int row, bool deferReload) {
    if (!table_.isOpen() || frozen_) return;
    if (row == newRow()) return;
    const std::uint32_t record = recordOfRow(row);
    if (record == 0) return;
    if (table_.state() != dbf::EditState::Browse && table_.recNo() != record &&
        !postPending(deferReload))
        return;
    if (table_.recNo() != record) table_.go(record);
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
    emit dataStateChanged();
}

void ReportModel::flushReload() {
    if (reloadQueued_ && !frozen_) reload();
}

void ReportModel::beginNewRow() {
    if (!table_.isOpen() || newRow_) return;
    if (!postPending()) return;
    flushReload(); // a queued re-sort would drop the new row
    // Counted after flushReload(), which may change the number of rows and so the place of the new
    // one.
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    table_.append();
    newRow_ = true;
    typed_ = false;
    endInsertRows();
    emit headerDataChanged(Qt::Vertical, 0, row);
    emit dataStateChanged();
}

// Removes only the grid's row; the table's own insert must already have been ended by the caller.
void ReportModel::dropNewRow() {
    if (!newRow_) return;
    const int row = int(rows_.size());
    beginRemoveRows({}, row, row);
    newRow_ = false;
    typed_ = false;
    endRemoveRows();
}

bool ReportModel::postPending(bool deferReload) {
    if (!table_.isOpen()) return true;
    const dbf::EditState state = table_.state();
    if (state == dbf::EditState::Browse) {
        dropNewRow();
        return true;
    }
    // An untouched new row is cancelled before FillEmptyFields() is reached, so the requisites
    // alone do not make a record of it.
    if (state == dbf::EditState::Insert && !typed_) {
        table_.cancel();
        dropNewRow();
        emit dataStateChanged();
        return true;
    }
    try {
        // The empty fields are filled first, so tblDataBeforePost() sees the record nearly as it
        // will be stored. When the engine refuses, the rows and typed_ stay unchanged and the
        // caller must not leave the record.
        if (requisites_) FillEmptyFields(table_, *requisites_);
        if (events_) events_->tblDataBeforePost();
        table_.post();
    } catch (const dbf::Error& e) {
        emit postRefused(QString::fromUtf8(e.what()));
        return false;
    }
    if (state == dbf::EditState::Insert) {
        // The new row stands for the new record until the rows are rebuilt.
        const std::uint32_t r = table_.recNo();
        // The extra row goes and the record takes over its index, so rowCount() stays the same and
        // no insert or removal is announced. The map may have to grow, as it was sized for the
        // records present at the last reload.
        newRow_ = false;
        typed_ = false;
        if (rowIndex_.size() <= r) rowIndex_.resize(std::size_t(r) + 1, -1);
        rowIndex_[r] = int(rows_.size());
        rows_.push_back(r);
    }
    if (events_) events_->tblDataAfterPost();
    // Without deferral the rows are rebuilt before returning, so row numbers held by the caller
    // may no longer fit. While frozen that is left to thaw().
    if (deferReload)
        scheduleReload();
    else if (!frozen_)
        reload();
    emit dataStateChanged();
    return true;
}

void ReportModel::cancelPending() {
    if (!table_.isOpen()) return;
    const dbf::EditState state = table_.state();
    if (state == dbf::EditState::Browse) return;
    table_.cancel();
    // A cancelled insert loses its row; a cancelled edit keeps it and has all its cells read
    // again, provided the record is shown.
    if (state == dbf::EditState::Insert) {
        dropNewRow();
    } else {
        if (events_) events_->tblDataAfterCancel();
        const int row = rowOfRecord(table_.recNo());
        if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
    emit dataStateChanged();
}

void ReportModel::freeze() {
    ++frozen_;
}

// Freezes nest: after two freeze() calls the first thaw() only lowers the count from 2 to 1, and
// the second reloads. A thaw() without a freeze does nothing.
void ReportModel::thaw() {
    if (frozen_ == 0) return;
    if (--frozen_ == 0) reload();
}

void ReportModel::refreshRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    emit headerDataChanged(Qt::Vertical, row, row);
}

} // namespace talver
