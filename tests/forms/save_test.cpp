// The save commands on real files: the standard name, the file written, the backup, failures
// that must not lose the working copy, the working folder, Save all and Save to floppy.
#include "core/settings.h"
#include "forms/report_frame_fixture.h"
#include "support/file_size_limit.h"
#include "support/unprivileged.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

using namespace talver;
using namespace talver::test;

namespace {

// The failure tests compare this with the caption of the message shown, exactly and including the
// version text.
const QString kProgramCaption = QStringLiteral("Тальвер 1.0b");
const QString kSaveAsFailed = QStringLiteral("Не удается сохранить файл под этим именем.");
// Compared as a whole string, so the two \r\n breaks count as much as the words.
const QString kFloppyFailed = QStringLiteral(
    "Не удается записать файл на дискету.\r\nВозможно, диск отсутствует, переполнен\r\nили "
    "защищен от записи.");

// Number, TIN, the S_DOX sum, the S_TAXP sum and the quarter; a sixth value, where a test gives
// one, marks a special record when it is not 0. The TINs are deliberately out of order
// (2020202020, 3030303030, 1010101010), so a save that sorted the records would show in the checks
// of record order.
const std::vector<ReportRow> kThree = {
    {1, "2020202020", 1000, 150, 2},
    {2, "3030303030", 2000.5, 300, 2},
    {3, "1010101010", 300, 45, 2},
};

class SaveTest : public ReportFrameTest {
protected:
    // Writes the file afresh on every call, replacing one of the same name, and then opens it.
    // Callers make the frame first and check the result for null before using the window.
    DocumentWindow* openThree(const QString& name = QStringLiteral("R.2")) {
        writeReport(data(name), kThree);
        return openReport(data(name));
    }
    void activate(DocumentWindow* w) {
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    }
    // R.2 opened in a new frame and one sum typed; `typedFile` and `typedBefore` name it and hold
    // its bytes before any save.
    DocumentWindow* openThreeTyped(int row, const QString& value) {
        makeFrame();
        DocumentWindow* w = openThree();
        typedFile = data(QStringLiteral("R.2"));
        typedBefore = bytesOf(typedFile);
        // ASSERT macros cannot be used in a function that returns a value, so a failed open is
        // passed on as null and the caller's ASSERT_NE reports it.
        if (w) type(w, row, "S_DOX", value);
        return w;
    }
    // The folder Save to floppy writes to, set before the frame starts.
    void useMedium(const QTemporaryDir& medium) {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, otherwise the test would run on without its
        // medium.
        ASSERT_TRUE(medium.isValid());
        writeValue(ini(), QStringLiteral("Floppy"), QStringLiteral("Folder"), medium.path());
    }
    // Queues the answer for the file dialog before the click, because the click asks for it at
    // once. With nothing queued the dialog counts as cancelled, which other tests use to look at
    // the proposal alone.
    void saveAs(const QString& target) {
        user.files << target;
        frame->mnFileSaveAsClick();
    }

    // A folder with no "." anywhere in its path (the extension rule looks at the whole path):
    // DATA, or one under /tmp when the temporary folder has a dot. Empty when neither has.
    QString dotFreeFolder() {
        if (!data().contains(QLatin1Char('.'))) return data();
        // QTemporaryDir replaces the XXXXXX with random letters, so the name itself adds no dot.
        // The check below still looks at the resulting path.
        dotFree = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/talverXXXXXX"));
        if (!dotFree->isValid() || dotFree->path().contains(QLatin1Char('.'))) return {};
        return withSlash(dotFree->path());
    }
    // Held by the fixture because QTemporaryDir deletes its folder when destroyed: a local object
    // would remove the folder before the test could save into it.
    std::unique_ptr<QTemporaryDir> dotFree;
    QString typedFile;
    QByteArray typedBefore;
};

// Names in layout order. The comparison with a file's field list is therefore strict about order
// as well as content.
QStringList reportFieldNames() {
    QStringList names;
    for (const FieldSpec& f : ReportLayout()) names << QLatin1String(f.name);
    return names;
}

// The header as any dBASE III reader takes it.
struct Header {
    int version, count, headerLength, recordLength;
};
// Reads the fixed dBASE offsets: byte 0 is the version, 4 to 7 the record count, 8 to 9 the header
// length and 10 to 11 the record length, all little endian. Bytes 02 00 00 00 at offset 4 give a
// count of 2. The array must hold at least 12 bytes.
Header headerOf(const QByteArray& b) {
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    return {p[0], int(qFromLittleEndian<quint32>(p + 4)), int(qFromLittleEndian<quint16>(p + 8)),
            int(qFromLittleEndian<quint16>(p + 10))};
}

} // namespace

