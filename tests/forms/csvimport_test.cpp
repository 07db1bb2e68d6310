// "Импорт из CSV..." on a real frame: the preview and its match, the records added as one undo
// step and left marked, the stop, the files that cannot be taken.
#include "core/settings.h"
#include "editing/csvimportdialog.h"
#include "forms/report_frame_fixture.h"
#include "storage/undo.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

using namespace talver;
using namespace talver::test;

namespace {

// A test queues the answers of the file dialogs in `user.files` and puts its own function in the
// preview's `runner` before it gives the command, so both dialogs are answered while the command
// is still running.
class CsvImportCommandTest : public ReportFrameTest {
protected:
    void SetUp() override {
        ReportFrameTest::SetUp();
        // This is the code the import gives the new records: in the first test they get 12345678
        // in KOD, while the record already in the report keeps its 5555555555.
        writeCompanyCode(ini(), QStringLiteral("12345678"));
    }

    // The name is the same at each call and WriteOnly empties the file first, so a sheet has to be
    // imported before the next one is made. The bytes are sure to be on disk once the QFile closes
    // on return. The check is an EXPECT because an ASSERT can't be used in a function that returns
    // a value.
    QString csv(const QByteArray& bytes) {
        const QString path = data(QStringLiteral("payroll.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The second column, which no header names, taken as the accrued income.
    const QByteArray kSheet = "Иден. код;сумма;Доход (В);Примечание\n"
                              "1010101010;1 000,50;900;премия\n"
                              "2020202020;нет;10;\n"
                              "0000000003;7;7;\n";
};

} // namespace

TEST_F(CsvImportCommandTest, ThePreviewShowsTheMatchAndTheImportIsOneUndoStepLeftMarked) {
    makeFrame();
    // The lambda is called on the spot, so the report is on disk before openReport gets its path.
    DocumentWindow* w = openReport([&] {
        const QString path = data(QStringLiteral("R.2"));
        writeReport(path, {{1, "4040404040", 5, 1, 2}});
        return path;
    }());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(frame->menuItemEnabled(QStringLiteral("mnFileImportCsv")));
    user.files << csv(kSheet);
    QStringList matched, refused;
    int yearShown = 0, quarterShown = 0;
    // The runner is called with the preview already filled in, and what it returns counts as the
    // dialog's result. What it finds is copied to locals, as the dialog is looked at only from
    // inside it.
    frame->csvImportDialog()->runner = [&](CsvImportDialog& d) {
        // There is one box for each column of the sheet, and its data is the field's name, empty
        // where the header matched nothing. They are read before the second box is changed below,
        // so `matched` holds the program's own match.
        for (QComboBox* c : d.cbFields) matched << c->currentData().toString();
        yearShown = d.edtYear->value();
        quarterShown = d.edtQuarter->value();
        // Rows and columns count from zero, and row 1 is the sheet's second line, the first
        // record. Its remark is shown although no field takes that column.
        EXPECT_EQ(d.grdPreview->item(1, 3)->text(), QStringLiteral("премия"));
        // The field is looked up by its name, not by its place in the box. This comes before the
        // refusals are read: «нет» is an error only once the column «сумма» has to hold a number.
        d.cbFields[1]->setCurrentIndex(d.cbFields[1]->findData(QStringLiteral("S_NAR")));
        for (int i = 0; i < d.lstRefused->count(); ++i) refused << d.lstRefused->item(i)->text();
        // A refused row is left out and doesn't hold up the others, so the import can still be
        // accepted.
        EXPECT_TRUE(d.btnOK->isEnabled());
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnFileImportCsv")));
    EXPECT_EQ(matched, (QStringList{"TIN", "", "S_DOX", ""}));
    EXPECT_EQ(yearShown, 2024); // the report's own period
    EXPECT_EQ(quarterShown, 2);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("Строка 3: сумма «нет» в столбце «сумма» не "
                                                   "число")}));
    EXPECT_TRUE(user.messages.isEmpty());
    // The new records follow the one already there, in the sheet's order and without the refused
    // 2020202020. The number 0000000003 keeps its leading zeros.
    EXPECT_EQ(column(w, "TIN"), (QStringList{"4040404040", "1010101010", "0000000003"}));
    // «1 000,50» loses its blank and gets a point for the comma, giving 1000.50; a plain 7 becomes
    // 7.00.
    EXPECT_EQ(column(w, "S_NAR"), (QStringList{"", "1000.50", "7.00"}));
    // The sheet has no column of names, so the name is found by the identification number. A
    // number without a match leaves the name empty and the record is still taken.
    EXPECT_EQ(column(w, "FULLNAME"), (QStringList{"", QStringLiteral("Коваленко Марія"), ""}));
    EXPECT_EQ(column(w, "KOD"), (QStringList{"5555555555", "12345678", "12345678"}));
    EXPECT_EQ(column(w, "RIK"), (QStringList{"2024", "2024", "2024"}));
    EXPECT_EQ(column(w, "PERIOD"), (QStringList{"2", "2", "2"}));
    // Marks go by record number, counted from 1, so 2 and 3 are just the two new records.
    EXPECT_EQ(w->markedList(), (QList<std::uint32_t>{2, 3}));
    EXPECT_EQ(w->MarkedCount, 2);
    EXPECT_FALSE(w->Saved);
    EXPECT_FALSE(frame->Busy());

