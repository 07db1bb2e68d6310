// What may be typed into each field of a report record and what the window fills in by itself.
#pragma once

#include "dbf/table.h"
#include "storage/staffbytin.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace talver {

class ReferenceTables;
struct Requisites;

// Before every post: KOD and TYP get the company's code and type, any other empty numeric
// field gets 0. A field whose text is not blank (a typed 0 included) is left alone.
// The table's current record must be in edit or insert state.
void FillEmptyFields(dbf::Table& data, const Requisites& requisites);

// FULLNAME and TABN of the current record (in edit state) from the staff list by TIN; both
// empty for a TIN of 9 characters or fewer, or one the list lacks. The staff list keeps its
// order, record and soft-seek setting.
void LookupStaff(dbf::Table& data, dbf::Table& staff, int staffTinOrder);
void LookupStaff(dbf::Table& data, ReferenceTables& references);

// The same look-up for a walk over many records of `data`: the staff list is set to its TIN
// order without soft seek at the first look-up, and its order, record and soft-seek setting
// are put back when the walk ends (the object goes). `lookUps`, the records the walk will look
// up, tells whether the list is read once into a table by number (a long walk) or sought for
// each record; the values found are the same.
class StaffLookup {
public:
    StaffLookup(dbf::Table& data, dbf::Table& staff, int staffTinOrder, std::uint32_t lookUps = 1);
    ~StaffLookup();
    StaffLookup(const StaffLookup&) = delete;
    StaffLookup& operator=(const StaffLookup&) = delete;
    // FULLNAME and TABN of data's current record, as LookupStaff sets them.
    void lookUp();

private:
    dbf::Table& data_;
    dbf::Table& staff_;
    const int staffTinOrder_;
    const std::uint32_t lookUps_;
    int tin_, fullname_, tabn_;         // data's fields
    int surname_ = -1, staffTabn_ = -1; // the staff list's, once it is set
    bool set_ = false;
    std::uint32_t savedRecord_ = 0;
    int savedOrder_ = 0;
    bool savedSoft_ = false;
    std::optional<StaffByTin> byTin_; // for a long walk, once it is set
};

// Which in-cell editor a field gets.
enum class EditorKind { Text, Quarter, IncomeKind, Benefit, DeletionSign, Date };
EditorKind editorKindOf(const QString& fieldName);

// KOD, TYP, TABN and FULLNAME cannot be changed in the grid.
bool isReadOnlyField(const QString& fieldName);
// The four amounts.
bool isMoneyField(const QString& fieldName);

// The text editor's maximum length by the field's 0-based position in the 17-field layout
// (amounts allow 15 although their width is 12); 0 for a position outside the layout.
int editorMaxLength(int fieldPosition);
int editorMaxLength(const QString& fieldName);
// 0-based position in the working layout, -1 when absent.
int workingFieldPosition(const QString& fieldName);

// A typed "." or "," becomes the program's decimal separator; other characters pass.
QChar typedCharacter(QChar typed);
inline constexpr char16_t kDecimalSeparator = u',';

// Number text as the user types it: "1,5", "1.5", "1 234,50", "-3". Anything else sets *ok
// to false and gives 0. Blank text is "no value": *ok true, the result 0 and *blank true.
double parseNumberText(const QString& text, bool* ok, bool* blank = nullptr);

// A coded list's choice cut to the code: the first two characters, trimmed.
QString codeOfListText(const QString& text);

// Items of a coded list: code, " - ", the trimmed name, for every record in record order.
// The table keeps its position.
QStringList codedListItems(dbf::Table& table, const char* codeField, const char* nameField);
// The fixed lists.
QStringList quarterItems();
QStringList deletionSignItems();

// Two-digit years fall in the hundred years from 1990.
int expandTwoDigitYear(int year);
// "dd.mm.yyyy" or "dd.mm.yy" (day and month of one or two digits), or the digits alone:
// "ddmmyyyy", "ddmmyy", and "1562004" or "15604" when only one reading is a date. An invalid
// QDate for anything else.
QDate parseDateText(const QString& text);

// A total as the bottom panel shows it: money with at most ten significant digits; an amount
// whose integer part has more than ten digits comes out in exponent form.
QString counterAmountText(long double value);
// "E" when the text is in exponent form, else the text.
QString counterLabelText(const QString& left, const QString& right);

} // namespace talver