TEST_F(SaveTest, SaveAsForANewDocumentProposesTheNextStandardName) {
    // Settings are written before makeFrame, so that the frame starts with them. Both values come
    // back in the proposed name: 26 and 14 in DA261404.2.
    writeValue(ini(), QStringLiteral("Properties"), QStringLiteral("rr"), QStringLiteral("26"));
    writeValue(ini(), QStringLiteral("Properties"), QStringLiteral("cc"), QStringLiteral("14"));
    // Only the existence of these files matters, not their content. Numbers 01 to 03 are taken, so
    // the next free one is 04.
    for (const char* taken : {"DA261401.2", "DA261402.2", "DA261403.2"})
        writeBytes(data(QLatin1String(taken)), "x");
    makeFrame();
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    // The quarter comes from the first record that is not a special one.
    appendRows(w, {{1, "2020202020", 5, 1, 4, 1}, {2, "1010101010", 5, 1, 2, 0}});

    frame->mnFileSaveAsClick(); // the dialog is cancelled
    ASSERT_EQ(user.saveRequests.size(), 1);
    const FileDialogRequest& r = user.saveRequests[0];
    // The extension is 2, not 4: the first record has quarter 4 but is special (its last value is
    // 1), so the second record decides.
    EXPECT_EQ(r.proposedName, QStringLiteral("DA261404.2"));
    EXPECT_EQ(r.title, QStringLiteral("Сохранить как..."));
    EXPECT_EQ(r.folder, frame->workFolder());
    EXPECT_EQ(r.filter, QStringLiteral("Формы 1ДФ (*.1;*.2;*.3;*.4)|*.1;*.2;*.3;*.4|Базы данных "
                                       "(*.dbf)|*.dbf|Все файлы (*.*)|*.*"));
    EXPECT_TRUE(r.confirmOverwrite);
    // Cancel does nothing.
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(w->IsNewDocument);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ - новый файл 1"));
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("DA261404.2"))));
    EXPECT_EQ(w->tblData.recordCount(), 2u);
}

TEST_F(SaveTest, SaveAsForALoadedReportProposesItsOwnName) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    frame->mnFileSaveAsClick();
    ASSERT_EQ(user.saveRequests.size(), 1);
    EXPECT_EQ(QFileInfo(user.saveRequests[0].proposedName).fileName(), QStringLiteral("R.2"));
}

// Brackets in the folder's or the file's name are part of the name: the proposal is the
// report's own path, and the window is named after its whole file name.
TEST_F(SaveTest, SaveAsProposesTheReportsOwnPathWhateverBracketsItHolds) {
    makeFrame();
    // Brackets in the folder, brackets in the file name, and brackets together with an ampersand
    // in both parts. A proposal cut out of the window title or cleaned of such characters would
    // fail on one of them.
    for (const char* name : {"Отчеты (2026)/R.2", "Отчеты/R (копия).2", "A&B (1)/R&1.2"}) {
        SCOPED_TRACE(name);
        const QString path = data(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        writeReport(path, kThree);
        DocumentWindow* w = openReport(path);
        ASSERT_NE(w, nullptr);
        const QString caption =
            QStringLiteral("Форма 1ДФ '") + QFileInfo(path).fileName() + QLatin1Char('\'');
        // The short caption loses its ampersands while the file name keeps them: R&1.2 is expected
        // as 'R1.2' here, yet the proposal further down must still be the full path with R&1.2.
        EXPECT_EQ(w->shortCaption(), QString(caption).remove(QLatin1Char('&')));
        // Cleared on every round, so that the size check and index 0 refer to this window's
        // request and not to an earlier one.
        user.saveRequests.clear();
        frame->mnFileSaveAsClick();
        ASSERT_EQ(user.saveRequests.size(), 1);
        EXPECT_EQ(user.saveRequests[0].proposedName, path);
        w->Saved = true;
        frame->mnFileCloseClick();
        settle();
    }
}

TEST_F(SaveTest, SavedFileHasTheReportFieldsAndExactlyTheLiveRecords) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    const QByteArray before = bytesOf(data(QStringLiteral("R.2")));
    // Typed with a decimal comma; the file must hold it as 1234.50, with a point and two decimals.
    type(w, 0, "S_DOX", QStringLiteral("1234,5"));
    // Record numbers start at 1, so this deletes the record with TIN 3030303030 and leaves numbers
    // 1 and 3. The deletion goes straight to the table, behind the model's back, hence the reload
    // that follows.
    w->tblData.go(2);
    w->tblData.deleteRecord();
    w->model()->reload();

    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(user.saveRequests.isEmpty());
    EXPECT_TRUE(w->Saved);
    EXPECT_FALSE(w->IsNewDocument);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ 'R.2'"));

    const QString path = data(QStringLiteral("R.2"));
    const FileRecords file = readRecords(path, {"NP", "TIN", "S_DOX", "S_TAXP", "KOD"});
    // The file gets exactly the report's own fields. TABN and FULLNAME must stay out of it,
    // although the window still shows FULLNAME after the save, as checked further down.
    EXPECT_EQ(file.fields, reportFieldNames());
    EXPECT_FALSE(file.fields.contains(QStringLiteral("TABN")));
    EXPECT_FALSE(file.fields.contains(QStringLiteral("FULLNAME")));
    // The deleted record must be physically gone, not just marked: a reader that ignores the
    // deletion mark would otherwise find three records.
    EXPECT_EQ(file.deleted, 0);
    EXPECT_EQ(file.rows,
              (QList<QStringList>{{"1", "2020202020", "1234.50", "150.00", "5555555555"},
                                  {"3", "1010101010", "300.00", "45.00", "5555555555"}}));
    // What another dBASE III reader finds: version, counts, lengths, the end marker.
    const QByteArray bytes = bytesOf(path);
    const Header h = headerOf(bytes);
    EXPECT_EQ(h.version, 0x03);
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(h.headerLength, headerLength(ReportLayout()));
    EXPECT_EQ(h.recordLength, recordLength(ReportLayout()));
    // Header, two records and the single end marker byte, with nothing after it. Leftover bytes of
    // the old three-record file would make the size too large.
    EXPECT_EQ(bytes.size(), h.headerLength + 2 * h.recordLength + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    // The previous version is kept; the window's copy lost only the deleted record.
    EXPECT_EQ(bytesOf(data(QStringLiteral("R.bak"))), before);
    EXPECT_EQ(w->tblData.recordCount(), 2u);
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(column(w, "FULLNAME").join('|'), QStringLiteral("Шевчук Андрій|Коваленко Марія"));
    // The working copy must still have all its five index tags after the save.
    EXPECT_EQ(w->tblData.tagCount(), 5);
}

// The value is set in the model and nothing in the test finishes the edit before the click, so the
// save itself has to take in the pending value. Without that the file would keep 2000.50 in the
// second record.
TEST_F(SaveTest, EditStillBeingTypedIsSavedToo) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    ReportModel* m = w->model();
    ASSERT_TRUE(
        m->setData(m->index(1, m->columnOfField(QStringLiteral("S_DOX"))), QStringLiteral("99")));
    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(readRecords(data(QStringLiteral("R.2")), {"S_DOX"}).rows[1],
              QStringList{QStringLiteral("99.00")});
}

