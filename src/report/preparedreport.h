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
inline const QString kPageCount = QStringLiteral("PAGES#");

// The statement's kind, marked in a box of the heading; the user chooses it when printing.
enum class DocumentType { Reporting, NewReporting, Correcting };
struct DocumentTypeName {
    DocumentType type;
    const char* word;  // talver-cli print --type
    QString caption;   // the preview's choice
    QString valueName; // the named value that is "Х" for this kind
};
const QList<DocumentTypeName>& DocumentTypes();

struct PreparedReport {
    PrintTemplate layout;
    // Rich text; the page names and the document type's names still in place (FillPageNames).
    QString pageHeader, title, summary, pageFooter;
    QStringList totals;        // the totals row's cells, filled
    std::vector<QString> rows; // the cells of a row joined by kCellSeparator
    DocumentType type = DocumentType::Reporting;
    bool stopped = false; // Esc during the preparation

    static constexpr QChar kCellSeparator = QChar(0x1f);
    QStringList cells(std::size_t row) const { return rows[row].split(kCellSeparator); }
};

// The names left for drawing filled: the page number, the number of pages, the document type.
QString FillPageNames(const QString& html, const PreparedReport& report, int page, int pages);

// Walks the working copy from its first row in its current order and filter up to the first
// special row, under the progress indicator; then fills the title, summary and page parts.
// The table's position afterwards is the caller's to restore.
PreparedReport PrepareReport(const PrintTemplate& layout, dbf::Table& data,
                             const Requisites& requisites, int orderNp, int orderTin,
                             Progress& progress);

} // namespace talver
