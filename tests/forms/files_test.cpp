// The frame's file commands on real files: start-up tables, New, Open, conversion, Close,
// recovery of left-over working copies, and the command line.
#include "core/settings.h"
#include "forms/report_frame_fixture.h"
#include "storage/documents.h"
#include "storage/undo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

using namespace talver;
using namespace talver::test;

namespace {

// Expected caption of the warnings the frame raises under its own name. The refusals that begin
// with kOpenError come in a plain box, where the recorded caption is empty, so the two constants
// do not appear on the same message.
const QString kProgramCaption = QStringLiteral("Тальвер 1.0b");
// Compared byte for byte, with the line feed before the carriage return. The list of layout
// differences that can follow it separates its items with the same pair, whereas the recovery
// texts further down use \r\n.
const QString kOpenError = QStringLiteral("Ошибка открытия таблицы:\n\r");

// The rows cover three outcomes of the staff look-up: 2020202020 and 1010101010 are in the
// fixture's staff list, 3030303030 is not, and the last row has no number at all. The numbers are
// out of sequence too, so a view sorted by TIN differs from the stored order. Many tests count on
// exactly four records, so a change here shifts their expectations.
const std::vector<ReportRow> kFour = {
    {1, "2020202020", 1000, 150},
    {2, "3030303030", 2000.5, 300},
    {3, "1010101010", 300, 45},
    {4, "", 10, 1},
};

// Adds nothing to the shared fixture. The separate type gives these tests a suite name and serves
// as the base of the conversion, recovery and command line fixtures, which therefore work with the
// same home folder, scripted user and frame.
class FilesTest : public ReportFrameTest {};

} // namespace

// ------------------------------------------------------------------------------ start and exit

TEST_F(FilesTest, FirstStartAsksForTheStaffListAndCreatesEveryTable) {
    // The home is made without a staff list, which is what brings up the question. The answer has
    // to be queued before makeFrame(), because the question is asked while the frame starts.
    newHome(false);
    user.answers << MsgResult::Cancel;
    makeFrame();
    ASSERT_FALSE(frame->startFailed());
    ASSERT_EQ(user.messages.size(), 1);
    const RecordedMessage& q = user.messages[0];
    EXPECT_EQ(q.caption, QStringLiteral("Стравочник списочного состава не заполнен"));
    EXPECT_EQ(q.text,
              QStringLiteral("Справочник списочного состава не заполнен. Можно создать пустой "
                             "справочник,\rчтобы заполнить его вручную, или попробовать найти "
                             "этот файл на диске, если\rВы заполняли его для Вальдерон.\r\r<ОК> - "
                             "искать готовый справоник (рекомендуется)\r<Отмена> - создать пустой "
                             "справочник"));
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(q.buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(user.openRequests.isEmpty()); // Cancel: no search for another installation

    // Each table the start has to create, paired with the layout it must have. buf.dbf, the record
    // buffer, shares its layout with the windows' working copies, so records can pass between them
    // field for field.
    const struct {
        const char* file;
        const TableLayout& layout;
    } tables[] = {{"spr.dbf", StaffLayout()},
                  {"ozn.dbf", IncomeKindLayout()},
                  {"lgt.dbf", BenefitLayout()},
                  {"buf.dbf", WorkingLayout()}};
    for (const auto& t : tables) {
        const QString path = home->filePath(QLatin1String(t.file));
        ASSERT_TRUE(QFileInfo::exists(path)) << t.file;
        // The frame holds them open: look at a copy.
        const QString copy = home->filePath(QStringLiteral("copy.dbf"));
        // QFile::copy refuses to overwrite, and every pass uses the same copy name. Without this
        // removal the second table would fail at the copy.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        QString differences;
        EXPECT_TRUE(CheckTableLayout(copy, t.layout, differences))
            << t.file << " " << differences.toStdString();
        dbf::Table table;
        table.open(copy.toStdString());
        EXPECT_EQ(table.recordCount(), 0u) << t.file;
    }
    // order() gives the number of the active tag and tagName() turns it into a name, so the check
    // does not depend on the position at which the tags were created.
    EXPECT_EQ(frame->referenceTables().tblSpr.tagName(frame->referenceTables().tblSpr.order()),
              "KOD_F");

    // Closing sorts the files into two groups: the record buffer and the staff index are temporary
    // and go, while the three reference tables stay for the next start. The message count still
    // being one afterwards shows that the exit asked nothing.
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(QFileInfo::exists(home->filePath(QStringLiteral("buf.dbf"))));
    EXPECT_FALSE(QFileInfo::exists(home->filePath(QStringLiteral("spr.nsx"))));
    for (const char* kept : {"spr.dbf", "ozn.dbf", "lgt.dbf"})
        EXPECT_TRUE(QFileInfo::exists(home->filePath(QLatin1String(kept)))) << kept;
    EXPECT_EQ(user.messages.size(), 1);
}

// ------------------------------------------------------------------------------------ New

TEST_F(FilesTest, NewDocumentsAreNumberedAndNeverReuseANumber) {
    makeFrame();
    DocumentWindow* first = newReport();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Форма 1ДФ - новый файл 1"));
    EXPECT_TRUE(first->IsNewDocument);
    // An empty new document counts as saved, so closing it without typing anything raises no
    // question.
    EXPECT_TRUE(first->Saved);
    EXPECT_EQ(first->DocumentFileName, frame->workFolder() + QStringLiteral("NONAME1.DBF"));
    EXPECT_EQ(first->tblData.recordCount(), 0u);
    EXPECT_FALSE(QFileInfo::exists(first->DocumentFileName)); // written only by a save

    // NONAME1.DBF is not on disk at this point, so a search of the folder alone would hand out the
    // same name again. The second window has to get its number from what the frame has already
    // given out.
    DocumentWindow* second = newReport();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Форма 1ДФ - новый файл 2"));
    // Two windows never share a future file.
    EXPECT_EQ(second->DocumentFileName, frame->workFolder() + QStringLiteral("NONAME2.DBF"));

    // One window is left after this, yet the next title carries 3. The number therefore comes from
    // a running count and not from the number of open windows. settle() lets the events of the
    // close run before the list is counted.
    frame->mnFileCloseClick();
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    DocumentWindow* third = newReport();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->windowTitle(), QStringLiteral("Форма 1ДФ - новый файл 3"));
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(FilesTest, NewWithEveryNonameFileTakenSaysSoAndOpensNothing) {
    makeFrame();
    // The numbers 1 to 99 are all taken, in alternating case: NONAME1.DBF, noname2.dbf,
    // NONAME3.DBF and so on. On a case-sensitive file system an exact comparison would find
    // NONAME2.DBF free and create a second file differing in case alone.
    for (int n = 1; n <= 99; ++n) {
        // Existence does not depend on the letter case.
        const QString name =
            (n % 2 ? QStringLiteral("NONAME%1.DBF") : QStringLiteral("noname%1.dbf")).arg(n);
        writeBytes(frame->workFolder() + name, "x");
    }
    frame->mnFileNewClick();
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, kProgramCaption);
    EXPECT_EQ(user.messages[0].text,
              QStringLiteral("Не удается создать очередной безымянный файл."));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Warning);
    // The refusal must come without a working copy being left in TEMP, where a later start would
    // look for unsaved tables.
    EXPECT_TRUE(filesIn(temp()).isEmpty());
}

// ----------------------------------------------------------------------------------- Open