TEST_F(SaveTest, OnePersonViewIsDroppedAndEveryRecordSaved) {
    // Records 1 and 3 share a TIN and record 2 lies between them, so the one-person view shows two
    // rows that are not neighbours in the table.
    writeReport(
        data(QStringLiteral("R.2")),
        {{1, "2020202020", 1, 1, 2}, {2, "1010101010", 2, 1, 2}, {3, "2020202020", 3, 1, 2}});
    makeFrame();
    DocumentWindow* w = openReport(data(QStringLiteral("R.2")));
    ASSERT_NE(w, nullptr);
    w->cbMan->click(); // the current person only: records 1 and 3
    ASSERT_TRUE(w->cbMan->isChecked());
    ASSERT_EQ(w->model()->rowCount(), 2);
    // Row 1 of the narrowed view is record 3, not record 2. That is why the file must end up with
    // 30.00 under number 3 and an untouched 2.00 under number 2.
    type(w, 1, "S_DOX", QStringLiteral("30"));

    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty());
    // The view is dropped by the save and not restored: the box is unchecked and all three rows
    // are visible again. Saving through the filter would have lost record 2.
    EXPECT_FALSE(w->cbMan->isChecked());
    EXPECT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ 'R.2'"));
    EXPECT_EQ(readRecords(data(QStringLiteral("R.2")), {"NP", "S_DOX"}).rows,
              (QList<QStringList>{{"1", "1.00"}, {"2", "2.00"}, {"3", "30.00"}}));
}

TEST_F(SaveTest, SaveAsOntoAReportOpenInAnotherWindowIsRefused) {
    makeFrame();
    // One record with number 5, against the three in the other window, so any mix-up of the two
    // reports shows in the bytes or in the record counts.
    writeReport(data(QStringLiteral("OTHER.2")), {{5, "1010101010", 1, 1}});
    DocumentWindow* other = openReport(data(QStringLiteral("OTHER.2")));
    DocumentWindow* w = openThree();
    ASSERT_TRUE(other && w);
    const QByteArray before = bytesOf(data(QStringLiteral("OTHER.2")));
    type(w, 0, "S_DOX", QStringLiteral("1"));
    saveAs(data(QStringLiteral("OTHER.2")));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, kSaveAsFailed);
    EXPECT_EQ(bytesOf(data(QStringLiteral("OTHER.2"))), before);
    // The refusal must leave the typed change marked as unsaved, or the user could close the
    // window without being warned of it.
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(other->tblData.recordCount(), 1u);
    EXPECT_EQ(w->tblData.recordCount(), 3u);
}

