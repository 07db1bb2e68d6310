// "Печать": the question, the template choice, the preview and its PDF, the window untouched.
#include "report/printpreview.h"
#include "report/printrender.h"
#include "report_frame_fixture.h"

#include <QKeyEvent>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace talver;
using namespace talver::test;

namespace {

class PrintTest : public ReportFrameTest {
protected:
    void copyTemplates() {
        const QString build = QFileInfo(TALVER_CLI_PATH).absolutePath();
        for (const char* name : {"Portrait.frf", "Landscap.frf"})
            ASSERT_TRUE(QFile::copy(build + "/" + name, home->filePath(name)));
    }
    DocumentWindow* openRows(int n) {
        std::vector<ReportRow> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({i, i % 2 ? "2020202020" : "1010101010", 10.0 * i});
        rows.push_back({99999, "", 5});
        writeReport(data("DA261401.1"), rows);
        makeFrame();
        return openReport(data("DA261401.1"));
    }
    PrintPreview* preview(DocumentWindow* w) { return w->findChild<PrintPreview*>(); }
    // The preview of a report of `n` rows, through the shipped templates.
    PrintPreview* printRows(int n) {
        copyTemplates();
        DocumentWindow* w = openRows(n);
        if (!w) return nullptr;
        frame->mnFilePrintClick();
        return preview(w);
    }
    // Esc is pressed on `target` once the progress indicator runs.
    void escWhenBusy(QTimer& esc, QObject* target) {
        QObject::connect(&esc, &QTimer::timeout, [this, &esc, target] {
            if (!frame->Busy()) return;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &key);
            esc.stop();
        });
        esc.start(0);
    }
    QString pdfText(const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << "pdftotext failed";
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

} // namespace

TEST_F(PrintTest, PreviewShowsTheReportAndTheWindowStaysWhereItWas) {
    copyTemplates();
    DocumentWindow* w = openRows(5);
    ASSERT_TRUE(w);
    w->tblData.go(3);
    w->grdData->setCurrentIndex(w->model()->index(2, 1));
    ASSERT_TRUE(frame->menuItemEnabled("mnFilePrint"));
    frame->menuItem("mnFilePrint")->trigger();
    PrintPreview* p = preview(w);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->isModal());
    EXPECT_TRUE(user.messages.isEmpty()); // natural order, no filter: no question
    EXPECT_EQ(p->report().rows.size(), 5u);
    EXPECT_GE(p->pageCount(), 1);
    EXPECT_EQ(w->tblData.recNo(), 3u);
    EXPECT_EQ(w->grdData->currentIndex().row(), 2);
    EXPECT_EQ(w->tblData.order(), 0);

    // Again: the same preview, not a second one.
    frame->mnFilePrintClick();
    EXPECT_EQ(w->findChildren<PrintPreview*>().size(), 1);

    // Saved as PDF through the save dialog.
    const QString pdf = home->filePath("out.pdf");
    user.files << pdf;
    ASSERT_TRUE(p->btSavePdfClick());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8("перший квартал 2024 р."))) << text.toStdString();
    EXPECT_TRUE(text.contains("5,00")); // the totals row's S_DOX

    // Never over the report's own file.
    const QByteArray report = bytesOf(data("DA261401.1"));
    user.files << data("DA261401.1");
    EXPECT_FALSE(p->btSavePdfClick());
    EXPECT_EQ(bytesOf(data("DA261401.1")), report);
    ASSERT_FALSE(user.messages.isEmpty());
    EXPECT_EQ(user.messages.last().icon, MsgIcon::Error);
}

TEST_F(PrintTest, SortedOrderAsksFirstAndNoStopsIt) {
    copyTemplates();
    DocumentWindow* w = openRows(3);
    ASSERT_TRUE(w);
    w->tblData.setOrder(w->OrderTin);
    user.answers << MsgResult::No;
    frame->mnFilePrintClick();
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, "DA261401.1");
    EXPECT_EQ(user.messages[0].text, "Включена сортировка или фильтр. Продолжать?");
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(user.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(preview(w));
    EXPECT_EQ(w->tblData.order(), w->OrderTin);

    user.answers << MsgResult::Yes;
    frame->mnFilePrintClick();
    ASSERT_TRUE(preview(w));
    // In TIN order the totals row (no TIN) comes first: nothing is printed after it.
    EXPECT_EQ(preview(w)->report().rows.size(), 0u);
    EXPECT_EQ(w->tblData.order(), w->OrderTin);
}