TEST_F(FilesTest, OpenLoadsTheReportAndLooksUpTheStaff) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    // Taken before the frame exists, so that the comparison at the end covers everything that
    // opening does to the file.
    const QByteArray before = bytesOf(path);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(user.messages.isEmpty());

    ASSERT_EQ(user.openRequests.size(), 1);
    EXPECT_EQ(user.openRequests[0].folder, frame->workFolder());
    // Descriptions and patterns alternate between the bars. The second entry is described as
    // noname*.* but its pattern is noname*.dbf, so the two must not be made equal without meaning
    // to change what the dialog lists.
    EXPECT_EQ(user.openRequests[0].filter,
              QStringLiteral("Формы 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Файлы без имени "
                             "(noname*.*)|noname*.dbf|Базы данных (*.dbf)|*.dbf|Все файлы "
                             "(*.*)|*.*"));
    EXPECT_TRUE(user.openRequests[0].mustExist);

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ 'R.1'"));
    EXPECT_FALSE(w->IsNewDocument);
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(w->DocumentFileName, path);
    ASSERT_EQ(w->tblData.recordCount(), 4u);
    EXPECT_EQ(w->model()->rowCount(), 4);
    // Joining with a bar makes empty cells visible: four rows give three bars, and the bar at the
    // end stands for the blank fourth TIN. In the next line "203||17|" means found, unknown,
    // found, blank, in the order of kFour.
    EXPECT_EQ(column(w, "TIN").join('|'), QStringLiteral("2020202020|3030303030|1010101010|"));
    EXPECT_EQ(column(w, "TABN").join('|'), QStringLiteral("203||17|"));
    EXPECT_EQ(column(w, "FULLNAME").join('|'), QStringLiteral("Шевчук Андрій||Коваленко Марія|"));
    // Unknown and blank TINs get blanks of the full width.
    w->tblData.go(2);
    // column() gives trimmed text, so the checks above cannot tell a blank field from a missing
    // one. These read the raw field: 6 blanks for TABN and 30 for FULLNAME, the whole widths.
    EXPECT_EQ(w->tblData.getString("TABN"), std::string(6, ' '));
    EXPECT_EQ(w->tblData.getString("FULLNAME"), std::string(30, ' '));
    // Every report field came over as it was stored.
    dbf::Table source;
    // The open window keeps its hold on the report, so the stored values are read from a copy of
    // the file.
    const QString copy = home->filePath(QStringLiteral("source.dbf"));
    ASSERT_TRUE(QFile::copy(path, copy));
    source.open(copy.toStdString());
    // Records of a table are numbered from 1, while rows of the model and of column() start at 0.
    // Record 2 here is row 1 there.
    for (std::uint32_t r = 1; r <= 4; ++r) {
        source.go(r);
        w->tblData.go(r);
        // The loop runs over the report's own layout. TABN and FULLNAME exist in the working copy
        // alone, filled from the staff list, and have nothing in the source to be compared with.
        for (const FieldSpec& f : ReportLayout())
            EXPECT_EQ(w->tblData.getString(f.name), source.getString(f.name)) << f.name << r;
    }
    // The working copy lives in TEMP; the report itself is untouched.
    EXPECT_EQ(QFileInfo(w->WorkingCopyName).absoluteDir(), QDir(temp()));
    // The name has a meaning for later starts: files of the form tbl*.tmp are offered for recovery
    // by ScanForUnsavedTables(), while new*.tmp files are deleted unasked.
    EXPECT_TRUE(QFileInfo(w->WorkingCopyName).fileName().startsWith(QLatin1String("tbl")));
    EXPECT_TRUE(w->WorkingCopyName.endsWith(QLatin1String(".tmp")));
    EXPECT_EQ(bytesOf(path), before);
    // The staff list is back in its identification-number order.
    ReferenceTables& refs = frame->referenceTables();
    EXPECT_EQ(refs.tblSpr.order(), refs.sprOrders.kod);
}

TEST_F(FilesTest, OpeningTheSameFileAgainSaysItIsOpen) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    makeFrame();
    ASSERT_NE(openReport(path), nullptr);
    // Through the menu, a file already open in one of the frame's own windows gets this warning. A
    // file held by another program gives the "file in use" text under kOpenError instead, and the
    // command line gives a sharing error, so the three cases are told apart by their messages.
    EXPECT_EQ(openReport(path), nullptr);
    EXPECT_EQ(frame->documents().size(), 1);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, kProgramCaption);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Таблица уже открыта."));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Warning);
}

TEST_F(FilesTest, CancelledOpenDialogOpensNothing) {
    makeFrame();
    frame->mnFileOpenClick(); // the script has no file: Cancel
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
}

TEST_F(FilesTest, FilesThatCannotBeReportsAreRefusedAndLeftAsTheyWere) {
    QByteArray report;
    {
        // One good report is written and read back as bytes, so the cut cases are damaged in a
        // single respect. Its header takes 32 + 15 * 32 + 1 = 513 bytes, which 100 bytes do not
        // cover. Four records of 101 bytes and the end mark make 918 bytes in all; without the
        // last 200 there are 205 bytes after the header, room for two records where the header
        // claims four.
        const QString scratch = home->filePath(QStringLiteral("scratch.dbf"));
        writeReport(scratch, kFour);
        report = bytesOf(scratch);
        QFile::remove(scratch);
    }
    // Each case creates its file through make and states the whole message expected. %1 stands for
    // the full path, known when the case runs; the cases that compare layouts name no file and
    // have no placeholder.
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        QString expected;
    } cases[] = {
        // A file that cannot be read at all: the reason, naming the file (%1).
        {"text.1", [](const QString& p) { writeBytes(p, "This is a letter, not a table.\r\n"); },
         kOpenError + QStringLiteral("Файл не является таблицей DBF: %1")},
        {"empty.1", [](const QString& p) { writeBytes(p, QByteArray()); },
         kOpenError + QStringLiteral("Файл не является таблицей DBF: %1")},
        {"header-cut.1", [&](const QString& p) { writeBytes(p, report.left(100)); },
         kOpenError + QStringLiteral("Таблица DBF повреждена: %1 (заголовок длиннее файла)")},
        {"records-cut.1",
         [&](const QString& p) { writeBytes(p, report.left(report.size() - 200)); },
         kOpenError + QStringLiteral("Таблица DBF повреждена: %1 (число записей 4 больше, чем "
                                     "помещается в файле)")},
        {"fifo.1", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p), 0600), 0); },
         kOpenError + QStringLiteral("Не удалось открыть файл %1: это не обычный файл")},
        {"staff.1", [](const QString& p) { writeStaff(p); },
         kOpenError + QStringLiteral("  - количество полей\n\r  - названия полей\n\r  - тип "
                                     "полей\n\r  - размер полей")},
        {"wide-tin.1",
         [](const QString& p) {
             // Starts from the old layout, which would be offered for conversion, and alters one
             // width. Count, names and types of the fields still match, so the message has to list
             // the size difference alone, in contrast to the staff table, which differs in all
             // four respects.
             TableLayout layout = OldReportLayout();
             for (FieldSpec& f : layout)
                 if (std::string(f.name) == "TIN") f.width = 12;
             ASSERT_TRUE(CreateTableFromLayout(p, layout));
         },
         kOpenError + QStringLiteral("  - размер полей")},
    };
    makeFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = data(QLatin1String(c.name));
        c.make(path);
        // Opening a FIFO to read its bytes would wait for a writer that does not come and hang the
        // test, so its content is neither taken before nor compared after. The program itself must
        // recognise it without blocking too.
        const bool fifo = QFileInfo(path).fileName().startsWith(QLatin1String("fifo"));
        const QByteArray before = fifo ? QByteArray() : bytesOf(path);
        // Clears what the previous case recorded, so that the count of one message below belongs
        // to this case.
        user.clear();
        EXPECT_EQ(openReport(path), nullptr);
        EXPECT_TRUE(frame->documents().isEmpty());
        ASSERT_EQ(user.messages.size(), 1);
        // arg() is applied where there is a placeholder, because Qt prints a warning when it is
        // called on a text without one.
        const QString expected =
            c.expected.contains(QLatin1String("%1")) ? c.expected.arg(path) : c.expected;
        EXPECT_EQ(user.messages[0].text.toStdString(), expected.toStdString());
        EXPECT_TRUE(user.messages[0].caption.isEmpty()); // a plain box: the program's title
        EXPECT_EQ(user.messages[0].icon, MsgIcon::None);
        if (!fifo) {
            EXPECT_EQ(bytesOf(path), before);
        }
        // A refused file must leave nothing for the next start to offer as an unsaved table. The
        // check after it shows that no conversion target was created either, which matters for the
        // case close to the old layout.
        EXPECT_EQ(filesIn(temp()), QStringList());
        EXPECT_EQ(
            filesIn(frame->workFolder()).filter(QStringLiteral("NONAME"), Qt::CaseInsensitive),
            QStringList());
    }
}

// What the program keeps for itself holds the reports' data: TEMP is the user's alone, and so
// are the working copies, their snapshots and the record buffer, whatever the umask lets others.
TEST_F(FilesTest, WorkingCopiesSnapshotsAndTheBufferArePrivate) {
    // Under a mask of 022 a file created with the usual mode comes out as 0644 and a folder as
    // 0755. The 0600 and 0700 expected below can then come from nothing but modes the program sets
    // itself. The mask has to be in place before makeFrame(), which creates TEMP and the buffer.
    const mode_t mask = ::umask(022);
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    // The undo snapshot exists once a bulk command has run, so a record is marked and deleted
    // through the menu. The record count dropping from 4 to 3 confirms that the command really
    // took place before the snapshot's mode is looked at.
    w->setRecordMarked(2, true);
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditDel")));
    ASSERT_EQ(w->tblData.recordCount(), 3u);
    // Gives the permission bits without the file type. A file that cannot be examined yields 0,
    // which matches none of the expected modes, so a missing file fails the test instead of
    // passing unnoticed.
    auto modeOf = [](const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    EXPECT_EQ(modeOf(temp()), 0700u);
    EXPECT_EQ(modeOf(w->WorkingCopyName), 0600u);
    EXPECT_EQ(modeOf(UndoTableFile(w->WorkingCopyName)), 0600u);
    EXPECT_EQ(modeOf(home->filePath(QStringLiteral("buf.dbf"))), 0600u);
    ::umask(mask);
}

// The session's end posts the edit still pending, asks nothing and keeps the working copy.
TEST_F(FilesTest, TheSessionsEndPostsThePendingEditAndAsksNothing) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    w->tblData.go(2);
    // Leaves the record in edit mode with a changed field and no post. Until something posts it,
    // the value exists in memory alone, as the check on the working copy's bytes confirms.
    w->tblData.edit();
    w->tblData.setDouble("S_DOX", 98765.43);
    const QString copy = w->WorkingCopyName;
    ASSERT_FALSE(bytesOf(copy).contains("98765.43"));
    user.clear();
    // Unlike close(), this path must not wait for an answer: the window is edited and yet no
    // question appears. The change survives because the working copy stays in TEMP, where the next
    // start can offer it.
    frame->EndSession();
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    // Numbers are stored in a DBF file as text, so the digits can be searched for directly in the
    // bytes.
    EXPECT_TRUE(bytesOf(copy).contains("98765.43"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    // The session's end also writes the settings; the section of the main window is taken as the
    // sign of it.
    EXPECT_TRUE(bytesOf(ini()).contains("[MainWindow]"));
}

TEST_F(FilesTest, FileHeldByAnotherProgramIsRefusedUntouched) {
    const QString path = data(QStringLiteral("HELD.1"));
    writeReport(path, kFour);
    const QByteArray before = bytesOf(path);
    makeFrame();
    dbf::Table holder; // another program has the file open
    holder.open(path.toStdString());
    EXPECT_EQ(openReport(path), nullptr);
    EXPECT_TRUE(frame->documents().isEmpty());
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text,
              kOpenError + QStringLiteral("Файл занят другой программой: ") + path);
    EXPECT_EQ(filesIn(temp()), QStringList());
    holder.close();
    EXPECT_EQ(bytesOf(path), before);

    // Once the other program lets go, the file opens.
    user.clear();
    // The same frame tries again, which shows that the refused attempt left neither a hold on the
    // file nor an entry making it look open.
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tblData.recordCount(), 4u);
}