TEST_F(SaveTest, BackupKeepsThePreviousFileUnderItsBackupName) {
    const struct {
        const char* target;
        // The backup name is cut at the first dot of the file name, so MY.FILE.1 gives MY.bak and
        // not MY.FILE.bak. Dots in the folder do not count: dir.x/FOO gives dir.x/FOO.bak.
        const char* backup;
    } cases[] = {{"MY.FILE.1", "MY.bak"}, {"dir.x/FOO", "dir.x/FOO.bak"}};
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("dir.x"))));
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const QString target = data(QLatin1String(c.target));
        // A single record numbered 9 stands in the target beforehand, so the old content is easily
        // told from the three records written over it.
        writeReport(target, {{9, "2020202020", 1, 1}});
        const QByteArray previous = bytesOf(target);
        saveAs(target);
        EXPECT_TRUE(user.messages.isEmpty());
        EXPECT_EQ(bytesOf(data(QLatin1String(c.backup))), previous);
        EXPECT_EQ(readRecords(target, {"NP"}).rows.size(), 3);
        // The name is kept as given. FOO has no dot of its own but gets no extension, because the
        // dot in dir.x already satisfies the rule, which looks at the whole path.
        EXPECT_EQ(w->DocumentFileName, target);
    }
}

TEST_F(SaveTest, WithBackupOffNoBackupIsMade) {
    // Must come before makeFrame, so that the frame starts with the option off.
    writeBool(ini(), QStringLiteral("Turning"), QStringLiteral("Backup"), false);
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("R.bak"))));
    EXPECT_EQ(readRecords(data(QStringLiteral("R.2")), {"NP"}).rows.size(), 3);
}

TEST_F(SaveTest, TargetWithoutADotGetsTheQuarterAsExtension) {
    const QString folder = dotFreeFolder();
    // With a dot anywhere in the path the rule would never add an extension and each case would
    // fail for the wrong reason, so the test is skipped instead.
    if (folder.isEmpty())
        GTEST_SKIP() << "no folder without a dot in its path: " << data().toStdString();
    // Quarter 3 gives "3". A special record with quarter 4 is passed over for the next one's
    // quarter 1. Where every record is special, the quarter is 7, or there are no records at all,
    // no usable quarter exists and the extension is "dbf".
    const struct {
        std::vector<ReportRow> rows;
        const char* extension;
    } cases[] = {
        {{{1, "2020202020", 1, 1, 3}}, "3"},
        {{{1, "2020202020", 1, 1, 4, 1}, {2, "2020202020", 1, 1, 1, 0}}, "1"},
        {{{1, "2020202020", 1, 1, 2, 1}, {2, "2020202020", 1, 1, 2, 2}}, "dbf"},
        {{{1, "2020202020", 1, 1, 7}}, "dbf"},
        {{}, "dbf"},
    };
    makeFrame();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        DocumentWindow* w = newReport();
        ASSERT_NE(w, nullptr);
        appendRows(w, c.rows);
        // The counter gives each case its own target, REPORT1 to REPORT5. The windows of earlier
        // rounds stay open, and saving onto a report open in another window is refused.
        const QString target = folder + QStringLiteral("REPORT%1").arg(++n);
        saveAs(target);
        EXPECT_TRUE(user.messages.isEmpty());
        const QString written = target + QLatin1Char('.') + QLatin1String(c.extension);
        EXPECT_TRUE(QFileInfo::exists(written));
        // The extension belongs to the name actually written; no file may appear under the bare
        // name as well.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(w->DocumentFileName, written);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ '") + QFileInfo(written).fileName() +
                                        QLatin1Char('\''));
        EXPECT_EQ(readRecords(written, {"NP"}).rows.size(), qsizetype(c.rows.size()));
    }
}

