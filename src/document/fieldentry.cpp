/*
 * Fills in, reads and formats the field values of a report record, with no widget involved. The
 * filling functions write into the current record of a table. Staff look-ups all run through
 * StaffLookup, which borrows the staff list's order and position at the first TIN worth seeking
 * and gives them back in its destructor. The rules for editors, read-only fields and amounts go by
 * field name in any letter case, while lengths go by position in the working layout. The remaining
 * functions turn typed numbers, dates and list choices into values and totals into label text.
 */
#include "document/fieldentry.h"

#include "core/formats.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace talver {

namespace {

class FieldEntry {
    Q_DECLARE_TR_FUNCTIONS(FieldEntry)
};

} // namespace

namespace {

// A field a post fills when it is empty: KOD, TYP and the numbers.
struct Fillable {
    // The index goes to the table's setters; offset and width find the same field in the raw
    // record bytes.
    int index;
    std::size_t offset, width; // width at least 1
    enum Kind { Number, Kod, Typ } kind;
};

// Worked out once for a table's fields and kept under their layout id: the fill runs for every
// record a bulk command posts, and most fields of a report are text the fill never touches.
const std::vector<Fillable>& fillableFields(const dbf::Table& data) {
    // One layout is remembered per thread, so the returned reference holds good until the thread
    // asks for a table of another layout.
    thread_local std::uint64_t layout = 0;
    thread_local std::vector<Fillable> list;
    if (layout == data.layoutId()) return list;
    list.clear();
    const std::vector<dbf::FieldInfo>& fields = data.fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const dbf::FieldInfo& f = fields[i];
        const bool number = f.type == 'N' || f.type == 'F';
        const std::string_view name = f.name;
        // The names are tested ahead of the type, so a numeric TYP is filled with the company's
        // type and not with 0.
        const bool kod = name == "KOD", typ = !kod && name == "TYP";
        if (!(number || kod || typ)) continue;
        list.push_back({int(i), std::size_t(f.offset), std::size_t(f.width),
                        kod ? Fillable::Kod : (typ ? Fillable::Typ : Fillable::Number)});
    }
    layout = data.layoutId();
    return list;
}

} // namespace

void FillEmptyFields(dbf::Table& data, const Requisites& requisites) {
    // Read from the record's bytes, taken once. Text starts and a number ends with its first
    // byte that is not blank: those two tell most.
    const char* record = data.rawRecordView().data();
    const auto filled = [](char c) { return c != ' ' && c != 0; };
    for (const Fillable& f : fillableFields(data)) {
        const char* bytes = record + f.offset;
        // One filled end byte settles it: a 12-wide amount holding a right-aligned 0.00 ends in a
        // digit and is left alone. Only a field blank at both ends needs the full scan below.
        if (filled(bytes[0]) || filled(bytes[f.width - 1])) continue;
        if (!dbf::blankBytes({bytes, f.width})) continue;
        if (f.kind == Fillable::Kod)
            data.setString(f.index, toDbf(requisites.Kod));
        else
            data.setInt(f.index, f.kind == Fillable::Typ ? requisites.Typ : 0);
        // The old pointer may no longer show the current record's bytes after a setter, so the
        // next field must be read through a new one.
        record = data.rawRecordView().data(); // a setter may have put the record into edit
    }
}

// A walk of one record: the temporary dies at the end of the statement, so the staff list is back
// in its old state before this returns.
void LookupStaff(dbf::Table& data, dbf::Table& staff, int staffTinOrder) {
    StaffLookup(data, staff, staffTinOrder).lookUp();
}

namespace {

// A field's index, or the engine's own error for a name the table lacks.
int fieldOf(const dbf::Table& table, const char* name) {
    const int index = table.fieldIndex(name);
    if (index < 0) table.fieldOffset(name); // throws, naming the field and the table
    return index;
}

} // namespace

// The fields of data are resolved here, so a table lacking one of them fails before the staff list
// is touched. Both tables are held by reference and must outlive the object.
StaffLookup::StaffLookup(dbf::Table& data, dbf::Table& staff, int staffTinOrder,
                         std::uint32_t lookUps)
    : data_(data), staff_(staff), staffTinOrder_(staffTinOrder), lookUps_(lookUps),
      tin_(fieldOf(data, "TIN")), fullname_(fieldOf(data, "FULLNAME")),
      tabn_(fieldOf(data, "TABN")) {}

// Does nothing when no look-up reached the staff list. The record is restored last, under its own
// order, so the list ends on the row it started from. Errors are swallowed because an exception
// leaving a destructor would end the program.
StaffLookup::~StaffLookup() {
    if (!set_) return;
    try {
        staff_.setSoftSeek(savedSoft_);
        staff_.setOrder(savedOrder_);
        staff_.go(savedRecord_);
    } catch (const dbf::Error&) {
        // Only on the way out of a failure of the staff list itself.
    }
}

