/*
 * Checks the path from what a user types to what a record holds: blank fields filled with
 * defaults, numbers and dates parsed, editor limits and kinds, staff found by number, and the
 * texts of lists and counters. Tests on the fixture append a record to an empty working table in a
 * temporary folder, call the function and read the fields back. The parsing and counter tests need
 * no table and compare plain return values. The staff lookup test also checks that the staff table
 * is left as it was found.
 */
#include "core/formats.h"
#include "document/fieldentry.h"

#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace talver;

namespace {

class FieldEntry : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a table
        // that was not created.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("tbl1.tmp").toStdString();
        ASSERT_TRUE(CreateTableFromLayout(QString::fromStdString(path), WorkingLayout()));
        data.open(path);
        requisites.Kod = QStringLiteral("30012345");
        requisites.Typ = 1;
    }

    // A staff list in StaffLayout with its three tags; "KOD_F" left current.
    void makeStaff(std::initializer_list<std::tuple<const char*, const char*, QString>> people) {
        const QString file = dir.filePath("spr.dbf");
        ASSERT_TRUE(CreateTableFromLayout(file, StaffLayout()));
        staff.open(file.toStdString());
        for (const auto& [tin, tabn, surname] : people) {
            staff.append();
            staff.setString("TIN", tin);
            staff.setString("TABN", tabn);
            staff.setString("SURN", toDbf(surname));
            staff.post();
        }
        orders = BuildStaffTags(staff);
    }

    // Declared before the tables on purpose: members are destroyed in reverse order, so the tables
    // go before the folder with their files is removed.
    QTemporaryDir dir;
    std::string path;
    dbf::Table data, staff;
    StaffOrders orders;
    Requisites requisites;
};

TEST_F(FieldEntry, NewRecordWithTinAndIncomeGetsCompanyAndZeros) {
    data.append();
    data.setString("TIN", "1111111118");
    data.setDouble("S_NAR", 100.5);
    FillEmptyFields(data, requisites);
    // The record is posted and the file closed and reopened, so the checks below read what reached
    // the disk and not the record buffer.
    data.post();
    data.close();
    data.open(path);
    data.goTop();
    EXPECT_EQ(data.getTrimmed("KOD"), "30012345");
    EXPECT_EQ(data.getInt("TYP"), 1);
    // Numeric fields must hold a written zero. The value alone would not prove it, since a field
    // left blank could also read as 0, so isBlank is checked first.
    for (const char* f :
         {"NP", "PERIOD", "RIK", "S_DOX", "S_TAXN", "S_TAXP", "OZN_DOX", "OZN_PILG", "OZNAKA"}) {
        EXPECT_FALSE(data.isBlank(f)) << f;
        EXPECT_EQ(data.getDouble(f), 0.0) << f;
    }
    // The fill invents no dates, personnel number or name: these stay blank.
    for (const char* f : {"D_PRIYN", "D_ZVILN", "TABN", "FULLNAME"})
        EXPECT_TRUE(data.isBlank(f)) << f;
    EXPECT_EQ(data.getTrimmed("TIN"), "1111111118");
    EXPECT_DOUBLE_EQ(data.getDouble("S_NAR"), 100.5);
}

TEST_F(FieldEntry, PresentValuesAndTypedZerosStay) {
    data.append();
    data.setString("KOD", "99999999");
    // The requisites hold type 1, so a fill that took a typed 0 for an empty field would turn it
    // into 1 and fail the check below.
    data.setInt("TYP", 0);
    data.setInt("OZN_DOX", 0);
    data.setInt("PERIOD", 3);
    FillEmptyFields(data, requisites);
    EXPECT_EQ(data.getTrimmed("KOD"), "99999999");
    EXPECT_EQ(data.getInt("TYP"), 0);
    EXPECT_EQ(data.getInt("PERIOD"), 3);
    EXPECT_FALSE(data.isBlank("OZN_DOX"));
}

