// The rules of the options dialog that need no widgets: what its fields accept, the telephone
// check, the "Zeroes" choice and its warning.
#pragma once

#include <QChar>
#include <QString>

namespace talver {
class Interaction;
class ReferenceModel;
} // namespace talver

namespace talver {

// Digit fields: the digits 0 to 9 (Backspace is the editor's own); anything else is discarded.
bool IsDigitFieldChar(QChar typed);
// The number fields "Работало в штате" and "По совместительству": a digit passes, "." or ","
// becomes the decimal comma unless `text` has one already; null when the character is discarded.
QChar NumberFieldChar(const QString& text, QChar typed);
// The text a digit field keeps of pasted or set text: its digits only.
QString DigitsOnly(const QString& text);
// Leaving a telephone field: the text stays when it reads as a whole number from 1 to
// 2147483647, else it becomes empty.
QString CheckedTelephone(const QString& text);

// A person's tax number ("Иден. код" of the director and the chief accountant): empty, or
// exactly ten digits.
bool IsPersonTaxNumber(const QString& text);
QString NumericValueError(const QString& text); // "'<text>' - недопустимое числовое значение"

// "Дополнять нулями до": item 0 is 8 digits, item 1 is 9.
int ZeroesItem(const QString& zeroes);
QString ZeroesOfItem(int item);
// The warning after OK, shown while the stored Zeroes differs from the one in force.
bool ZeroesChangeNeedsRestart(const QString& stored, int inForce);
QString ZeroesWarningText();

// The message of a printer setup without a printer (printing shows the same).
QString NoPrinterText();

// "Удалить" on the staff list page: without marks the current row goes at once; with marks the
// question of deleting marked records is asked and, on Yes, every marked record goes. The list
// is packed in both cases and its cursor returned to the remembered record number.
void DeleteFromStaffList(ReferenceModel& staff, int currentRow, Interaction& ui);

} // namespace talver
