/*
 * Holds the input rules, conversions and message texts that the options dialog applies, as
 * functions without state of their own. The field rules work on plain strings and return the
 * accepted form, with an empty or null result for refused input. The exception is the staff list
 * deletion, which changes the table through its model and then packs it.
 */
#include "options/optionfields.h"

#include "core/settings.h"
#include "document/fieldentry.h"
#include "document/referencemodel.h"
#include "editing/deletion.h"

#include <QCoreApplication>

namespace talver {

namespace {

class OptionFields {
    Q_DECLARE_TR_FUNCTIONS(OptionFields)
};

} // namespace

bool IsDigitFieldChar(QChar typed) {
    return typed >= u'0' && typed <= u'9';
}

// The separator is accepted once per field: with "12" a typed "." returns the separator, while
// with a text that already has one both "." and "," return null.
QChar NumberFieldChar(const QString& text, QChar typed) {
    if (IsDigitFieldChar(typed)) return typed;
    if (typed != u'.' && typed != u',') return {};
    if (text.contains(QChar(kDecimalSeparator))) return {};
    return QChar(kDecimalSeparator);
}

QString DigitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (IsDigitFieldChar(c)) digits += c;
    return digits;
}

// The text comes back as typed, outer blanks included, because only the check trims it. "0",
// "2147483648" and an empty text all give an empty result.
QString CheckedTelephone(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n >= 1 && n <= 2147483647LL ? text : QString();
}

bool IsPersonTaxNumber(const QString& text) {
    return text.isEmpty() || (text.size() == 10 && DigitsOnly(text) == text);
}

QString NumericValueError(const QString& text) {
    return OptionFields::tr("'%1' - недопустимое числовое значение").arg(text);
}

int ZeroesItem(const QString& zeroes) {
    return zeroesFromText(zeroes) == 9 ? 1 : 0;
}

QString ZeroesOfItem(int item) {
    // The inverse of ZeroesItem(): item 0 gives "8" and item 1 gives "9".
    return QString::number(item + 8);
}

bool ZeroesChangeNeedsRestart(const QString& stored, int inForce) {
    return zeroesFromText(stored) != inForce;
}

QString ZeroesWarningText() {
    return OptionFields::tr("Изменение количества знаков в коде ЕГРПОУ вступит в силу\r"
                            "только после перезапуска программы.");
}

QString NoPrinterText() {
    return OptionFields::tr("Не удается обнаружить принтер по-умолчанию.\r\n"
                            "Возможно, он подключен, но не настроен в системе.\r\n"
                            "До решения этой проблемы распечатка формы недоступна.");
}

void DeleteFromStaffList(ReferenceModel& staff, int currentRow, Interaction& ui) {
    dbf::Table& table = staff.table();
    if (!table.isOpen() || table.visibleCount() == 0) return;
    // Taken before anything is deleted, while the row still maps to its record.
    const std::uint32_t remembered = staff.recordOfRow(currentRow);
    if (staff.markedCount() == 0) {
        staff.deleteRow(currentRow);
    } else if (AskDeleteMarked(ui, staff.markedCount())) {
        // Loops over a copy, so that the walk does not depend on the model's own list while
        // records are being deleted. Answering No skips this branch but still reaches the pack
        // below.
        for (const std::uint32_t record : QList<std::uint32_t>(staff.markedList())) {
            table.go(record);
            table.deleteRecord();
        }
        staff.clearMarks();
    }
    table.pack();
    staff.reload();
    // Packing renumbers the records, so the number is restored, not the person: after record 2 of
    // 10 goes, number 3 is the former record 4. A remembered 10 is then past the end, and the
    // cursor is left alone.
    if (remembered != 0 && remembered <= table.recordCount()) table.go(remembered);
}

} // namespace talver