TEST_F(SaveTest, FailedSaveKeepsEveryRecordAndALaterSaveWritesThem) {
    makeFrame();
    const QString plainFile = data(QStringLiteral("plain.txt"));
    writeBytes(plainFile, "a file, not a folder");
    // Two ways for the target's folder to be unusable: a path that goes through an ordinary file,
    // and a folder that does not exist, nor does its parent. The save is expected to fail in both
    // and not to create the folders.
    const QString targets[] = {plainFile + QStringLiteral("/x.1"),
                               data(QStringLiteral("missing/deeper/x.1"))};
    DocumentWindow* w = newReport();
    ASSERT_NE(w, nullptr);
    appendRows(w, kThree);
    // A fourth record is added through the window itself, with only its TIN typed, so the test
    // also covers a row entered by hand that no file holds yet. Its sum is later saved as 0.00.
    w->appendRow();
    type(w, 3, "TIN", QStringLiteral("2020202020"));
    ASSERT_FALSE(w->Saved);
    const QString folderBefore = frame->workFolder();
    for (const QString& bad : targets) {
        SCOPED_TRACE(bad.toStdString());
        // Drops the previous round's message, so that the size check below counts this failure
        // alone.
        user.clear();
        saveAs(bad);
        ASSERT_EQ(user.messages.size(), 1);
        EXPECT_EQ(user.messages[0].caption, kProgramCaption);
        EXPECT_EQ(user.messages[0].text, kSaveAsFailed);
        EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
        EXPECT_FALSE(w->Saved);
        EXPECT_TRUE(w->IsNewDocument);
        // Still bound to its own file, and named so.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ - новый файл 1"));
        // The working copy is the only place these records exist, so the count, the order of the
        // TINs and the index tags are all checked after each failure.
        EXPECT_EQ(w->tblData.recordCount(), 4u);
        EXPECT_EQ(w->model()->rowCount(), 4);
        EXPECT_EQ(column(w, "TIN").join('|'),
                  QStringLiteral("2020202020|3030303030|1010101010|2020202020"));
        EXPECT_EQ(w->tblData.tagCount(), 5);
        // A failed save must not move the work folder to the target's folder, or the next dialog
        // would start in a place that cannot be used.
        EXPECT_EQ(frame->workFolder(), folderBefore);
        EXPECT_FALSE(QFileInfo::exists(bad));
    }
    // Still editable, and then saved whole.
    type(w, 0, "S_DOX", QStringLiteral("11"));
    user.clear();
    const QString good = data(QStringLiteral("GOOD.2"));
    saveAs(good);
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(w->Saved);
    const FileRecords file = readRecords(good, {"TIN", "S_DOX"});
    EXPECT_EQ(file.rows, (QList<QStringList>{{"2020202020", "11.00"},
                                             {"3030303030", "2000.50"},
                                             {"1010101010", "300.00"},
                                             {"2020202020", "0.00"}}));
}

TEST_F(SaveTest, FailedSaveAsOfALoadedReportLeavesItsFileForTheNextSave) {
    // Row 1 is the second record: its sum goes from 2000.50 to 5, which is the value looked for in
    // the file at the end.
    DocumentWindow* w = openThreeTyped(1, QStringLiteral("5"));
    ASSERT_NE(w, nullptr);
    saveAs(data(QStringLiteral("nowhere/R.2")));
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].text, kSaveAsFailed);
    EXPECT_EQ(bytesOf(typedFile), typedBefore);
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->DocumentFileName, typedFile);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Форма 1ДФ 'R.2'"));

    user.clear();
    // A plain save after the failed one shows which file the window is really bound to: it must
    // write to R.2 in its original folder, without a dialog.
    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(readRecords(typedFile, {"S_DOX"}).rows[1], QStringList{QStringLiteral("5.00")});
}

TEST_F(SaveTest, WorkFolderBecomesTheSavedFilesFolder) {
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    // The trailing slash is part of the expected value: the work folder is kept with one, both in
    // the frame and in the settings.
    const QString other = home->filePath(QStringLiteral("OTHER/"));
    ASSERT_TRUE(QDir().mkpath(other));
    saveAs(other + QStringLiteral("R.2"));
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(frame->workFolder(), other);
    EXPECT_EQ(readString(ini(), QStringLiteral("WorkDir"), QStringLiteral("Name")), other);
    // The dialogs start there now.
    frame->mnFileOpenClick();
    // One request comes from opening the report at the start, the other from the click above; only
    // the last one is made after the folder changed.
    ASSERT_EQ(user.openRequests.size(), 2);
    EXPECT_EQ(user.openRequests.last().folder, other);
    frame->mnFileSaveAsClick();
    EXPECT_EQ(user.saveRequests.last().folder, other);
}

TEST_F(SaveTest, SaveAllWritesTwoNewDocumentsWithoutAsking) {
    makeFrame();
    // The order of creation matters: the first window is expected as NONAME1.DBF and the second as
    // NONAME2.DBF. Their different record counts would reveal swapped files.
    DocumentWindow* a = newReport();
    DocumentWindow* b = newReport();
    ASSERT_TRUE(a && b);
    appendRows(a, {{1, "1010101010", 10}});
    appendRows(b, {{1, "2020202020", 20}, {2, "3030303030", 30}});
    frame->mnFileSaveAllClick();
    EXPECT_TRUE(user.saveRequests.isEmpty());
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Форма 1ДФ 'NONAME1.DBF'"));
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Форма 1ДФ 'NONAME2.DBF'"));
    EXPECT_TRUE(a->Saved);
    EXPECT_TRUE(b->Saved);
    EXPECT_FALSE(a->IsNewDocument);
    EXPECT_EQ(readRecords(data(QStringLiteral("NONAME1.DBF")), {"TIN"}).rows,
              (QList<QStringList>{{"1010101010"}}));
    EXPECT_EQ(readRecords(data(QStringLiteral("NONAME2.DBF")), {"TIN"}).rows,
              (QList<QStringList>{{"2020202020"}, {"3030303030"}}));
}

