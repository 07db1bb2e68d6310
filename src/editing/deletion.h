// Deleting marked records: the confirmation, shared with the staff list of the options dialog,
// and the deletion itself.
#pragma once

#include "dbf/table.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace talver {

class Interaction;
class Progress;

// "Удалить 21 отмеченную запись?": the plural form of n (n > 0) from the translation.
QString DeleteMarkedQuestion(int n);
// Asks the question (caption "Удаление", Yes and No); true on Yes.
bool AskDeleteMarked(Interaction& ui, int n);

struct DeletionOutcome {
    bool emptied = false;          // every record was given: the table was emptied at once
    bool stopped = false;          // the user asked to stop; the table is left unpacked
    std::uint32_t firstRecord = 0; // the first given record's number
};

// Deletes the given records in their order, one progress step after each (total n - 1), then
// packs the table; when the records are all of the table's, it is emptied in one step.
DeletionOutcome DeleteRecords(dbf::Table& table, const QList<std::uint32_t>& records,
                              Progress& progress);

} // namespace talver
