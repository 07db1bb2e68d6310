// The preview of a prepared report: not modal, one per document window, with zoom, page
// navigation, printing and saving as PDF. It shows the report as prepared, so the window may
// go on with its table meanwhile, and it draws only the page shown.
#pragma once

#include "report/preparedreport.h"

#include <QImage>
#include <QPrinter>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;

namespace talver {
class Interaction;

// The printer chosen by its position in the system's list (-1: the default printer). With no
// printer installed the printer writes a PDF file, which always exists.
struct PrinterChoice {
    bool found = false;   // some output is there (a printer or the PDF file)
    bool selected = true; // the wanted printer could be selected
    QString name;         // empty: the default printer, or PDF
};
PrinterChoice ChoosePrinter(int index);

class PrintPreview : public QWidget {
    Q_OBJECT
public:
    // The preview of `owner` (a document window), made on first use; it closes with its owner.
    // Printing and saving run under `progress`, and Esc stops them.
    static PrintPreview* of(QWidget* owner, Interaction& ui, Progress& progress);

    PrintPreview(QWidget* owner, Interaction& ui, Progress& progress);

    // The template last loaded in this window (none at first: an empty report).
    const PrintTemplate& lastTemplate() const { return report_.layout; }
    void setPrinterName(const QString& name);
    void showReport(PreparedReport report);
    const PreparedReport& report() const { return report_; }
    int pageCount() const { return pages_; }
    int currentPage() const { return page_; }
    void setCurrentPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void fitToWidth();
    void fitToPage();
    // The page shown, as drawn at the current zoom.
    const QImage& pageImage() const { return image_; }

    QScrollArea* scroller = nullptr;
    QLabel* imgPage = nullptr;
    QLabel* stPage = nullptr;
    QComboBox* cbType = nullptr; // the document type, "Звітний" at first
    QAction *btZoomIn = nullptr, *btZoomOut = nullptr, *btFitWidth = nullptr, *btFitPage = nullptr;
    QAction *btFirst = nullptr, *btPrior = nullptr, *btNext = nullptr, *btLast = nullptr;
    QAction *btPrint = nullptr, *btSavePdf = nullptr, *btExit = nullptr;

    void btPrintClick();
    // Asks for the file name; true when the PDF was written.
    bool btSavePdfClick();
    // Writes the report as a PDF beside `target` under a temporary name, then renames it;
    // never over the report's own file.
    bool writePdf(const QString& target);
    void setProtectedFile(const QString& file) { protectedFile_ = file; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage();
    // Runs `draw` under the progress indicator with the toolbar off; Esc anywhere stops it.
    template <typename Draw> auto underProgress(Draw draw);

    Interaction& ui_;
    Progress& progress_;
    QWidget* bars_ = nullptr; // the two rows of buttons
    bool drawing_ = false;
    QPrinter printer_;
    PreparedReport report_;
    QString protectedFile_;
    int pages_ = 0, page_ = 0;
    double zoom_ = 1.0; // 1: the sheet at 96 dots per inch
    enum class Fit { None, Width, Page } fit_ = Fit::Width;
    QImage image_;
};

} // namespace talver
