/*
 * Checks how the texts of a filter dialog become a condition for the table engine. Values are
 * first tested with FilterValueError, then joined by BuildFilterText, and the last test hands the
 * result to a real table's setFilter. The two emptiness functions differ in whether they look at
 * the raw texts or at the codes in them.
 */
#include "document/filterconditions.h"

#include "storage/codec.h"
#include "storage/layouts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

struct ConditionCase {
    const char* name;
    FilterConditions filter;
    const char* condition;
};

// Starts from an empty set of conditions, so a case names only the fields it fills. The plain
// function pointer means the lambdas passed here cannot capture anything.
FilterConditions with(void (*set)(FilterConditions&)) {
    FilterConditions f;
    set(f);
    return f;
}

} // namespace

TEST(FilterCondition, TextsBuildTheConditionInFieldOrder) {
    // Each filled text adds one bracketed term and empty ones add nothing, so no stray .and.
    // appears. List items are cut to their code, while typed digits are copied as they stand: "07"
    // stays 07.
    const ConditionCase cases[] = {
        {"only the upper income bound", with([](FilterConditions& f) { f.DoxPN = "1000"; }),
         "(S_NAR <=1000)"},
        {"both bounds of the transferred tax", with([](FilterConditions& f) {
             f.TaxSP = "10";
             f.TaxPP = "20";
         }),
         "(S_TAXP >=10) .and. (S_TAXP <=20)"},
        {"deletion sign item alone",
         with([](FilterConditions& f) { f.Dl = "1 - удаление записи"; }), "(OZNAKA = 1)"},
        {"range, income kind item and deletion sign", with([](FilterConditions& f) {
             f.DoxSN = "100";
             f.DoxPN = "250.5";
             f.Ozn = "1 - Заробітна плата";
             f.Dl = "0 - введение записи";
         }),
         "(S_NAR >=100) .and. (S_NAR <=250.5) .and. (OZN_DOX = 1) .and. (OZNAKA = 0)"},
        // Paid income comes before accrued tax, although the dialog shows it below.
        {"field order S_NAR, S_DOX, S_TAXN, S_TAXP", with([](FilterConditions& f) {
             f.TaxSP = "5";
             f.TaxSN = "4";
             f.DoxSP = "3";
             f.DoxSN = "2";
         }),
         "(S_NAR >=2) .and. (S_DOX >=3) .and. (S_TAXN >=4) .and. (S_TAXP >=5)"},
        {"two-digit codes typed", with([](FilterConditions& f) {
             f.Ozn = "12";
             f.Lgt = "07";
         }),
         "(OZN_DOX = 12) .and. (OZN_PILG = 07)"},
        {"nothing set", FilterConditions{}, ""},
    };
    for (const ConditionCase& c : cases)
        EXPECT_EQ(BuildFilterText(c.filter).toStdString(), c.condition) << c.name;
}

TEST(FilterCondition, EmptinessCountsOnlyTheCodes) {
    FilterConditions f;
    EXPECT_TRUE(conditionsAllEmpty(f));
    EXPECT_TRUE(textsAllEmpty(f));
    f.Ozn = "  - "; // no code in the first two characters
    EXPECT_TRUE(conditionsAllEmpty(f));
    EXPECT_FALSE(textsAllEmpty(f));
    f.Ozn = "3";
    EXPECT_FALSE(conditionsAllEmpty(f));
}

// Amounts enter the condition exactly as typed, so the check allows only digits with at most one
// point and at least one digit. Signs, commas, blanks, exponents and brackets are refused, since
// they would change or break the expression.
TEST(FilterCondition, OnlyNumbersReachTheCondition) {
    struct Case {
        const char* text;
        bool amountOk;
    };
    const Case amounts[] = {{"100", true},         {"250.5", true},  {".5", true},   {"5.", true},
                            {".", false},          {"1.2.3", false}, {"1,5", false}, {"1e5", false},
                            {"0) .or. (1", false}, {"\"x\"", false}, {" 10", false}, {"-5", false}};
    for (const Case& c : amounts) {
        FilterConditions f;
        f.TaxPP = QString::fromUtf8(c.text);
        EXPECT_EQ(FilterValueError(f).isEmpty(), c.amountOk) << c.text;
    }
    FilterConditions codes;
    codes.Ozn = "1 - Заробітна плата";
    codes.Lgt = "12";
    codes.Dl = "0 - введение записи";
    EXPECT_TRUE(FilterValueError(codes).isEmpty());
    codes.Lgt = "a)";
    // The result is the offending text itself, and an empty result means that the values are fine.
    EXPECT_EQ(FilterValueError(codes), QStringLiteral("a)"));
    // Cleared so that the deletion sign is the only wrong value left to report.
    codes.Lgt.clear();
    codes.Dl = "x";
    EXPECT_EQ(FilterValueError(codes), QStringLiteral("x"));
}

// An empty number needs its own condition, EMPTY(TIN), to select people without one; otherwise the
// number is compared as quoted text.
TEST(FilterCondition, OnePersonView) {
    EXPECT_EQ(OnePersonFilterText(QString()), QStringLiteral("EMPTY(TIN)"));
    EXPECT_EQ(OnePersonFilterText(QStringLiteral("1234567890")),
              QStringLiteral("TIN = \"1234567890\""));
}

TEST(FilterCondition, EveryAcceptedFormIsANumberToTheEngine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tbl1.tmp");
    ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
    dbf::Table t;
    t.open(path.toStdString());
    t.append();
    t.setDouble("S_NAR", 0.5);
    t.setInt("OZN_DOX", 7);
    t.post();
    // Forms that pass the value check but could trip the engine's own number parser: a missing
    // whole or decimal part, leading zeros and twenty digits.
    for (const char* amount : {".5", "5.", "0.50", "007", "12345678901234567890"}) {
        FilterConditions f;
        f.DoxSN = QString::fromLatin1(amount);
        f.Ozn = QStringLiteral("07");
        ASSERT_TRUE(FilterValueError(f).isEmpty()) << amount;
        const std::string condition = toDbf(BuildFilterText(f));
        EXPECT_NO_THROW(t.setFilter(condition)) << condition;
    }
    // Both bounds equal the stored 0.5, which binary holds exactly, so this also shows that the
    // limits are inclusive and that ".5" and "0.5" mean the same number.
    FilterConditions f;
    f.DoxSN = QStringLiteral(".5");
    f.DoxPN = QStringLiteral("0.5");
    EXPECT_EQ(t.setFilter(toDbf(BuildFilterText(f))), 1u);
}