TEST_F(SaveTest, SaveToFloppyWritesToTheMediumAndStaysThere) {
    QTemporaryDir medium;
    ASSERT_NO_FATAL_FAILURE(useMedium(medium));
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    // The bytes of the copy in DATA, kept to show at the end of the next save that neither floppy
    // save touched it.
    const QByteArray own = bytesOf(data(QStringLiteral("R.2")));
    frame->mnFileFloppyClick();
    EXPECT_TRUE(user.messages.isEmpty());
    const QString onFloppy = medium.filePath(QStringLiteral("R.2"));
    // Save to floppy works like Save as, not like an export: the window is now bound to the file
    // on the medium, and the work folder moves there too.
    EXPECT_EQ(w->DocumentFileName, onFloppy);
    EXPECT_EQ(readRecords(onFloppy, {"NP"}).rows.size(), 3);
    EXPECT_EQ(frame->workFolder(), medium.path() + QLatin1Char('/'));

    // The next plain save goes to the floppy again.
    type(w, 0, "S_DOX", QStringLiteral("42"));
    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(readRecords(onFloppy, {"S_DOX"}).rows[0], QStringList{QStringLiteral("42.00")});
    EXPECT_EQ(bytesOf(data(QStringLiteral("R.2"))), own);

    // A new document goes there under its NONAME name.
    DocumentWindow* fresh = newReport();
    ASSERT_NE(fresh, nullptr);
    appendRows(fresh, {{1, "1010101010"}});
    // No window is chosen explicitly: the command acts on the active one, which is the document
    // just created.
    frame->mnFileFloppyClick();
    EXPECT_TRUE(user.messages.isEmpty());
    // Compared in upper case, so the letter case of the generated name does not matter here,
    // unlike in the Save all test.
    EXPECT_EQ(QFileInfo(fresh->DocumentFileName).fileName().toUpper(),
              QStringLiteral("NONAME1.DBF"));
    EXPECT_EQ(QFileInfo(fresh->DocumentFileName).absolutePath(), medium.path());
}

TEST_F(SaveTest, SaveToAMissingFloppyShowsTheFloppyMessage) {
    // The folder is named in the settings but never created, which stands for a drive without a
    // disk.
    writeValue(ini(), QStringLiteral("Floppy"), QStringLiteral("Folder"),
               home->filePath(QStringLiteral("no-medium")));
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    type(w, 0, "S_DOX", QStringLiteral("42"));
    frame->mnFileFloppyClick();
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, kProgramCaption);
    EXPECT_EQ(user.messages[0].text, kFloppyFailed);
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->tblData.recordCount(), 3u);
    // The window must stay bound to its own file; otherwise the next plain save would go to the
    // missing medium.
    EXPECT_EQ(w->DocumentFileName, data(QStringLiteral("R.2")));
}

TEST_F(SaveTest, EverySaveWithBackupOnKeepsTheVersionItReplaces) {
    DocumentWindow* w = openThreeTyped(0, QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    frame->mnFileSaveClick();
    const QByteArray first = bytesOf(typedFile);
    // Fatal, because the rest rests on it: if the first save had changed nothing, the original and
    // the first saved version could not be told apart in the backup checks.
    ASSERT_NE(first, typedBefore);
    EXPECT_EQ(bytesOf(data(QStringLiteral("R.bak"))), typedBefore);

    type(w, 0, "S_DOX", QStringLiteral("2"));
    frame->mnFileSaveClick();
    EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
    EXPECT_NE(bytesOf(typedFile), first);
    // The backup holds the version just replaced, not the oldest one: after the second save it has
    // the sum 1, and the original 1000 is gone from both files.
    EXPECT_EQ(bytesOf(data(QStringLiteral("R.bak"))), first);
    // Nothing else is left beside the report.
    EXPECT_EQ(filesIn(data()), (QStringList{"R.2", "R.bak"}));
}

TEST_F(SaveTest, PlainSaveWhoseFolderIsGoneShowsItsMessage) {
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("stick"))));
    writeReport(data(QStringLiteral("stick/R.2")), kThree);
    makeFrame();
    DocumentWindow* w = openReport(data(QStringLiteral("stick/R.2")));
    ASSERT_NE(w, nullptr);
    type(w, 0, "S_DOX", QStringLiteral("5"));
    // The medium is taken away: the folder is gone, a file of its name in its place.
    ASSERT_TRUE(QDir(data(QStringLiteral("stick"))).removeRecursively());
    // With a plain file under the folder's name, the save could not succeed even by creating the
    // folder again.
    writeBytes(data(QStringLiteral("stick")), "not a folder");
    frame->mnFileSaveClick();
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(user.messages[0].caption, kProgramCaption);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Не удается сохранить файл."));
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(w->tblData.recordCount(), 3u);
    // The file standing in the folder's place must not be overwritten or removed by the attempt.
    EXPECT_EQ(bytesOf(data(QStringLiteral("stick"))), "not a folder");
}

