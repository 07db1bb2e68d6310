// Saving a working copy as a report file, and the standard file name.
#pragma once

#include "dbf/table.h"
#include "storage/layouts.h"

#include <QString>

namespace talver {

struct Period {
    QString extension; // "1" to "4", or "dbf"
    QString year;
};
// The quarter and year of the first record, from record 1 on in the current order, whose OZNAKA
// is 0. The table's position is given back.
Period ReportPeriod(dbf::Table& working);

// "DA" + region + office + "0n" / "nn" / "xx" + "." + extension.
QString StandardFileName(const QString& region, const QString& office, int sequence,
                         const QString& extension);
// DA261407.2 gives DA261407.bak; a name without "." gets ".bak" appended.
QString BackupName(const QString& target);
// A target with no "." at all gets "." and the extension.
QString TargetWithExtension(const QString& target, const QString& extension);

// The file work of a save, from the packed working copy to the new report file. The new file is
// written beside the target and put in its place only when complete (storage/filereplacement.h),
// the backup made just before: whatever fails, the target is as it was.
struct SaveOutcome {
    bool created = false; // the target's folder took the new file and the target may be replaced
    bool filled = false;  // the target now holds every record
    QString error;        // the failure to show, when the new file could not be completed
};
// `working` is open exclusively in the natural order with no filter; it is only read, and keeps
// its tags (built again when they are not the working copy's five). `source` is closed during the
// save and then opened on the new file, or again on the file it had when the save failed.
SaveOutcome WriteReportFile(dbf::Table& working, dbf::Table& source, const QString& target,
                            bool backup, TagOrders& orders);

} // namespace talver