TEST_F(FilesTest, NoRoomForAWorkingCopySaysSoTwice) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    const QByteArray before = bytesOf(path);
    // This
    makeFrame();
    // A file where the TEMP folder should be: no temporary name can be had.
    ASSERT_TRUE(QDir(temp()).removeRecursively());
    writeBytes(home->filePath(QStringLiteral("TEMP")), "in the way");
    EXPECT_EQ(openReport(path), nullptr);
    EXPECT_TRUE(frame->documents().isEmpty());
    // Two levels report in turn: first the one that could not get a temporary name, then the open
    // command that failed because of it. Both are warnings under the program's caption, unlike the
    // plain boxes used for unreadable files.
    ASSERT_EQ(user.messages.size(), 2);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Ошибка создания временного файла tbl"));
    EXPECT_EQ(user.messages[1].text, QStringLiteral("Ошибка открытия таблицы"));
    for (const RecordedMessage& m : user.messages) {
        EXPECT_EQ(m.caption, kProgramCaption);
        EXPECT_EQ(m.icon, MsgIcon::Warning);
    }
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(FilesTest, ReportWithoutRecordsOpensAnEmptyWindow) {
    const QString path = data(QStringLiteral("EMPTY.2"));
    writeReport(path, {});
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(w->tblData.recordCount(), 0u);
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_TRUE(w->pnlGrid->isVisible());
    // With no records there are no steps of progress to make, but the operation must still be
    // ended. A frame left busy would ignore later file commands and refuse to close.
    EXPECT_FALSE(frame->Busy());
}

TEST_F(FilesTest, StopWhileLoadingDiscardsTheWindowSilently) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    const QByteArray before = bytesOf(path);
    makeFrame();
    // Esc reaches the stop button while the load lets events through.
    QTimer::singleShot(0, frame.get(), [this] { frame->btStop()->click(); });
    EXPECT_EQ(openReport(path), nullptr);
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_FALSE(frame->Busy());
    // A stopped load has to undo its progress display as a finished one does: the frame is idle
    // and the stop button hidden again.
    EXPECT_FALSE(frame->btStop()->isVisible());
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(filesIn(temp()), QStringList());
    // The file is free: the next try opens it whole.
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tblData.recordCount(), 4u);
}

// -------------------------------------------------------------------------------- Old layout

class FilesConvertTest : public FilesTest,
                         public ::testing::WithParamInterface<std::pair<bool, bool>> {};

TEST_P(FilesConvertTest, OldLayoutIsConvertedIntoANewNonameFile) {
    const auto [paid, accrued] = GetParam();
    // Written before the frame is created. The code comes back as KOD in both converted records.
    writeCompanyCode(ini(), QStringLiteral("12345678"));
    const QString old = data(QStringLiteral("OLD.DBF"));
    // The fifth value of a row returns as PERIOD, 3 in both records, and the sixth as OZNAKA: left
    // out in the first row, which gives 0, and set to 1 in the second.
    writeReport(old, {{1, "2020202020", 1000.25, 150.5, 3}, {2, "3030303030", 40, 6, 3, 1}},
                OldReportLayout());
    const QByteArray before = bytesOf(old);
    // A NONAME file of the user's is never the target.
    writeBytes(data(QStringLiteral("noname1.dbf")), "mine");
    makeFrame();
    // The first argument accepts the conversion, the other two say where the amounts go. The frame
    // receives a plain pointer, so the object has to live as long as any open that may ask it.
    ScriptedChoice choice(true, paid, accrued);
    frame->setConvertChoice(&choice);

    DocumentWindow* w = openReport(old);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(choice.asked, 1);
    EXPECT_TRUE(user.messages.isEmpty());
    // Number 1 belongs to the user's noname1.dbf in lower case, so the target becomes NONAME2.DBF.
    // The title names both files, while the short caption, used in questions about the window,
    // names the new one.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NONAME2.DBF (преобразован из OLD.DBF)"));
    EXPECT_EQ(w->shortCaption(), QStringLiteral("NONAME2.DBF"));
    const QString converted = frame->workFolder() + QStringLiteral("NONAME2.DBF");
    EXPECT_EQ(w->DocumentFileName, converted);
    // The converted file is already on disk when the window appears. The window therefore counts
    // as a loaded and saved report, and closing it untouched asks nothing.
    EXPECT_FALSE(w->IsNewDocument);
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(bytesOf(old), before);
    EXPECT_EQ(bytesOf(data(QStringLiteral("noname1.dbf"))), QByteArray("mine"));

    ASSERT_TRUE(QFileInfo::exists(converted));
    const FileRecords file = readRecords(
        converted, {"NP", "PERIOD", "RIK", "KOD", "TYP", "TIN", "S_NAR", "S_DOX", "S_TAXN",
                    "S_TAXP", "OZN_DOX", "D_PRIYN", "D_ZVILN", "OZN_PILG", "OZNAKA"});
    // The converted file must have the fields of the current report layout, in that order and with
    // none left over from the old one.
    QStringList names;
    for (const FieldSpec& f : ReportLayout()) names << QLatin1String(f.name);
    EXPECT_EQ(file.fields, names);
    // The old layout has one sum and one tax; the choice decides which columns receive them. With
    // paid alone, S_DOX is 1000.25 and S_TAXP 150.50 while S_NAR and S_TAXN stay blank. With both,
    // each amount is written twice, and with neither, all four are blank. An unused column is
    // blank, not 0.00.
    const QString sumDox = paid ? QStringLiteral("1000.25") : QString();
    const QString sumNar = accrued ? QStringLiteral("1000.25") : QString();
    const QString taxP = paid ? QStringLiteral("150.50") : QString();
    const QString taxN = accrued ? QStringLiteral("150.50") : QString();
    ASSERT_EQ(file.rows.size(), 2);
    EXPECT_EQ(file.rows[0], (QStringList{"1", "3", "2024", "12345678", "0", "2020202020", sumNar,
                                         sumDox, taxN, taxP, "1", "", "", "2", "0"}));
    // The first row has pinned down the amounts. Here the leading fields and OZNAKA, the last one,
    // are enough to show that values are taken from each record and not repeated from the first.
    EXPECT_EQ(file.rows[1].mid(0, 6),
              (QStringList{"2", "3", "2024", "12345678", "0", "3030303030"}));
    EXPECT_EQ(file.rows[1].last(), QStringLiteral("1"));
    // The window shows the converted file.
    EXPECT_EQ(w->tblData.recordCount(), 2u);
    EXPECT_EQ(column(w, "KOD").join('|'), QStringLiteral("12345678|12345678"));
    EXPECT_EQ(column(w, "FULLNAME").first(), QStringLiteral("Шевчук Андрій"));
}

// All four combinations run, including neither box ticked, which is accepted and gives a report
// without amounts.
INSTANTIATE_TEST_SUITE_P(FilesEachChoice, FilesConvertTest,
                         ::testing::Values(std::pair{true, false}, std::pair{false, true},
                                           std::pair{true, true}, std::pair{false, false}));

TEST_F(FilesTest, CancelledConversionOpensNothing) {
    const QString old = data(QStringLiteral("OLD.DBF"));
    writeReport(old, {{1, "2020202020", 10, 1}}, OldReportLayout());
    const QByteArray before = bytesOf(old);
    makeFrame();
    ScriptedChoice choice(false, true, false);
    frame->setConvertChoice(&choice);
    EXPECT_EQ(openReport(old), nullptr);
    EXPECT_EQ(choice.asked, 1);
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(bytesOf(old), before);
    // The question comes before the target is created: after Cancel the work folder holds the old
    // file and no NONAME file.
    EXPECT_EQ(filesIn(frame->workFolder()), QStringList{QStringLiteral("OLD.DBF")});
    EXPECT_EQ(filesIn(temp()), QStringList());
}