TEST_F(PrintTest, AMissingCopyGivesWayToTheBuiltInOneAndAForeignOneIsReported) {
    copyTemplates();
    ASSERT_TRUE(QFile::remove(home->filePath("Landscap.frf")));
    DocumentWindow* w = openRows(2);
    ASSERT_TRUE(w);
    frame->requisites().Orientation = 1;
    frame->mnFilePrintClick();
    ASSERT_TRUE(preview(w));
    EXPECT_TRUE(preview(w)->lastTemplate().loaded);
    EXPECT_TRUE(preview(w)->lastTemplate().landscape);
    EXPECT_TRUE(user.messages.isEmpty());
    frame->requisites().Orientation = 0;

    // A portrait file that is not ours: a clear message naming it, and the built-in one prints.
    writeBytes(home->filePath("Portrait.frf"), "binary\x01 of another report engine");
    frame->mnFilePrintClick();
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(user.messages[0].text.startsWith("Файл Portrait.frf не является шаблоном"));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(preview(w)->lastTemplate().loaded);
    EXPECT_EQ(preview(w)->report().rows.size(), 2u);
}

// A new program folder has no templates: the ones built into the program print, and a copy put
// into the folder takes precedence.
TEST_F(PrintTest, WithoutCopiesTheBuiltInTemplatesPrintAndACopyTakesPrecedence) {
    DocumentWindow* w = openRows(2);
    ASSERT_TRUE(w);
    for (const int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        frame->requisites().Orientation = orientation;
        frame->mnFilePrintClick();
        ASSERT_TRUE(preview(w));
        EXPECT_TRUE(preview(w)->lastTemplate().loaded);
        EXPECT_EQ(preview(w)->lastTemplate().landscape, orientation == 1);
        EXPECT_EQ(preview(w)->lastTemplate().columns.size(), 11);
        EXPECT_EQ(preview(w)->report().rows.size(), 2u);
        EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    }
    frame->requisites().Orientation = 0;
    QFile shipped(QStringLiteral(":/templates/Portrait.frf"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray own = shipped.readAll();
    ASSERT_TRUE(own.contains("[Title]"));
    own.replace("[Title]", "[Title]\nОТЧЕТ ИЗ КОПИИ В ПАПКЕ ПРОГРАММЫ<br>");
    writeBytes(home->filePath("Portrait.frf"), own);
    frame->mnFilePrintClick();
    EXPECT_TRUE(preview(w)->lastTemplate().title.contains(u"ОТЧЕТ ИЗ КОПИИ"));
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(PrintTest, PreviewDrawsOnePageAtATimeAndTurnsPages) {
    copyTemplates();
    DocumentWindow* w = openRows(300);
    ASSERT_TRUE(w);
    frame->mnFilePrintClick();
    PrintPreview* p = preview(w);
    ASSERT_TRUE(p);
    ASSERT_GT(p->pageCount(), 1);
    EXPECT_EQ(p->currentPage(), 1);
    EXPECT_FALSE(p->btPrior->isEnabled());
    p->btLast->trigger();
    EXPECT_EQ(p->currentPage(), p->pageCount());
    EXPECT_FALSE(p->btNext->isEnabled());
    p->btPrior->trigger();
    EXPECT_EQ(p->currentPage(), p->pageCount() - 1);
    p->setCurrentPage(1000);
    EXPECT_EQ(p->currentPage(), p->pageCount());

    p->setZoom(1.0);
    const QSize before = p->pageImage().size();
    p->btZoomIn->trigger();
    EXPECT_GT(p->pageImage().width(), before.width());
    p->btZoomOut->trigger();
    p->btZoomOut->trigger();
    EXPECT_LT(p->pageImage().width(), before.width());
    // Something is drawn on the sheet.
    const QImage page = p->pageImage().convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 1000);
}

TEST_F(PrintTest, EscWhilePreparingShowsNoPreview) {
    copyTemplates();
    DocumentWindow* w = openRows(300);
    ASSERT_TRUE(w);
    w->tblData.go(7);
    // The preparation lets events run when its percentage changes: then Esc reaches the stop.
    QTimer esc;
    escWhenBusy(esc, frame->btStop());
    frame->mnFilePrintClick();
    EXPECT_FALSE(esc.isActive()); // the stop was pressed
    EXPECT_TRUE(!preview(w) || !preview(w)->isVisible());
    EXPECT_FALSE(frame->Busy());
    EXPECT_EQ(w->tblData.recNo(), 7u);
    EXPECT_TRUE(user.messages.isEmpty());
}

// The data rows are as large on a printer of any resolution as in the PDF file: the words
// of a row take the same room on the sheet.
TEST_F(PrintTest, DataRowsKeepTheirSizeAtEveryResolution) {
    PrintPreview* p = printRows(3);
    ASSERT_TRUE(p);
    // The width in points of the first word "2020202020" on the sheet.
    auto wordWidth = [&](int dpi) {
        const QString pdf = home->filePath(QStringLiteral("at%1.pdf").arg(dpi));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            EXPECT_GT(RenderReport(p->report(), writer), 0);
        }
        QProcess text;
        text.start("pdftotext", {"-bbox", pdf, "-"});
        EXPECT_TRUE(text.waitForFinished(60000) && text.exitCode() == 0) << "pdftotext failed";
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        const QRegularExpression word(
            R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">2020202020</word>)re");
        const QRegularExpressionMatch m = word.match(out);
        EXPECT_TRUE(m.hasMatch()) << out.toStdString();
        return m.captured(2).toDouble() - m.captured(1).toDouble();
    };
    const double pdf = wordWidth(300), printer = wordWidth(1200), screen = wordWidth(96);
    EXPECT_GT(pdf, 10.0);
    EXPECT_NEAR(printer, pdf, pdf * 0.05);
    EXPECT_NEAR(screen, pdf, pdf * 0.05);
}

// "Сохранить в PDF..." proposes the report's folder and name; Esc in the middle of a long save
// stops it and leaves no file.
TEST_F(PrintTest, PdfSaveProposesTheReportsNameAndStopsOnEsc) {
    PrintPreview* p = printRows(400);
    ASSERT_TRUE(p);
    ASSERT_GT(p->pageCount(), 3);
    const QString pdf = home->filePath("stopped.pdf");
    user.files << pdf;
    QTimer esc;
    escWhenBusy(esc, p);
    EXPECT_FALSE(p->btSavePdfClick());
    EXPECT_FALSE(esc.isActive()); // Esc was pressed while saving
    EXPECT_FALSE(frame->Busy());
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(p->isVisible()); // Esc stopped the save, it did not close the preview
    EXPECT_TRUE(p->btSavePdf->isEnabled());
    ASSERT_EQ(user.saveRequests.size(), 1);
    const FileDialogRequest& request = user.saveRequests[0];
    EXPECT_EQ(QDir(request.folder).canonicalPath(), QFileInfo(data("DA261401.1")).canonicalPath());
    EXPECT_EQ(request.proposedName, "DA261401.pdf");
    EXPECT_EQ(dialogFilters(request.filter), QStringList{"Документ PDF (*.pdf)"});
    // Nothing is left of the stopped file, not even its temporary.
    EXPECT_EQ(QDir(home->path()).entryList({"stopped*"}, QDir::Files), QStringList());

    // Closing the preview while it saves (its Esc shortcut, the window's button) stops too.
    user.files << pdf;
    QTimer closing;
    QObject::connect(&closing, &QTimer::timeout, [&] {
        if (!frame->Busy()) return;
        p->close();
        closing.stop();
    });
    closing.start(0);
    EXPECT_FALSE(p->btSavePdfClick());
    EXPECT_FALSE(closing.isActive());
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Saved to the end without Esc.
    user.files << pdf;
    EXPECT_TRUE(p->btSavePdfClick());
    EXPECT_TRUE(pdfText(pdf).contains("400"));
}

// At its default size the preview shows every button; none hides behind the toolbar's "››".
TEST_F(PrintTest, EveryPreviewButtonIsVisible) {
    PrintPreview* p = printRows(3);
    ASSERT_TRUE(p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    for (QAction* a : {p->btZoomIn, p->btZoomOut, p->btFitWidth, p->btFitPage, p->btFirst,
                       p->btPrior, p->btNext, p->btLast, p->btPrint, p->btSavePdf, p->btExit}) {
        bool shown = false;
        for (QObject* o : a->associatedObjects())
            if (auto* button = qobject_cast<QToolButton*>(o))
                shown = shown || (button->isVisible() &&
                                  button->parentWidget()->rect().contains(button->geometry()));
        EXPECT_TRUE(shown) << a->text().toStdString();
    }
    EXPECT_TRUE(p->cbType->isVisible());
}

// The document type chosen in the preview is the one marked on the page.
TEST_F(PrintTest, DocumentTypeIsChosenInThePreview) {
    PrintPreview* p = printRows(3);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cbType->currentText(), "Звітний");
    EXPECT_EQ(p->report().type, DocumentType::Reporting);
    const QImage before = p->pageImage();
    p->cbType->setCurrentIndex(2);
    EXPECT_EQ(p->report().type, DocumentType::Correcting);
    EXPECT_NE(p->pageImage(), before); // the page is drawn again with the other box marked
    const QString pdf = home->filePath("type.pdf");
    user.files << pdf;
    ASSERT_TRUE(p->btSavePdfClick());
    QString line;
    for (const QString& l : pdfText(pdf).split('\n'))
        if (l.contains("Уточнюючий")) line = l;
    EXPECT_TRUE(line.contains("Х")) << line.toStdString();
}
