// The options dialog's rules without its widgets: what OK writes and Cancel reads back through
// a real settings file, the field input rules, the telephone check, "Zeroes" and the printer
// members applied at start.
#include "core/settings.h"
#include "options/optionfields.h"
#include "reference/requisites.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// A file that can't be opened reads as empty, the same as an empty file, so a check that some text
// is absent proves something only beside a value read back from the same file.
QByteArray fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The company code is put into the file first and r.Kod is given another value, so both an
// overwrite and a loss of the existing key would show.
TEST(OptionsSettings, OkWritesTheEditedKeysAndNoOthers) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    writeCompanyCode(ini, QStringLiteral("12345678"));
    Requisites r;
    r.Kod = QStringLiteral("99999999"); // never written by OK
    r.Name = QStringLiteral("ТОВ \"Тест, Ромашка\"");
    r.NameDir = QStringLiteral("Іваненко І. І.");
    r.TelDir = QStringLiteral("441234567");
    r.Zeroes = QStringLiteral("9");
    r.Backup = false;
    r.Sit = true;
    r.TwoDigits = false;
    r.AutoUnselect = true;
    // Both printer members are nonzero so that they can be told from the 0 that is loaded when the
    // file has no such keys.
    r.Orientation = 1;
    r.Index = 4;
    SaveRequisites(r, ini);

    const QByteArray text = fileText(ini);
    EXPECT_FALSE(text.contains("Orientation")) << text.constData();
    EXPECT_FALSE(text.contains("Index"));
    EXPECT_FALSE(text.contains("99999999"));
    EXPECT_EQ(readCompanyCode(ini), QStringLiteral("12345678"));

    Requisites back;
    // Loading goes into a fresh Requisites, so nothing is carried over in memory from r.
    LoadRequisites(back, ini, 0);
    EXPECT_EQ(back.Name, r.Name);
    EXPECT_EQ(back.NameDir, r.NameDir);
    EXPECT_EQ(back.TelDir, r.TelDir);
    EXPECT_EQ(back.Zeroes, QStringLiteral("9"));
    EXPECT_FALSE(back.Backup);
    EXPECT_TRUE(back.Sit);
    EXPECT_FALSE(back.TwoDigits);
    EXPECT_TRUE(back.AutoUnselect);
    EXPECT_EQ(back.Orientation, 0);
    EXPECT_EQ(back.Index, 0);
}

TEST(OptionsSettings, CancelBringsBackWhatTheFileHolds) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    Requisites r;
    r.NameDir = QStringLiteral("Петренко П. П.");
    r.Sit = true;
    SaveRequisites(r, ini);

    // The edits cover three situations: NameDir and Sit differ from what was saved, Stat was saved
    // empty and must become empty again, and Kod and Orientation must survive the reading.
    Requisites edited = r;
    edited.NameDir = QStringLiteral("Другий");
    edited.Sit = false;
    edited.Stat = QStringLiteral("12");
    edited.Kod = QStringLiteral("12345678");
    edited.Typ = 0;
    edited.Orientation = 1;
    ReadEditedRequisites(edited, ini);
    EXPECT_EQ(edited.NameDir, QStringLiteral("Петренко П. П."));
    EXPECT_TRUE(edited.Sit);
    EXPECT_TRUE(edited.Stat.isEmpty());
    // Established at start, and set by the printer setup: not the dialog's to take back.
    EXPECT_EQ(edited.Kod, QStringLiteral("12345678"));
    EXPECT_EQ(edited.Orientation, 1);
}

// One call changes both the file and the struct in memory. The fallback of -1 is a value neither
// key is given here, so a missing key can't pass for a stored one, and the second call shows that
// zeros replace the earlier values.
TEST(OptionsSettings, PrinterSetupWritesOrientationAndIndexAtOnce) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("talver.ini");
    Requisites r;
    SavePrinterSetup(r, ini, 2, true);
    EXPECT_EQ(readInt(ini, "Printer", "Orientation", -1), 1);
    EXPECT_EQ(readInt(ini, "Printer", "Index", -1), 2);
    EXPECT_TRUE(r.landscape());
    SavePrinterSetup(r, ini, 0, false);
    EXPECT_EQ(readInt(ini, "Printer", "Orientation", -1), 0);
    EXPECT_FALSE(r.landscape());
}