    ASSERT_TRUE(frame->menuItemEnabled(QStringLiteral("mnEditUndo")));
    // One call takes back both records. Saved is true again afterwards, since the report is once
    // more what its file holds.
    frame->mnEditUndoClick();
    EXPECT_EQ(column(w, "TIN"), (QStringList{"4040404040"}));
    EXPECT_TRUE(w->Saved);
}

TEST_F(CsvImportCommandTest, CancelOrAFileThatCannotBeTakenChangesNothing) {
    makeFrame();
    // A new report has no records and counts as saved, so a count of 0 and a true Saved at the end
    // show that none of the three attempts touched it.
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    user.files << csv(kSheet);
    int shown = 0;
    frame->csvImportDialog()->runner = [&](CsvImportDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    };
    frame->mnFileImportCsvClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w->tblData.recordCount(), 0u);
    // Undo steps are found by the name of the working copy. None here means that a cancelled
    // preview doesn't leave an empty step behind.
    EXPECT_FALSE(undoAvailable(w->WorkingCopyName));

    // No header the program knows: the preview says so and offers nothing to import.
    user.files << csv("a;b\n1;2\n");
    // It starts as the opposite of what is expected, so the test also fails if the preview isn't
    // shown at all.
    bool okEnabled = true;
    QString summary;
    frame->csvImportDialog()->runner = [&](CsvImportDialog& d) {
        okEnabled = d.btnOK->isEnabled();
        summary = d.lblSummary->text();
        return int(QDialog::Rejected);
    };
    frame->mnFileImportCsvClick();
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Ни один столбец"))) << summary.toStdString();

    // An empty file: the message box, no preview.
    user.files << csv("");
    // The first preview left this at 1; from 0, a preview of the empty file would show in the
    // count.
    shown = 0;
    // Were it called, it would return 1, which is QDialog::Accepted, so a preview shown by mistake
    // would go on to import.
    frame->csvImportDialog()->runner = [&](CsvImportDialog&) { return ++shown; };
    frame->mnFileImportCsvClick();
    EXPECT_EQ(shown, 0);
    // The messages add up over the whole test, so exactly one also shows that the cancelled sheet
    // and the one with unknown headers brought up no message box.
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("В файле нет строки заголовков."));
    EXPECT_EQ(w->tblData.recordCount(), 0u);
    EXPECT_TRUE(w->Saved);
}

TEST_F(CsvImportCommandTest, EscDuringTheImportLeavesTheReportAsItWas) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    QByteArray sheet = "TIN;S_NAR\n";
    // The numbers run from 1000000000 to 1000000499, all different and of ten digits, so that the
    // rows give the import work to be stopped in.
    for (int i = 0; i < 500; ++i) sheet += QByteArray::number(1000000000 + i) + ";1\n";
    user.files << csv(sheet);
    frame->csvImportDialog()->runner = [&](CsvImportDialog&) {
        // A timer of 0 fires only when events are next handled, which is after the runner has
        // returned and the import is under way. A click made here directly would come before there
        // was anything to stop.
        QTimer::singleShot(0, frame.get(), [this] { frame->btStop()->click(); });
        return int(QDialog::Accepted);
    };
    frame->mnFileImportCsvClick();
    EXPECT_EQ(w->tblData.recordCount(), 0u);
    EXPECT_EQ(w->MarkedCount, 0);
    // The records added before the stop are taken back without a trace: there is no step to undo,
    // and no redo that could bring half an import back.
    EXPECT_FALSE(undoAvailable(w->WorkingCopyName));
    EXPECT_FALSE(redoAvailable(w->WorkingCopyName));
    EXPECT_FALSE(frame->Busy());
    EXPECT_TRUE(w->Saved);
}

