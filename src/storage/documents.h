// Bringing report windows into being and taking them away: the parts that need no window.
#pragma once

#include "dbf/table.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace talver {

// The suffixes a report window adds to its caption, in the user's language: " (фильтр)" while a
// filter is on; "<file> (преобразован из <from>)" for a file converted from the old layout.
QString FilterCaptionSuffix();
QString ConvertedCaption(const QString& file, const QString& from);
// The caption without the window's own suffix (in the user's language or the source's), without
// "&", trimmed: a window's name in menus and captions.
QString ShortCaption(const QString& text);
std::string PadRight(std::string text, size_t length);

// "NONAME<n>.DBF" for the smallest free n below 100 (existence tested without regard to case),
// raised past the numbers that open windows' captions use; empty when none is free.
QString NextNonameName(const QString& folder, const QStringList& openCaptions);

// A new unique file name in the folder beginning with the prefix; no file of that name exists on
// return. Raises EFile "Ошибка создания временного файла " + prefix.
QString MakeTempFileName(const QString& folder, const QString& prefix);

// The working copy's companions: index, the four snapshot files, the source name and the bulk
// mark.
QStringList CompanionFiles(const QString& workingCopy);
void DeleteCompanionFiles(const QString& workingCopy);
QString WithExtension(const QString& file, const QString& extension); // extension without "."

// The companion that names the report file a working copy's window is bound to (W.src), so that
// a window restored after a crash is bound to it again. Writing it is best effort: a working
// copy without it is restored as an unnamed report.
QString SourceNameFile(const QString& workingCopy);
void WriteSourceName(const QString& workingCopy, const QString& source);
// The absolute path it names; empty when there is none or it names no absolute path.
QString ReadSourceName(const QString& workingCopy);
// W.blk stands beside the working copy W while a bulk command changes it: a copy left with it
// was cut short half-way, and its undo snapshot holds the table as it was before the command.
QString BulkMarkFile(const QString& workingCopy);
void SetBulkMark(const QString& workingCopy, bool on);
bool HasBulkMark(const QString& workingCopy);

// Left-over working copies ("tbl*.tmp") not used by an open window.
QStringList FindLeftOverCopies(const QString& tempFolder, const QStringList& openCopies);
// (size - 577) / 137, truncated toward zero.
qint64 EstimateRecordCount(qint64 fileSize);
QString RecoveryQuestion(qint64 count);
void DeleteNewTemps(const QString& tempFolder);
// Renames a left-over that cannot be restored to a free name the scan does not look for
// ("tbl*.bad"); the new path, or empty when it could not be renamed.
QString SetAsideLeftOver(const QString& path);

// Whether a file to open is of the old report layout (false: the report layout). A file of
// neither raises ETmpTable "Ошибка открытия таблицы:\n\r" with the differences from the old
// layout, or with the engine's reason, naming the file, when it cannot be read at all.
bool IsOldReportFile(const QString& path);

// Copies every record of a report not marked deleted into the empty working copy: the report's
// fields byte for byte, TABN and FULLNAME from the staff list by TIN, kept in memory for one
// block write (fast mode). A complete load leaves them pending in fast mode for BuildIndexTags,
// which writes them while it works out the tags (anything else that needs them writes them
// first). `step` gets the source record number and returns true to stop; false is returned
// then, with the records written and fast mode ended.
bool LoadReport(dbf::Table& source, dbf::Table& working, dbf::Table& staff, int staffTinOrder,
                const std::function<bool(std::uint32_t)>& step);

// Writes a report-layout file from an old-layout one. `paid`: the old sums go to S_DOX and
// S_TAXP; `accrued`: to S_NAR and S_TAXN. KOD and TYP become the company's; records marked
// deleted are left out. The old file is only read (shared). Raises dbf::Error.
void ConvertOldFile(const QString& oldPath, const QString& newPath, bool paid, bool accrued,
                    const QString& kod, int typ);

} // namespace talver
