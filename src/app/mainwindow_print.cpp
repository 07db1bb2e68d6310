// "Печать": the report of the active window through its template into the preview.
#include "app/mainwindow.h"

#include "core/folders.h"
#include "document/documentwindow.h"
#include "reference/reftables.h"
#include "report/preparedreport.h"
#include "report/printpreview.h"

#include <QFileInfo>
#include <QScopeGuard>

using namespace talver;

void MainWindow::mnFilePrintClick() {
    DocumentWindow* w = activeDocument();
    if (!w || Busy()) return;
    w->postPendingEdit();
    dbf::Table& data = w->tblData;
    const std::uint32_t record = data.recNo();
    const int order = data.order();
    w->suspendDisplay();
    const auto restore = qScopeGuard([&] {
        try {
            data.setOrder(order);
            if (record > 0 && record <= data.recordCount()) data.go(record);
        } catch (const dbf::Error&) {
        }
        w->resumeDisplay();
    });
    if ((order != 0 || w->FilterOn) &&
        interaction_->message(QFileInfo(w->DocumentFileName).fileName(),
                              tr("Включена сортировка или фильтр. Продолжать?"), MsgIcon::Question,
                              MsgButtons::YesNo) != MsgResult::Yes)
        return;
    const PrinterChoice printer = ChoosePrinter(requisites_.Index);
    if (!printer.found) {
        interaction_->message(tr("Тальвер"),
                              tr("Не удается обнаружить принтер по-умолчанию.\r\nВозможно, он "
                                 "подключен, но не настроен в системе.\r\nДо решения этой "
                                 "проблемы распечатка формы недоступна."),
                              MsgIcon::Information);
        return;
    }
    PrintPreview* preview = PrintPreview::of(w, *interaction_, progress_);
    preview->setPrinterName(printer.name);
    preview->setProtectedFile(w->DocumentFileName);
    // The landscape template for a landscape page; the portrait one when that cannot be had.
    // A copy in the program folder that is not ours is reported by name and the built-in one
    // used; with none at all the one loaded before stays, and the user is told.
    PrintTemplate layout = preview->lastTemplate();
    QStringList names{kPortraitTemplate};
    if (printer.selected && requisites_.landscape()) names.prepend(kLandscapeTemplate);
    bool loaded = false;
    for (const QString& name : names) {
        for (const QString& path : TemplateFiles(name)) {
            QString reason;
            const TemplateLoad result = LoadTemplate(path, layout, reason);
            loaded = result == TemplateLoad::Loaded;
            if (loaded) break;
            if (result == TemplateLoad::Invalid)
                interaction_->message(
                    tr("Тальвер"),
                    tr("Файл %1 не является шаблоном печати Тальвер (%2) и не загружен.")
                        .arg(name, reason),
                    MsgIcon::Warning);
        }
        if (loaded) break;
    }
    if (!loaded)
        interaction_->message(tr("Тальвер"),
                              tr("Шаблон печати %1 не найден.").arg(names.join(", ")),
                              MsgIcon::Warning);
    PreparedReport report =
        PrepareReport(layout, data, requisites_, w->OrderNp, w->OrderTin, progress_);
    if (report.stopped) return;
    preview->showReport(std::move(report));
}
