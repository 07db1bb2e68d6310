/*
 * Tests the report check from its single validity functions up to full runs on tables on disk. The
 * fixture writes a working table and small reference tables, then calls CheckTable, which counts
 * the broken rules and writes a corrected copy beside the table; the tests read back both. The
 * order matters: records first, then the references, then the index tags, then the check.
 * References stay open between checks, so a test that changes their contents must close them
 * first. Later tests also swap the copy in, undo that, and compare two ways of reading.
 */
#include "checking/checkrules.h"
#include "core/errors.h"
#include "core/progress.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "storage/documents.h"
#include "storage/layouts.h"
#include "storage/undo.h"
#include "support/fake_translator.h"
#include "support/scripted_interaction.h"
#include "support/stop_at_pump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <tuple>

using namespace talver;
using talver::test::ScriptedInteraction;
using talver::test::StopAtPump;

namespace {

// Takes the day first, as the dates are written in the messages and comments here, while dbf::Date
// is built from the year down.
dbf::Date D(int day, int month, int year) {
    return {year, month, day};
}

// One record of a report as the tests write it.
struct Row {
    // The defaults describe an ordinary record that breaks no rule with the fixture's requisites
    // and codes, once it has a number and a TIN. `nar`, `paid`, `taxn` and `taxp` go to S_NAR,
    // S_DOX, S_TAXN and S_TAXP; an empty date is stored as blanks.
    long long np = 0;
    std::string tin;
    int dox = 1, pilg = 0, rik = 2004, period = 1, oznaka = 0;
    double nar = 0, paid = 0, taxn = 0, taxp = 0;
    dbf::Date hired{}, fired{};
    QString kod = QStringLiteral("12345678");
    int typ = 0;
    QString tabn, fullname;
};

// A consistent person: both sums are equal and both taxes are a tenth of them, so 100 gives taxes
// of 10.
Row person(long long np, const std::string& tin, double paid, int dox = 1) {
    Row r;
    r.np = np;
    r.tin = tin;
    r.dox = dox;
    r.nar = r.paid = paid;
    r.taxn = r.taxp = paid / 10;
    return r;
}

// Appends the record at the end of the table, so the order of the calls gives the physical numbers
// the tests rely on. Text that may be Cyrillic passes through toDbf; the TIN is written byte for
// byte.
void writeRow(dbf::Table& t, const Row& r) {
    t.append();
    t.setInt("NP", r.np);
    t.setInt("PERIOD", r.period);
    t.setInt("RIK", r.rik);
    t.setString("KOD", toDbf(r.kod));
    t.setInt("TYP", r.typ);
    t.setString("TABN", toDbf(r.tabn));
    t.setString("TIN", r.tin);
    t.setString("FULLNAME", toDbf(r.fullname));
    t.setDouble("S_NAR", r.nar);
    t.setDouble("S_DOX", r.paid);
    t.setDouble("S_TAXN", r.taxn);
    t.setDouble("S_TAXP", r.taxp);
    t.setInt("OZN_DOX", r.dox);
    t.setDate("D_PRIYN", r.hired);
    t.setDate("D_ZVILN", r.fired);
    t.setInt("OZN_PILG", r.pilg);
    t.setInt("OZNAKA", r.oznaka);
    t.post();
}

// Every field of every record in physical order, as trimmed text.
QList<QStringList> storedRows(dbf::Table& t) {
    // Columns follow the table's layout, so index 0 is NP, 9 is S_DOX, and 13 and 14 are the hire
    // and dismissal dates. The table is left on its last record.
    QList<QStringList> rows;
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
        t.go(r);
        QStringList fields;
        for (int i = 0; i < t.fieldCount(); ++i)
            fields << fromDbfTrimmed(t.getString(t.field(i).name));
        rows << fields;
    }
    return rows;
}

// Reads through its own handle, which is closed on return, so the file can be removed or replaced
// afterwards.
QList<QStringList> storedRows(const QString& file) {
    dbf::Table t;
    t.open(file.toStdString());
    return storedRows(t);
}

// One line of a code table, with the span in which the code is valid; an empty date leaves that
// side open.
struct CodeRow {
    long long code;
    dbf::Date begin, end;
};
struct StaffRow {
    std::string tin;
    dbf::Date hired, fired;
};

// Holds a working table, the requisites, the contents of the reference tables and the rule table
// for one check after another. The defaults match each other, so a report of persons plus addHeads
// gives no finding, and a test changes just the part it is about.
class CheckFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        work = dir.filePath("tblTEST.tmp");
        ASSERT_TRUE(CreateTableFromLayout(work, WorkingLayout()));
        data.open(work.toStdString());
        data.setCentury(true);
        // The same code and type as in Row's defaults, and the same TINs and telephones as in
        // director() and accountant(); a change on one side alone is a finding.
        req.Kod = QStringLiteral("12345678");
        req.Typ = 0;
        req.NameDir = QStringLiteral("Директоренко Д.Д.");
        req.TinDir = QStringLiteral("1111111111");
        req.TelDir = QStringLiteral("2345678");
        req.NameBux = QStringLiteral("Бухгалтерова Б.Б.");
        req.TinBux = QStringLiteral("2222222222");
        req.TelBux = QStringLiteral("3456789");
        // Both kinds are valid from 2000 with no end. Benefit 0, which ordinary records carry,
        // needs a row of its own, or each of them would break the benefit rule.
        incomeKinds = {{1, D(1, 1, 2000), {}}, {2, D(1, 1, 2000), {}}};
        benefits = {{0, {}, {}}};
        progress.setView(&view);
        view.progress = &progress;
    }

    void add(const Row& r) { writeRow(data, r); }

    // Director, chief accountant and totals matching the ordinary records written so far.
    void addHeads() {
        // Adds up the four sums of the ordinary records already in the table. Records added or
        // changed later are not in the totals, so this call comes last unless a test wants a
        // difference.
        double sums[4] = {};
        for (std::uint32_t r = 1; r <= data.recordCount(); ++r) {
            data.go(r);
            const long long np = data.getInt("NP");
            // The special records must be left out: the heads keep a telephone number in S_DOX,
            // which would spoil the sum.
            if (np == 99991 || np == 99992 || np == 99999) continue;
            int i = 0;
            for (const char* f : {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"})
                sums[i++] += data.getDouble(f);
        }
        // Director, chief accountant, totals: the order that the check expects while Sit is false.
        add(director());
        add(accountant());
        add(totals(sums[0], sums[1], sums[2], sums[3]));
    }
    // A head's record keeps the telephone as a number in S_DOX and has income kind 0. Period, code
    // and type stay those of an ordinary record.
    Row director() const {
        Row r;
        r.np = 99991;
        r.tin = "1111111111";
        r.dox = 0;
        r.paid = 2345678;
        r.fullname = req.NameDir;
        return r;
    }
    Row accountant() const {
        // Starts from the director's record, so that the two differ in number, TIN, telephone and
        // name and in nothing else.
        Row r = director();
        r.np = 99992;
        r.tin = "2222222222";
        r.paid = 3456789;
        r.fullname = req.NameBux;
        return r;
    }
    // The totals have neither TIN nor name; their four sums are given by the caller, so a test can
    // make them wrong.
    static Row totals(double nar, double paid, double taxn, double taxp) {
        Row r;
        r.np = 99999;
        r.dox = 0;
        r.nar = nar;
        r.paid = paid;
        r.taxn = taxn;
        r.taxp = taxp;
        return r;
    }

    void openReferences() {
        // An open staff list means the references are ready. Changes to staff, incomeKinds or
        // benefits made after that have no effect until refs.closeAll() is called.
        if (refs.tblSpr.isOpen()) return;
        // Writes one reference file through a table of its own, which is closed at the end of the
        // lambda, before the references open the same file. A failed ASSERT leaves just this
        // lambda.
        auto fill = [&](const char* name, const TableLayout& layout, auto&& write) {
            const QString file = dir.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(CreateTableFromLayout(file, layout));
            dbf::Table t;
            t.open(file.toStdString());
            write(t);
        };
        fill("spr.dbf", StaffLayout(), [&](dbf::Table& t) {
            for (const StaffRow& s : staff) {
                t.append();
                t.setString("TIN", s.tin);
                // A filler: the check is tested on the TIN and the dates of the staff list.
                t.setString("SURN", "X");
                t.setDate("D_PRIYN", s.hired);
                t.setDate("D_ZVILN", s.fired);
                t.post();
            }
        });
        // Makes the writer for a code table. The field name and the rows are copied into the inner
        // lambda, because it is called after this one has returned.
        auto codes = [](const char* field, const std::vector<CodeRow>& rows) {
            return [=](dbf::Table& t) {
                for (const CodeRow& c : rows) {
                    t.append();
                    t.setInt(field, c.code);
                    t.setDate("D_BEGIN", c.begin);
                    t.setDate("D_END", c.end);
                    t.post();
                }
            };
        };
        fill("ozn.dbf", IncomeKindLayout(), codes("OZN_DOX", incomeKinds));
        fill("lgt.dbf", BenefitLayout(), codes("KOD_P", benefits));
        refs.OpenStaffList(false, ui);
        refs.OpenIncomeKinds(false, ui);
        refs.OpenBenefitCodes(false, ui);
        // Opening must not have raised a message; otherwise the check would run with unusable
        // references.
        ASSERT_TRUE(ui.messages.isEmpty());
    }

    // The check as the window runs it: fresh tags, current record first in record order.
    CheckResult check(std::uint32_t currentRecord = 1) {
        openReferences();
        // The tags are built again for each run, as the records may have been replaced since the
        // last one.
        orders = BuildIndexTags(data);
        // The order is switched off first, so that the number passed in is a physical record
        // number. The year and quarter of that record become the report's.
        data.setOrder(0);
        data.go(currentRecord);
        // The rule table is handed over by reference, so its counters hold the last run's state,
        // while the tests read the counts from the result.
        return CheckTable({data, orders.top, copy, copyFile(), refs, req, progress, rules});
    }
    // The corrected copy has the table's name with the extension ret and lies in the same folder.
    QString copyFile() const { return WithExtension(work, QStringLiteral("ret")); }

    // The rules hit, as a set of numbers.
    static std::vector<int> hits(const CheckResult& r) {
        // The numbers come out in ascending order, so the expected lists in the tests must be
        // written in the order of the rule table.
        std::vector<int> out;
        for (int i = 0; i < kRuleCount; ++i)
            if (r.counts[std::size_t(i)] > 0) out.push_back(i);
        return out;
    }

    // Must stay the first member: refs takes its path when it is constructed, and the folder has
    // to outlive the tables that lie in it.
    QTemporaryDir dir;
    QString work;
    ScriptedInteraction ui;
    ReferenceTables refs{dir.path() + QLatin1Char('/')};
    Requisites req;
    StopAtPump view;
    Progress progress;
    // `copy` is the second table that the check borrows to write the corrected records; it may be
    // bound to another file before the call.
    dbf::Table data, copy;
    TagOrders orders;
    RuleTable rules = DefaultCheckRules();
    std::vector<CodeRow> incomeKinds, benefits;
    std::vector<StaffRow> staff;
};

} // namespace

