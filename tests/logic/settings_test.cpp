/*
 * Runs the ini settings code, the values built from it and the folder rules against real files in
 * throwaway folders. Input reaches the disk either as raw bytes, to imitate files written
 * elsewhere, or through the write functions; it is then read back through the code under test or
 * compared byte for byte. Higher tests follow the same file on into the typed fields, the padded
 * company code and the window placement. Each test makes its own temporary folder, so the files of
 * one cannot reach another; the environment variable changed by one folder test belongs to the
 * whole process and has to be put back.
 */
#include "core/folders.h"
#include "core/settings.h"
#include "reference/requisites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace talver;

namespace {

// The bytes go to disk unchanged, since the file is not opened in text mode: CRLF endings and
// bytes that are not UTF-8 stay as given. A failed ASSERT_TRUE returns from this helper only, so
// the calling test is marked failed but runs on.
void writeIni(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// A file that cannot be opened gives an empty array, the same as an empty file, so the content
// checks of the callers fail instead of crashing.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reader is held to a plain rule: blanks around key and value go, one outer pair of quotes
// goes, and the rest is literal. So a doubled pair keeps its inner quotes, a lone quote stays, and
// a backslash, semicolon, comma or hash has no special meaning. Of two equal keys the first wins.
TEST(SettingsFile, ValueIsTheRestOfItsLine) {
    const struct {
        QByteArray line;
        QString value;
    } cases[] = {
        {"Name=ТОВ \"Ромашка\", м. Київ", QStringLiteral("ТОВ \"Ромашка\", м. Київ")},
        {"Name=\"ТОВ Ромашка\"", QStringLiteral("ТОВ Ромашка")},
        {"Name=\"\"Ромашка\"\"", QStringLiteral("\"Ромашка\"")},
        {"Name=\"", QStringLiteral("\"")},
        {"Name=a\\,b\\n", QStringLiteral("a\\,b\\n")},
        {"Name=a;b=c #d", QStringLiteral("a;b=c #d")},
        {"  Name  =  padded  \r", QStringLiteral("padded")},
        {"Name=first\nName=second", QStringLiteral("first")},
        {"Name=", QString()},
        {"Name=\xD2\xCE\xC2 \xAB\xD0\xEE\xEC\xE0\xF8\xEA\xE0\xBB", QStringLiteral("ТОВ «Ромашка»")},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString ini = dir.filePath("talver.ini");
        // The odd line stands between a comment and a further section, so reading Sit afterwards
        // shows that no value swallowed what follows it.
        writeIni(ini, "; comment\r\n[Properties]\r\n" + c.line + "\r\n[Turning]\r\nSit=1\r\n");
        // A key with nothing after the equals sign counts as present: the result must be empty
        // text, not the fallback "absent".
        EXPECT_EQ(readString(ini, "Properties", "Name", "absent"), c.value) << c.line.constData();
        EXPECT_TRUE(readBool(ini, "Turning", "Sit", false)) << c.line.constData();
    }
}

// The writer adds quotes only where reading would otherwise lose something: around a leading
// blank, or around a value that itself begins and ends with quotes. Quotes in the middle, commas
// and a trailing backslash are written as they are.
TEST(SettingsFile, WrittenValuesReadBackUnchanged) {
    const struct {
        QString value;
        QByteArray line; // as it stands in the file, UTF-8
    } cases[] = {
        {QStringLiteral("ТОВ \"Ромашка\", м. Київ"), "Name=ТОВ \"Ромашка\", м. Київ\n"},
        {QStringLiteral("\"Ромашка\""), "Name=\"\"Ромашка\"\"\n"},
        {QStringLiteral(" leading blank"), "Name=\" leading blank\"\n"},
        {QStringLiteral("a, b, c"), "Name=a, b, c\n"},
        {QStringLiteral("C:\\1DF\\DATA\\"), "Name=C:\\1DF\\DATA\\\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString ini = dir.filePath("talver.ini");
        writeValue(ini, "Properties", "Name", c.value);
        EXPECT_EQ(readString(ini, "Properties", "Name"), c.value);
        const QByteArray text = readAll(ini);
        EXPECT_TRUE(text.startsWith("[Properties]\n")) << text.constData();
        // The raw line is compared too, because a reader and writer that shared a wrong escape
        // would still agree with each other.
        EXPECT_TRUE(text.contains(c.line)) << text.constData();
    }
    // A line break cannot be part of a value: it would start a key of its own.
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    writeValue(ini, "Properties", "Name", QStringLiteral("one\nSit=1"));
    // The line break becomes one blank, so the text after it stays inside Name and no Sit key
    // appears.
    EXPECT_EQ(readAll(ini), QByteArray("[Properties]\nName=one Sit=1\n"));
    EXPECT_EQ(readString(ini, "Properties", "Sit", "absent"), QStringLiteral("absent"));
}

TEST(SettingsFile, WindowsFileIsRewrittenAsUtf8) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    writeIni(ini, "[Properties]\r\nName=\xD2\xCE\xC2 \"\xC2\xE8\xE3\xE0\xE4\xEA\xE0\"\r\n");
    // The write concerns another section, yet the untouched Name line must be converted with it,
    // or the file would hold two encodings. The line ends change from CRLF to LF at the same time.
    writeBool(ini, "Turning", "Backup", false);
    EXPECT_EQ(readString(ini, "Properties", "Name"), QStringLiteral("ТОВ \"Вигадка\""));
    const QByteArray text = readAll(ini);
    EXPECT_TRUE(text.contains("Name=ТОВ \"Вигадка\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("[Turning]\nBackup=0\n")) << text.constData();
}

TEST(Requisites, DefaultsWithoutSettingsFile) {
    QTemporaryDir dir;
    Requisites r;
    // No file exists here, so the fields take their defaults; the 3 is passed straight through to
    // Index.
    LoadRequisites(r, dir.filePath("talver.ini"), 3);
    EXPECT_TRUE(r.Name.isEmpty());
    EXPECT_TRUE(r.NameDir.isEmpty());
    EXPECT_EQ(r.Zeroes, "8");
    EXPECT_TRUE(r.Backup);
    EXPECT_TRUE(r.TwoDigits);
    EXPECT_FALSE(r.Sit);
    EXPECT_FALSE(r.AutoUnselect);
    EXPECT_EQ(r.Orientation, 0);
    EXPECT_EQ(r.Index, 3);
    EXPECT_EQ(ProgramTitle(r.Name), QStringLiteral("<без названия> - Тальвер"));
}

TEST(Requisites, ReadsStoredValuesAndWritesBooleansAsDigits) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    // Zeroes is deliberately not a number: the text is loaded as it stands, and zeroesFromText
    // turns it into 8 only when a number is needed.
    writeIni(ini, "[Properties]\nName=ТОВ Ромашка-Тест\nrr=26\ncc=14\nZeroes=x\n"
                  "[Turning]\nBackup=0\nSit=1\n[Printer]\nOrientation=2\nTwoDigits=0\n");
    Requisites r;
    LoadRequisites(r, ini);
    EXPECT_EQ(r.Name, QStringLiteral("ТОВ Ромашка-Тест"));
    EXPECT_EQ(r.rr, "26");
    EXPECT_FALSE(r.Backup);
    EXPECT_TRUE(r.Sit);
    EXPECT_TRUE(r.landscape()); // 2 counts as landscape, like 1
    EXPECT_FALSE(r.TwoDigits);
    EXPECT_EQ(zeroesFromText(r.Zeroes), 8);
    EXPECT_EQ(ProgramTitle(r.Name), QStringLiteral("ТОВ Ромашка-Тест - Тальвер"));

    // One field is changed after loading, then everything is saved: Backup=0 must survive as a
    // loaded value and not return to its default of true.
    r.AutoUnselect = true;
    SaveRequisites(r, ini);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("AutoUnselect=1")) << text.constData();
    EXPECT_TRUE(text.contains("Backup=0"));
}

// Zeroes gives the least length of the code, and shorter codes are filled with zeros on the left:
// "1234567" with 9 becomes "001234567", while ten digits stay as they are. Text that is no number
// counts as 8. Typ is 1 for the ten-digit code and 0 for the others, and a missing code stays
// empty instead of becoming a row of zeros.
TEST(CompanyCode, PaddingTypeAndNotice) {
    struct Case {
        const char* stored; // nullptr: no code set
        const char* zeroes;
        const char* kod;
        int typ;
    };
    const Case cases[] = {
        {"12345678", "9", "012345678", 0},
        {"12345678", "8", "12345678", 0},
        {"1234567890", "9", "1234567890", 1},
        {"123456789", "8", "123456789", 0},
        {"12345678", "abc", "12345678", 0},
        {"1234567", "9", "001234567", 0},
        {nullptr, "8", "", 0},
        {nullptr, "9", "", 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString ini = dir.filePath("talver.ini");
        if (c.stored) writeCompanyCode(ini, QString::fromLatin1(c.stored));
        writeValue(ini, "Properties", "Zeroes", QString::fromLatin1(c.zeroes));
        Requisites r;
        EstablishCompany(r, ini);
        const char* stored = c.stored ? c.stored : "(none)";
        EXPECT_EQ(r.Kod, QString::fromLatin1(c.kod)) << stored << " " << c.zeroes;
        EXPECT_EQ(r.Typ, c.typ) << stored;
        // Only a missing code is announced, and the announcement names the command.
        const QString notice = companyCodeNotice(r.Kod);
        EXPECT_EQ(notice.contains(QStringLiteral("talver --set-company-code")), !c.stored)
            << stored;
        EXPECT_EQ(notice.isEmpty(), bool(c.stored)) << stored;
    }
    EXPECT_TRUE(validateCompanyCode("12345678").isEmpty());
    EXPECT_TRUE(validateCompanyCode("1234567890").isEmpty());
    // An empty result means the code is accepted. The last entry has eight characters with its
    // blank, so checking the length alone would let it through.
    for (const char* bad : {"1234567", "12345678901", "12A45678", "", " 1234567"})
        EXPECT_FALSE(validateCompanyCode(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(Folders, WorkFolderFallsBackToDataThenProgramFolder) {
    QTemporaryDir dir;
    const QString program = withSlash(dir.path());
    EXPECT_EQ(ResolveWorkFolder(program + "DATA/", program, program + "gone/"), program + "DATA/");
    EXPECT_TRUE(QDir(program + "DATA").exists());
    QDir().mkpath(program + "reports");
    // The stored folder is given without a final slash and must come back with one, since callers
    // append file names directly.
    EXPECT_EQ(ResolveWorkFolder(program + "DATA/", program, program + "reports"),
              program + "reports/");

    // A program folder where DATA cannot be made (a file is in the way).
    QTemporaryDir other;
    const QString p2 = withSlash(other.path());
    writeIni(p2 + "DATA", "x");
    EXPECT_EQ(ResolveWorkFolder(p2 + "DATA/", p2, {}), p2);
}

TEST(Folders, ProgramFolderFollowsTalverHome) {
    QTemporaryDir dir;
    // Kept for the end of the test. The checks between are EXPECT and not ASSERT, because a failed
    // ASSERT would return before the variable is restored.
    const QByteArray old = qgetenv("TALVER_HOME");
    qputenv("TALVER_HOME", dir.path().toUtf8());
    EXPECT_EQ(ProgramFolder(), withSlash(dir.path()));
    EXPECT_EQ(SettingsFileName(), withSlash(dir.path()) + "talver.ini");
    EXPECT_EQ(TempFolder(), withSlash(dir.path()) + "TEMP/");
    // Everything in the one folder: the buffer, the reports, and no administrator's file.
    EXPECT_EQ(StateFolder(), withSlash(dir.path()));
    EXPECT_EQ(DefaultReportFolder(), withSlash(dir.path()) + "DATA/");
    EXPECT_TRUE(SystemSettingsFileName().isEmpty());
    EnsureTempFolder();
    EXPECT_TRUE(QDir(TempFolder()).exists());
    if (old.isEmpty())
        qunsetenv("TALVER_HOME");
    else
        qputenv("TALVER_HOME", old);
}

TEST(FramePlacement, RoundTripAndDefaults) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    FramePlacement p = readFramePlacement(ini);
    EXPECT_EQ(p.top, FramePlacement::kCentred);
    EXPECT_EQ(p.height, 458);
    EXPECT_EQ(p.width, 652);
    // QRect takes x, y, width, height, so 40 is left and 30 is top; four different numbers reveal
    // any swap.
    writeFramePlacement(ini, QRect(40, 30, 800, 600), true);
    p = readFramePlacement(ini);
    EXPECT_EQ(p.top, 30);
    EXPECT_EQ(p.left, 40);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    EXPECT_TRUE(p.maximized);
}

TEST(Settings, TheAdministratorsCompanyCodeWinsOverTheUsers) {
    QTemporaryDir dir;
    const QString user = dir.filePath("user.ini");
    const QString system = dir.filePath("system.ini");
    writeCompanyCode(user, "11111111");
    const struct {
        const char* system; // nullptr: no system-wide file
        const char* expected;
    } cases[] = {{nullptr, "11111111"}, {"", "11111111"}, {"2222222222", "2222222222"}};
    for (const auto& c : cases) {
        // Removed in each round, so the code of an earlier case cannot stand in for a missing
        // file.
        QFile::remove(system);
        // An empty string still creates the file: an administrator's file with an empty code must
        // not hide the user's code.
        if (c.system) writeCompanyCode(system, QString::fromLatin1(c.system));
        EXPECT_EQ(companyCode(user, system), QString::fromLatin1(c.expected)) << c.system;
        Requisites r;
        EstablishCompany(r, user, system);
        EXPECT_EQ(r.Kod, QString::fromLatin1(c.expected));
        EXPECT_EQ(r.Typ, std::strlen(c.expected) == 10 ? 1 : 0);
    }
    // The system file still holds the ten-digit code from the last round; an empty path must leave
    // it out of account.
    EXPECT_EQ(companyCode(user, QString()), QStringLiteral("11111111"));
}

TEST(SettingsFile, TextsAreCutToWhatTheirFieldsHold) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    const QByteArray huge(200000, 'N');
    writeIni(ini, "[Properties]\nName=" + huge + "\nNameDir=" + huge + "\nrr=" + huge +
                      "\nZeroes=" + huge + "\n[WorkDir]\nName=/" + huge + "\n");
    Requisites r;
    LoadRequisites(r, ini);
    // Exact lengths show that an overlong text is cut, not dropped. The work folder is held to the
    // general limit kMaxSettingsValue instead of a field width.
    const struct {
        QString value;
        qsizetype length;
    } cases[] = {
        {r.Name, 130},
        {r.NameDir, 40},
        {r.rr, 2},
        {r.Zeroes, 2},
        {readWorkDir(ini, QString()), kMaxSettingsValue},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.size(), c.length);
    EXPECT_EQ(zeroesFromText(r.Zeroes), 8);
}

TEST(SettingsFile, AFifoIsReadAsEmptyWithoutBlockingAndNeverWritten) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    // Opening a FIFO for reading normally waits for a writer, so a reader without a check for
    // regular files would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    EXPECT_EQ(readString(ini, "Properties", "Name", "absent"), QStringLiteral("absent"));
    Requisites r;
    LoadRequisites(r, ini, 2);
    EXPECT_TRUE(r.Name.isEmpty());
    EXPECT_EQ(r.Index, 2);
    writeValue(ini, "Properties", "Name", QStringLiteral("ТОВ Тест"));
    writeFramePlacement(ini, QRect(1, 2, 300, 400), false);
    struct stat st {};
    // After both writes the name must still be the FIFO itself: a writer that renames a new file
    // into place would have replaced it.
    ASSERT_EQ(lstat(QFile::encodeName(ini).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // QDir leaves FIFOs out unless System is given. The single entry also shows that no temporary
    // file was left behind.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList{"talver.ini"});
}