TEST_F(SaveTest, SaveAllStopsAtTheFirstEngineError) {
    makeFrame();
    writeReport(data(QStringLiteral("A.2")), kThree);
    writeReport(data(QStringLiteral("B.2")), kThree);
    DocumentWindow* a = openReport(data(QStringLiteral("A.2")));
    DocumentWindow* b = openReport(data(QStringLiteral("B.2")));
    ASSERT_TRUE(a && b);
    type(a, 0, "S_DOX", QStringLiteral("5"));
    type(b, 0, "S_DOX", QStringLiteral("6"));
    const QByteArray bBefore = bytesOf(data(QStringLiteral("B.2")));
    // The first window's table is open shared: the engine refuses to pack it.
    a->tblData.close();
    a->tblData.open(a->WorkingCopyName.toStdString(), dbf::OpenMode::Shared);
    // Run as a menu command rather than by calling the click handler directly: the engine's error
    // must end as a message, and the command still counts as run.
    ASSERT_TRUE(frame->runMenuCommand(QStringLiteral("mnFileSaveAll")));
    ASSERT_EQ(user.messages.size(), 1) << user.texts().join('|').toStdString();
    EXPECT_EQ(user.messages[0].caption, kProgramCaption);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Ошибка открытия таблицы."));
    // A warning with the engine's own text, where a save that fails by itself shows an error icon
    // and names the saving. The pair tells the two paths apart.
    EXPECT_EQ(user.messages[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(a->Saved);
    EXPECT_FALSE(b->Saved); // not reached
    EXPECT_EQ(bytesOf(data(QStringLiteral("B.2"))), bBefore);
}

// While a long operation runs every save command, enabled as it is, does nothing.
TEST_F(SaveTest, SaveCommandsWaitWhileALongOperationRuns) {
    QTemporaryDir medium;
    ASSERT_NO_FATAL_FAILURE(useMedium(medium));
    makeFrame();
    DocumentWindow* w = openThree();
    ASSERT_NE(w, nullptr);
    type(w, 0, "S_DOX", QStringLiteral("5"));
    frame->UpdateMenuItems(); // unsaved: Save all is on
    const QByteArray before = bytesOf(data(QStringLiteral("R.2")));
    // An answer is waiting for the dialog, so a Save as that slipped through would really write
    // OTHER.2 and be caught by the list of files.
    user.files << data(QStringLiteral("OTHER.2"));
    // Starts the long operation; it lasts until ProgressEnd, so all four commands are tried within
    // it.
    frame->ProgressStart(10);
    for (const char* command : {"mnFileSave", "mnFileSaveAs", "mnFileSaveAll", "mnFileFloppy"}) {
        SCOPED_TRACE(command);
        // True although nothing is done: the command is known and enabled, and it is the running
        // operation that makes it idle. The checks after it look for each possible trace,
        // including a backup or a file on the medium.
        EXPECT_TRUE(frame->runMenuCommand(QLatin1String(command)));
        EXPECT_TRUE(user.saveRequests.isEmpty());
        EXPECT_TRUE(user.messages.isEmpty());
        EXPECT_FALSE(w->Saved);
        EXPECT_EQ(bytesOf(data(QStringLiteral("R.2"))), before);
        EXPECT_EQ(filesIn(data()), QStringList{"R.2"});
        EXPECT_TRUE(filesIn(medium.path()).isEmpty());
    }
    frame->ProgressEnd();
    // Afterwards they work.
    frame->mnFileFloppyClick();
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(filesIn(medium.path()), QStringList{"R.2"});
}

// A full disk in the middle of the save: the message is shown, the window stays unsaved and bound
// to its file, and the file, its folder and the working copy are as they were.
TEST_F(SaveTest, SaveOntoAFullDiskChangesNothing) {
    std::vector<ReportRow> many;
    // 300 records, which together with the single one in R.2 make the 301 expected below.
    for (int i = 1; i <= 300; ++i) many.push_back({i, "2020202020", double(i), 1, 2});
    writeReport(data(QStringLiteral("BIG.2")), many);
    writeReport(data(QStringLiteral("R.2")), {{1, "2020202020", 1, 1, 2}});
    makeFrame();
    DocumentWindow* w = openReport(data(QStringLiteral("R.2")));
    ASSERT_NE(w, nullptr);
    // Many records pasted in: the new file is far bigger than the old one.
    w->tblData.appendFrom(data(QStringLiteral("BIG.2")).toStdString());
    w->model()->reload();
    type(w, 0, "S_DOX", QStringLiteral("7"));
    const QString own = data(QStringLiteral("R.2"));
    const QByteArray before = bytesOf(own);
    const QStringList files = filesIn(data());
    // The child opens the tables itself: locks shared across fork would refuse it.
    w->tblData.close();
    w->tblSource.close();
    // The limit is the old file's size plus 4096 bytes, so writing can begin but the new file with
    // 301 records cannot be completed. The lambda runs in a child process, whose failed EXPECTs
    // and changed objects would not reach this one, so each failed check returns a number of its
    // own.
    const int rc = runWithFileSizeLimit(std::size_t(before.size()) + 4096, [&] {
        w->tblData.open(w->WorkingCopyName.toStdString());
        w->tblSource.open(own.toStdString());
        frame->mnFileSaveClick();
        if (user.messages.size() != 1 || user.messages[0].icon != MsgIcon::Error) return 2;
        if (w->Saved) return 3;
        if (w->DocumentFileName != own || w->IsNewDocument) return 4;
        // The pasted records and the five index tags must survive in the working copy, since a
        // failed save leaves them nowhere else.
        if (w->tblData.recordCount() != 301 || w->tblData.tagCount() != 5) return 5;
        // The report itself must be open again after the failure, and on the same path, so that a
        // later save can go on from there.
        if (!w->tblSource.isOpen() || w->tblSource.path() != own.toStdString()) return 6;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    // Files are shared between the processes, unlike memory, so the parent can check here what the
    // child's save left on the disk.
    EXPECT_EQ(bytesOf(own), before);
    EXPECT_EQ(filesIn(data()), files);
    // The child's tables ended with it, and this process closed its own before the fork, so both
    // are reopened, which also shows that the working copy is still readable.
    w->tblData.open(w->WorkingCopyName.toStdString());
    w->tblSource.open(own.toStdString());
    EXPECT_EQ(w->tblData.recordCount(), 301u);
}

// A report the user may only read opens; the save puts the typed sum in it only where the user may
// write in its folder (the read-only mark of the file is cleared, as on opening). Root writes
// everywhere: the windows run as the unprivileged user.
TEST_F(SaveTest, AReadOnlyReportOpensAndIsSavedOnlyWhereItsFolderTakesIt) {
    // What decides is the folder's mode, not the file's: a 0444 file in a 0755 folder is saved,
    // while a 0644 file in a 0555 folder is not, even though the file itself is writable.
    const struct {
        const char* name;
        mode_t file, folder;
        bool saved;
    } cases[] = {
        {"read-only file", 0444, 0755, true},
        {"read-only folder", 0644, 0555, false},
        {"both read-only", 0444, 0555, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home for each case, so the modes and files of one round cannot affect the next.
        // It has to lie where the unprivileged user can reach it.
        newHome(true, reachableTempFolder());
        const QString report = data(QStringLiteral("R.2"));
        writeReport(report, kThree);
        const QByteArray before = bytesOf(report);
        runUnprivileged({home->path()}, [&] {
            // The modes are set only after the report has been written, since a read-only folder
            // would not take the new file.
            ASSERT_EQ(::chmod(QFile::encodeName(report).constData(), c.file), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(data()).constData(), c.folder), 0);
            makeFrame();
            DocumentWindow* w = openReport(report);
            ASSERT_NE(w, nullptr) << user.texts().join('|').toStdString();
            EXPECT_EQ(column(w, "TIN"), (QStringList{"2020202020", "3030303030", "1010101010"}));
            type(w, 1, "S_DOX", QStringLiteral("77"));
            // Drops whatever opening the report may have shown, so that only the messages of the
            // save are judged.
            user.clear();
            frame->mnFileSaveClick();
            EXPECT_EQ(w->Saved, c.saved);
            if (c.saved) {
                EXPECT_TRUE(user.messages.isEmpty()) << user.texts().join('|').toStdString();
                EXPECT_EQ(readRecords(report, {"S_DOX"}).rows,
                          (QList<QStringList>{{"1000.00"}, {"77.00"}, {"300.00"}}));
            } else {
                ASSERT_EQ(user.messages.size(), 1);
                EXPECT_EQ(user.messages[0].text, QStringLiteral("Не удается сохранить файл."));
                EXPECT_EQ(user.messages[0].icon, MsgIcon::Error);
                EXPECT_EQ(bytesOf(report), before);
                // No backup and no half-written file may be left in a folder that refused the
                // save.
                EXPECT_EQ(filesIn(data()), QStringList{"R.2"});
            }
            // The frame is destroyed while still running as the unprivileged user, and before the
            // folder is made writable again so that its contents can be removed.
            frame.reset();
            ::chmod(QFile::encodeName(data()).constData(), 0755);
        });
    }
}