// ---------------------------------------------------------------- the rule table

TEST(CheckRuleTable, CountingFollowsTheTable) {
    const RuleTable rules = DefaultCheckRules();
    // One entry for each rule number: true where each occurrence is counted, false where the
    // counter stops at 1.
    const bool all[kRuleCount] = {false, false, false, false, false, false, true, true, true,
                                  true,  true,  false, false, true,  true,  true, true, false};
    for (int i = 0; i < kRuleCount; ++i) {
        EXPECT_EQ(rules[std::size_t(i)].CountAll, all[i]) << i;
        EXPECT_EQ(rules[std::size_t(i)].Count, 0) << i;
        // The pattern finds a line feed with another character than a carriage return before it,
        // so line breaks in the hints must be CR LF.
        EXPECT_FALSE(rules[std::size_t(i)].Hint.contains(QRegularExpression("[^\r]\n"))) << i;
    }
    // Samples of the numbering: a rule inserted or removed in the table would move these titles to
    // other numbers.
    EXPECT_EQ(rules[6].Title, "Пара \"ИДЕН.КОД + ПРИЗНАК ДОХОДА\" не уникальна");
    EXPECT_EQ(rules[17].Title, "Превышено допустимое количество записей");
    for (int i : {9, 10}) EXPECT_EQ(rules[std::size_t(i)].Hint.count("\r\n"), 3) << i;
}

// Both rules are hit three times: the one on the totals' sums stays at 1, the one on duplicates
// reaches 3. Resetting clears the counters so that a table can be used for another run.
TEST(CheckRuleTable, CounterStopsAtOneUnlessEveryOccurrenceCounts) {
    RuleTable rules = DefaultCheckRules();
    for (int k = 0; k < 3; ++k) {
        HitRule(rules, RuleTotalsSums);
        HitRule(rules, RuleDuplicate);
    }
    EXPECT_EQ(rules[RuleTotalsSums].Count, 1);
    EXPECT_EQ(rules[RuleDuplicate].Count, 3);
    ResetCounts(rules);
    EXPECT_EQ(rules[RuleDuplicate].Count, 0);
}

// The titles and hints stay the source texts (what a script reads from the check's output); the
// findings are listed and explained in the user's language.
TEST(CheckRuleTable, FindingsAreShownInTheUsersLanguage) {
    const FakeTranslator ukrainian({
        {{"CheckRules", "Итоговые суммы неверны"}, "Підсумкові суми неправильні"},
        {{"CheckRules", "Итоговые суммы, указанные в итоговой записи\r\nтаблицы, не совпадают с "
                        "реальными.\r\nПри автоисправлении они будут пересчитаны."},
         "Підсумкові суми не збігаються з реальними."},
    });
    RuleTable rules = DefaultCheckRules();
    // A reference into the table, so the counts set below are those that the caption shows.
    Finding& sums = rules[RuleTotalsSums];
    // Read with the translator in place: the title itself is still the source text, and just
    // FindingCaption and FindingHint translate.
    EXPECT_EQ(sums.Title, "Итоговые суммы неверны");
    sums.Count = 1;
    EXPECT_EQ(FindingCaption(sums), "Підсумкові суми неправильні");
    // The number appears from two occurrences on; with a count of 1 the caption was the bare
    // title.
    sums.Count = 3;
    EXPECT_EQ(FindingCaption(sums), "Підсумкові суми неправильні (3)");
    EXPECT_EQ(FindingHint(sums), "Підсумкові суми не збігаються з реальними.");
    // a rule the translator does not know is shown as it is
    rules[RuleHeads].Count = 2;
    EXPECT_EQ(FindingCaption(rules[RuleHeads]), "Данные о руководителях неверны (2)");
    EXPECT_EQ(FindingHint(rules[RuleHeads]), rules[RuleHeads].Hint);
}

// ---------------------------------------------------------------- validity tests

