// A report prepared for printing: the template with its named values filled and the texts of
// the data rows, taken from the working copy once. Rendering and the preview work from this
// alone, so the window's table may change while a preview is open.
#pragma once

#include "core/progress.h"
#include "dbf/table.h"
#include "reference/requisites.h"
#include "report/printtemplate.h"

#include <QString>
#include <vector>

namespace talver {

inline const QString kPageNumber = QStringLiteral("PAGE#");

struct PreparedReport {
    PrintTemplate layout;
    QString pageHeader, title, summary, pageFooter; // rich text; "[PAGE#]" still in place
    std::vector<QString> rows;                      // the cells of a row joined by kCellSeparator
    bool stopped = false;                           // Esc during the preparation

    static constexpr QChar kCellSeparator = QChar(0x1f);
    QStringList cells(std::size_t row) const { return rows[row].split(kCellSeparator); }
};

// Walks the working copy from its first row in its current order and filter up to the first
// special row, under the progress indicator; then fills the title, summary and page parts.
// The table's position afterwards is the caller's to restore.
PreparedReport PrepareReport(const PrintTemplate& layout, dbf::Table& data,
                             const Requisites& requisites, int orderNp, int orderTin,
                             Progress& progress);

} // namespace talver
