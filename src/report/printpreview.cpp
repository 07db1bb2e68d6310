/*
 * Shows a prepared report page by page in a window of its own, and prints it or saves it as PDF.
 * Changes of page, zoom, fit or document type all end in one routine that draws the current page
 * again and updates the buttons. Printing and saving run inside a common wrapper that disables the
 * bars and watches for Esc until the drawing ends. While that lasts, closing the window only asks
 * the drawing to stop.
 */
#include "report/printpreview.h"

#include "core/interaction.h"
#include "report/printrender.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace talver {

PrinterChoice ChoosePrinter(int index) {
    PrinterChoice choice;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // With two printers, 1 gives the second one's name, and 5 gives no name and clears the
    // selected mark. A negative index means the default printer and leaves the mark alone.
    if (index >= 0 && index < printers.size()) {
        choice.name = printers[index].printerName();
    } else if (index >= 0 && !printers.isEmpty()) {
        choice.selected = false; // a position that is not in the list: the default one
    }
    QPrinter probe;
    if (!choice.name.isEmpty()) probe.setPrinterName(choice.name);
    // A probe without a name stands for the default printer, so this also tells whether there is
    // one at all.
    choice.found = probe.isValid();
    return choice;
}

PrintPreview* PrintPreview::of(QWidget* owner, Interaction& ui, Progress& progress) {
    // Each owner has one preview, used again for its next report. Only direct children are
    // searched, so a preview belonging to a nested window is not picked up.
    if (auto* existing = owner->findChild<PrintPreview*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PrintPreview(owner, ui, progress);
}

PrintPreview::PrintPreview(QWidget* owner, Interaction& ui, Progress& progress)
    : QWidget(owner, Qt::Window), ui_(ui), progress_(progress), printer_(QPrinter::HighResolution) {
    setWindowTitle(tr("Форма 1ДФ"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two rows, so that every button shows at the default size: viewing, then the document.
    bars_ = new QWidget(this);
    auto* rows = new QVBoxLayout(bars_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* bar = new QToolBar(bars_);
    auto* commands = new QToolBar(bars_);
    rows->addWidget(bar);
    rows->addWidget(commands);
    layout->addWidget(bars_);
    scroller = new QScrollArea(this);
    scroller->setAlignment(Qt::AlignCenter);
    scroller->setBackgroundRole(QPalette::Dark);
    imgPage = new QLabel;
    scroller->setWidget(imgPage);
    layout->addWidget(scroller, 1);
    QToolBar* row = bar;
    // The lambda holds `row` by reference, so a button goes to the bar that `row` names at that
    // moment; pointing it at the second bar further down moves the later buttons there.
    const auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = row->addAction(text, this, slot);
        a->setShortcut(key);
        return a;
    };
    btZoomIn = add(tr("Увеличить"), QKeySequence::ZoomIn, [this] { setZoom(zoom_ * 1.25); });
    btZoomOut = add(tr("Уменьшить"), QKeySequence::ZoomOut, [this] { setZoom(zoom_ / 1.25); });
    btFitWidth = add(tr("По ширине"), QKeySequence(), [this] { fitToWidth(); });
    btFitPage = add(tr("Страница целиком"), QKeySequence(), [this] { fitToPage(); });
    bar->addSeparator();
    btFirst =
        add(tr("Первая"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setCurrentPage(1); });
    btPrior =
        add(tr("Предыдущая"), QKeySequence(Qt::Key_PageUp), [this] { setCurrentPage(page_ - 1); });
    stPage = new QLabel(this);
    bar->addWidget(stPage);
    btNext =
        add(tr("Следующая"), QKeySequence(Qt::Key_PageDown), [this] { setCurrentPage(page_ + 1); });
    btLast = add(tr("Последняя"), QKeySequence(Qt::CTRL | Qt::Key_End),
                 [this] { setCurrentPage(pages_); });
    row = commands;
    commands->addWidget(new QLabel(tr(" Тип документа: "), commands));
    cbType = new QComboBox(commands);
    for (const DocumentTypeName& t : DocumentTypes()) cbType->addItem(t.caption);
    commands->addWidget(cbType);
    commands->addSeparator();
    // Connected after the box is filled, because adding the first item already changes the index.
    // Before a report is shown there are no pages, and only the type is stored.
    connect(cbType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index >= DocumentTypes().size()) return;
        report_.type = DocumentTypes()[index].type;
        if (pages_ > 0) showPage();
    });
    btPrint = add(tr("Печать..."), QKeySequence::Print, [this] { btPrintClick(); });
    btSavePdf = add(tr("Сохранить в PDF..."), QKeySequence::Save, [this] { btSavePdfClick(); });
    btExit = add(tr("Закрыть"), QKeySequence(Qt::Key_Escape), [this] { close(); });
}

void PrintPreview::setPrinterName(const QString& name) {
    if (!name.isEmpty() && printer_.printerName() != name) printer_.setPrinterName(name);
}

void PrintPreview::showReport(PreparedReport report) {
    report_ = std::move(report);
    // The type chosen in the box replaces the one in the new report, so the user's choice carries
    // over between reports. An index of -1 is taken as the first type.
    report_.type = DocumentTypes()[std::max(0, cbType->currentIndex())].type;
    ApplyPageLayout(report_.layout, printer_);
    pages_ = CountPages(report_);
    page_ = 1;
    // The window is shown before the page is drawn, so the fit is computed from the real size of
    // the viewport.
    show();
    raise();
    activateWindow();
    showPage();
}

void PrintPreview::setCurrentPage(int page) {
    // Page 0 becomes 1 and a page past the end becomes the last, so the buttons can pass page_ - 1
    // or page_ + 1 unchecked. Without pages the result is 1.
    page = std::clamp(page, 1, std::max(1, pages_));
    if (page == page_) return;
    page_ = page;
    showPage();
}

void PrintPreview::setZoom(double zoom) {
    // Zooming by hand ends the fit, otherwise the next resize would undo it. The factor stays
    // within 0.1 and 8: one step up from 7 would be 8.75 and gives 8.
    fit_ = Fit::None;
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    showPage();
}

void PrintPreview::fitToWidth() {
    fit_ = Fit::Width;
    showPage();
}

void PrintPreview::fitToPage() {
    fit_ = Fit::Page;
    showPage();
}

void PrintPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fit_ != Fit::None && pages_ > 0) showPage();
}