TEST(CheckValidity, QuarterRangeComparesWithTheNextQuarterStrictly) {
    // A code is valid when its begin is not after the quarter's first day and its end is after the
    // next quarter's first day. For quarter 1 of 2004 that day is 1.4.2004, so an end on 1.4 fails
    // and one on 2.4 passes. An empty end counts as 31.12.2999, which lies before 1.1.3000, so
    // quarter 4 of 2999 fails.
    struct Case {
        int year, quarter;
        dbf::Date begin, end;
        bool valid;
    };
    const Case cases[] = {
        {2004, 1, {}, D(31, 3, 2004), false}, // the quarter's last day
        {2004, 1, {}, D(1, 4, 2004), false},  // the next quarter's first day
        {2004, 1, {}, D(2, 4, 2004), true},
        {2004, 1, D(1, 1, 2004), {}, true},
        {2004, 1, D(2, 1, 2004), {}, false},
        {2004, 2, D(1, 4, 2004), D(2, 7, 2004), true},
        {2004, 4, {}, D(1, 1, 2005), false},
        {2004, 4, {}, D(2, 1, 2005), true},
        {2999, 4, {}, {}, false}, // an empty end is 31.12.2999
        {2999, 3, {}, {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidForQuarter(c.year, c.quarter, c.begin, c.end), c.valid)
            << c.year << "/" << c.quarter << " end " << c.end.day << "." << c.end.month;
}

// Quarters outside 1 to 4 and years such as 0 or 10000 give no first day to compare with. That is
// an exception and not the answer false, so a caller can tell it from an expired code.
TEST(CheckValidity, QuarterOrYearWithoutADateIsAnError) {
    for (auto [year, quarter] : {std::pair{2004, 0}, {2004, 5}, {0, 1}, {10000, 1}, {-1, 2}})
        EXPECT_THROW(IsValidForQuarter(year, quarter, {}, {}), ProgramError)
            << year << "/" << quarter;
}

// Ten digits without a gap are required, whatever the digits are: ten zeros pass, nine digits and
// a blank do not. The totals, number 99999, may have no TIN; the director, 99991, may not go
// without.
TEST(CheckValidity, TinNeedsTenDigits) {
    struct Case {
        long long np;
        std::string tin;
        bool valid;
    };
    const Case cases[] = {
        {1, "1234567890", true}, {1, "12345 6789", false}, {1, "123456789 ", false},
        {1, "", false},          {1, "12345678a9", false}, {99999, "", true},
        {99991, "", false},      {1, "0000000000", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidTinText(c.np, c.tin), c.valid) << c.tin;
}

// The key is the year followed by the quarter, so May 2004 gives 20042. PeriodText has the same
// form, which makes a date and a report period comparable as text. An empty date gives an empty
// key.
TEST(CheckValidity, QuarterKeyAndPeriodText) {
    EXPECT_EQ(QuarterKey(D(15, 5, 2004)), "20042");
    EXPECT_EQ(QuarterKey(D(1, 1, 2004)), "20041");
    EXPECT_EQ(QuarterKey(D(30, 9, 2004)), "20043");
    EXPECT_EQ(QuarterKey(D(31, 12, 2004)), "20044");
    EXPECT_EQ(QuarterKey({}), "");
    EXPECT_EQ(PeriodText(2004, 2), "20042");
}

TEST(CheckValidity, FirstRowWithTheCodeDecidesAndThePositionStays) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ozn.dbf");
    ASSERT_TRUE(CreateTableFromLayout(file, IncomeKindLayout()));
    dbf::Table t;
    t.open(file.toStdString());
    auto row = [&](int code, dbf::Date begin, dbf::Date end) {
        t.append();
        t.setInt("OZN_DOX", code);
        t.setDate("D_BEGIN", begin);
        t.setDate("D_END", end);
        t.post();
    };
    // Worked for the calls below: in quarter 1 of 2004 the next quarter starts on 1.4, after the
    // end on 31.3, so the first row says no and the second is not asked. In quarter 4 of 2003 the
    // next starts on 1.1.2004, before the end, so the code is valid.
    row(5, {}, D(31, 3, 2004)); // expired first row wins over the open-ended second one
    row(5, {}, {});
    row(0, {}, {});
    // Puts the cursor on a record that none of the lookups has a reason to end on, so that a
    // position not restored would show.
    t.go(2);
    EXPECT_FALSE(IsValidIncomeKind(t, 5, 2004, 1));
    EXPECT_TRUE(IsValidIncomeKind(t, 5, 2003, 4));
    EXPECT_TRUE(IsValidIncomeKind(t, 0, 2004, 1));
    EXPECT_FALSE(IsValidIncomeKind(t, 7, 2004, 1));
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_THROW(IsValidIncomeKind(t, 5, 2004, 9), ProgramError);
    // The position is restored on the way out of the exception too.
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_FALSE(IsValidIncomeKind(t, 7, 2004, 9)); // no row: no date is needed
}

TEST(CheckValidity, BenefitCodeZeroNeedsItsOwnRow) {
    QTemporaryDir dir;
    const QString file = dir.filePath("lgt.dbf");
    ASSERT_TRUE(CreateTableFromLayout(file, BenefitLayout()));
    dbf::Table t;
    t.open(file.toStdString());
    // With an empty table even code 0 is unknown: 0 has no special meaning as "no benefit".
    EXPECT_FALSE(IsValidBenefitCode(t, 0, 2004, 1));
    // The row's dates are left blank, which makes the code valid without limits.
    t.append();
    t.setInt("KOD_P", 0);
    t.post();
    EXPECT_TRUE(IsValidBenefitCode(t, 0, 2004, 1));
}

// ---------------------------------------------------------------- the check

TEST_F(CheckFixture, CorrectReportHasNoFindings) {
    // The basis for the other tests: if this report had a finding, the expected lists below would
    // all be wrong. The totals are those of addHeads, 300 for the sums.
    add(person(1, "1234567890", 100));
    add(person(2, "1234567891", 200));
    addHeads();
    const CheckResult r = check();
    EXPECT_FALSE(r.failed()) << r.failure.toStdString();
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(hits(r), std::vector<int>{});
    EXPECT_EQ(r.year, 2004);
    EXPECT_EQ(r.quarter, 1);
    // The view is started and ended once for each check, and the progress is free again when the
    // check returns.
    EXPECT_EQ(view.started, 1);
    EXPECT_EQ(view.ended, 1);
    EXPECT_FALSE(progress.Busy());
}

TEST_F(CheckFixture, RecordLimitIs99990) {
    // One group of identical records: the count matters here, nothing else.
    Row r = person(1, "1234567890", 1);
    add(r);
    // The first record is written field by field and its bytes serve as the pattern for the rest,
    // which is much shorter work than writing each field again.
    data.goTop();
    const std::string raw = data.rawRecord();
    // Fast mode is on for the bulk of the appends and off again before the check reads the table.
    data.setFastMode(true);
    // Starts at 1 because one record is there already, so the table ends with exactly 99990.
    for (int i = 1; i < 99990; ++i) {
        data.append();
        data.setRawRecord(raw);
        data.post();
    }
    data.setFastMode(false);
    ASSERT_EQ(data.recordCount(), 99990u);
    CheckResult result = check();
    EXPECT_FALSE(result.failed()) << result.failure.toStdString();
    EXPECT_EQ(result.counts[RuleLimit], 0);
    // 99990 equal records are one group and count as one duplicate, not as 99989.
    EXPECT_EQ(result.counts[RuleDuplicate], 1);
    // The 99991st record is the first one over the limit.
    add(r);
    result = check();
    EXPECT_EQ(result.counts[RuleLimit], 1);
    EXPECT_EQ(storedRows(copyFile()).size(), 4); // one group and the three special records
}

// The rule counts groups and not surplus records: three equal records are one finding. Each group
// leaves one record in the copy, and a different benefit code or income kind makes a group of its
// own.
TEST_F(CheckFixture, DuplicateGroupsCountOnceEach) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        int duplicates;
        int copied; // ordinary records in the copy
    };
    Row a = person(1, "1234567890", 10), b = person(2, "1234567891", 20);
    Row aBenefit = a;
    aBenefit.pilg = 1;
    const std::vector<Case> cases = {
        {"two equal", {a, a}, 1, 1},
        {"three equal", {a, a, a}, 1, 1},
        {"two groups", {a, a, b, b}, 2, 2},
        {"other benefit code", {a, aBenefit}, 0, 2},
        {"same person, other income kind", {a, person(2, "1234567890", 10, 2)}, 0, 2},
    };
    // Added before the first check, which opens the references; otherwise benefit code 1 would be
    // unknown.
    benefits.push_back({1, {}, {}});
    for (const Case& c : cases) {
        data.zap();
        for (const Row& r : c.rows) add(r);
        const CheckResult r = check();
        EXPECT_EQ(r.counts[RuleDuplicate], c.duplicates) << c.name;
        // The copy gets the two heads and the totals although the report has none here, hence the
        // 3.
        EXPECT_EQ(storedRows(copyFile()).size(), c.copied + 3) << c.name;
    }
}

TEST_F(CheckFixture, TotalsAreComparedInTenThousandths) {
    // 33.33 + 33.33 + 33.34 is 100.00 on paper but not necessarily in floating point, so the
    // comparison has to allow for a rest.
    for (auto [np, paid] : {std::pair{1, 33.33}, {2, 33.33}, {3, 33.34}}) {
        Row r = person(np, "123456789" + std::to_string(np), paid);
        // A tenth of 33.33 has three decimals; without taxes the tax totals are plainly 0 and
        // cannot disturb the rule under test.
        r.taxn = r.taxp = 0;
        add(r);
    }
    add(director());
    add(accountant());
    add(totals(100, 100, 0, 0));
    auto totalsPaid = [&](const char* text) {
        // Record 6 is the totals row, after three persons and two heads. The twelve bytes of the
        // field are written directly, because a sum set in the usual way keeps two decimals.
        // fieldOffset is one more than the place in the raw text, hence the -1.
        data.go(6);
        std::string raw = data.rawRecord();
        raw.replace(std::size_t(data.fieldOffset("S_DOX") - 1), 12, text);
        data.setRawRecord(raw);
        data.post();
    };
    struct Case {
        const char* paid;
        bool sumsRule;
    };
    // Worked: 0.00004 is 0.4 ten-thousandths and rounds to no difference, 0.00006 is 0.6 and
    // rounds to one. The texts are as wide as the field.
    for (const Case& c : {Case{"   100.00004", false}, Case{"   100.00006", true},
                          Case{"      100.01", true}, Case{"      100.00", false}}) {
        totalsPaid(c.paid);
        const CheckResult r = check();
        EXPECT_EQ(r.counts[RuleTotalsSums] == 1, c.sumsRule) << c.paid;
        EXPECT_EQ(r.counts[RuleTotalsCount], 0) << c.paid;
    }
}

