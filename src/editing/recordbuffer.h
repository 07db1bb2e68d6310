// The record buffer buf.dbf: exact copies of the records last copied, made empty at every start.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace talver {

// Raises ETmpTable "Ошибка создания буфера" when the table cannot be made.
void CreateRecordBuffer(dbf::Table& buffer, const QString& programFolder);
// Closes the buffer and deletes its file; false when the file exists and cannot be deleted.
bool DeleteRecordBuffer(dbf::Table& buffer, const QString& programFolder);

} // namespace talver