// Both values start empty and are written whatever happens, so a short or unknown TIN clears an
// earlier person's name and number instead of leaving them in the record.
void StaffLookup::lookUp() {
    const std::string_view tin = dbf::trimmedView(data_.rawField(tin_));
    std::string_view surname, tabn;
    if (tin.size() > 9 && staff_.isOpen() && staffTinOrder_ > 0) {
        if (!set_) {
            // The staff fields are looked up before anything is changed: if one is missing, the
            // exception leaves the list as it was and set_ still false.
            surname_ = fieldOf(staff_, "SURN");
            staffTabn_ = fieldOf(staff_, "TABN");
            savedRecord_ = staff_.recNo();
            savedOrder_ = staff_.setOrder(staffTinOrder_);
            // Set right after the order has changed, so the destructor restores the list even when
            // a later step here throws.
            set_ = true;
            savedSoft_ = staff_.softSeek();
            staff_.setSoftSeek(false);
            const int staffTin = staff_.fieldIndex("TIN");
            // The table by number hands out pieces of fixed size, so it is built only when the
            // staff fields have exactly those widths. Otherwise byTin_ stays empty and each TIN is
            // sought.
            if (StaffByTin::pays(lookUps_, staff_) && staffTin >= 0 &&
                staff_.field(staffTabn_).width == int(StaffByTin::kTabn) &&
                staff_.field(surname_).width == int(StaffByTin::kName))
                byTin_.emplace(staff_, staffTin, staffTabn_, surname_);
        }
        // find gets a bare pointer without a length, so the key must have exactly kTin characters.
        // A TIN of another length is sought in the list even during a long walk.
        if (byTin_ && tin.size() == StaffByTin::kTin) {
            if (const char* found = byTin_->find(tin.data())) {
                // An entry holds the TABN bytes first and the name directly behind them.
                tabn = std::string_view(found, StaffByTin::kTabn);
                surname = std::string_view(found + StaffByTin::kTabn, StaffByTin::kName);
            }
        } else if (staff_.seek(tin)) {
            surname = staff_.rawField(surname_);
            tabn = staff_.rawField(staffTabn_);
        }
    }
    // Both are views into memory of the staff side, so they are written here before the staff list
    // moves again.
    data_.setString(fullname_, surname);
    data_.setString(tabn_, tabn);
}

void LookupStaff(dbf::Table& data, ReferenceTables& references) {
    LookupStaff(data, references.tblSpr, references.sprOrders.kod);
}

EditorKind editorKindOf(const QString& fieldName) {
    const QString f = fieldName.toUpper();
    if (f == u"PERIOD") return EditorKind::Quarter;
    if (f == u"OZN_DOX") return EditorKind::IncomeKind;
    if (f == u"OZN_PILG") return EditorKind::Benefit;
    if (f == u"OZNAKA") return EditorKind::DeletionSign;
    if (f == u"D_PRIYN" || f == u"D_ZVILN") return EditorKind::Date;
    return EditorKind::Text;
}

bool isReadOnlyField(const QString& fieldName) {
    const QString f = fieldName.toUpper();
    return f == u"KOD" || f == u"TYP" || f == u"TABN" || f == u"FULLNAME";
}

bool isMoneyField(const QString& fieldName) {
    const QString f = fieldName.toUpper();
    return f == u"S_NAR" || f == u"S_DOX" || f == u"S_TAXN" || f == u"S_TAXP";
}

int editorMaxLength(int fieldPosition) {
    // The order must match the working layout, because the overload by name takes its position
    // from there. Position 3, for example, allows 10 characters.
    static constexpr int kLengths[17] = {5, 1, 4, 10, 1, 6, 10, 30, 15, 15, 15, 15, 2, 8, 8, 2, 1};
    if (fieldPosition < 0 || fieldPosition >= 17) return 0;
    return kLengths[fieldPosition];
}