TEST_F(CheckFixture, MissingOrRepeatedTotals) {
    struct Case {
        const char* name;
        std::vector<Row> specials;
        std::vector<int> rules;
    };
    // The two persons have 10 and 20, so the right totals are 30 with taxes of 3, and two halves
    // add up to just that.
    const Row t = totals(30, 30, 3, 3), half = totals(15, 15, 1.5, 1.5);
    // All totals rows are added up before the comparison: two halves give the right sums but a
    // wrong count, two full rows give 60 and break both rules. No row at all counts as 0 against
    // 30.
    const std::vector<Case> cases = {
        {"none", {director(), accountant()}, {RuleTotalsSums, RuleTotalsCount, RuleSpecialOrder}},
        {"two adding up",
         {director(), accountant(), half, half},
         {RuleTotalsCount, RuleSpecialOrder}},
        {"two not adding up",
         {director(), accountant(), t, t},
         {RuleTotalsSums, RuleTotalsCount, RuleSpecialOrder}},
        {"one", {director(), accountant(), t}, {}},
    };
    for (const Case& c : cases) {
        data.zap();
        add(person(1, "1234567890", 10));
        add(person(2, "1234567891", 20));
        for (const Row& r : c.specials) add(r);
        EXPECT_EQ(hits(check()), c.rules) << c.name;
    }
    // Without persons the sums are 0 on both sides, so the sums rule is silent while the missing
    // row still breaks the count and the order.
    data.zap();
    add(director());
    add(accountant());
    EXPECT_EQ(hits(check()), (std::vector<int>{RuleTotalsCount, RuleSpecialOrder}))
        << "no ordinary sums, no totals";
}

// Sit decides whether the totals stand before the heads or after them. The three special records
// must follow one another directly; where the block stands among the others does not matter.
TEST_F(CheckFixture, SpecialRecordsFollowEachOtherAsSitSays) {
    struct Case {
        bool sit;
        std::vector<char> layout; // o ordinary, d director, b chief accountant, t totals
        bool orderRule;
    };
    const std::vector<Case> cases = {
        {false, {'o', 'd', 'b', 't'}, false},
        {false, {'d', 'b', 't', 'o'}, false}, // need not be the last ones
        {false, {'d', 'b', 'o', 't'}, true},
        {false, {'o', 't', 'd', 'b'}, true},
        {true, {'o', 't', 'd', 'b'}, false},
        {true, {'o', 'd', 'b', 't'}, true},
        {true, {'t', 'd', 'o', 'b'}, true},
    };
    for (const Case& c : cases) {
        data.zap();
        // Set before the check, which reads it for the order rule and again for the order in which
        // it writes the copy.
        req.Sit = c.sit;
        for (char k : c.layout) {
            // The layout is turned into records one letter at a time, so the physical order is
            // that of the letters.
            switch (k) {
            case 'o':
                add(person(1, "1234567890", 10));
                break;
            case 'd':
                add(director());
                break;
            case 'b':
                add(accountant());
                break;
            case 't':
                add(totals(10, 10, 1, 1));
                break;
            }
        }
        const CheckResult r = check();
        EXPECT_EQ(r.counts[RuleSpecialOrder] == 1, c.orderRule)
            << c.sit << " " << std::string(c.layout.begin(), c.layout.end());
        // The copy always puts them in the order that Sit asks for.
        const QList<QStringList> copied = storedRows(copyFile());
        // One ordinary record and the three special ones; the copy's order is compared by the NP
        // column.
        ASSERT_EQ(copied.size(), 4);
        const QStringList expected = c.sit ? QStringList{"1", "99999", "99991", "99992"}
                                           : QStringList{"1", "99991", "99992", "99999"};
        QStringList nps;
        for (const QStringList& row : copied) nps << row[0];
        EXPECT_EQ(nps, expected);
    }
}

TEST_F(CheckFixture, IncomeKindValidityEndsBeforeTheNextQuarter) {
    struct Case {
        dbf::Date begin, end;
        bool rule;
    };
    const Case cases[] = {
        {{}, D(31, 3, 2004), true}, {{}, D(1, 4, 2004), true}, {{}, D(2, 4, 2004), false},
        {D(1, 1, 2004), {}, false}, {D(2, 1, 2004), {}, true},
    };
    // Kind 7 is unknown to the default table, so the rows set in the loop alone decide. The heads
    // have kind 0 and are not counted by this rule.
    add(person(1, "1234567890", 10, 7));
    addHeads();
    for (const Case& c : cases) {
        // Closing the references makes the next check write and open them again with the new
        // dates.
        refs.closeAll();
        incomeKinds = {{7, c.begin, c.end}};
        const CheckResult r = check();
        EXPECT_EQ(r.counts[RuleIncome] == 1, c.rule) << c.end.day << "." << c.end.month;
    }
}

// A hire date must lie in the report's quarter; a dismissal date must not lie after it. A wrong or
// missing date is replaced from the staff list if the date there meets the same condition, and is
// otherwise left blank in the copy. A staff date that does not fit the quarter is no finding when
// the report has none.
TEST_F(CheckFixture, HireAndDismissalDatesAreRepairedFromTheStaffList) {
    struct Case {
        const char* name;
        dbf::Date hired, fired;           // in the report (quarter 2 of 2004)
        std::optional<StaffRow> staffRow; // the staff list's entry of the person
        std::vector<int> rules;
        QString copiedHired, copiedFired;
    };
    const std::string tin = "1234567890";
    const std::vector<Case> cases = {
        {"hired in the quarter", D(10, 4, 2004), {}, {}, {}, "20040410", ""},
        {"hired before, no staff date", D(10, 3, 2004), {}, {}, {RuleHire}, "", ""},
        {"hired before, staff date elsewhere",
         D(10, 3, 2004),
         {},
         StaffRow{tin, D(10, 1, 2004), {}},
         {RuleHire},
         "",
         ""},
        {"hired before, staff date in the quarter",
         D(10, 3, 2004),
         {},
         StaffRow{tin, D(5, 5, 2004), {}},
         {RuleHire},
         "20040505",
         ""},
        {"no hire date, staff date in the quarter",
         {},
         {},
         StaffRow{tin, D(5, 5, 2004), {}},
         {RuleHire},
         "20040505",
         ""},
        {"no hire date, staff date earlier", {}, {}, StaffRow{tin, D(5, 5, 2003), {}}, {}, "", ""},
        {"dismissed earlier", {}, D(20, 2, 2004), {}, {}, "", "20040220"},
        {"dismissed later", {}, D(20, 7, 2004), {}, {RuleDismissal}, "", ""},
        {"dismissed later, staff date in the quarter",
         {},
         D(20, 7, 2004),
         StaffRow{tin, {}, D(30, 6, 2004)},
         {RuleDismissal},
         "",
         "20040630"},
        {"not dismissed, staff date earlier",
         {},
         {},
         StaffRow{tin, {}, D(1, 1, 2003)},
         {RuleDismissal},
         "",
         "20030101"},
        {"not dismissed, staff date later", {}, {}, StaffRow{tin, {}, D(1, 10, 2004)}, {}, "", ""},
    };
    for (const Case& c : cases) {
        data.zap();
        Row r = person(1, tin, 10);
        r.period = 2;
        r.hired = c.hired;
        r.fired = c.fired;
        add(r);
        // The special records get the same quarter, or the rule on differing quarters would join
        // the expected ones.
        for (Row s : {director(), accountant(), totals(10, 10, 1, 1)}) {
            s.period = 2;
            add(s);
        }
        // Closed so that the staff list is written anew with this case's entry.
        refs.closeAll();
        staff.clear();
        // Both dates of the stranger lie in the quarter, so a lookup that takes the wrong person
        // would put 20040401 into the copy.
        staff.push_back({"9999999999", D(1, 4, 2004), D(1, 4, 2004)}); // someone else
        if (c.staffRow) staff.push_back(*c.staffRow);
        const CheckResult result = check();
        EXPECT_EQ(hits(result), c.rules) << c.name;
        const QList<QStringList> copied = storedRows(copyFile());
        ASSERT_FALSE(copied.isEmpty());
        // Columns 13 and 14 of the layout, D_PRIYN and D_ZVILN, of the person's record, which is
        // the first in the copy.
        EXPECT_EQ(copied[0][13], c.copiedHired) << c.name;
        EXPECT_EQ(copied[0][14], c.copiedFired) << c.name;
    }
}

