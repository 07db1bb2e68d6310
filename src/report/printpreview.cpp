#include "report/printpreview.h"

#include "core/interaction.h"
#include "report/printrender.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace talver {

PrinterChoice ChoosePrinter(int index) {
    PrinterChoice choice;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (index >= 0 && index < printers.size()) {
        choice.name = printers[index].printerName();
    } else if (index >= 0 && !printers.isEmpty()) {
        choice.selected = false; // a position that is not in the list: the default one
    }
    QPrinter probe;
    if (!choice.name.isEmpty()) probe.setPrinterName(choice.name);
    choice.found = probe.isValid();
    return choice;
}

PrintPreview* PrintPreview::of(QWidget* owner, Interaction& ui) {
    if (auto* existing = owner->findChild<PrintPreview*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PrintPreview(owner, ui);
}

PrintPreview::PrintPreview(QWidget* owner, Interaction& ui)
    : QWidget(owner, Qt::Window), ui_(ui), printer_(QPrinter::HighResolution) {
    setWindowTitle(QStringLiteral("Форма 1ДФ"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    scroller = new QScrollArea(this);
    scroller->setAlignment(Qt::AlignCenter);
    scroller->setBackgroundRole(QPalette::Dark);
    imgPage = new QLabel;
    scroller->setWidget(imgPage);
    layout->addWidget(scroller, 1);
    const auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text, this, slot);
        a->setShortcut(key);
        return a;
    };
    btZoomIn =
        add(QStringLiteral("Увеличить"), QKeySequence::ZoomIn, [this] { setZoom(zoom_ * 1.25); });
    btZoomOut =
        add(QStringLiteral("Уменьшить"), QKeySequence::ZoomOut, [this] { setZoom(zoom_ / 1.25); });
    btFitWidth = add(QStringLiteral("По ширине"), QKeySequence(), [this] { fitToWidth(); });
    btFitPage = add(QStringLiteral("Страница целиком"), QKeySequence(), [this] { fitToPage(); });
    bar->addSeparator();
    btFirst = add(QStringLiteral("Первая"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                  [this] { setCurrentPage(1); });
    btPrior = add(QStringLiteral("Предыдущая"), QKeySequence(Qt::Key_PageUp),
                  [this] { setCurrentPage(page_ - 1); });
    stPage = new QLabel(this);
    bar->addWidget(stPage);
    btNext = add(QStringLiteral("Следующая"), QKeySequence(Qt::Key_PageDown),
                 [this] { setCurrentPage(page_ + 1); });
    btLast = add(QStringLiteral("Последняя"), QKeySequence(Qt::CTRL | Qt::Key_End),
                 [this] { setCurrentPage(pages_); });
    bar->addSeparator();
    cbType = new QComboBox(this);
    cbType->setToolTip(QStringLiteral("Тип документа"));
    for (const DocumentTypeName& t : DocumentTypes()) cbType->addItem(t.caption);
    bar->addWidget(cbType);
    connect(cbType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index >= DocumentTypes().size()) return;
        report_.type = DocumentTypes()[index].type;
        if (pages_ > 0) showPage();
    });
    btPrint = add(QStringLiteral("Печать..."), QKeySequence::Print, [this] { btPrintClick(); });
    btSavePdf =
        add(QStringLiteral("Сохранить в PDF..."), QKeySequence::Save, [this] { btSavePdfClick(); });
    btExit = add(QStringLiteral("Закрыть"), QKeySequence(Qt::Key_Escape), [this] { close(); });
}

void PrintPreview::setPrinterName(const QString& name) {
    if (!name.isEmpty() && printer_.printerName() != name) printer_.setPrinterName(name);
}

void PrintPreview::showReport(PreparedReport report) {
    report_ = std::move(report);
    report_.type = DocumentTypes()[std::max(0, cbType->currentIndex())].type;
    ApplyPageLayout(report_.layout, printer_);
    pages_ = CountPages(report_);
    page_ = 1;
    show();
    raise();
    activateWindow();
    showPage();
}

void PrintPreview::setCurrentPage(int page) {
    page = std::clamp(page, 1, std::max(1, pages_));
    if (page == page_) return;
    page_ = page;
    showPage();
}

void PrintPreview::setZoom(double zoom) {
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
        const double byWidth = room.width() / (sheet.width() * 96);
        const double byHeight = room.height() / (sheet.height() * 96);
        zoom_ = std::max(0.1, fit_ == Fit::Width ? byWidth : std::min(byWidth, byHeight));
    }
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

void PrintPreview::btPrintClick() {
    if (!ui_.choosePrinter(printer_)) return;
    if (RenderReport(report_, printer_) == 0)
        ui_.message(QStringLiteral("Тальвер"), QStringLiteral("Не удается напечатать форму."),
                    MsgIcon::Error);
}

bool PrintPreview::btSavePdfClick() {
    FileDialogRequest request;
    request.title = QStringLiteral("Сохранить в PDF");
    request.proposedName = QStringLiteral("1DF.pdf");
    request.filter = QStringLiteral("Документ PDF (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    request.mustExist = false;
    const QString target = ui_.saveFile(request);
    return !target.isEmpty() && writePdf(target);
}

bool PrintPreview::writePdf(const QString& target) {
    QString error;
    const bool own = !protectedFile_.isEmpty() && SameFile(protectedFile_, target);
    if (own) error = QStringLiteral("это файл отчета");
    if (own || !WritePdf(report_, target, error)) {
        ui_.message(QStringLiteral("Тальвер"),
                    QStringLiteral("Не удается записать файл %1 (%2).")
                        .arg(QFileInfo(target).fileName(), error),
                    MsgIcon::Error);
        return false;
    }
    return true;
}

} // namespace talver