TEST_F(FilesTest, ConversionWithoutAFreeNonameNumberOpensNothing) {
    const QString old = data(QStringLiteral("OLD.DBF"));
    writeReport(old, {{1, "2020202020", 10, 1}}, OldReportLayout());
    makeFrame();
    // Every number is used up after the start, so the open gets as far as looking for a name and
    // fails there.
    for (int n = 1; n <= 99; ++n) writeBytes(data(QStringLiteral("NONAME%1.DBF").arg(n)), "x");
    ScriptedChoice choice(true, true, false);
    frame->setConvertChoice(&choice);
    EXPECT_EQ(openReport(old), nullptr);
    EXPECT_TRUE(frame->documents().isEmpty());
    // New warns when the numbers run out; the conversion in the same position gives up in silence.
    // The files that occupy the names must keep their content, as checked next.
    EXPECT_TRUE(user.messages.isEmpty());
    for (int n = 1; n <= 99; ++n)
        EXPECT_EQ(bytesOf(data(QStringLiteral("NONAME%1.DBF").arg(n))), QByteArray("x")) << n;
    EXPECT_EQ(filesIn(temp()), QStringList());
}

TEST_F(FilesTest, ConversionQuestionDialogStartsFromItsDefaultsEachTime) {
    const QString old = data(QStringLiteral("OLD.DBF"));
    writeReport(old, {{1, "2020202020", 10, 1}}, OldReportLayout());
    makeFrame();
    // This is the frame's real dialog. No scripted choice is set in this test, so the open goes
    // through it.
    ConvertQuestionDialog* dialog = frame->convertQuestion();
    ASSERT_NE(dialog, nullptr);
    QStringList seen;
    // Opening blocks while the dialog is shown, so the answer must be scheduled beforehand. The
    // timer fires after this lambda has returned; its parameters are therefore captured by value,
    // while seen and dialog belong to the test and may be captured by reference.
    auto answer = [&](bool tickAccrued, QPushButton* ConvertQuestionDialog::*button) {
        QTimer::singleShot(0, dialog, [&, tickAccrued, button] {
            // Records the state before touching anything, as title, visible, cbP, cbN. "1 1 0"
            // after the title means shown, with cbP ticked and cbN clear.
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(dialog->windowTitle())
                        .arg(int(dialog->isVisible()))
                        .arg(int(dialog->cbP->isChecked()))
                        .arg(int(dialog->cbN->isChecked()));
            // Leaves the boxes the other way round from their defaults. If the dialog kept its
            // state, the second showing would record "1 0 1", so equal entries prove that it is
            // reset each time.
            dialog->cbP->setChecked(false);
            dialog->cbN->setChecked(tickAccrued);
            (dialog->*button)->click();
        });
    };
    answer(true, &ConvertQuestionDialog::btnOk);
    DocumentWindow* w = openReport(old);
    ASSERT_NE(w, nullptr);
    w->tblData.go(1);
    // cbN sends the sum to S_NAR and cbP to S_DOX. With the first ticked and the second cleared,
    // 10 lands in S_NAR and the other column stays blank.
    EXPECT_EQ(w->tblData.getTrimmed("S_NAR"), "10.00");
    EXPECT_TRUE(w->tblData.isBlank("S_DOX"));

    answer(false, &ConvertQuestionDialog::btnCancel);
    EXPECT_EQ(openReport(old), nullptr);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Преобразование файла 1 1 0"),
                                 QStringLiteral("Преобразование файла 1 1 0")}));
    EXPECT_EQ(frame->documents().size(), 1);
}

// ---------------------------------------------------------------------------------- Close

TEST_F(FilesTest, ClosingAnUntouchedWindowAsksNothingAndLeavesTheFile) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    const QByteArray before = bytesOf(path);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    // The name is kept in a local because the window object must not be used once the close has
    // gone through.
    const QString copy = w->WorkingCopyName;
    ASSERT_TRUE(QFileInfo::exists(copy));
    // The snapshots of undo live beside it and go with it.
    for (const QString& companion : CompanionFiles(copy))
        if (!QFileInfo::exists(companion)) writeBytes(companion, "snapshot");
    // Eight files: the working copy and its seven companions. Those that opening did not create
    // are filled in above, so the close has a full set to remove.
    ASSERT_EQ(filesIn(temp()).size(), 8);

    frame->mnFileCloseClick();
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(filesIn(temp()), QStringList());
    // The report is free again for other programs.
    dbf::Table other;
    // Opening throws when the file is in use, so this shows that closing the window gave up its
    // hold on the report.
    EXPECT_NO_THROW(other.open(path.toStdString()));
}

TEST_F(FilesTest, ClosingAnEditedWindowAsksWithItsShortCaption) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    const QByteArray before = bytesOf(path);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    // Goes through the grid as a user would, with row 0 being the first record. Unlike a direct
    // write to the table, this clears Saved and so leads to the question on closing.
    type(w, 0, "S_DOX", QStringLiteral("777"));
    ASSERT_FALSE(w->Saved);

    // Cancel: the window stays as it was.
    user.answers << MsgResult::Cancel;
    frame->mnFileCloseClick();
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Форма 1ДФ 'R.1'"));
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Файл был изменен. Сохранить изменения?"));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(user.messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(QFileInfo::exists(w->WorkingCopyName));
    EXPECT_EQ(bytesOf(path), before);

    // No: closed, the report as it was, the working copy gone.
    user.answers << MsgResult::No;
    // The same change raises the question a second time, since the Cancel before it changed
    // nothing. That makes two messages in total.
    frame->mnFileCloseClick();
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_EQ(user.messages.size(), 2);
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(filesIn(temp()), QStringList());
}

TEST_F(FilesTest, YesOnCloseSavesTheReportFirst) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    type(w, 0, "S_DOX", QStringLiteral("777"));
    // The answer leads from the question to an ordinary save and then to the close. The record
    // count and the TEMP check afterwards show that the report was written whole before the
    // working copy was deleted.
    user.answers << MsgResult::Yes;
    frame->mnFileCloseClick();
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(user.saveRequests.isEmpty()); // a loaded report saves to its own file
    const FileRecords file = readRecords(path, {"NP", "S_DOX"});
    ASSERT_EQ(file.rows.size(), 4);
    EXPECT_EQ(file.rows[0], (QStringList{"1", "777.00"}));
    EXPECT_EQ(filesIn(temp()), QStringList());
}

TEST_F(FilesTest, YesOnCloseOfANewDocumentGoesThroughSaveAs) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    // A new document has no records, so a row is appended first; typing into it is what makes the
    // window unsaved.
    w->appendRow();
    type(w, 0, "TIN", QStringLiteral("1010101010"));
    ASSERT_FALSE(w->Saved);

    // The dialog cancelled: nothing saved, the window stays.
    user.answers << MsgResult::Yes;
    // Yes is queued but no file name, and the script takes a missing name as a cancelled dialog.
    // The refusal has to travel back from Save as through the save to the close, or the row typed
    // would be lost with the window.
    frame->mnFileCloseClick();
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    ASSERT_EQ(user.saveRequests.size(), 1);
    EXPECT_EQ(user.saveRequests[0].title, QStringLiteral("Сохранить как..."));
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->tblData.recordCount(), 1u);

    // A name chosen: saved there, then closed.
    const QString target = data(QStringLiteral("MINE.1"));
    // Two queues are served in this round: the message box takes the answer and the file dialog
    // takes the name. Both must be filled before the command runs.
    user.answers << MsgResult::Yes;
    user.files << target;
    frame->mnFileCloseClick();
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    const FileRecords file = readRecords(target, {"TIN"});
    EXPECT_EQ(file.rows, (QList<QStringList>{{"1010101010"}}));
    EXPECT_EQ(user.messages.size(), 2);
}

TEST_F(FilesTest, CloseAllAsksOnlyTheEditedWindows) {
    const QString a = data(QStringLiteral("A.1")), b = data(QStringLiteral("B.1"));
    writeReport(a, kFour);
    writeReport(b, kFour);
    const QByteArray aBefore = bytesOf(a);
    makeFrame();
    DocumentWindow* wa = openReport(a);
    ASSERT_NE(wa, nullptr);
    ASSERT_NE(openReport(b), nullptr);
    ASSERT_NE(newReport(), nullptr);
    // Of the three windows, A is edited, B is untouched and the third is new and empty. One answer
    // is queued, and one message is expected, with A's caption.
    type(wa, 0, "S_DOX", QStringLiteral("3"));
    user.answers << MsgResult::No;
    frame->mnFileCloseAllClick();
    settle();
    EXPECT_TRUE(frame->documents().isEmpty());
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Форма 1ДФ 'A.1'"));
    EXPECT_EQ(bytesOf(a), aBefore);
    EXPECT_EQ(filesIn(temp()), QStringList());
}

