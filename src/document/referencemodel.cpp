/*
 * Maps one table to grid rows through two lists: rows_ gives the record number for a row, and
 * rowIndex_ gives the row for a record, with -1 for none. One walk in reload() builds both;
 * afterwards setData and deleteRow keep them in step by hand, so a change to one list needs the
 * matching change to the other. Reads and writes share the table's single cursor, which cell()
 * moves as it needs. A write therefore runs from append or edit through putValue to post, or to
 * cancel, before a signal or a message can lead to another read.
 */
#include "document/referencemodel.h"

#include "core/formats.h"
#include "core/interaction.h"
#include "document/fieldentry.h"
#include "storage/codec.h"

#include <QDate>

namespace talver {

const QList<RefColumn>& StaffColumns() {
    // Built on the first call and shared afterwards. The titles are only marked for translation
    // here; headerData translates them with tr(), so the context string must stay the class's
    // qualified name.
    static const QList<RefColumn> c = {
        {"TIN", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Иден. код"), 12, 10},
        {"TABN", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Таб. №"), 9, 6},
        {"SURN", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Фамилия"), 40, 30},
        {"D_PRIYN", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Принят"), 10, 0},
        {"D_ZVILN", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Уволен"), 10, 0},
        {"OZN_PILG", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Льгота"), 8, 2},
    };
    return c;
}

const QList<RefColumn>& IncomeKindColumns() {
    static const QList<RefColumn> c = {
        {"OZN_DOX", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Признак"), 10, 2},
        {"NAME_SHOT", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Наименование вида дохода"), 54,
         0},
        {"D_BEGIN", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Начало действия"), 10, 0},
        {"D_END", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Окончание действия"), 10, 0},
        {"NAME", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Полное наименование"), 74, 0},
    };
    return c;
}

const QList<RefColumn>& BenefitColumns() {
    static const QList<RefColumn> c = {
        {"KOD_P", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Признак"), 10, 2},
        {"NAME_P", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Наименование"), 54, 0},
        {"D_BEGIN", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Начало действия"), 10, 0},
        {"D_END", QT_TRANSLATE_NOOP("talver::ReferenceModel", "Окончание действия"), 10, 0},
    };
    return c;
}

ReferenceModel::ReferenceModel(dbf::Table& table, QList<RefColumn> columns, Interaction* ui,
                               QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)), ui_(ui) {
    reload();
}

int ReferenceModel::rowCount(const QModelIndex& parent) const {
    // The new row, when there is one, counts as one row after the records. A valid parent gives 0
    // because a table has no child rows.
    return parent.isValid() ? 0 : int(rows_.size()) + (newRow_ ? 1 : 0);
}

int ReferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

std::uint32_t ReferenceModel::recordOfRow(int row) const {
    // The new row's number equals rows_.size(), so it fails the range check and yields 0 like any
    // row out of range.
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)] : 0;
}

int ReferenceModel::rowOfRecord(std::uint32_t record) const {
    return record < rowIndex_.size() ? rowIndex_[record] : -1;
}

void ReferenceModel::reload() {
    beginResetModel();
    rows_.clear();
    rowIndex_.clear();
    newRow_ = false;
    if (table_.isOpen()) {
        rows_.reserve(table_.visibleCount());
        // Record numbers index this list directly and start at 1, hence the extra slot: 3 records
        // need indexes 0 to 3. Records the walk does not meet keep -1.
        rowIndex_.assign(std::size_t(table_.recordCount()) + 1, -1);
        for (table_.goTop(); !table_.eof(); table_.skip()) {
            rowIndex_[table_.recNo()] = int(rows_.size());
            rows_.push_back(table_.recNo());
        }
        // The walk ends past the last record, so the table is put back on its first one.
        table_.goTop();
        fieldIndexes_.clear();
        for (const RefColumn& c : columns_) fieldIndexes_.push_back(table_.fieldIndex(c.field));
    }
    endResetModel();
}

QVariant ReferenceModel::cell(std::uint32_t record, int column, int role) const {
    const int i = fieldIndexes_[std::size_t(column)];
    if (i < 0) return {};
    // Record 0 is the new row, which has nothing to read yet.
    if (record == 0) return role == Qt::EditRole ? QVariant() : QVariant(QString());
    // The cells of one row read the same record, so the table moves only when the row changes.
    if (table_.recNo() != record) table_.go(record);
    const dbf::FieldInfo& f = table_.field(i);
    if (f.type == 'D') {
        const dbf::Date d = table_.getDate(i);
        if (role == Qt::EditRole) return d.isNull() ? QDate() : QDate(d.year, d.month, d.day);
        return formatDate(d);
    }
    if (f.type == 'N' || f.type == 'F') {
        // A blank number shows as empty text, which keeps it apart from a stored 0.
        if (table_.isBlank(i)) return QString();
        return QString::number(table_.getInt(i));
    }
    return fromDbfTrimmed(table_.rawField(i));
}

QVariant ReferenceModel::data(const QModelIndex& index, int role) const {
    // The size check covers a model built while its table was closed: reload() then found no field
    // indexes, and cell() would index an empty list.
    if (!index.isValid() || !table_.isOpen() || index.row() >= rowCount() ||
        index.column() >= columnCount() || fieldIndexes_.size() != std::size_t(columns_.size()))
        return {};
    const std::uint32_t record = recordOfRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Views call this while painting, and an exception must not pass through Qt's event
        // handling, so a failed read becomes an empty cell.
        try {
            return cell(record, index.column(), role);
        } catch (const dbf::Error&) {
            return {};
        }
    case Qt::TextAlignmentRole: {
        const int i = fieldIndexes_[std::size_t(index.column())];
        const bool number = i >= 0 && table_.field(i).type == 'N';
        return QVariant::fromValue(
            Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case RecordNumberRole:
        return record;
    case FieldNameRole:
        return QString::fromLatin1(columns_[index.column()].field);
    case MaxLengthRole: {
        const RefColumn& c = columns_[index.column()];
        const int i = fieldIndexes_[std::size_t(index.column())];
        // The column's own limit wins: SURN gives 30. NAME_SHOT has 0, so it gives the field's
        // width, or 0 if the table lacks the field.
        return c.maxLength > 0 ? c.maxLength : (i >= 0 ? table_.field(i).width : 0);
    }
    default:
        return {};
    }
}

QVariant ReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_.size() ? tr(columns_[section].title) : QVariant();
    return section == newRow() ? QStringLiteral("*") : QString();
}

Qt::ItemFlags ReferenceModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return readOnly_ ? f : f | Qt::ItemIsEditable;
}

// Fills a field of the record the caller has already opened with append or edit, and leaves the
// post or cancel to the caller.
QString ReferenceModel::putValue(int i, const QVariant& value) {
    const dbf::FieldInfo& f = table_.field(i);
    const QString text = value.toString();
    if (f.type == 'D') {
        // A date value is taken as it is, and an invalid one means the date was cleared. Text has
        // to be parsed, and only blank text clears the field.
        const QDate d =
            value.typeId() == QMetaType::QDate ? value.toDate() : parseDateText(text.trimmed());
        if (d.isValid())
            table_.setDate(i, dbf::Date{d.year(), d.month(), d.day()});
        else if (text.trimmed().isEmpty() || value.typeId() == QMetaType::QDate)
            table_.setBlank(i);
        else
            return tr("'%1' - недопустимая дата").arg(text);
        return {};
    }
    if (f.type == 'N' || f.type == 'F') {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            table_.setBlank(i);
            return {};
        }
        bool ok = false;
        const long long n = trimmed.toLongLong(&ok);
        if (!ok) return tr("'%1' - недопустимое числовое значение").arg(text);
        // The length is that of the number as printed back, not as typed: in a field of width 2,
        // "007" fits as 7, while "-12" needs three characters and is refused.
        if (QString::number(n).size() > f.width)
            return tr("'%1' - значение не помещается в поле (не более %2 знаков)")
                .arg(text, QString::number(f.width));
        table_.setInt(i, n);
        return {};
    }
    // The limit applies to the converted bytes, since those are what the field stores.
    const std::string bytes = toDbf(text);
    if (int(bytes.size()) > f.width)
        return tr("'%1' - значение не помещается в поле (не более %2 знаков)")
            .arg(text, QString::number(f.width));
    table_.setString(i, bytes);
    return {};
}

void ReferenceModel::refuse(const QString& text) {
    if (ui_) ui_->message(kDocumentCaption, text, MsgIcon::Error);
}

bool ReferenceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || readOnly_ || !table_.isOpen()) return false;
    if (index.row() >= rowCount() || index.column() >= columnCount() ||
        fieldIndexes_.size() != std::size_t(columns_.size()))
        return false;
    const int i = fieldIndexes_[std::size_t(index.column())];
    if (i < 0) return false;
    // Without a new row newRow() is -1, which no valid index can equal.
    const bool fresh = index.row() == newRow();
    QString refusal;
    try {
        if (fresh) {
            table_.append();
        } else {
            table_.go(recordOfRow(index.row()));
            table_.edit();
        }
        refusal = putValue(i, value);
        if (refusal.isEmpty()) table_.post();
    } catch (const dbf::Error& e) {
        refusal = QString::fromUtf8(e.what());
    }
    if (!refusal.isEmpty()) {
        // Cancelled before the message appears, because a repaint behind it could call cell() and
        // move the cursor in the middle of an edit. A refused new row stays in the grid for
        // another try.
        if (table_.state() != dbf::EditState::Browse) table_.cancel();
        refuse(refusal);
        return false;
    }
    if (fresh) {
        // The new row turns into a record in place, so no insertion is signalled: 5 records plus
        // the new row make 6 rows, and so do 6 records. Only the "*" in the row header has to go.
        const std::uint32_t r = table_.recNo();
        if (rowIndex_.size() <= r) rowIndex_.resize(std::size_t(r) + 1, -1);
        rowIndex_[r] = int(rows_.size());
        rows_.push_back(r);
        newRow_ = false;
        emit headerDataChanged(Qt::Vertical, index.row(), index.row());
    }
    // The row keeps its place even if the edit changed a value the table is ordered by; only
    // reload() sorts it in.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

int ReferenceModel::insertNewRow() {
    if (readOnly_ || !table_.isOpen()) return -1;
    // At most one new row exists; a second call returns the one already there.
    if (!newRow_) {
        const int row = int(rows_.size());
        beginInsertRows({}, row, row);
        newRow_ = true;
        endInsertRows();
    }
    return newRow();
}

void ReferenceModel::dropNewRow() {
    if (!newRow_) return;
    const int row = int(rows_.size());
    beginRemoveRows({}, row, row);
    newRow_ = false;
    endRemoveRows();
}

void ReferenceModel::deleteRow(int row) {
    if (row == newRow()) {
        dropNewRow();
        return;
    }
    const std::uint32_t record = recordOfRow(row);
    if (record == 0) return;
    // The table comes first: if either call throws, the rows and marks are still as they were.
    table_.go(record);
    table_.deleteRecord();
    // Unmarked while the record still has its row, because setMarked signals the change by row
    // number.
    setMarked(record, false);
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    rowIndex_[record] = -1;
    // The records below move up one: after row 2 of 5 is deleted, the former rows 3 and 4 become 2
    // and 3.
    for (std::size_t r = std::size_t(row); r < rows_.size(); ++r) rowIndex_[rows_[r]] = int(r);
    endRemoveRows();
}

void ReferenceModel::setMarked(std::uint32_t record, bool marked) {
    // Setting a mark to the state it already has sends no signal. A marked record may have no row
    // in the current order; then only marksChanged goes out.
    if (record == 0 || marks_.contains(record) == marked) return;
    if (marked)
        marks_.add(record);
    else
        marks_.remove(record);
    const int row = rowOfRecord(record);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit marksChanged();
}

void ReferenceModel::clearMarks() {
    if (marks_.isEmpty()) return;
    marks_.clear();
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit marksChanged();
}

} // namespace talver