TEST_F(CheckFixture, ReportYearAndQuarterComeFromTheCurrentRecord) {
    // Open on both sides, so the income kind is valid in each year tried and cannot add a finding.
    incomeKinds = {{1, {}, {}}};
    struct Case {
        int rik, period;
        std::uint32_t current;
        std::vector<int> rules;
    };
    const std::vector<Case> cases = {
        {2003, 4, 1, {RuleYear}}, // all agree, but before 2004
        {2004, 3, 1, {}},
    };
    for (const Case& c : cases) {
        data.zap();
        for (Row r :
             {person(1, "1234567890", 10), director(), accountant(), totals(10, 10, 1, 1)}) {
            // All four records get the same period, so the first case can break the rule on the
            // year alone and not one on differing records.
            r.rik = c.rik;
            r.period = c.period;
            add(r);
        }
        EXPECT_EQ(hits(check(c.current)), c.rules) << c.rik;
    }
    // Records that disagree with the current one.
    data.go(2);
    // Record 2 alone now has quarter 2. Seen from record 1 one record disagrees, seen from record
    // 2 the other three do; either way it is the same rule.
    data.setInt("PERIOD", 2);
    data.post();
    EXPECT_EQ(hits(check(1)), std::vector<int>{RuleQuarter});
    EXPECT_EQ(hits(check(2)), std::vector<int>{RuleQuarter});
}

// Checks each report twice: as written, and with the corrected copy in its place. A rule that is
// gone in the second run was repaired.
TEST_F(CheckFixture, FieldValueRulesAndWhatTheCorrectionRepairs) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing.
        void (*change)(Row&);
        std::vector<int> rules;
        bool repaired; // what the correction can know: the requisites and the numbering
    };
    const std::vector<Case> cases = {
        {"TIN with a blank", [](Row& r) { r.tin = "12345 6789"; }, {RuleTin}, false},
        {"unknown income kind", [](Row& r) { r.dox = 9; }, {RuleIncome}, false},
        {"unknown benefit", [](Row& r) { r.pilg = 4; }, {RuleBenefit}, false},
        {"deletion mark 2", [](Row& r) { r.oznaka = 2; }, {RuleMark}, false},
        {"deletion mark 1", [](Row& r) { r.oznaka = 1; }, {}, false},
        {"other company code", [](Row& r) { r.kod = "87654321"; }, {RuleCode}, true},
        {"other company type", [](Row& r) { r.typ = 1; }, {RuleType}, true},
        {"wrong number", [](Row& r) { r.np = 5; }, {RuleNumbering}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.zap();
        Row r = person(1, "1234567890", 10);
        c.change(r);
        add(r);
        add(director());
        add(accountant());
        add(totals(10, 10, 1, 1));
        ASSERT_EQ(hits(check()), c.rules);
        // A case without findings has nothing to repair, and front() needs a list that is not
        // empty.
        if (c.rules.empty()) continue;
        const int rule = c.rules.front();
        // Kind 3 in the rule table marks the rules that the correction can repair; the second
        // check below confirms it in practice.
        EXPECT_EQ(rules[std::size_t(rule)].Kind == 3, c.repaired);
        // The corrected copy in place of the table, as the correction swaps it in.
        copy.close();
        // Both handles are closed before the file under them is replaced. The copied file has no
        // tags yet; the next check builds them.
        data.close();
        ASSERT_TRUE(QFile::remove(work));
        ASSERT_TRUE(QFile::copy(copyFile(), work));
        data.open(work.toStdString());
        data.setCentury(true);
        const std::vector<int> after = hits(check());
        // Looks for the one rule of the case and not for an empty list, so it says whether that
        // rule was repaired and nothing more.
        EXPECT_EQ(std::find(after.begin(), after.end(), rule) == after.end(), c.repaired);
    }
}

TEST_F(CheckFixture, HeadsAreComparedWithTheRequisites) {
    struct Case {
        const char* name;
        // The lambdas get the director and the totals, and each changes one of them. The parameter
        // names hide the functions of the same names.
        void (*change)(Row& director, Row& totals);
        std::vector<int> rules;
    };
    const std::vector<Case> cases = {
        {"telephone differs", [](Row& d, Row&) { d.paid = 1234; }, {RuleHeads}},
        // The requisite 0441234567 is stored in the number field as 441234567.
        {"telephone with its zero", [](Row& d, Row&) { d.paid = 441234567; }, {}},
        {"telephone with a digit lost", [](Row& d, Row&) { d.paid = 41234567; }, {RuleHeads}},
        // A requisite of zeros only is the number 0.
        {"telephone of zeros", [](Row& d, Row&) { d.paid = 0; }, {}},
        {"TIN differs", [](Row& d, Row&) { d.tin = "1111111112"; }, {RuleHeads}},
        {"income kind on a head", [](Row& d, Row&) { d.dox = 1; }, {RuleSpecialFields}},
        {"hire date on a head", [](Row& d, Row&) { d.hired = D(1, 1, 2004); }, {RuleSpecialFields}},
        {"TIN on the totals", [](Row&, Row& t) { t.tin = "1234567890"; }, {RuleSpecialFields}},
        {"benefit on the totals", [](Row&, Row& t) { t.pilg = 1; }, {RuleSpecialFields}},
    };
    for (const Case& c : cases) {
        const std::string_view name = c.name;
        // The requisite is chosen by the case's name: the name "telephone of zeros" gets 000,
        // names beginning with "telephone with" get the number with the leading zero, the others
        // the usual one. Renaming a case can therefore change what it tests.
        req.TelDir = name == "telephone of zeros"         ? QStringLiteral("000")
                     : name.starts_with("telephone with") ? QStringLiteral("0441234567")
                                                          : QStringLiteral("2345678");
        data.zap();
        add(person(1, "1234567890", 10));
        Row d = director(), t = totals(10, 10, 1, 1);
        c.change(d, t);
        add(d);
        add(accountant());
        add(t);
        EXPECT_EQ(hits(check()), c.rules) << c.name;
    }
    // Empty requisites are not compared; a missing head is.
    req.TelDir.clear();
    req.TinDir.clear();
    data.zap();
    add(person(1, "1234567890", 10));
    Row d = director();
    d.tin = "5555555555";
    d.paid = 1;
    add(d);
    add(totals(10, 10, 1, 1));
    EXPECT_EQ(hits(check()), (std::vector<int>{RuleHeads, RuleSpecialOrder}));
}

