// Staff list and report: the quarter rules of the added records' dates, the report's period,
// the records built from staff records, the export with its de-duplication by TIN, and the
// year and quarter questions.
#include "core/progress.h"
#include "editing/stafftransfer.h"
#include "reference/requisites.h"
#include "storage/codec.h"
#include "storage/layouts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// One staff record in UTF-8. A date given as {} is null. The surname may hold several words: it
// goes whole into SURN and is expected whole in the report's FULLNAME.
struct Person {
    const char* tin;
    const char* tabn;
    const char* surname;
    dbf::Date hired, dismissed;
    int benefit;
};

// Gives each test an empty staff list and an empty report, both open and with their tags built.
// Since the tags are made before any record exists, searches by TIN depend on every later append
// keeping them up to date.
class StaffTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString spr = dir.filePath("spr.dbf"), rep = dir.filePath("rep.dbf");
        ASSERT_TRUE(CreateTableFromLayout(spr, StaffLayout()));
        ASSERT_TRUE(CreateTableFromLayout(rep, WorkingLayout()));
        staff.open(spr.toStdString());
        report.open(rep.toStdString());
        staffOrders = BuildStaffTags(staff);
        reportOrders = BuildIndexTags(report);
    }

    void addPerson(const Person& p) {
        staff.append();
        staff.setString("TIN", p.tin);
        staff.setString("TABN", p.tabn);
        staff.setString("SURN", toDbf(QString::fromUtf8(p.surname)));
        staff.setDate("D_PRIYN", p.hired);
        staff.setDate("D_ZVILN", p.dismissed);
        staff.setInt("OZN_PILG", p.benefit);
        staff.post();
    }

    // Returns the record number, which is what the export takes as a mark. By default the row
    // belongs to quarter 2 of 2004 and has no hire date.
    std::uint32_t addRow(const char* tin, int period = 2, int year = 2004, dbf::Date hired = {}) {
        report.append();
        report.setString("TIN", tin);
        report.setInt("PERIOD", period);
        report.setInt("RIK", year);
        report.setDate("D_PRIYN", hired);
        report.post();
        return report.recNo();
    }

    // Walks by record number from 1, so the list shows the order in which records were added. It
    // leaves the table on its last record; a test must position it again before reading fields.
    QStringList staffTins() {
        QStringList tins;
        for (std::uint32_t r = 1; r <= staff.recordCount(); ++r) {
            staff.go(r);
            tins << QString::fromStdString(staff.getTrimmed("TIN"));
        }
        return tins;
    }

    // Members are destroyed in reverse order, so the tables declared below close their files
    // before this folder is deleted.
    QTemporaryDir dir;
    dbf::Table staff, report;
    StaffOrders staffOrders;
    TagOrders reportOrders;
    Progress progress;
};

// Stands in for the question window. Scripted replies are used up from the front, and once none
// are left the default position is the answer. Captions, messages and defaults collect over all
// calls, while lastAnswers and cancel hold the latest call only.
class ScriptedAsker : public ChoiceAsker {
public:
    int AskChoice(const QString& caption, const QString& message, const QStringList& answers,
                  bool cancelAllowed, int defaultPosition) override {
        captions << caption;
        messages << message;
        lastAnswers = answers;
        cancel = cancelAllowed;
        defaults << defaultPosition;
        return reply.isEmpty() ? defaultPosition : reply.takeFirst();
    }
    QStringList captions, messages, lastAnswers;
    QList<int> defaults, reply;
    // Starts as true so that finding it false proves that a question was asked without a cancel
    // choice.
    bool cancel = true;
};

} // namespace

// A hire date is kept only when it falls inside the report's quarter and year. A dismissal date is
// kept up to the end of that quarter, however early: October 2003 stays, 1 July 2004 goes. The
// dates in May 2003 and April 2005 lie in a second quarter too, so comparing quarters without
// years would fail here.
TEST(StaffTransferRules, QuarterRulesOfTheDates) {
    // The report is quarter 2 of 2004.
    const struct {
        dbf::Date date;
        bool hireKept, dismissalKept;
    } cases[] = {
        {{2004, 5, 15}, true, true},  {{2004, 1, 15}, false, true},  {{2003, 5, 15}, false, true},
        {{2004, 6, 10}, true, true},  {{2003, 10, 10}, false, true}, {{2004, 7, 1}, false, false},
        {{2005, 4, 1}, false, false}, {{2004, 4, 1}, true, true},    {{}, false, false},
    };
    for (const auto& c : cases) {
        const dbf::Date none{};
        EXPECT_EQ(HireDateInReport(c.date, 2, 2004), c.hireKept ? c.date : none)
            << c.date.year << "-" << c.date.month;
        EXPECT_EQ(DismissalDateInReport(c.date, 2, 2004), c.dismissalKept ? c.date : none)
            << c.date.year << "-" << c.date.month;
    }
    // Months 3 and 4 lie on either side of a quarter boundary, where a division off by one would
    // show.
    EXPECT_EQ(QuarterOfMonth(1), 1);
    EXPECT_EQ(QuarterOfMonth(3), 1);
    EXPECT_EQ(QuarterOfMonth(4), 2);
    EXPECT_EQ(QuarterOfMonth(12), 4);
}

