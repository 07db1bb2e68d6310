// The record buffer buf.dbf: exact copies of the records last copied, made empty at every start.
#pragma once

#include "dbf/table.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace talver {

class Progress;

// Raises ETmpTable "Ошибка создания буфера" when the table cannot be made.
void CreateRecordBuffer(dbf::Table& buffer, const QString& programFolder);
// Closes the buffer and deletes its file; false when the file exists and cannot be deleted.
bool DeleteRecordBuffer(dbf::Table& buffer, const QString& programFolder);

// Empties the buffer and appends the raw images of the given records of `source`, in their
// order, one progress step per record (total n - 1). False when the user asked to stop: the
// buffer is then empty again. The cursor of `source` is left where it was.
bool CopyRecordsToBuffer(dbf::Table& source, const QList<std::uint32_t>& records,
                         dbf::Table& buffer, Progress& progress);

struct PasteOutcome {
    bool stopped = false;
    QList<std::uint32_t> pasted; // the new records' numbers in `target`, in buffer order
};
// Appends the raw image of every buffer record to `target`, one progress step after each (the
// buffer's next record number). On a stop the caller restores the table from its snapshot.
PasteOutcome PasteRecordsFromBuffer(dbf::Table& buffer, dbf::Table& target, Progress& progress);

} // namespace talver