TEST_F(CheckFixture, CorrectedCopyMatchesTheCorrectionWorkedOutByHand) {
    // 15 February 2004 lies in the report's first quarter, so it can replace the hire date of the
    // previous year.
    staff.push_back({"2000000002", D(15, 2, 2004), {}});
    Row a1 = person(7, "2000000002", 100.10); // second in TOP order
    a1.tabn = "T2";
    a1.fullname = "Второй В.В.";
    a1.hired = D(1, 10, 2003); // a quarter before: repaired from the staff list
    // The same TIN, income kind and period as a1, so the two merge: 100.10 + 0.01 = 100.11, and
    // the taxes stay 10.01.
    Row a2 = a1;
    a2.nar = a2.paid = 0.01;
    a2.taxn = a2.taxp = 0;
    a2.hired = {};
    Row b = person(3, "1000000001", 50);
    b.tabn = "T1";
    b.fullname = "Первый П.П.";
    // Wrong code and type, which the copy takes from the requisites instead.
    b.kod = "11111111";
    b.typ = 1;
    b.fired = D(20, 3, 2004);
    // Written out of order on purpose: the copy sorts by TIN, so b comes first and numbers 7 and 3
    // become 2 and 1.
    add(a1);
    add(b);
    add(a2);
    // The totals are wrong, stand before the accountant, and there is no director; the copy
    // computes the totals anew (150.11 and 15.01) and builds the heads from the requisites.
    add(totals(1, 2, 3, 4));
    add(accountant());
    req.Sit = false;
    // A redo index left by an earlier Undo: with the new copy it would make a redo step.
    {
        QFile rei(WithExtension(work, "rei"));
        ASSERT_TRUE(rei.open(QIODevice::WriteOnly));
    }
    const CheckResult r = check();
    EXPECT_FALSE(r.failed()) << r.failure.toStdString();
    EXPECT_EQ(hits(r), (std::vector<int>{RuleHeads, RuleTotalsSums, RuleNumbering, RuleSpecialOrder,
                                         RuleDuplicate, RuleHire, RuleType, RuleCode}));
    // NP PERIOD RIK KOD TYP TABN TIN FULLNAME S_NAR S_DOX S_TAXN S_TAXP OZN_DOX D_PRIYN D_ZVILN
    // OZN_PILG OZNAKA
    const QList<QStringList> expected = {
        {"1", "1", "2004", "12345678", "0", "T1", "1000000001", "Первый П.П.", "50.00", "50.00",
         "5.00", "5.00", "1", "", "20040320", "0", "0"},
        // a2 wins the dates (the last record of the group); its empty hire date comes from staff
        {"2", "1", "2004", "12345678", "0", "T2", "2000000002", "Второй В.В.", "100.11", "100.11",
         "10.01", "10.01", "1", "20040215", "", "0", "0"},
        {"99991", "1", "2004", "12345678", "0", "", "1111111111", "Директоренко Д.Д.", "",
         "2345678.00", "0.00", "0.00", "0", "", "", "0", "0"},
        {"99992", "1", "2004", "12345678", "0", "", "2222222222", "Бухгалтерова Б.Б.", "",
         "3456789.00", "0.00", "0.00", "0", "", "", "0", "0"},
        {"99999", "1", "2004", "12345678", "0", "", "", "", "150.11", "150.11", "15.01", "15.01",
         "0", "", "", "0", "0"},
    };
    const QList<QStringList> copied = storedRows(copyFile());
    // Asserted first, because the loop below indexes the copied rows by the expected ones.
    ASSERT_EQ(copied.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        for (int f = 0; f < 17; ++f)
            EXPECT_EQ(copied[i][f], expected[i][f])
                << "record " << i + 1 << " field " << WorkingLayout()[std::size_t(f)].name;
    // The check removes the stale redo index, so the fresh copy cannot be taken for something to
    // redo.
    EXPECT_FALSE(QFileInfo::exists(WithExtension(work, "rei")));
}

TEST_F(CheckFixture, StopEndsThePassButTheFinalStepsRun) {
    add(person(1, "1234567890", 10));
    add(person(2, "1234567891", 20));
    add(person(3, "1234567892", 30));
    add(director());
    add(accountant());
    add(totals(60, 60, 6, 6));
    // Six records: positions 1..6 give 14%, 29%, ... each step lets events run.
    // In TOP order (by TIN) the totals come first, then the director and the people.
    view.stopAt = 4;
    // The stop comes with the fourth record, and the final steps still write the special records,
    // restore the table and end the progress.
    const CheckResult r = check();
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(view.pumps, 4);
    EXPECT_EQ(view.ended, 1);
    // Seen: the totals, the director and two people; no chief accountant, the sums differ.
    EXPECT_EQ(hits(r), (std::vector<int>{RuleHeads, RuleTotalsSums, RuleSpecialOrder}));
    const QList<QStringList> copied = storedRows(copyFile());
    // Two persons were read before the stop, and the copy closes with the three special records.
    ASSERT_EQ(copied.size(), 5);
    EXPECT_EQ(copied[4][0], "99999");
    // 10 + 20: the totals cover the records read, not the third person.
    EXPECT_EQ(copied[4][9], "30.00");
    // The tag used for the pass is switched off again and the table stands on record 1.
    EXPECT_EQ(data.order(), 0);
    EXPECT_EQ(data.recNo(), 1u);
}

TEST_F(CheckFixture, CleanUpRestoresTablesAndTheSecondTable) {
    // Two entries, so that the staff list can stand on a record other than the first.
    staff.push_back({"1234567890", {}, {}});
    staff.push_back({"0000000001", {}, {}});
    add(person(1, "1234567890", 10));
    addHeads();
    // The second table is bound to the user's report while the window lives.
    const QString report = dir.filePath("report.dbf");
    ASSERT_TRUE(CreateTableFromLayout(report, ReportLayout()));
    // Opened shared on another file. The check needs this table for its copy, so it has to let go
    // of the report and open it again in the same mode.
    copy.open(report.toStdString(), dbf::OpenMode::Shared);
    openReferences();
    // An order and a position that the check itself has no reason to leave behind, so finding them
    // afterwards means that they were restored.
    refs.tblSpr.setOrder(refs.sprOrders.fio);
    refs.tblSpr.go(2);
    orders = BuildIndexTags(data);
    data.setOrder(orders.np);
    data.go(3);
    // Called directly, because check() would first set the table to no order and to a record of
    // its own choice.
    const CheckResult r =
        CheckTable({data, orders.top, copy, copyFile(), refs, req, progress, rules});
    EXPECT_FALSE(r.failed()) << r.failure.toStdString();
    EXPECT_EQ(data.order(), orders.np);
    EXPECT_EQ(data.tagCount(), 5);
    // The order of the working table comes back, the position does not: it was record 3 and is now
    // 1.
    EXPECT_EQ(data.recNo(), 1u);
    EXPECT_EQ(r.orders.top, orders.top);
    EXPECT_EQ(refs.tblSpr.order(), refs.sprOrders.fio);
    EXPECT_EQ(refs.tblSpr.recNo(), 2u);
    ASSERT_TRUE(copy.isOpen());
    EXPECT_EQ(QString::fromStdString(copy.path()), report);
    EXPECT_EQ(copy.mode(), dbf::OpenMode::Shared);
    // The corrected copy stays on disk after a run, for ApplyCorrection to use.
    EXPECT_TRUE(QFileInfo::exists(copyFile()));
}

TEST_F(CheckFixture, FailuresEndTheCheckAndTheCleanUpStillRuns) {
    add(person(1, "1234567890", 10));
    addHeads();
    // The corrected copy cannot be created: its folder is missing.
    openReferences();
    // Needed by hand here, because the call below does not go through check().
    orders = BuildIndexTags(data);
    data.setOrder(orders.tin);
    CheckResult r = CheckTable(
        {data, orders.top, copy, dir.filePath("missing/tbl.ret"), refs, req, progress, rules});
    EXPECT_EQ(r.failure, "Произошла ошибка: Ошибка создания временной таблицы");
    // The view is ended on this early way out too, so no progress is left on the screen.
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(data.order(), orders.tin);
    EXPECT_EQ(data.tagCount(), 5);

    // A quarter that gives no date fails the income kind test during the pass.
    data.setOrder(0);
    data.go(1);
    // Record 1 is also the current one, so 5 becomes the report's quarter. The failure comes from
    // the exception for a quarter without dates, turned into the result's text.
    data.setInt("PERIOD", 5);
    data.post();
    r = check(1);
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.failure.contains("5")) << r.failure.toStdString();
    EXPECT_FALSE(r.stopped);
    // Two runs since the fixture was set up, two ends.
    EXPECT_EQ(view.ended, 2);
    EXPECT_FALSE(progress.Busy());
    EXPECT_EQ(data.tagCount(), 5);
    // The second table was closed before the call and is closed again after it; there was no
    // report to go back to.
    EXPECT_FALSE(copy.isOpen());
    // What was written before the failure is not removed, so the existence of the file does not
    // say that a check succeeded.
    EXPECT_TRUE(QFileInfo::exists(copyFile()));
}