TEST_F(FilesTest, CancelInOneWindowStopsTheShutdown) {
    const QString a = data(QStringLiteral("A.1")), b = data(QStringLiteral("B.1"));
    writeReport(a, kFour);
    writeReport(b, kFour);
    const QByteArray aBefore = bytesOf(a), bBefore = bytesOf(b);
    makeFrame();
    DocumentWindow* wa = openReport(a);
    DocumentWindow* wb = openReport(b);
    ASSERT_TRUE(wa && wb);
    type(wa, 1, "S_DOX", QStringLiteral("1"));
    type(wb, 1, "S_DOX", QStringLiteral("2"));

    // The bottom window (A) is asked first; No lets it go, Cancel in B stops the exit.
    user.answers << MsgResult::No << MsgResult::Cancel;
    // close() reports the refusal by returning false. A has already gone by then, so wa must not
    // be used below; the checks go through wb and the list of windows.
    EXPECT_FALSE(frame->close());
    settle();
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(user.messages.size(), 2);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Форма 1ДФ 'A.1'"));
    EXPECT_EQ(user.messages[1].caption, QStringLiteral("Форма 1ДФ 'B.1'"));
    ASSERT_EQ(frame->documents().size(), 1);
    EXPECT_EQ(frame->documents()[0], wb);
    EXPECT_FALSE(wb->Saved);
    // The program goes on: the reference tables and the buffer are still there.
    EXPECT_TRUE(frame->referenceTables().tblSpr.isOpen());
    EXPECT_TRUE(QFileInfo::exists(home->filePath(QStringLiteral("buf.dbf"))));
    EXPECT_EQ(bytesOf(a), aBefore);
    EXPECT_EQ(bytesOf(b), bBefore);

    // A is gone, so the second attempt has a single question to ask.
    user.answers << MsgResult::No;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(filesIn(temp()), QStringList());
}

TEST_F(FilesTest, ShutdownStopsWhenTheSaveAsOfANewDocumentIsCancelled) {
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    w->appendRow();
    type(w, 0, "TIN", QStringLiteral("2020202020"));
    user.answers << MsgResult::Yes; // save, then the dialog is cancelled
    // The cancelled file dialog must count like Cancel in the question itself. The frame stays
    // visible and the window keeps both its row and its working copy.
    EXPECT_FALSE(frame->close());
    settle();
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(frame->documents().size(), 1);
    EXPECT_EQ(user.saveRequests.size(), 1);
    EXPECT_EQ(w->tblData.recordCount(), 1u);
    EXPECT_TRUE(QFileInfo::exists(w->WorkingCopyName));
}

// A folder copied from another program holds its index files beside the reports: the report
// opens and saves, and the file beside it stays as it was. A damaged index of the working copy's
// own gives way to tags built afresh, without a word.
TEST_F(FilesTest, IndexFilesBesideAReportAreNotReadAndTheWorkingCopysOwnAreRebuilt) {
    const QString path = data(QStringLiteral("DA261401.1"));
    writeReport(path, kFour);
    // Shares its base name with the report, so an index name derived from the report's path would
    // lead straight to it.
    const QString nsx = data(QStringLiteral("DA261401.nsx"));
    const QByteArray foreign("\x01\x02 DA261401 index of another program");
    writeBytes(nsx, foreign);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr) << user.texts().join('|').toStdString();
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    w->cbSort->setCurrentIndex(2); // by TIN
    // Number 0 stands for the natural order, so a positive number confirms that sorting took
    // effect. It is kept to show that undo returns to the same order even though the tags are
    // built again.
    const int order = w->tblData.order();
    ASSERT_GT(order, 0);

    // Read in sorted order and before the edit, so it can be compared with the same column once
    // undo has restored both the values and the order.
    const QStringList sums = column(w, "S_DOX");
    TakeUndoSnapshot(w->tblData, w->Saved); // as a bulk change does
    w->reloadTable(w->tagOrders());
    // Spoils the index of the snapshot with a tag over a field the table does not have. Undo
    // brings the snapshot's files back together, so this is the index the restored table meets. It
    // has to be replaced with five usable tags and no message.
    writeBytes(UndoIndexFile(w->WorkingCopyName), "TALVER NSX 1\nTOP\tNOSUCHFIELD\n");
    type(w, 0, "S_DOX", QStringLiteral("77"));
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnEditUndo")));
    settle();
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    EXPECT_EQ(w->tblData.tagCount(), 5);
    EXPECT_EQ(w->tblData.order(), order);
    EXPECT_EQ(column(w, "S_DOX"), sums);

    w->cbSort->setCurrentIndex(0); // the natural order: row 1 is the second record
    type(w, 1, "S_DOX", QStringLiteral("55"));
    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(readRecords(path, {"S_DOX"}).rows[1], QStringList{QStringLiteral("55.00")});
    EXPECT_EQ(bytesOf(nsx), foreign);
    frame->mnFileCloseClick();
    settle();
    // Closing deletes the working copy's companions, an .nsx file among them. The check after the
    // close shows that this deletion works on names in TEMP and does not reach the file beside the
    // report.
    EXPECT_EQ(bytesOf(nsx), foreign);
}

// ------------------------------------------------------------------------------- Recovery

class FilesRecoveryTest : public FilesTest {
protected:
    // A report opened, one edit posted, and its working copy taken while the window still has
    // it open, as a crash would leave it; then a new program folder holding that copy.
    void crashWithOneEdit(const QStringList& leftOverNames) {
        const QString path = data(QStringLiteral("R.1"));
        writeReport(path, kFour);
        makeFrame();
        DocumentWindow* w = openReport(path);
        ASSERT_NE(w, nullptr);
        // Leaves two traces to look for after recovery: the third record's S_DOX becomes 4321 and
        // a fifth record is added. Row 2 is record 3, and row 4 is the one just appended.
        type(w, 2, "S_DOX", QStringLiteral("4321"));
        w->appendRow();
        type(w, 4, "TIN", QStringLiteral("2020202020"));
        // Lies outside the home folder, because newHome() below replaces that folder together with
        // the original working copy.
        QTemporaryDir stash;
        ASSERT_TRUE(stash.isValid());
        const QString kept = stash.filePath(QStringLiteral("copy"));
        ASSERT_TRUE(QFile::copy(w->WorkingCopyName, kept));
        copySize = QFileInfo(kept).size();

        newHome();
        ASSERT_TRUE(QDir().mkpath(temp()));
        // Every left-over gets a full set of companions with meaningless content. Recovery has to
        // throw these away and not try to read them as an index or a snapshot.
        for (const QString& name : leftOverNames) {
            ASSERT_TRUE(QFile::copy(kept, temp() + name));
            for (const QString& companion : CompanionFiles(temp() + name))
                writeBytes(companion, "stale");
        }
        // These are temporary files with nothing worth restoring. They have to disappear in the
        // scan without being offered.
        writeBytes(temp() + QStringLiteral("new1.tmp"), "x");
        writeBytes(temp() + QStringLiteral("newABC.tmp"), "x");
        user.clear();
        makeFrame();
        // Starting alone raises no question about left-overs. They are looked for when
        // ScanForUnsavedTables() is called, so tests can queue answers and set hooks after this
        // helper returns.
        ASSERT_TRUE(user.messages.isEmpty());
    }

    static QString question(int count) {
        return QStringLiteral("Обнаружена несохраненная таблица 1ДФ.\r\nПриблизительное число "
                              "записей - %1.\r\nВосстановить?")
            .arg(count);
    }

    qint64 copySize = 0;
};

// A working copy left in the middle of a bulk command (its mark and its undo snapshot beside it)
// is offered with the snapshot: Yes gives the table as it was before the command, No the copy as
// it is. The snapshot stays until the user has chosen.
TEST_F(FilesRecoveryTest, ACopyCutShortInABulkCommandIsOfferedWithItsSnapshot) {
    // Runs the same left-over twice, since the two answers to the second question lead to
    // different tables. Each pass has a home of its own, so that nothing the first one restored is
    // found by the second.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "the table before the command" : "the copy as it is");
        newHome();
        ASSERT_TRUE(QDir().mkpath(temp()));
        const QString copy = temp() + QStringLiteral("tblHALF.tmp");
        // Before the command five records; half-way through a deletion two are flagged.
        writeReport(UndoTableFile(copy), kFour, WorkingLayout());
        writeBytes(UndoIndexFile(copy), "TALVER NSX 1\n");
        // Indexes 1 and 2 are records 2 and 3. They carry the deletion flag but are still in the
        // file, as when the command was stopped before removing them.
        std::vector<ReportRow> half = kFour;
        half[1].deleted = half[2].deleted = true;
        writeReport(copy, half, WorkingLayout());
        // The mark is what separates this case from an ordinary left-over: with it the snapshot is
        // kept and offered, without it companions are stale and deleted before the question.
        SetBulkMark(copy, true);
        user.clear();
        QStringList seenAtQuestion;
        // Runs while a message is being shown. The list is taken at the first one alone, to prove
        // that the snapshot is still there before the user has decided anything.
        user.onMessage = [&](const QString&) {
            if (seenAtQuestion.isEmpty()) seenAtQuestion = filesIn(temp());
        };
        // The first Yes agrees to restore at all; the second answer chooses between the snapshot
        // and the half-changed copy.
        user.answers << MsgResult::Yes << (before ? MsgResult::Yes : MsgResult::No);
        makeFrame();
        frame->ScanForUnsavedTables();
        settle();
        ASSERT_EQ(user.messages.size(), 2) << user.texts().join('|').toStdString();
        EXPECT_EQ(user.messages[1].caption, QStringLiteral("Восстановление"));
        EXPECT_EQ(user.messages[1].text,
                  QStringLiteral("Операция над таблицей была прервана. Восстановить таблицу в "
                                 "состоянии до операции?"));
        EXPECT_EQ(user.messages[1].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(seenAtQuestion.contains(QStringLiteral("tblHALF.unt")));
        ASSERT_EQ(frame->documents().size(), 1);
        DocumentWindow* w = frame->documents()[0];
        // Counts flagged records by visiting every physical one. Deletion here sets a flag and
        // removes nothing, so both answers give four records and the number flagged, 0 or 2, is
        // what tells them apart.
        std::uint32_t flagged = 0;
        for (std::uint32_t r = 1; r <= w->tblData.recordCount(); ++r) {
            w->tblData.go(r);
            flagged += w->tblData.isDeleted();
        }
        EXPECT_EQ(w->tblData.recordCount(), std::uint32_t(kFour.size()));
        EXPECT_EQ(flagged, before ? 0u : 2u);
        EXPECT_FALSE(w->Saved);
        // Nothing of the command is left: no mark, no undo of a change the window never made.
        EXPECT_FALSE(HasBulkMark(copy));
        EXPECT_FALSE(QFileInfo::exists(UndoTableFile(copy)));
        // The frame has to let go of its files before the next pass replaces the home folder.
        frame.reset();
    }
}