void PrintPreview::showPage() {
    if (fit_ != Fit::None) {
        const QSizeF sheet = printer_.pageLayout().fullRect(QPageLayout::Inch).size();
        const QSize room = scroller->viewport()->size() - QSize(16, 16);
        // Zoom 1 means 96 dots to the inch. For a sheet of 8 by 11 inches and a room of 576 by
        // 528, the width gives 576 / 768 = 0.75 and the height 528 / 1056 = 0.5; fitting the width
        // takes 0.75, fitting the page the smaller 0.5. The 16 pixels taken off leave a margin
        // around the sheet.
        const double byWidth = room.width() / (sheet.width() * 96);
        const double byHeight = room.height() / (sheet.height() * 96);
        zoom_ = std::max(0.1, fit_ == Fit::Width ? byWidth : std::min(byWidth, byHeight));
    }
    // Drawn in device pixels and then marked with the ratio, so the page stays sharp at the same
    // apparent size. At zoom 1 and ratio 2, an 8 inch sheet is 1536 pixels wide and takes up 768.
    const double dpi = 96 * zoom_ * devicePixelRatioF();
    image_ = RenderPage(report_, page_, dpi, pages_);
    image_.setDevicePixelRatio(devicePixelRatioF());
    imgPage->setPixmap(QPixmap::fromImage(image_));
    imgPage->resize(imgPage->pixmap().deviceIndependentSize().toSize());
    stPage->setText(QStringLiteral(" %1 / %2 ").arg(page_).arg(pages_));
    btFirst->setEnabled(page_ > 1);
    btPrior->setEnabled(page_ > 1);
    btNext->setEnabled(page_ < pages_);
    btLast->setEnabled(page_ < pages_);
}

void PrintPreview::closeEvent(QCloseEvent* event) {
    if (drawing_) {
        // Closing (Esc, the window's button) stops the drawing; the window stays.
        progress_.requestStop();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// While drawing the preview is disabled with its document window, so Esc is caught here for
// the whole application.
bool PrintPreview::eventFilter(QObject* watched, QEvent* event) {
    if (drawing_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        progress_.requestStop();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Runs a long drawing and returns its result. The filter is on the application only for that time,
// and the guard takes it off and enables the bars again even if the drawing throws. User input is
// left out of the event processing, so no click can start a second action before the drawing
// begins.
template <typename Draw> auto PrintPreview::underProgress(Draw draw) {
    drawing_ = true;
    bars_->setEnabled(false);
    qApp->installEventFilter(this);
    // What the closed dialog covered is painted before the long drawing starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto restore = qScopeGuard([this] {
        qApp->removeEventFilter(this);
        bars_->setEnabled(true);
        drawing_ = false;
    });
    return draw();
}

void PrintPreview::btPrintClick() {
    // The busy test stands first, so no printer dialog opens while other work is under way.
    if (progress_.Busy() || !ui_.choosePrinter(printer_)) return;
    const int pages = underProgress([this] {
        return RenderReport(report_, printer_, &progress_, [this] { printer_.abort(); });
    });
    // A count of zero pages is taken as a failure to print.
    if (pages == 0) ui_.message(tr("Тальвер"), tr("Не удается напечатать форму."), MsgIcon::Error);
}

bool PrintPreview::btSavePdfClick() {
    if (progress_.Busy()) return false;
    FileDialogRequest request;
    request.title = tr("Сохранить в PDF");
    // Beside the report, under its name.
    const QFileInfo source(protectedFile_);
    // For "form.2.dbf" the proposed name is "form.2.pdf", as only the last suffix is dropped.
    // Without a report file, or when its folder is gone, a fixed name is proposed and no folder.
    if (!protectedFile_.isEmpty() && source.absoluteDir().exists()) {
        request.folder = source.absolutePath();
        request.proposedName = source.completeBaseName() + QStringLiteral(".pdf");
    } else {
        request.proposedName = QStringLiteral("1DF.pdf");
    }
    request.filter = tr("Документ PDF|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    request.mustExist = false;
    const QString target = ui_.saveFile(request);
    return !target.isEmpty() && writePdf(target);
}

bool PrintPreview::writePdf(const QString& target) {
    QString error;
    // The PDF must not replace the report it is made from, so that target is refused before any
    // drawing. The short reason set here is then put into the full message below.
    const bool own = !protectedFile_.isEmpty() && SameFile(protectedFile_, target);
    if (own) error = tr("это файл отчета");
    if (!own && underProgress([&] { return WritePdf(report_, target, error, &progress_); }))
        return true;
    if (own)
        error = tr("Не удается записать файл %1 (%2).").arg(QFileInfo(target).fileName(), error);
    // A failure that leaves no text is returned as false without a message.
    if (!error.isEmpty()) ui_.message(tr("Тальвер"), error, MsgIcon::Error);
    return false;
}

} // namespace talver