TEST_F(CsvImportCommandTest, ExportWritesTheMarkedOrAllRecordsInTheWindowsOrderForASpreadsheet) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, {{1, "2020202020", 10}, {2, "1010101010", 20}, {3, "0303030303", 30}});
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(frame->menuItemEnabled(QStringLiteral("mnFileExportCsv")));
    // Record 3 is marked before record 1, yet the file is expected to have 1 first: the export
    // goes by the window's order, not by the order of marking.
    w->setRecordMarked(3, true);
    w->setRecordMarked(1, true);
    const QString target = data(QStringLiteral("out.csv"));
    // The file is read anew at each call, because the second export writes over the first. The
    // result is the identification number of each record.
    auto linesOf = [&] {
        QFile f(target);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The three bytes are the UTF-8 byte order mark, by which a spreadsheet knows the
        // encoding. The last escape ends at N, which is no hexadecimal digit.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFNP;PERIOD;RIK;KOD;TYP;TABN;TIN;FULLNAME;"));
        QStringList tins;
        // The header goes with mid(1), and the piece after the last line break is empty and
        // skipped. Field 6, counted from zero, is TIN; a plain split finds it as long as no field
        // before it has a semicolon in it.
        for (const QByteArray& line : bytes.split('\n').mid(1))
            if (!line.isEmpty()) tins << QString::fromUtf8(line.split(';').value(6));
        return tins;
    };
    user.answers << MsgResult::Yes; // only the marked ones
    user.files << target;
    frame->mnFileExportCsvClick();
    ASSERT_EQ(user.saveRequests.size(), 1);
    EXPECT_EQ(user.saveRequests[0].proposedName, QStringLiteral("R.csv"));
    // Written as ="0303030303", a number is text to a spreadsheet; as bare digits it would be read
    // as a number and lose its leading zero.
    EXPECT_EQ(linesOf(), (QStringList{"=\"2020202020\"", "=\"0303030303\""}));

    // All of them, in the order of the identification numbers the window is sorted by.
    w->cbSort->setCurrentIndex(w->cbSort->findText(QStringLiteral("По иден. коду")));
    // Records 1 and 3 are still marked, so the three rows that follow show that the marks don't
    // count after No.
    user.answers << MsgResult::No;
    user.files << target;
    frame->mnFileExportCsvClick();
    EXPECT_EQ(linesOf(), (QStringList{"=\"0303030303\"", "=\"1010101010\"", "=\"2020202020\""}));

    // The file reads back into a new report as it was written.
    DocumentWindow* fresh = newReport();
    // The new report is now the active window, and that is the one the import adds to.
    ASSERT_NE(fresh, nullptr);
    user.files << target;
    // The boxes are left as the program matched them, since the export's headers are the field
    // names themselves. No refusals means that the ="..." form is understood on the way back.
    frame->csvImportDialog()->runner = [](CsvImportDialog& d) {
        EXPECT_TRUE(d.lstRefused->count() == 0);
        return int(QDialog::Accepted);
    };
    frame->mnFileImportCsvClick();
    EXPECT_EQ(column(fresh, "TIN"), (QStringList{"0303030303", "1010101010", "2020202020"}));
    // The incomes have moved with their numbers: 30.00 belongs to 0303030303, which was the third
    // record of the first report.
    EXPECT_EQ(column(fresh, "S_DOX"), (QStringList{"30.00", "20.00", "10.00"}));
    EXPECT_EQ(column(fresh, "FULLNAME"), (QStringList{"", QStringLiteral("Коваленко Марія"),
                                                      QStringLiteral("Шевчук Андрій")}));
}

// While the program shows a report, talver-cli reads it; nothing replaces it.
TEST_F(CsvImportCommandTest, TalverCliReadsAReportTheProgramHoldsAndCannotReplaceIt) {
    const QString path = data(QStringLiteral("R.3"));
    writeReport(path, {{1, "2020202020", 10}});
    makeFrame();
    ASSERT_NE(openReport(path), nullptr);
    // Runs the real command with the test's own home and gives back its exit code and all it
    // printed, standard output first and errors after it.
    auto cli = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TALVER_HOME", home->path());
        p.setProcessEnvironment(env);
        p.start(TALVER_CLI_PATH, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair(p.exitCode(),
                         QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    for (const char* command : {"export", "layout", "check"}) {
        const auto [status, text] = cli({QLatin1String(command), path});
        // Status 2 is what the failed save gives below. Other codes are let through, because this
        // is about whether the file could be read, not about what a command thinks of its
        // contents.
        EXPECT_NE(status, 2) << command << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("занят"))) << command;
    }
    // Taken while the window has the report open, so the comparison at the end covers just what
    // the command did.
    const QByteArray before = bytesOf(path);
    const QString other = data(QStringLiteral("OTHER.3"));
    writeReport(other, {{1, "1010101010", 5}});
    // The source is another report that no window holds, so it is the target that stops the
    // command, even with --force.
    const auto [status, text] = cli({"fix", other, "-o", path, "--force"});
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Не удается сохранить файл"))) << text.toStdString();
    EXPECT_EQ(bytesOf(path), before);
}