// The same table object opened on another file with its fields elsewhere: the fill follows the
// fields of the file now open.
TEST_F(FieldEntry, FillFollowsTheFieldsOfTheFileNowOpen) {
    // The first fill runs on the working layout, so field positions remembered from it would be
    // wrong for the second file, where KOD and TYP stand among other fields.
    data.append();
    FillEmptyFields(data, requisites);
    data.post();
    data.close();
    const QString other = dir.filePath("other.dbf");
    ASSERT_TRUE(CreateTableFromLayout(
        other, {{"NOTE", 'C', 12}, {"KOD", 'C', 10}, {"TYP", 'N', 1}, {"SUM", 'N', 12}}));
    data.open(other.toStdString());
    data.append();
    FillEmptyFields(data, requisites);
    data.post();
    data.goTop();
    EXPECT_TRUE(data.isBlank("NOTE"));
    EXPECT_EQ(data.getTrimmed("KOD"), "30012345");
    EXPECT_EQ(data.getInt("TYP"), 1);
    // SUM is known to the fill only as a numeric field of the open file, yet it gets its zero,
    // stored with two decimals.
    EXPECT_EQ(data.getTrimmed("SUM"), "0.00");
}

// Comma and point both serve as the decimal separator, and either side of it may be empty: ",5" is
// 0.5 and "1." is 1. Groups of three digits may be split by a plain or a no-break space, so "1
// 234,50" gives 1234.5.
TEST(ParseNumberText, AcceptsTheUsersNumberForms) {
    const std::pair<const char*, double> accepted[] = {
        {"1,5", 1.5}, {"1.5", 1.5},        {"1 234,50", 1234.5}, {"-3", -3.0},
        {" 7 ", 7.0}, {"0", 0.0},          {",5", 0.5},          {"12 345 678,9", 12345678.9},
        {"1.", 1.0},  {"1\u00A0234", 1234}};
    for (const auto& [text, value] : accepted) {
        // Starts as the opposite of the expected answer, so the parser has to set it.
        bool ok = false;
        EXPECT_DOUBLE_EQ(parseNumberText(QString::fromUtf8(text), &ok), value) << text;
        EXPECT_TRUE(ok) << text;
    }
}