TEST_F(StaffTransferTest, PeriodComesFromTheFirstRecordOnlyWhenItIsSound) {
    EXPECT_FALSE(PeriodOfFirstRecord(report).has_value()); // empty report
    // Quarters 0 and 5 and the years 1999 and 2101 are refused, 2100 is still accepted. With
    // blankYear the RIK field is left unset, which is another case than a wrong number.
    const struct {
        int period, year;
        bool blankYear, sound;
    } cases[] = {
        {2, 2004, false, true},  {5, 2004, false, false}, {0, 2004, false, false},
        {2, 1999, false, false}, {2, 2101, false, false}, {2, 0, true, false},
        {4, 2100, false, true},
    };
    for (const auto& c : cases) {
        // Empties the table so that the record appended next is the first one again.
        report.zap();
        report.append();
        report.setInt("PERIOD", c.period);
        if (!c.blankYear) report.setInt("RIK", c.year);
        report.post();
        addRow("1111111111", 1, 2010); // only the first record counts
        const auto period = PeriodOfFirstRecord(report);
        // Must be an ASSERT: the lines below read through the optional, which is undefined when it
        // is empty.
        ASSERT_EQ(period.has_value(), c.sound) << c.period << " " << c.year;
        if (c.sound) {
            EXPECT_EQ(period->quarter, c.period);
            EXPECT_EQ(period->year, c.year);
        }
    }
}

TEST_F(StaffTransferTest, AddedRecordsCarryTheStaffDataTheCompanyAndThePeriod) {
    addPerson({"1010101010", "17", "Коваленко Марія", {2004, 5, 15}, {2004, 7, 1}, 1});
    addPerson({"2020202020", "203", "Шевчук Андрій", {2003, 5, 15}, {2004, 6, 10}, 0});
    addPerson({"3030303030", "5", "Бойко Олег", {}, {}, 2});
    Requisites req;
    req.Kod = QStringLiteral("1234567890");
    req.Typ = 1;
    // Placed on a person who is not picked, so the check after the call shows that the position
    // was restored and not left by chance.
    staff.go(2);
    // Picked in the order 3, 1.
    EXPECT_EQ(AppendStaffRecords(report, staff, {3, 1}, req, {2, 2004}), 2);
    EXPECT_EQ(staff.recNo(), 2u);
    ASSERT_EQ(report.recordCount(), 2u);
    report.go(1);
    EXPECT_EQ(report.getTrimmed("TIN"), "3030303030");
    EXPECT_EQ(report.getInt("OZN_PILG"), 2);
    report.go(2);
    EXPECT_EQ(report.getTrimmed("TIN"), "1010101010");
    EXPECT_EQ(report.getTrimmed("TABN"), "17");
    EXPECT_EQ(fromDbfTrimmed(report.getString("FULLNAME")), QStringLiteral("Коваленко Марія"));
    EXPECT_EQ(report.getTrimmed("KOD"), "1234567890");
    EXPECT_EQ(report.getInt("TYP"), 1);
    EXPECT_EQ(report.getInt("PERIOD"), 2);
    EXPECT_EQ(report.getInt("RIK"), 2004);
    EXPECT_EQ(report.getDate("D_PRIYN"), (dbf::Date{2004, 5, 15}));
    // The dismissal on 1 July 2004 is after quarter 2 and is dropped, while the hire date of 15
    // May is copied.
    EXPECT_TRUE(report.getDate("D_ZVILN").isNull());
    EXPECT_EQ(report.getInt("OZN_PILG"), 1);
    // isBlank separates a field that was not filled from one that holds a zero.
    for (const char* empty : {"NP", "S_NAR", "S_DOX", "S_TAXN", "S_TAXP", "OZN_DOX", "OZNAKA"})
        EXPECT_TRUE(report.isBlank(empty)) << empty;
    // The tags see the new records.
    report.setOrder(reportOrders.tin);
    EXPECT_TRUE(report.seek("1010101010"));
}