// A stored index is kept only if it is a valid position among the printers: 1 of 3 stays, while 5
// of 3 and -1 give way to the current one. With no printers even 0 is out of range, so the result
// is the current -1.
TEST(OptionsSettings, PrinterMembersAppliedAtStart) {
    struct Case {
        int stored, printers, current, applied;
    };
    const Case cases[] = {
        {1, 3, 0, 1},   // a printer of the system
        {5, 3, 2, 2},   // no such printer: the current one stays
        {-1, 3, 1, 1},  // none stored
        {0, 0, -1, -1}, // no printer at all
    };
    for (const Case& c : cases) {
        Requisites r;
        r.Index = c.stored;
        ApplyPrinterMembers(r, c.printers, c.current);
        EXPECT_EQ(r.Index, c.applied) << c.stored << " " << c.printers;
    }
}

TEST(OptionsInput, DigitAndNumberFields) {
    EXPECT_TRUE(IsDigitFieldChar(u'0'));
    EXPECT_TRUE(IsDigitFieldChar(u'9'));
    for (const QChar c : QStringLiteral("aЯ ,.-+"))
        EXPECT_FALSE(IsDigitFieldChar(c)) << int(c.unicode());
    EXPECT_EQ(DigitsOnly(QStringLiteral("12ab3,4")), QStringLiteral("1234"));

    // Typing 12,5,3 gives 12,53.
    QString text;
    // Characters go in one at a time because the answer depends on the text so far: the first
    // comma is kept, the second comes back null as the text already has one, and the 3 then lands
    // after the 5.
    for (const QChar typed : QStringLiteral("12,5,3")) {
        const QChar kept = NumberFieldChar(text, typed);
        if (!kept.isNull()) text += kept;
    }
    EXPECT_EQ(text, QStringLiteral("12,53"));
    // A typed point is turned into the decimal comma, whereas a character that does not fit gives
    // null.
    EXPECT_EQ(NumberFieldChar(QStringLiteral("7"), u'.'), QChar(u','));
    EXPECT_TRUE(NumberFieldChar(QStringLiteral("7"), u'x').isNull());
}

// A text is kept if its number lies between 1 and 2147483647, the largest signed 32-bit value; one
// more, or 0, gives an empty string. What is kept is the text as typed, not the number:
// "0441234567" counts as 441234567 but keeps its leading zero.
TEST(OptionsInput, TelephoneCheck) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1", "1"}, {"2147483647", "2147483647"}, {"2147483648", ""}, {"0", ""},
        {"", ""},   {"0441234567", "0441234567"}, {"9999999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckedTelephone(QString::fromLatin1(c.typed)), QString::fromLatin1(c.kept))
            << c.typed;
}

// Choice 0 stands for "8" and choice 1 for "9". Any other text falls back to choice 0, and in the
// same way "abc" asks for no restart when 8 is in use.
TEST(OptionsInput, ZeroesChoiceAndWarning) {
    EXPECT_EQ(ZeroesItem(QStringLiteral("8")), 0);
    EXPECT_EQ(ZeroesItem(QStringLiteral("9")), 1);
    EXPECT_EQ(ZeroesItem(QStringLiteral("x")), 0);
    EXPECT_EQ(ZeroesOfItem(1), QStringLiteral("9"));
    EXPECT_TRUE(ZeroesChangeNeedsRestart(QStringLiteral("9"), 8));
    EXPECT_FALSE(ZeroesChangeNeedsRestart(QStringLiteral("8"), 8));
    EXPECT_FALSE(ZeroesChangeNeedsRestart(QStringLiteral("abc"), 8));
}

// An empty field is accepted; otherwise the text must be exactly ten digits. The last two rows are
// ten characters long, so it is the letter and the space that fail them and not the length.
TEST(OptionsInput, PersonTaxNumber) {
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"", true},
        {"2345678901", true},
        {"234567890", false},
        {"23456789012", false},
        {"23456789a1", false},
        {"23456 7890", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPersonTaxNumber(QString::fromLatin1(c.typed)), c.accepted) << c.typed;
}