// A refusal gives 0.0 with ok false; only ok tells it from a typed zero. Spaces must mark groups
// of three, so "1 23" and "1 2345" fail, as do a second separator, an exponent, a trailing minus
// and a point with no digit.
TEST(ParseNumberText, RefusesOtherText) {
    for (const char* text :
         {"abc", "1,2,3", "1..2", "12a", "1 23", "--1", ".", "1e5", "1 2345", "+", "1-"}) {
        bool ok = true;
        EXPECT_EQ(parseNumberText(QString::fromUtf8(text), &ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
    }
}

// Blank text is no error: ok is true and the value 0, and the third argument is what tells an
// empty editor from a typed 0.
TEST(ParseNumberText, BlankIsNoValue) {
    bool ok = false, blank = false;
    EXPECT_EQ(parseNumberText(QStringLiteral("   "), &ok, &blank), 0.0);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(blank);
}

TEST(EditorRules, MaximumLengthsFollowWhatTheFieldHolds) {
    // The field as a working copy stores it, and the widest amount as the program shows it.
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    const std::vector<dbf::FieldInfo> fields = dbf::Table::structure(path.toStdString());
    ASSERT_EQ(fields.size(), 17u);
    // Amounts are shown with spaces between thousands, so they need more room than their digits:
    // "-999 999 999,99" is 1 + 11 + 3 = 15 characters. The trim drops the space that formatMoney
    // puts at the end.
    const int widestAmount = int(formatMoney(-999999999.99).trimmed().size());
    EXPECT_EQ(widestAmount, 15);
    for (int i = 0; i < 17; ++i) {
        const QString name = QString::fromStdString(fields[std::size_t(i)].name);
        // Two decimals mark an amount, which takes the shown width; other fields are limited to
        // their stored width, so typed text cannot outgrow the field.
        const int expected =
            fields[std::size_t(i)].decimals == 2 ? widestAmount : fields[std::size_t(i)].width;
        EXPECT_EQ(editorMaxLength(i), expected) << name.toStdString();
        EXPECT_EQ(editorMaxLength(name), expected) << name.toStdString();
    }
    // Indexes on both sides of the range 0 to 16 and a name outside the working layout give 0.
    EXPECT_EQ(editorMaxLength(-1), 0);
    EXPECT_EQ(editorMaxLength(17), 0);
    EXPECT_EQ(editorMaxLength(QStringLiteral("S_TAX")), 0);
}

TEST(EditorRules, EditorsAndReadOnlyFields) {
    EXPECT_EQ(editorKindOf("PERIOD"), EditorKind::Quarter);
    EXPECT_EQ(editorKindOf("OZN_DOX"), EditorKind::IncomeKind);
    EXPECT_EQ(editorKindOf("OZN_PILG"), EditorKind::Benefit);
    EXPECT_EQ(editorKindOf("OZNAKA"), EditorKind::DeletionSign);
    EXPECT_EQ(editorKindOf("D_ZVILN"), EditorKind::Date);
    EXPECT_EQ(editorKindOf("S_NAR"), EditorKind::Text);
    // Counting over the whole layout catches an extra field becoming read-only, which the two
    // checks by name would miss.
    int readOnly = 0;
    for (const auto& f : WorkingLayout()) readOnly += isReadOnlyField(QLatin1String(f.name));
    EXPECT_EQ(readOnly, 4);
    EXPECT_TRUE(isReadOnlyField("TABN"));
    EXPECT_FALSE(isReadOnlyField("TIN"));
}

// A typed point becomes a comma and other characters pass unchanged. The code of a list item is
// the part before the dash, so "12 - Дивіденди" gives "12"; text without a dash is taken whole,
// and a null string stays empty.
TEST(EditorRules, DecimalSeparatorAndListCodes) {
    EXPECT_EQ(typedCharacter(u'.'), QChar(u','));
    EXPECT_EQ(typedCharacter(u','), QChar(u','));
    EXPECT_EQ(typedCharacter(u'5'), QChar(u'5'));
    EXPECT_EQ(codeOfListText(QStringLiteral("0 - ввод записи")), QStringLiteral("0"));
    EXPECT_EQ(codeOfListText(QStringLiteral("12 - Дивіденди")), QStringLiteral("12"));
    EXPECT_EQ(codeOfListText(QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(codeOfListText(QString()), QString());
}

// Two-digit years split at 90: 90 to 99 belong to the 1900s, 0 to 89 to the 2000s. A year typed
// with four digits is kept, so "5.3.89" is 2089 but "05.03.1989" is 1989. Impossible days,
// three-digit years and words give an invalid date.
TEST(EditorRules, TwoDigitYearsFromNineteenNinety) {
    EXPECT_EQ(expandTwoDigitYear(90), 1990);
    EXPECT_EQ(expandTwoDigitYear(99), 1999);
    EXPECT_EQ(expandTwoDigitYear(0), 2000);
    EXPECT_EQ(expandTwoDigitYear(89), 2089);
    EXPECT_EQ(parseDateText("05.03.95"), QDate(1995, 3, 5));
    EXPECT_EQ(parseDateText("5.3.89"), QDate(2089, 3, 5));
    EXPECT_EQ(parseDateText("05.03.1989"), QDate(1989, 3, 5));
    EXPECT_FALSE(parseDateText("31.02.2000").isValid());
    EXPECT_FALSE(parseDateText("05.03.195").isValid());
    EXPECT_FALSE(parseDateText("дата").isValid());
}

// Eight digits read as day, month and full year, six as the same with a short year. With seven or
// five, one leading zero is missing, and the text is accepted only if a single reading is a real
// date: "3122004" can be 3.12 but not 31.2, while "1112004" fits two dates and is refused.
TEST(DateText, DigitsWithoutSeparators) {
    const struct {
        const char* typed;
        QDate date; // invalid: refused
    } cases[] = {
        {"15062004", QDate(2004, 6, 15)},
        {"150604", QDate(2004, 6, 15)},
        {"010295", QDate(1995, 2, 1)},
        {"1562004", QDate(2004, 6, 15)},
        {"3122004", QDate(2004, 12, 3)},
        {"15604", QDate(2004, 6, 15)},
        {"1112004", QDate()}, // 1.11. or 11.1.
        {"31022004", QDate()},
        {"1562", QDate()},
        {"150620041", QDate()},
        {"9992004", QDate()},
        {" 15062004 ", QDate(2004, 6, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parseDateText(QString::fromLatin1(c.typed)), c.date);
    }
}

TEST_F(FieldEntry, LookupStaffByIdentificationNumber) {
    ReferenceTables refs(dir.path());
    const QString file = dir.filePath("spr.dbf");
    ASSERT_TRUE(CreateTableFromLayout(file, StaffLayout()));
    refs.tblSpr.open(file.toStdString());
    // The rows are chosen for their keys: a number of nine characters, one number held by two
    // people, and two keys of full length that are not ten digits. Length decides whether a number
    // is looked up, not its characters.
    const std::tuple<const char*, const char*, QString> people[] = {
        {"2222222222", "17", QStringLiteral("Петренко П.П.")},
        {"3333333333", "4", QStringLiteral("Сидоренко С.С.")},
        {"444444444", "8", QStringLiteral("Коваль К.К.")}, // too short for a number
        {"5555555555", "21", QStringLiteral("Мельник М.М.")},
        {"5555555555", "22", QStringLiteral("Шевченко Т.Г.")}, // the same number again
        {"12345 6789", "30", QStringLiteral("Бондар Б.Б.")},
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9", "31", QStringLiteral("Ткач Т.Т.")},
    };
    for (const auto& [tin, tabn, surname] : people) {
        refs.tblSpr.append();
        refs.tblSpr.setString("TIN", tin);
        refs.tblSpr.setString("TABN", tabn);
        refs.tblSpr.setString("SURN", toDbf(surname));
        refs.tblSpr.post();
    }
    refs.sprOrders = BuildStaffTags(refs.tblSpr);

    // 2222222223 falls between two listed numbers, so a soft seek stops at 3333333333; the lookup
    // must notice that the key differs and leave the name blank. For the doubled 5555555555 the
    // earlier row, number 21, wins.
    const struct {
        const char* name;
        const char* tin;
        QString fullname; // empty: FULLNAME and TABN blank, whatever they held
        const char* tabn;
    } cases[] = {
        {"found", "3333333333", QStringLiteral("Сидоренко С.С."), "4"},
        {"soft seek must not land on the next number", "2222222223", {}, ""},
        {"not in the list", "9999999999", {}, ""},
        {"a short number is not looked up", "444444444", {}, ""},
        {"the first of a number", "5555555555", QStringLiteral("Мельник М.М."), "21"},
        {"a blank inside", "12345 6789", QStringLiteral("Бондар Б.Б."), "30"},
        {"letters", "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9", QStringLiteral("Ткач Т.Т."), "31"},
    };
    // The staff list is elsewhere: another order, another record, soft seek on.
    auto moveStaff = [&] {
        refs.tblSpr.setOrder(refs.sprOrders.fio);
        refs.tblSpr.goTop();
        // With soft seek on and the name order current, a lookup that relied on the table's
        // present state would search by the wrong key or accept a near match.
        refs.tblSpr.setSoftSeek(true);
        return refs.tblSpr.recNo();
    };
    auto expectStaffWhereItWas = [&](std::uint32_t before) {
        EXPECT_EQ(refs.tblSpr.order(), refs.sprOrders.fio);
        EXPECT_EQ(refs.tblSpr.recNo(), before);
        EXPECT_TRUE(refs.tblSpr.softSeek());
    };
    // A long walk reads the list once into a table by number: the same values.
    enum Way { Alone, ThroughTheTables, InAWalk, InALongWalk };
    for (const Way way : {Alone, ThroughTheTables, InAWalk, InALongWalk}) {
        const std::uint32_t before = moveStaff();
        // Filled only for the two walk ways. It is created after moveStaff, so the state it has to
        // bring back is the one recorded in before.
        std::optional<StaffLookup> walk;
        if (way == InAWalk) walk.emplace(data, refs.tblSpr, refs.sprOrders.kod);
        if (way == InALongWalk) walk.emplace(data, refs.tblSpr, refs.sprOrders.kod, 100000);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(way));
            data.append();
            // Old values are planted first, so a failed lookup has to clear both fields and cannot
            // pass by leaving them alone.
            data.setString("FULLNAME", toDbf(QStringLiteral("Старе І.І.")));
            data.setString("TABN", "99");
            data.setString("TIN", c.tin);
            if (way == ThroughTheTables)
                LookupStaff(data, refs);
            else if (way == Alone)
                LookupStaff(data, refs.tblSpr, refs.sprOrders.kod);
            else
                walk->lookUp();
            EXPECT_EQ(fromDbfTrimmed(data.getString("FULLNAME")), c.fullname);
            EXPECT_EQ(data.getTrimmed("TABN"), c.tabn);
            // A single lookup must restore the staff table at once. A walk may keep it elsewhere
            // between calls, so its state is checked only after the walk object is destroyed.
            if (way == Alone || way == ThroughTheTables) expectStaffWhereItWas(before);
            // Drops the unposted record, so the next case starts from a new one.
            data.cancel();
        }
        walk.reset(); // the walk ends
        SCOPED_TRACE(way);
        expectStaffWhereItWas(before);
    }
}

TEST_F(FieldEntry, CodedListItemsInRecordOrder) {
    const QString file = dir.filePath("ozn.dbf");
    ASSERT_TRUE(CreateTableFromLayout(file, IncomeKindLayout()));
    dbf::Table ozn;
    ozn.open(file.toStdString());
    // Code 12 stands before 1 and one name has blanks around it, so sorting by code or a missing
    // trim would show in the result.
    const std::pair<int, QString> kinds[] = {{12, QStringLiteral("  Дивіденди  ")},
                                             {1, QStringLiteral("Заробітна плата")}};
    for (const auto& [code, name] : kinds) {
        ozn.append();
        ozn.setInt("OZN_DOX", code);
        ozn.setString("NAME_SHOT", toDbf(name));
        ozn.post();
    }
    // Building the list reads through the table, and the caller's current record must still be 2
    // afterwards.
    ozn.go(2);
    EXPECT_EQ(
        codedListItems(ozn, "OZN_DOX", "NAME_SHOT"),
        QStringList({QStringLiteral("12 - Дивіденди"), QStringLiteral("1 - Заробітна плата")}));
    EXPECT_EQ(ozn.recNo(), 2u);
    EXPECT_EQ(deletionSignItems().value(1), QStringLiteral("1 - удаление записи"));
}

// Only ten significant digits are kept, then two decimals are shown: 123456789.55 has nine digits
// before the point, so one decimal survives and it reads 123 456 789,60. From eleven whole digits
// on, the text turns to exponent form; 9999999999.99 gets there by rounding up to 10000000000.
TEST(CounterText, MoneyWithTenSignificantDigits) {
    EXPECT_EQ(counterAmountText(1234.5L), QStringLiteral("1 234,50 "));
    EXPECT_EQ(counterAmountText(0.0L), QStringLiteral("0,00 "));
    EXPECT_EQ(counterAmountText(-0.5L), QStringLiteral("-0,50 "));
    EXPECT_EQ(counterAmountText(1234567890.4L), QStringLiteral("1 234 567 890,00 "));
    EXPECT_EQ(counterAmountText(123456789.55L), QStringLiteral("123 456 789,60 "));
    for (long double big : {12345678901.0L, 9999999999.99L, -12345678901.0L})
        EXPECT_TRUE(counterAmountText(big).contains(u'E')) << double(big);
    // One amount in exponent form is enough to reduce the whole label to "E", even though the
    // other amount would fit.
    EXPECT_EQ(counterLabelText(counterAmountText(12345678901.0L), counterAmountText(1.0L)),
              QStringLiteral("E"));
    EXPECT_EQ(counterLabelText(counterAmountText(0), counterAmountText(0)),
              QStringLiteral("0,00  / 0,00 "));
}

} // namespace