TEST_F(FilesRecoveryTest, RecoveredWorkingCopyHoldsThePostedEdit) {
    const QString leftOver = QStringLiteral("tblA1B2.tmp");
    crashWithOneEdit({leftOver});
    // 1263 bytes: a header of 32 + 17 * 32 + 1 = 577 for the 15 report fields plus TABN and
    // FULLNAME, five records of 137 bytes, and the end mark. The size shows that the appended
    // fifth record had reached the file while the window was still open.
    EXPECT_EQ(copySize, 577 + 137 * 5 + 1);
    QStringList seenAtQuestion;
    user.onMessage = [&](const QString&) { seenAtQuestion = filesIn(temp()); };
    user.answers << MsgResult::Yes;
    frame->ScanForUnsavedTables();
    settle();

    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Восстановление"));
    EXPECT_EQ(user.messages[0].text, question(5));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(user.messages[0].buttons, MsgButtons::YesNo);
    // The stale companions were gone before the question; new*.tmp not yet looked at.
    EXPECT_TRUE(seenAtQuestion.contains(leftOver));
    for (const QString& companion : CompanionFiles(temp() + leftOver))
        EXPECT_FALSE(seenAtQuestion.contains(QFileInfo(companion).fileName()))
            << companion.toStdString();

    ASSERT_EQ(frame->documents().size(), 1);
    DocumentWindow* w = frame->documents()[0];
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ - восстановлен 1"));
    EXPECT_TRUE(w->IsNewDocument);
    EXPECT_FALSE(w->Saved); // never saved anywhere
    // A bare name without a folder, unlike the full path given to a document made by New. It is a
    // placeholder: saving without a dialog picks a free NONAME file in the work folder, as a later
    // test shows.
    EXPECT_EQ(w->DocumentFileName, QStringLiteral("NONAME1.DBF"));
    // The left-over itself becomes the working copy of the window. If the program failed again,
    // the same file would be there to offer.
    EXPECT_EQ(QFileInfo(w->WorkingCopyName).fileName(), leftOver);
    ASSERT_EQ(w->tblData.recordCount(), 5u);
    EXPECT_EQ(column(w, "S_DOX")[2], QStringLiteral("4321.00"));
    EXPECT_EQ(column(w, "FULLNAME")[2], QStringLiteral("Коваленко Марія"));
    EXPECT_EQ(column(w, "TIN")[4], QStringLiteral("2020202020"));
    // The number typed into the appended row was looked up in the staff list like those that were
    // loaded, so the name is found for row 4 as well as for row 2.
    EXPECT_EQ(column(w, "FULLNAME")[4], QStringLiteral("Шевчук Андрій"));
    EXPECT_FALSE(QFileInfo::exists(temp() + QStringLiteral("new1.tmp")));
    EXPECT_FALSE(QFileInfo::exists(temp() + QStringLiteral("newABC.tmp")));

    // Closing it asks; No lets it go, taking its file along.
    user.answers << MsgResult::No;
    frame->mnFileCloseClick();
    settle();
    ASSERT_EQ(user.messages.size(), 2);
    EXPECT_EQ(user.messages[1].caption, QStringLiteral("Форма 1ДФ - восстановлен 1"));
    EXPECT_EQ(user.messages[1].text, QStringLiteral("Файл был изменен. Сохранить изменения?"));
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_EQ(filesIn(temp()), QStringList());
}

// Beside each working copy a companion names the report its window is bound to: written on
// opening and on every save, gone with the window.
TEST_F(FilesRecoveryTest, TheWorkingCopyNamesTheReportItsWindowIsBoundTo) {
    makeFrame();
    DocumentWindow* fresh = newReport();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(QFileInfo::exists(SourceNameFile(fresh->WorkingCopyName))); // bound to nothing
    // The folder name holds a space, brackets and Cyrillic letters, all of which must survive
    // being written to the companion and read back.
    const QString path = data(QStringLiteral("Отчеты (2026)/R.1"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    writeReport(path, kFour);
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    const QString copy = w->WorkingCopyName;
    EXPECT_EQ(ReadSourceName(copy), path);
    const QString other = data(QStringLiteral("S.1"));
    // Save as to another name moves the binding, and the companion has to follow. Otherwise a
    // recovery would tie the window to the report it had left.
    user.files << other;
    frame->mnFileSaveAsClick();
    ASSERT_TRUE(w->Saved);
    EXPECT_EQ(ReadSourceName(copy), other);
    user.files << data(QStringLiteral("nowhere/T.1")); // a failed save keeps the binding
    frame->mnFileSaveAsClick();
    EXPECT_EQ(ReadSourceName(copy), other);
    frame->mnFileCloseClick();
    settle();
    EXPECT_FALSE(QFileInfo::exists(SourceNameFile(copy)));
}

// A window restored after a crash is bound again to the report it came from, still unsaved.
TEST_F(FilesRecoveryTest, RestoredWindowIsBoundToTheReportItCameFrom) {
    // The report lies outside the home folder, since each pass replaces that folder while the
    // recorded path must stay valid.
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    const QString path = reports.filePath(QStringLiteral("R.1"));
    writeReport(path, kFour);
    makeFrame();
    DocumentWindow* w = openReport(path);
    ASSERT_NE(w, nullptr);
    type(w, 2, "S_DOX", QStringLiteral("4321"));
    // Keeps the working copy together with its source name. Both passes then start from the same
    // pair of files.
    QTemporaryDir stash;
    ASSERT_TRUE(stash.isValid());
    ASSERT_TRUE(QFile::copy(w->WorkingCopyName, stash.filePath(QStringLiteral("copy"))));
    ASSERT_TRUE(
        QFile::copy(SourceNameFile(w->WorkingCopyName), stash.filePath(QStringLiteral("source"))));
    const QByteArray before = bytesOf(path);

    // Restored while another window holds that report, it stays unnamed; alone it is bound.
    for (const bool heldElsewhere : {true, false}) {
        SCOPED_TRACE(heldElsewhere);
        newHome();
        ASSERT_TRUE(QDir().mkpath(temp()));
        const QString left = temp() + QStringLiteral("tblC0DE.tmp");
        ASSERT_TRUE(QFile::copy(stash.filePath(QStringLiteral("copy")), left));
        ASSERT_TRUE(QFile::copy(stash.filePath(QStringLiteral("source")), SourceNameFile(left)));
        makeFrame();
        // The report is opened first, so the restored window finds it taken. Binding both windows
        // to one file would let each overwrite the other's save.
        if (heldElsewhere) {
            ASSERT_NE(openReport(path), nullptr);
        }
        user.clear();
        user.answers << MsgResult::Yes;
        frame->ScanForUnsavedTables();
        settle();
        ASSERT_EQ(user.messages.size(), 1);
        // In the first pass there are two windows, so the restored one is picked as the active
        // document. Comparing its working copy with the left-over makes sure that it is the right
        // one.
        DocumentWindow* r = frame->activeDocument();
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->WorkingCopyName, left);
        EXPECT_FALSE(r->Saved);
        EXPECT_EQ(column(r, "S_DOX")[2], QStringLiteral("4321.00"));
        if (heldElsewhere) {
            EXPECT_TRUE(r->IsNewDocument);
            EXPECT_EQ(r->DocumentFileName, QStringLiteral("NONAME1.DBF"));
            EXPECT_EQ(r->windowTitle(), QStringLiteral("Форма 1ДФ - восстановлен 1"));
            // A window that ended up unnamed must lose the companion as well, or the next recovery
            // would bind it to a report it does not belong to.
            EXPECT_FALSE(QFileInfo::exists(SourceNameFile(left)));
            continue;
        }
        EXPECT_FALSE(r->IsNewDocument);
        EXPECT_EQ(r->DocumentFileName, path);
        EXPECT_EQ(r->SourceFileName, path);
        EXPECT_EQ(r->windowTitle(), QStringLiteral("Форма 1ДФ 'R.1'"));
        EXPECT_EQ(ReadSourceName(left), path); // a second crash keeps the binding
        EXPECT_EQ(bytesOf(path), before);
        // Save as proposes it, and Save writes it without a dialog.
        frame->mnFileSaveAsClick();
        // No name is queued, so the dialog is cancelled after its proposal has been recorded. The
        // Save that follows goes to the bound report, which is why the number of dialogs stays at
        // one.
        ASSERT_EQ(user.saveRequests.size(), 1);
        EXPECT_EQ(user.saveRequests[0].proposedName, path);
        frame->mnFileSaveClick();
        EXPECT_EQ(user.saveRequests.size(), 1);
        EXPECT_EQ(user.messages.size(), 1) << user.texts().join('|').toStdString();
        EXPECT_TRUE(r->Saved);
        EXPECT_EQ(readRecords(path, {"S_DOX"}).rows[2], QStringList{QStringLiteral("4321.00")});
    }
}

// A companion that names no absolute path leaves the restored window unnamed.
TEST(SourceName, OnlyAWholeAbsolutePathIsAName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("tblX.tmp"));
    // An empty name means the content is refused. What is accepted is one line, closed by a line
    // feed, holding an absolute path. A missing line end, a relative name, an empty line, a second
    // line, an embedded NUL, bytes that are not UTF-8 and a path of 5001 characters are all
    // refused. The NUL case gives its length explicitly, since the literal would otherwise end at
    // the NUL.
    const struct {
        QByteArray bytes;
        QString name;
    } cases[] = {
        {"/home/u/Отчеты (2026)/DA261407.2\n", QStringLiteral("/home/u/Отчеты (2026)/DA261407.2")},
        {"/home/u/DA2614", QString()}, // cut short: no line end
        {"DA261407.2\n", QString()},
        {"\n", QString()},
        {"/a\n/b\n", QString()},
        {QByteArray("/a\0b\n", 5), QString()},
        {"/\xff\xfe\n", QString()},
        {"/" + QByteArray(5000, 'a') + "\n", QString()},
    };
    for (const auto& c : cases) {
        // Shortens the trace, so that the case with thousands of letters does not flood the
        // output.
        SCOPED_TRACE(c.bytes.left(40).toStdString());
        writeBytes(SourceNameFile(copy), c.bytes);
        EXPECT_EQ(ReadSourceName(copy), c.name);
    }
    // A missing companion is an ordinary state, as for a new document, and reads as an empty name.
    // The write after it shows that what WriteSourceName() produces passes the rules above.
    QFile::remove(SourceNameFile(copy));
    EXPECT_EQ(ReadSourceName(copy), QString());
    WriteSourceName(copy, QStringLiteral("/x/R (1).1"));
    EXPECT_EQ(ReadSourceName(copy), QStringLiteral("/x/R (1).1"));
}