TEST_F(CheckFixture, CorrectionSwapsInTheCopyAndUndoTakesItBack) {
    add(person(1, "1234567890", 10));
    // The same person and income kind as record 1, so the correction merges the two and the table
    // goes from five records to four.
    add(person(2, "1234567890", 10));
    addHeads();
    const QList<QStringList> before = storedRows(data);
    // Whether the corrected window was saved decides what Undo gives back; the mark starts at
    // the other value, so only the correction can set it right.
    for (const bool savedBefore : {true, false}) {
        SCOPED_TRACE(savedBefore);
        // check() also renews `orders`, which the lines below use.
        ASSERT_FALSE(check().failed());
        const QList<QStringList> corrected = storedRows(copyFile());
        EXPECT_FALSE(redoAvailable(work)); // the check's copy has no index file
        // An order is set so that the swap can be seen to keep it.
        data.setOrder(orders.fio);
        bool saved = savedBefore;
        UndoModifiedMark = savedBefore;
        // Puts the corrected copy in the table's place and keeps the old table for Undo. The saved
        // flag goes in as the window's state and comes out false.
        const TagOrders o = ApplyCorrection(data, saved);
        EXPECT_FALSE(saved);
        EXPECT_EQ(o.top, orders.top);
        EXPECT_EQ(data.order(), orders.fio);
        EXPECT_EQ(data.tagCount(), 5);
        EXPECT_EQ(data.recordCount(), 4u);
        EXPECT_TRUE(undoAvailable(work));
        EXPECT_FALSE(redoAvailable(work));
        // The copy was moved, not duplicated: applying the correction twice needs a second check.
        EXPECT_FALSE(QFileInfo::exists(copyFile()));
        EXPECT_EQ(storedRows(data), corrected);
        // The records are as before, and so is the saved flag, true in the first round and false
        // in the second.
        RestoreUndoSnapshot(data, saved, true);
        EXPECT_EQ(saved, savedBefore);
        EXPECT_EQ(storedRows(data), before);
        // The table under the tags was replaced again, so the tag numbers are taken anew.
        orders = BuildIndexTags(data);
    }
    // Without the corrected copy (here the Undo's redo table, removed) there is nothing to
    // apply: a failure, the table untouched.
    ASSERT_TRUE(QFile::remove(RedoTableFile(work)));
    bool saved = true;
    // The exception comes before the table is touched: flag, records and tags below are as they
    // were.
    EXPECT_THROW(ApplyCorrection(data, saved), ProgramError);
    EXPECT_TRUE(saved);
    EXPECT_EQ(storedRows(data), before);
    EXPECT_EQ(data.tagCount(), 5);
}

TEST_F(CheckFixture, MergedSumsAreStoredRoundedToTheField) {
    // Two records of one group with S_NAR as stored; the copy's S_NAR field takes their sum.
    struct Case {
        const char* first;
        const char* second;
        const char* stored; // the twelve bytes of the copy's field
    };
    // The sum is rounded once, after adding: 1.005 twice gives 2.01, while rounding each first
    // could give 2.02. Halves go away from zero, so -12.3449 - 0.0001 = -12.345 becomes -12.35. A
    // blank field counts as 0.
    const std::vector<Case> cases = {
        {"      0.0050", "           0", "        0.01"},
        {"     -0.0040", "           0", "        0.00"}, // no sign on zero
        {"     -0.0050", "        0.00", "       -0.01"},
        {"       1.005", "       1.005", "        2.01"},
        {"      99.995", "            ", "      100.00"},
        {"    -12.3449", "     -0.0001", "      -12.35"},
        {"999999999.99", "        0.00", "999999999.99"},
        {"          12", "         0.5", "       12.50"},
    };
    // Writes the twelve bytes directly, because a sum set in the usual way would be rounded before
    // the check sees it.
    auto setNar = [&](std::uint32_t record, const char* text) {
        data.go(record);
        std::string raw = data.rawRecord();
        raw.replace(std::size_t(data.fieldOffset("S_NAR") - 1), 12, text);
        data.setRawRecord(raw);
        data.post();
    };
    for (const Case& c : cases) {
        data.zap();
        add(person(1, "1234567890", 0));
        add(person(2, "1234567890", 0));
        addHeads();
        // Done after addHeads, so the totals row no longer fits; that is a finding but no failure,
        // and this test looks at the copied field alone.
        setNar(1, c.first);
        setNar(2, c.second);
        const CheckResult r = check();
        ASSERT_FALSE(r.failed()) << r.failure.toStdString();
        dbf::Table copied;
        copied.open(copyFile().toStdString());
        copied.go(1);
        // Read untrimmed, so the alignment counts too: numbers stand to the right of their field,
        // text to the left.
        EXPECT_EQ(copied.getString("S_NAR"), c.stored) << c.first << " + " << c.second;
        EXPECT_EQ(copied.getString("NP"), "    1");
        EXPECT_EQ(copied.getString("KOD"), "12345678  ");
        EXPECT_EQ(copied.getString("TYP"), "0");
    }
    // A sum wider than the field ends the check with the engine's reason.
    setNar(1, "999999999.99");
    setNar(2, "        0.01");
    const CheckResult r = check();
    EXPECT_EQ(r.failure, "Значение 1000000000.00 не помещается в поле S_NAR (ширина 12)");
}

TEST_F(CheckFixture, EveryRecordOfAPersonGetsTheStaffDates) {
    // In TOP order: two records of a person on the staff list, then two of one who is not;
    // each has its own income kind, so nothing is merged.
    staff.push_back({"1000000001", D(5, 5, 2004), D(20, 6, 2004)});
    for (auto [np, tin, dox] : {std::tuple{1, "1000000001", 1},
                                {2, "1000000001", 2},
                                {3, "1000000002", 1},
                                {4, "1000000002", 2}}) {
        Row r = person(np, tin, 10, dox);
        r.period = 2;
        add(r);
    }
    // The totals fit four records of 10 with taxes of 1, and the quarter is that of the persons.
    for (Row s : {director(), accountant(), totals(40, 40, 4, 4)}) {
        s.period = 2;
        add(s);
    }
    const CheckResult r = check();
    // Counted for each record and not for each person: the one staff entry serves two records.
    EXPECT_EQ(r.counts[RuleHire], 2);
    EXPECT_EQ(r.counts[RuleDismissal], 2);
    const QList<QStringList> copied = storedRows(copyFile());
    ASSERT_EQ(copied.size(), 7);
    // Rows 0 and 1 belong to the listed person; rows 2 and 3 must not inherit the dates looked up
    // just before them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(copied[i][13], i < 2 ? "20040505" : "") << i;
        EXPECT_EQ(copied[i][14], i < 2 ? "20040620" : "") << i;
    }
}

// Puts unusual bytes into one field of record 1 and expects either a failure that names record,
// field and text, or a run to the end. Signs, a missing digit on one side of the point and leading
// zeros still make a number; zero bytes make an empty date.
TEST_F(CheckFixture, FieldBytesAreReadAsTheirTypeAllows) {
    struct Case {
        const char* field;
        std::string bytes;    // as stored, the field's width
        const char* failure;  // after "Запись № 1 (NP 1): "; empty: the check runs through
        bool incomeKindFound; // OZN_DOX reads as a known code
    };
    const std::vector<Case> cases = {
        {"S_NAR", "         12a", "поле S_NAR содержит не число «12a»", true},
        {"S_NAR", "          +5", "", true},
        {"S_NAR", "         -.5", "", true},
        {"S_NAR", "          5.", "", true},
        {"S_NAR", "   123456789", "", true},
        {"S_NAR", "12345678.901", "", true},
        {"S_NAR", "           -", "поле S_NAR содержит не число «-»", true},
        {"S_NAR", "   1.2.3    ", "поле S_NAR содержит не число «1.2.3»", true},
        {"OZN_DOX", " -", "поле OZN_DOX содержит не число «-»", true},
        {"OZN_DOX", "01", "", true},
        {"OZN_DOX", "1 ", "", true},
        {"OZN_DOX", "-1", "", false},
        {"D_ZVILN", "2004013X", "поле D_ZVILN содержит невозможную дату «2004013X»", true},
        {"D_ZVILN", "20040230", "поле D_ZVILN содержит невозможную дату «20040230»", true},
        {"D_ZVILN", std::string(8, '\0'), "", true},
        {"D_PRIYN", "  2004  ", "поле D_PRIYN содержит невозможную дату «2004»", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + (" «" + c.bytes + "»"));
        data.zap();
        add(person(1, "1234567890", 10));
        addHeads();
        data.go(1);
        std::string raw = data.rawRecord();
        // Replaces as many bytes as it inserts, so the record keeps its length; a text shorter
        // than the field would leave old bytes behind it.
        raw.replace(std::size_t(data.fieldOffset(c.field) - 1), c.bytes.size(), c.bytes);
        data.setRawRecord(raw);
        data.post();
        const CheckResult r = check();
        if (*c.failure) {
            EXPECT_EQ(r.failure,
                      QStringLiteral("Запись № 1 (NP 1): ") + QString::fromUtf8(c.failure));
            // After a failure the counts cover just a part of the records, so they are not
            // compared.
            continue;
        }
        EXPECT_FALSE(r.failed()) << r.failure.toStdString();
        // Shows the value that was read: "01" and "1 " are code 1, while "-1" is a number that no
        // code row has.
        EXPECT_EQ(r.counts[RuleIncome] == 0, c.incomeKindFound);
    }
}

