#include "report/printpreview.h"

#include "core/interaction.h"
#include "report/printrender.h"

#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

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

TfmPreview* TfmPreview::of(QWidget* owner, Interaction& ui) {
    if (auto* existing = owner->findChild<TfmPreview*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new TfmPreview(owner, ui);
}

TfmPreview::TfmPreview(QWidget* owner, Interaction& ui)
    : QWidget(owner, Qt::Window), ui_(ui), printer_(QPrinter::HighResolution) {
    setWindowTitle(QStringLiteral("Форма 1ДФ"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    preview = new QPrintPreviewWidget(&printer_, this);
    layout->addWidget(preview, 1);
    const auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text, this, slot);
        a->setShortcut(key);
        return a;
    };
    btZoomIn =
        add(QStringLiteral("Увеличить"), QKeySequence::ZoomIn, [this] { preview->zoomIn(); });
    btZoomOut =
        add(QStringLiteral("Уменьшить"), QKeySequence::ZoomOut, [this] { preview->zoomOut(); });
    btFitWidth =
        add(QStringLiteral("По ширине"), QKeySequence(), [this] { preview->fitToWidth(); });
    btFitPage =
        add(QStringLiteral("Страница целиком"), QKeySequence(), [this] { preview->fitInView(); });
    bar->addSeparator();
    btFirst = add(QStringLiteral("Первая"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                  [this] { preview->setCurrentPage(1); });
    btPrior = add(QStringLiteral("Предыдущая"), QKeySequence(Qt::Key_PageUp),
                  [this] { preview->setCurrentPage(preview->currentPage() - 1); });
    stPage = new QLabel(this);
    bar->addWidget(stPage);
    btNext = add(QStringLiteral("Следующая"), QKeySequence(Qt::Key_PageDown),
                 [this] { preview->setCurrentPage(preview->currentPage() + 1); });
    btLast = add(QStringLiteral("Последняя"), QKeySequence(Qt::CTRL | Qt::Key_End),
                 [this] { preview->setCurrentPage(preview->pageCount()); });
    bar->addSeparator();
    btPrint = add(QStringLiteral("Печать..."), QKeySequence::Print, [this] { btPrintClick(); });
    btSavePdf =
        add(QStringLiteral("Сохранить в PDF..."), QKeySequence::Save, [this] { btSavePdfClick(); });
    btExit = add(QStringLiteral("Закрыть"), QKeySequence(Qt::Key_Escape), [this] { close(); });
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { RenderReport(report_, *printer); });
    connect(preview, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageLabel(); });
}

void TfmPreview::setPrinterName(const QString& name) {
    if (!name.isEmpty() && printer_.printerName() != name) printer_.setPrinterName(name);
}

void TfmPreview::showReport(PreparedReport report) {
    report_ = std::move(report);
    ApplyPageLayout(report_.layout, printer_);
    preview->updatePreview();
    preview->setCurrentPage(1);
    updatePageLabel();
    show();
    raise();
    activateWindow();
}

int TfmPreview::pageCount() const {
    return preview->pageCount();
}
int TfmPreview::currentPage() const {
    return preview->currentPage();
}

void TfmPreview::updatePageLabel() {
    stPage->setText(
        QStringLiteral(" %1 / %2 ").arg(preview->currentPage()).arg(preview->pageCount()));
}

void TfmPreview::btPrintClick() {
    if (!ui_.choosePrinter(printer_)) return;
    if (RenderReport(report_, printer_) == 0)
        ui_.message(QStringLiteral("Тальвер"), QStringLiteral("Не удается напечатать форму."),
                    MsgIcon::Error);
    ApplyPageLayout(report_.layout, printer_);
}

bool TfmPreview::btSavePdfClick() {
    FileDialogRequest request;
    request.title = QStringLiteral("Сохранить в PDF");
    request.proposedName = QStringLiteral("1DF.pdf");
    request.filter = QStringLiteral("Документ PDF (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    request.mustExist = false;
    const QString target = ui_.saveFile(request);
    return !target.isEmpty() && writePdf(target);
}

bool TfmPreview::writePdf(const QString& target) {
    QSaveFile out(target);
    bool written = out.open(QIODevice::WriteOnly);
    if (written) {
        QPdfWriter pdf(&out);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Форма 1ДФ"));
        pdf.setCreator(QStringLiteral("Тальвер"));
        written = RenderReport(report_, pdf) > 0;
    }
    written = written && out.commit();
    if (!written) {
        out.cancelWriting();
        ui_.message(
            QStringLiteral("Тальвер"),
            QStringLiteral("Не удается записать файл %1.").arg(QFileInfo(target).fileName()),
            MsgIcon::Error);
    }
    return written;
}

} // namespace talver