TEST_F(FilesRecoveryTest, NoDeletesTheLeftOverAndEachYesGetsTheNextNumber) {
    crashWithOneEdit({QStringLiteral("tbl0001.tmp"), QStringLiteral("tbl0002.tmp"),
                      QStringLiteral("tbl0003.tmp")});
    // The answers meet the files in name order: 0001 is restored, 0002 is deleted, 0003 is
    // restored. The last window is titled 2, because restored windows are numbered and not the
    // files found.
    user.answers << MsgResult::Yes << MsgResult::No << MsgResult::Yes;
    frame->ScanForUnsavedTables();
    settle();
    EXPECT_EQ(user.messages.size(), 3);
    const QList<DocumentWindow*> windows = frame->documents();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Форма 1ДФ - восстановлен 1"));
    EXPECT_EQ(windows[1]->windowTitle(), QStringLiteral("Форма 1ДФ - восстановлен 2"));
    // Each open working copy has its fresh index beside it; nothing else is left.
    QStringList expected{QStringLiteral("tbl0001.nsx"), QStringLiteral("tbl0001.tmp"),
                         QStringLiteral("tbl0003.nsx"), QStringLiteral("tbl0003.tmp")};
    EXPECT_EQ(filesIn(temp()), expected);

    // A second scan leaves the open windows' copies alone.
    user.clear();
    // The working copies of open windows match the same name pattern as left-overs. The scan has
    // to know them as its own and neither offer nor delete them, nor their indexes.
    frame->ScanForUnsavedTables();
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(filesIn(temp()), expected);
}

TEST_F(FilesRecoveryTest, RecoveredWindowSavedWithoutADialogKeepsTheUsersNonameFile) {
    crashWithOneEdit({QStringLiteral("tbl0001.tmp")});
    // The user's own file has the very name that the restored window will show as its placeholder.
    const QString users = frame->workFolder() + QStringLiteral("NONAME1.DBF");
    writeReport(users, {{7, "1010101010", 1, 1}});
    const QByteArray before = bytesOf(users);
    user.answers << MsgResult::Yes;
    frame->ScanForUnsavedTables();
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    DocumentWindow* w = frame->documents()[0];
    // Save all asks for no name. Since NONAME1.DBF is taken, the window is written to NONAME2.DBF
    // and takes over that full path; the one message counted is the recovery question.
    frame->mnFileSaveAllClick();
    EXPECT_EQ(user.messages.size(), 1);
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(bytesOf(users), before);
    EXPECT_EQ(w->DocumentFileName, frame->workFolder() + QStringLiteral("NONAME2.DBF"));
    ASSERT_TRUE(QFileInfo::exists(w->DocumentFileName));
    EXPECT_EQ(readRecords(w->DocumentFileName, {"NP"}).rows.size(), 5);
}

TEST_F(FilesRecoveryTest, LeftOverHeldByAnotherOpenerStaysForTheNextStart) {
    crashWithOneEdit({QStringLiteral("tblBUSY.tmp")});
    const QString busy = temp() + QStringLiteral("tblBUSY.tmp");
    // Clears away the stale companions first, so that the holder opens the table with nothing
    // beside it.
    DeleteCompanionFiles(busy);
    dbf::Table holder;
    holder.open(busy.toStdString());
    user.answers << MsgResult::Yes;
    frame->ScanForUnsavedTables();
    settle();
    // The table can still be counted while it is held, so the question appears with its number of
    // records, and the failure comes after Yes. Being in use may pass, so the file keeps its name
    // and is offered again, unlike one that cannot be restored and is renamed.
    ASSERT_EQ(user.messages.size(), 2);
    EXPECT_EQ(user.messages[0].text, question(5));
    EXPECT_EQ(user.messages[1].caption, QStringLiteral("Ошибка открытия"));
    EXPECT_EQ(user.messages[1].text,
              QStringLiteral("Не удается открыть файл. Возможно он занят другой программой."));
    EXPECT_EQ(user.messages[1].icon, MsgIcon::Error);
    EXPECT_TRUE(user.messages[1].stayOnTop);
    EXPECT_TRUE(frame->documents().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(busy));
}

// A left-over that no start can restore is reported once and put aside; the start goes on.
TEST_F(FilesRecoveryTest, LeftOverThatCannotBeRestoredIsPutAsideOnce) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        QString reason; // the start of the reason shown
    };
    // The damaged file is exactly as long as a good left-over with five records, so its size gives
    // no hint. The other is a sound table with the report's 15 fields, where a working copy has
    // 17, and so fails on the number of fields.
    const QList<Case> cases = {
        {"damaged", [](const QString& p) { writeBytes(p, QByteArray(577 + 137 * 5 + 1, 'z')); },
         QString()},
        {"report layout",
         [](const QString& p) {
             writeReport(p, {{1, "1010101010", 5, 1}});
         },
         QStringLiteral("  - количество полей")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newHome();
        // With no names given, the helper still provides a started frame and the new*.tmp files,
        // which must also be gone at the end.
        crashWithOneEdit({});
        const QString leftOver = temp() + QStringLiteral("tblX1.tmp");
        c.make(leftOver);
        const QByteArray bytes = bytesOf(leftOver);
        user.answers << MsgResult::Yes;
        frame->ScanForUnsavedTables();
        settle();
        ASSERT_EQ(user.messages.size(), 2);
        EXPECT_EQ(user.messages[1].caption, QStringLiteral("Восстановление"));
        EXPECT_EQ(user.messages[1].icon, MsgIcon::Error);
        const QString kept = temp() + QStringLiteral("tblX1.bad");
        // For the damaged file the expected reason is empty, so just the heading is compared; for
        // the wrong layout the first difference must follow it. The end of the text is checked
        // separately, because it names the file under its new extension.
        EXPECT_TRUE(user.messages[1].text.startsWith(
            QStringLiteral("Не удается восстановить таблицу 1ДФ:\r\n") + c.reason));
        EXPECT_TRUE(user.messages[1].text.endsWith(QStringLiteral("\r\nФайл сохранен под именем ") +
                                                   kept + u'.'));
        EXPECT_TRUE(frame->documents().isEmpty());
        // With the .tmp ending gone, the file no longer matches what the scan looks for. Its bytes
        // are unchanged, so the data can still be examined by hand.
        EXPECT_EQ(filesIn(temp()), QStringList{QStringLiteral("tblX1.bad")});
        EXPECT_EQ(bytesOf(kept), bytes);

        // The next start does not offer it again.
        user.clear();
        // Starts again in the same home folder, where the renamed file is still present. It must
        // be left alone without a word.
        frame.reset();
        makeFrame();
        frame->ScanForUnsavedTables();
        EXPECT_TRUE(user.messages.isEmpty());
        EXPECT_EQ(filesIn(temp()), QStringList{QStringLiteral("tblX1.bad")});
    }
}