// Two groups that differ in one key field only, for each key field: each merges on its own, its
// four sums added field by field.
TEST_F(CheckFixture, GroupsDifferingInOneKeyFieldMergeApart) {
    struct Case {
        const char* field;
        void (*other)(Row&); // makes the second group's key differ in that field
    };
    // Each change makes the second key larger than the first, so the first group also comes first
    // in the copy.
    const Case cases[] = {
        {"TIN", [](Row& r) { r.tin = "1234567891"; }}, {"OZN_DOX", [](Row& r) { r.dox = 2; }},
        {"OZN_PILG", [](Row& r) { r.pilg = 1; }},      {"RIK", [](Row& r) { r.rik = 2005; }},
        {"PERIOD", [](Row& r) { r.period = 2; }},      {"OZNAKA", [](Row& r) { r.oznaka = 1; }},
    };
    // Benefit code 1 is made known, as one case uses it.
    benefits.push_back({1, {}, {}});
    // Each record's four sums its own: S_NAR v, S_DOX v + 1, S_TAXN v / 10, S_TAXP v / 100.
    auto record = [](long long np, double v, void (*other)(Row&)) {
        Row r = person(np, "1234567890", 0);
        r.nar = v;
        r.paid = v + 1;
        r.taxn = v / 10;
        r.taxp = v / 100;
        if (other) other(r);
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        data.zap();
        // The groups alternate in the table, so they merge properly only when the records are read
        // in key order.
        add(record(1, 100, nullptr));
        add(record(2, 2000, c.other));
        add(record(3, 300, nullptr));
        add(record(4, 40000, c.other));
        const CheckResult r = check();
        EXPECT_EQ(r.counts[RuleDuplicate], 2);
        dbf::Table copy;
        copy.open(copyFile().toStdString());
        QStringList sums;
        for (copy.goTop(); !copy.eof(); copy.skip()) {
            // The special records written by the check have numbers above 99990 and are not part
            // of the groups.
            if (copy.getInt("NP") >= 99990) continue;
            QStringList fields;
            for (const char* f : {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"})
                fields << fromDbfTrimmed(copy.getString(f));
            sums << fields.join(u' ');
        }
        // Worked: 100 + 300 = 400, 101 + 301 = 402, 10 + 30 = 40 and 1 + 3 = 4; the second group
        // in the same way from 2000 and 40000.
        EXPECT_EQ(sums, (QStringList{QStringLiteral("400.00 402.00 40.00 4.00"),
                                     QStringLiteral("42000.00 42002.00 4200.00 420.00")}));
    }
}

// The totals row compared sum by sum: each of the four off alone, or two of them swapped, is a
// finding; the corrected copy's totals row has each sum in its own field whatever the row said.
TEST_F(CheckFixture, EachTotalsSumIsComparedWithItsOwnField) {
    // Sums of 110, 220, 33 and 44: four different numbers, so that a swap cannot pass unnoticed.
    Row a = person(1, "1234567890", 0), b = person(2, "1234567891", 0);
    a.nar = 10, a.paid = 20, a.taxn = 3, a.taxp = 4;
    b.nar = 100, b.paid = 200, b.taxn = 30, b.taxp = 40;
    const struct {
        const char* name;
        double nar, paid, taxn, taxp;
        bool finding;
    } cases[] = {
        {"right", 110, 220, 33, 44, false},
        {"S_NAR off", 111, 220, 33, 44, true},
        {"S_DOX off", 110, 221, 33, 44, true},
        {"S_TAXN off", 110, 220, 34, 44, true},
        {"S_TAXP off", 110, 220, 33, 45, true},
        {"S_NAR and S_DOX swapped", 220, 110, 33, 44, true},
        {"S_TAXN and S_TAXP swapped", 110, 220, 44, 33, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.zap();
        for (const Row& r : {a, b, director(), accountant(), totals(c.nar, c.paid, c.taxn, c.taxp)})
            add(r);
        const CheckResult r = check();
        // However many of the four sums are off, the rule is counted once.
        EXPECT_EQ(r.counts[RuleTotalsSums], c.finding ? 1 : 0);
        dbf::Table copy;
        copy.open(copyFile().toStdString());
        QString sums;
        for (copy.goTop(); !copy.eof(); copy.skip())
            if (copy.getInt("NP") == 99999)
                for (const char* f : {"S_NAR", "S_DOX", "S_TAXN", "S_TAXP"})
                    sums += fromDbfTrimmed(copy.getString(f)) + u' ';
        // The same line for each case: the copy's totals come from the persons and take nothing
        // from the row in the report.
        EXPECT_EQ(sums, QStringLiteral("110.00 220.00 33.00 44.00 "));
    }
}

// Records read ahead side by side give the findings, the records hit, the failure and the
// corrected copy that the records read on the cursor give: plain values, values only the engine
// reads, and values that end the check, in a record of a merged group and in one alone.
TEST_F(CheckFixture, RecordsReadAheadGiveWhatTheCursorGives) {
    // Describes one damaged field. Records 1 and 2 form a merged group and record 5 stands alone,
    // so damage is tried in both situations.
    struct Case {
        std::uint32_t record; // physical number of the record changed
        const char* field;
        std::string bytes; // as stored, the field's width
    };
    const std::vector<Case> cases = {
        {2, "S_NAR", "   12.34    "},                               // plain, as it stands
        {2, "S_NAR", "          +5"},                               // read through the engine
        {5, "S_DOX", "12345678.901"}, {2, "S_NAR", "         12a"}, // no number: the check ends
        {5, "OZN_DOX", "01"}, // no longer the text to_string gives
        {5, "OZN_DOX", " -"},         {2, "NP", "   07"},
        {5, "D_ZVILN", "20040230"},   {2, "D_PRIYN", std::string(8, '\0')},
        {5, "TIN", "12345 7890"},     {3, "RIK", "2005"},
    };
    // The person of the merged group is on the staff list, so the repair of dates is part of the
    // comparison.
    staff = {{"1234567890", D(10, 2, 2004), D(20, 3, 2004)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.record) + " " + c.field + " «" + c.bytes + "»");
        data.zap();
        add(person(1, "1234567890", 10));
        add(person(2, "1234567890", 20)); // merged with the first
        add(person(3, "2234567890", 30, 2));
        add(person(4, "3234567890", 40));
        add(person(5, "4234567890", 50));
        // The totals are taken before the damage, so a changed sum also shows up as a finding on
        // the totals.
        addHeads();
        data.go(c.record);
        std::string raw = data.rawRecord();
        raw.replace(std::size_t(data.fieldOffset(c.field) - 1), c.bytes.size(), c.bytes);
        data.setRawRecord(raw);
        data.post();
        struct Outcome {
            CheckResult result;
            std::vector<std::pair<int, std::uint32_t>> hits;
            QList<QStringList> copied;
        };
        // Runs a complete check from the same starting point, so the two runs differ in nothing
        // but the number of records from which reading ahead sets in.
        auto run = [&](std::uint32_t readAheadFrom) {
            openReferences();
            orders = BuildIndexTags(data);
            data.setOrder(0);
            data.goTop();
            Outcome o;
            // The last member collects the pairs of number and record for each hit, which is finer
            // than the counts alone.
            CheckContext context{data, orders.top, copy,  copyFile(), refs,
                                 req,  progress,   rules, &o.hits};
            context.readAheadRecords = readAheadFrom;
            o.result = CheckTable(context);
            // The copy is read after a successful run; after a failure the list stays empty in
            // both outcomes and the failure texts are what is compared.
            if (!o.result.failed()) o.copied = storedRows(copyFile());
            return o;
        };
        // No table reaches the largest number, so this run reads on the cursor; a limit of 1 makes
        // the next one read ahead even in this small table.
        const Outcome onCursor = run(std::numeric_limits<std::uint32_t>::max());
        const Outcome ahead = run(1);
        EXPECT_EQ(ahead.result.failure, onCursor.result.failure);
        EXPECT_EQ(ahead.result.counts, onCursor.result.counts);
        EXPECT_EQ(ahead.hits, onCursor.hits);
        EXPECT_EQ(ahead.copied, onCursor.copied);
    }
}