TEST_F(StaffTransferTest, ExportAddsOnlyPersonsNotYetInTheStaffList) {
    addPerson({"1010101010", "17", "Коваленко Марія", {}, {}, 0});
    const std::uint32_t known = addRow("1010101010");
    const std::uint32_t fresh = addRow("2020202020", 2, 2004, {2004, 4, 2});
    // Same TIN as the record before but no hire date, so the date found later shows that the first
    // marked record supplied the data.
    const std::uint32_t again = addRow("2020202020");
    const std::uint32_t blank = addRow("");
    const std::uint32_t other = addRow("3030303030");
    report.go(known);
    // A blank TIN first in the marking order, repeated TINs, one person known already; the
    // second person is marked again later, after another TIN.
    const int added =
        ExportToStaffList(report, reportOrders.tin, {blank, known, fresh, again, other, fresh},
                          staff, staffOrders.kod, progress);
    // Of the six marks the blank one, the known one and both repeats of the second person are
    // skipped, which leaves the second and third person.
    EXPECT_EQ(added, 2);
    EXPECT_EQ(staffTins(), (QStringList{QStringLiteral("1010101010"), QStringLiteral("2020202020"),
                                        QStringLiteral("3030303030")}));
    staff.go(2);
    EXPECT_EQ(staff.getDate("D_PRIYN"), (dbf::Date{2004, 4, 2}));
    // The report rows have no personnel number, name or benefit, and the export must leave these
    // blank instead of writing zeros.
    EXPECT_TRUE(staff.isBlank("TABN"));
    EXPECT_TRUE(staff.isBlank("SURN"));
    EXPECT_TRUE(staff.isBlank("OZN_PILG"));
    // Both tables keep their order and position.
    EXPECT_EQ(report.order(), 0);
    // The export started with the report on this record, before it went through the marked ones.
    EXPECT_EQ(report.recNo(), known);
    EXPECT_FALSE(progress.Busy());

    // Everyone known already: none added.
    EXPECT_EQ(ExportToStaffList(report, reportOrders.tin, {known, fresh, other}, staff,
                                staffOrders.kod, progress),
              0);
    EXPECT_EQ(ExportDoneText(0),
              QStringLiteral("Передача данных завершена\r\nДобавлено новых записей: 0"));
}

TEST_F(StaffTransferTest, ExportStoppedKeepsWhatItAdded) {
    const std::uint32_t a = addRow("1111111111"), b = addRow("2222222222");
    // Asks for a stop whenever events are processed, as a user pressing the button during the work
    // would.
    struct StopView : ProgressView {
        Progress* p = nullptr;
        void progressStarted() override {}
        void processEvents() override { p->requestStop(); }
        void drawPercent(int) override {}
        void progressEnded() override {}
    } view;
    Progress stopping(&view);
    // The view and the Progress need each other, so the pointer is set after both exist; it must
    // be set before the export, because processEvents uses it unchecked.
    view.p = &stopping;
    // The stop is asked at the first redraw, which comes with the second step (50 %).
    const int added =
        ExportToStaffList(report, reportOrders.tin, {a, b}, staff, staffOrders.kod, stopping);
    // A stop is not undone: the first person stays in the staff list and the second is not
    // reached.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(staff.recordCount(), 1u);
}

TEST(StaffTransferQuestions, YearThenQuarterWithTheirDefaults) {
    ScriptedAsker asker;
    const QDate today(2026, 5, 20);
    EXPECT_EQ(AskYear(asker, today), 2026);
    // Ten years either side of the current one make 21 answers, 2016 to 2036. With no reply
    // scripted the default is taken, which is the current year in the middle.
    ASSERT_EQ(asker.lastAnswers.size(), 21);
    EXPECT_EQ(asker.lastAnswers.first(), QStringLiteral("2016"));
    EXPECT_EQ(asker.lastAnswers.last(), QStringLiteral("2036"));
    EXPECT_FALSE(asker.cancel);
    EXPECT_EQ(AskQuarter(asker, today), 2);
    EXPECT_EQ(asker.lastAnswers, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(asker.captions, (QStringList{"Проверка файла", "Проверка файла"}));
    EXPECT_EQ(asker.messages,
              (QStringList{"Укажите ГОД для всех записей", "Укажите КВАРТАЛ для всех записей"}));
    // Replies are positions, not values: 0 is the first year, 2016, and 3 is the fourth quarter. A
    // reply of -1 stands for no choice, and both questions turn it into 0.
    asker.reply = {0, -1, 3, -1};
    EXPECT_EQ(AskYear(asker, today), 2016);
    EXPECT_EQ(AskYear(asker, today), 0);
    EXPECT_EQ(AskQuarter(asker, today), 4);
    EXPECT_EQ(AskQuarter(asker, today), 0);
}