// --------------------------------------------------------------------------- Command line

// The program started in another folder than its own: relative names are that folder's.
class CommandLineTest : public FilesTest {
protected:
    // The base class builds the home folder first. The current folder belongs to the whole
    // process, so the old one is remembered before the change and put back in TearDown(), or tests
    // running afterwards would resolve relative names here.
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(cwd.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    }
    void TearDown() override {
        // Leaves the folder before the fixture is destroyed, since cwd deletes it from disk at
        // that point.
        QDir::setCurrent(previous);
        FilesTest::TearDown();
    }
    // Spells out the absolute name that a relative argument is expected to become.
    QString here(const QString& name) const { return QDir(cwd.path()).filePath(name); }
    QTemporaryDir cwd;
    QString previous;
};

TEST_F(CommandLineTest, RelativeNamesAreTheCurrentFoldersAndSaveWritesThere) {
    // MINE.1 is here; R.1 only in the program folder, which must stay untouched.
    const QString mine = here(QStringLiteral("MINE.1"));
    writeReport(mine, {{1, "1010101010"}, {2, "2020202020"}});
    // A decoy: a program that resolved names against its own folder would find R.1 there and load
    // one record, where a new document in the current folder is expected.
    const QString program = ProgramFolder() + QStringLiteral("R.1");
    writeReport(program, {{9, "2020202020"}});
    const QByteArray programBytes = bytesOf(program);
    makeFrame();
    frame->OpenCommandLineFiles({QStringLiteral("MINE.1"), QStringLiteral("R.1")});
    settle();
    EXPECT_TRUE(user.messages.isEmpty());
    const QList<DocumentWindow*> windows = frame->documents();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_FALSE(windows[0]->IsNewDocument);
    EXPECT_EQ(windows[0]->SourceFileName, mine);
    EXPECT_EQ(windows[0]->tblData.recordCount(), 2u);
    EXPECT_TRUE(windows[1]->IsNewDocument);
    EXPECT_EQ(windows[1]->DocumentFileName, here(QStringLiteral("R.1")));

    // Writes the record straight into the table, which does not go through the grid's editing.
    // Saved therefore has to be cleared by hand for the window to count as changed.
    appendRows(windows[0], {{3, "1010101010"}});
    windows[0]->Saved = false;
    frame->mnFileSaveAllClick();
    EXPECT_EQ(readRecords(mine, {"NP"}).rows.size(), 3);
    // The new document has a name but no records. Save all still creates its file, as a valid
    // table with nothing in it.
    EXPECT_EQ(readRecords(here(QStringLiteral("R.1")), {"NP"}).rows.size(), 0);
    EXPECT_EQ(bytesOf(program), programBytes);
}

TEST_F(CommandLineTest, CommandLineNameOfAMissingFileStartsANewReport) {
    makeFrame();
    writeBytes(temp() + QStringLiteral("new7.tmp"), "x");
    // An absolute name must be taken as it stands and not be joined to the current folder. Both
    // kinds are passed in one call, so they can be compared.
    const QString elsewhere = data(QStringLiteral("LATER.3"));
    frame->OpenCommandLineFiles({QStringLiteral("FUTURE.1"), elsewhere});
    settle();
    EXPECT_TRUE(user.messages.isEmpty());
    const QList<DocumentWindow*> windows = frame->documents();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0]->IsNewDocument);
    EXPECT_EQ(windows[0]->DocumentFileName, here(QStringLiteral("FUTURE.1")));
    // A document with a name from the command line is still titled and numbered like one made by
    // New; the given name shows in DocumentFileName alone.
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Форма 1ДФ - новый файл 1"));
    EXPECT_TRUE(windows[1]->IsNewDocument);
    EXPECT_EQ(windows[1]->DocumentFileName, elsewhere);
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    // The scan ran after the files.
    EXPECT_FALSE(QFileInfo::exists(temp() + QStringLiteral("new7.tmp")));

    // Save all writes each to the name it was given, without a dialog.
    appendRows(windows[1], {{1, "2020202020"}});
    // Just the second window has received a record, yet both files must appear. A name given on
    // the command line is enough for Save all to write the document without asking.
    frame->mnFileSaveAllClick();
    EXPECT_TRUE(user.saveRequests.isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(readRecords(elsewhere, {"TIN"}).rows, (QList<QStringList>{{"2020202020"}}));
    EXPECT_EQ(readRecords(here(QStringLiteral("FUTURE.1")), {"TIN"}).rows.size(), 0);
}

TEST_F(FilesTest, CommandLineNamingTheSameFileTwiceFailsTheSecond) {
    const QString path = data(QStringLiteral("R.1"));
    writeReport(path, kFour);
    const QByteArray before = bytesOf(path);
    makeFrame();
    frame->OpenCommandLineFiles({path, path});
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    EXPECT_EQ(frame->documents()[0]->tblData.recordCount(), 4u);
    ASSERT_EQ(user.messages.size(), 1);
    // The first window holds the file: a second holder is refused as a file in use.
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Ошибка совместного доступа"));
    EXPECT_EQ(bytesOf(path), before);
    // Only the first window's working copy, its index and its source name are in TEMP.
    EXPECT_EQ(filesIn(temp()).size(), 3);
}

TEST_F(FilesTest, FileCommandsWaitWhileALongOperationRuns) {
    makeFrame();
    frame->mnFileNewClick();
    settle();
    ASSERT_EQ(frame->documents().size(), 1);
    // Puts the frame into the busy state that loading a file would cause, without needing a file
    // large enough to interrupt.
    frame->ProgressStart(10);
    // runMenuCommand() returns true because the command is known, not because it did anything. The
    // unchanged window count below shows that each was ignored, and the empty message list that it
    // happened silently.
    for (const char* command : {"mnFileNew", "mnFileClose", "mnFileCloseAll"})
        EXPECT_TRUE(frame->runMenuCommand(QLatin1String(command))) << command;
    EXPECT_FALSE(frame->close());
    settle();
    EXPECT_EQ(frame->documents().size(), 1);
    EXPECT_TRUE(user.messages.isEmpty());
    frame->ProgressEnd();
    EXPECT_TRUE(frame->close());
}

// A reference table the engine cannot open (not a table at all, cut short) is named with the
// reason, kept aside under its backup name, and the start goes on with an empty one; without
// backups the start ends as before, the file left as it was.
TEST_F(FilesTest, ADamagedReferenceTableIsKeptAsideAndTheStartGoesOn) {
    // Each case names the table, its backup, and the two parts of the message. Empty bytes mean
    // that the home's own good table is to be shortened, which the staff case needs so that its
    // header stays readable and still claims two records.
    const struct {
        const char* file;
        const char* backup;
        const char* header;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"ozn.dbf", "ozn.bak", "Ошибка открытия признаков дохода:\n\r", QByteArray(600, 'z'),
         "Файл не является таблицей DBF: %1"},
        {"spr.dbf", "Spr.bak", "Ошибка открытия справочника:\n\r", QByteArray(),
         "Таблица DBF повреждена: %1 (число записей 2 больше, чем помещается в файле)"},
    };
    for (const bool backup : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (backup ? " with backups" : " without"));
            newHome();
            const QString path = home->filePath(QLatin1String(c.file));
            QByteArray bytes = c.bytes;
            if (bytes.isEmpty()) { // the staff list cut short in its records
                // The last 40 bytes include the end mark and part of the last record. The header
                // is untouched, so the failure is about records that do not fit and not about a
                // file that is no table.
                bytes = bytesOf(path);
                bytes.chop(40);
            }
            writeBytes(path, bytes);
            // The setting is written before makeFrame(), since it decides how the start deals with
            // the table. Without it backups are on, as the other pass relies on.
            if (!backup)
                writeBool(ini(), QStringLiteral("Turning"), QStringLiteral("Backup"), false);
            user.clear();
            makeFrame();
            // Later messages are allowed, as an emptied reference table may lead to further
            // questions. What matters is that the first one names the damaged file and the reason.
            ASSERT_GE(user.messages.size(), 1);
            EXPECT_EQ(user.messages[0].text,
                      QString::fromUtf8(c.header) + QString::fromUtf8(c.reason).arg(path));
            EXPECT_EQ(frame->startFailed(), !backup);
            frame.reset(); // the reference tables are free again
            if (backup) {
                // The backup has to hold the damaged bytes exactly, as it is the one place where
                // the user's data can still be found once an empty table has taken the old name.
                EXPECT_EQ(bytesOf(home->filePath(QLatin1String(c.backup))), bytes);
                dbf::Table fresh;
                fresh.open(path.toStdString(), dbf::OpenMode::Shared);
                EXPECT_EQ(fresh.recordCount(), 0u);
            } else {
                EXPECT_EQ(bytesOf(path), bytes); // the damaged file is left as it was
            }
        }
    }
}