int workingFieldPosition(const QString& fieldName) {
    const TableLayout& layout = WorkingLayout();
    for (int i = 0; i < int(layout.size()); ++i)
        if (fieldName.compare(QLatin1String(layout[i].name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int editorMaxLength(const QString& fieldName) {
    // An unknown name gives position -1, which the other overload turns into 0.
    return editorMaxLength(workingFieldPosition(fieldName));
}

QChar typedCharacter(QChar typed) {
    if (typed == u'.' || typed == u',') return QChar(kDecimalSeparator);
    return typed;
}

double parseNumberText(const QString& text, bool* ok, bool* blank) {
    QString t = text.trimmed();
    if (blank) *blank = t.isEmpty();
    if (t.isEmpty()) {
        if (ok) *ok = true;
        return 0;
    }
    // Blanks (also the no-break kind) only between digit groups.
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d{1,3}([ \\x{00A0}]\\d{3})+|\\d+)?([.,]\\d*)?$"));
    // Both the whole part and the fraction are optional in the pattern, so a lone sign or comma
    // fits it; the search for a digit turns those away. "12 34" fails the pattern, as a group
    // after a blank needs three digits.
    const bool shaped = pattern.match(t).hasMatch() && t.contains(QRegularExpression("\\d"));
    if (!shaped) {
        if (ok) *ok = false;
        return 0;
    }
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.replace(u',', u'.');
    bool converted = false;
    const double value = t.toDouble(&converted);
    if (ok) *ok = converted && std::isfinite(value);
    return converted && std::isfinite(value) ? value : 0;
}

QString codeOfListText(const QString& text) {
    // "10 - name" gives "10"; "1 - name" gives "1 ", which the trim shortens to "1".
    return text.left(2).trimmed();
}

QStringList codedListItems(dbf::Table& table, const char* codeField, const char* nameField) {
    QStringList items;
    if (!table.isOpen()) return items;
    const std::uint32_t saved = table.recNo();
    // Order 0 is set for the walk and the previous order kept; the order is put back before the
    // record, so the table ends where it was.
    const int savedOrder = table.setOrder(0);
    for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
        table.go(r);
        // Deleted records are left out only when the table is set to hide them.
        if (table.isDeleted() && table.hideDeleted()) continue;
        items << QString::number(table.getInt(codeField)) + QStringLiteral(" - ") +
                     fromDbfTrimmed(table.getString(nameField));
    }
    table.setOrder(savedOrder);
    table.go(saved);
    return items;
}

QStringList quarterItems() {
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
}

QStringList deletionSignItems() {
    return {FieldEntry::tr("0 - ввод записи"), FieldEntry::tr("1 - удаление записи")};
}

int expandTwoDigitYear(int year) {
    if (year < 0 || year > 99) return year;
    // 90 becomes 1990 and 89 becomes 2089; a year outside 0 to 99 comes back unchanged.
    return year >= 90 ? 1900 + year : 2000 + year;
}

namespace {

QDate dateOfParts(QStringView day, QStringView month, QStringView year) {
    int y = year.toInt();
    // The length of the text decides, not the value: "04" is 2004, but "0004" stays the year 4.
    if (year.size() == 2) y = expandTwoDigitYear(y);
    return QDate(y, month.toInt(), day.toInt()); // invalid when there is no such day
}

} // namespace

QDate parseDateText(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
    if (const auto m = pattern.match(text); m.hasMatch())
        return dateOfParts(m.capturedView(1), m.capturedView(2), m.capturedView(3));
    // Without separators: ddmmyy, ddmmyyyy; with a one-digit day or month (dmmyyyy, ddmyyyy,
    // and so with a two-digit year) only when one reading alone is a date.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{5,8})\\s*$"));
    const auto m = digits.match(text);
    if (!m.hasMatch()) return {};
    const QStringView d = m.capturedView(1);
    // Six or eight digits split one way only: two for the day, two for the month, the rest for the
    // year.
    if (d.size() % 2 == 0) return dateOfParts(d.first(2), d.sliced(2, 2), d.sliced(4));
    const QStringView year = d.sliced(3);
    const QDate shortDay = dateOfParts(d.first(1), d.sliced(1, 2), year);
    const QDate shortMonth = dateOfParts(d.first(2), d.sliced(2, 1), year);
    // "1562004" cannot be 1.56, so it is 15.6.2004. "1112004" could be 1.11 or 11.1, so it gives
    // no date.
    if (shortDay.isValid() == shortMonth.isValid()) return {}; // ambiguous, or no date
    return shortDay.isValid() ? shortDay : shortMonth;
}

QString counterAmountText(long double value) {
    if (!std::isfinite(value)) return QStringLiteral("E");
    long double rounded = value;
    const long double magnitude = std::fabs(value);
    if (magnitude >= 1.0L) {
        const int integerDigits = int(std::floor(std::log10(magnitude))) + 1;
        // The whole part uses up the ten digits first: 123456789.126 has nine, keeps one decimal
        // and becomes 123456789.1. With eleven or more the count is negative and no rounding is
        // done.
        const int decimals = std::min(2, 10 - integerDigits);
        if (decimals >= 0) {
            const long double scale = std::pow(10.0L, decimals);
            rounded = std::round(value * scale) / scale;
        }
    }
    // The rounded value is tested, because rounding can add a digit: 9999999999.7 becomes
    // 10000000000 and goes to exponent form.
    if (std::fabs(rounded) >= 1e10L)
        return QString::number(double(value), 'E', 9).replace(u'.', u',');
    return formatMoney(double(rounded));
}

QString counterLabelText(const QString& left, const QString& right) {
    const QString text = left + QStringLiteral(" / ") + right;
    // One half in exponent form is enough to replace the whole label.
    return text.contains(u'E', Qt::CaseInsensitive) ? QStringLiteral("E") : text;
}

} // namespace talver
