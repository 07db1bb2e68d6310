// Renders a prepared report onto a paged device (a printer, the preview's printer, a PDF file):
// the title, the column titles repeated at the top of every page, the data rows, the summary,
// and the page header and footer with the page number.
#pragma once

#include "core/folders.h"

#include "report/preparedreport.h"

#include <QString>
#include <functional>

class QImage;
class QPagedPaintDevice;

namespace talver {

// Page size, orientation and margins of the template.
void ApplyPageLayout(const PrintTemplate& layout, QPagedPaintDevice& device);

// Paints every page; the device's page layout is set first. Returns the number of pages, 0
// when the device could not be painted on, -1 when stopped. With `progress` the pages are
// drawn under the progress indicator, and Esc stops; `onStop` then runs while the painter is
// still active (a printer aborts its job there).
int RenderReport(const PreparedReport& report, QPagedPaintDevice& device,
                 Progress* progress = nullptr, const std::function<void()>& onStop = {});

// The number of pages, without painting them.
int CountPages(const PreparedReport& report);
// One page (from 1) as an image of the whole sheet at `dpi`: the preview shows one page at a
// time, so a long report is never held as pages in memory. `pages`: the number of pages when
// known (0: counted here).
QImage RenderPage(const PreparedReport& report, int page, double dpi, int pages = 0);

// Writes the report as a PDF file beside `target` under a temporary name, flushed and renamed
// over it when complete; a failure or a stop leaves what was there. `error` gets the message,
// which names the file and the reason (empty when stopped).
bool WritePdf(const PreparedReport& report, const QString& target, QString& error,
              Progress* progress = nullptr);

} // namespace talver
