/*
 * Checks how a printed report gets its content: names in square brackets are looked up in the
 * current record, the requisites and the totals row, and put into a parsed template.
 * ParseTemplate() checks the template text, PrepareReport() walks the table in its current order
 * and fills rows and sections, and FillPageNames() fills what depends on the page and document
 * type. Rows with NP 99999 and 99991 are special: they end the walk and are not counted as people.
 * Several tests also check where a lookup leaves the table's record and order.
 */
#include "report/preparedreport.h"
#include "report/printtemplate.h"
#include "report/reportvalues.h"
#include "storage/codec.h"
#include "storage/layouts.h"
#include "support/scripted_interaction.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// Only NP has to be given; the defaults make an ordinary row of the third quarter. The hire date
// is null unless a test sets it.
struct Row {
    int np;
    const char* tin = "";
    double nar = 0;
    int period = 3;
    int oznaka = 0;
    dbf::Date hired{};
};

// A working copy with its tags, of made-up rows.
class Values : public ::testing::Test {
protected:
    // Can be called again within a test after data.close(), and then builds the file anew. The
    // table ends on its first record in natural order.
    void open(const std::vector<Row>& rows) {
        const QString path = dir.filePath("tbl.tmp");
        ASSERT_TRUE(CreateTableFromLayout(path, WorkingLayout()));
        data.setCentury(true);
        data.open(path.toStdString());
        for (const Row& r : rows) {
            data.append();
            data.setInt("NP", r.np);
            data.setInt("PERIOD", r.period);
            data.setInt("RIK", 2004);
            data.setString("TIN", r.tin);
            data.setDouble("S_NAR", r.nar);
            data.setInt("OZNAKA", r.oznaka);
            // A null date is not written, so the field stays blank.
            if (!r.hired.isNull()) data.setDate("D_PRIYN", r.hired);
            data.post();
        }
        orders = BuildIndexTags(data);
        data.goTop();
    }
    // Built anew for each lookup, so changes a test makes to the requisites or the order tags take
    // effect at once.
    ReportValues values() { return ReportValues(data, req, orders.np, orders.tin); }
    QString value(const QString& name) { return values().value(name).value_or("<none>"); }

    QTemporaryDir dir;
    dbf::Table data;
    TagOrders orders;
    Requisites req;
};

} // namespace

TEST(RequisiteBoxes, AreCountedFromTheRight) {
    Requisites r;
    r.Kod = "1234567890";
    r.KodNal = "1234";
    r.Stat = "25";
    r.TinBux = "9876543210";
    // The code is laid from the leftmost box, which has the highest number, towards box 1. For И
    // that box is 10, for Н 8 and for Ш 7. With the code 1234, Н_8 takes "1", Н_5 takes "4" and
    // Н_4 is empty. An unknown letter, a missing underscore or a missing number gives no answer.
    const struct {
        const char* name;
        const char* value; // nullptr: not answered
    } cases[] = {
        {"И_1", "0"},    {"И_10", "1"}, {"И_11", ""},    {"Б_10", "9"},    {"Б_1", "0"},
        {"Н_8", "1"},    {"Н_5", "4"},  {"Н_4", ""},     {"Ш_7", "2"},     {"Ш_6", "5"},
        {"Ш_1", ""},     {"С_3", ""},   {"И_", nullptr}, {"Ж_1", nullptr}, {"И1", nullptr},
        {"И_x1y0", "1"}, // the digits of the name, in order: 10
    };
    for (const auto& c : cases) {
        const auto v = RequisiteCharacter(r, QString::fromUtf8(c.name));
        if (!c.value)
            EXPECT_FALSE(v.has_value()) << c.name;
        else
            EXPECT_EQ(v.value_or("<none>"), QString::fromUtf8(c.value)) << c.name;
    }
    r.Kod = "12345678"; // an 8-digit code fills the boxes from И_10 on
    EXPECT_EQ(RequisiteCharacter(r, "И_10").value(), "1");
    // The distance from box 10 is the position in the code: 10 - 3 = 7, the eighth and last digit.
    // Boxes 2 and 1 lie past the end and are empty, not unanswered.
    EXPECT_EQ(RequisiteCharacter(r, "И_3").value(), "8");
    EXPECT_EQ(RequisiteCharacter(r, "И_2").value(), "");
    EXPECT_EQ(RequisiteCharacter(r, "И_1").value(), "");
}

TEST_F(Values, PersonMarksFollowTheCodeLength) {
    // These values come from the requisites alone, so a table without rows is enough.
    open({});
    const struct {
        const char* kod;
        const char* legal;
        const char* natural;
    } cases[] = {{"12345678", "Х", ""},
                 {"123456789", "Х", ""},
                 {"1234567890", "", "Х"},
                 {"1234567", "<none>", "<none>"},
                 {"", "<none>", "<none>"}};
    for (const auto& c : cases) {
        req.Kod = c.kod;
        EXPECT_EQ(value("ЮРИДИЧЕСКОЕ"), QString::fromUtf8(c.legal)) << c.kod;
        EXPECT_EQ(value("ФИЗИЧЕСКОЕ"), QString::fromUtf8(c.natural)) << c.kod;
    }
}

TEST_F(Values, RowValuesAndYearStyles) {
    open({{1, "1010101010", 1234.5, 3, 0, {2004, 3, 5}}, {2, "", -7}});
    EXPECT_EQ(value("S_NAR"), "1 234,50 ");
    EXPECT_EQ(value("D_PRIYN"), "05.03.04");
    // The year style is read from the requisites at each lookup; four digits replace two without
    // reopening the table.
    req.TwoDigits = false;
    EXPECT_EQ(value("D_PRIYN"), "05.03.2004");
    EXPECT_EQ(value("D_ZVILN"), "");
    EXPECT_EQ(value("TIN"), "1010101010");
    // Row values follow the table's current record, so moving it is all it takes to get the next
    // row.
    data.skip();
    EXPECT_EQ(value("S_NAR"), "-7,00 ");
    EXPECT_EQ(value("Неизвестное"), "<none>");
    EXPECT_EQ(value("s_nar"), "<none>"); // names are compared with their letter case
}

TEST_F(Values, RequisiteTexts) {
    open({});
    req.Name = "ТОВ \"Приклад\"";
    req.NameNal = "ДПІ у місті";
    req.KodNal = "87654321";
    req.NameDir = "Петренко П. П.";
    req.TinBux = "2222222222";
    req.TelDir = "123-45-67";
    EXPECT_EQ(value("Название"), req.Name);
    EXPECT_EQ(value("НазваниеНал"), req.NameNal);
    EXPECT_EQ(value("КодНал"), req.KodNal);
    EXPECT_EQ(value("ФИОДир"), req.NameDir);
    EXPECT_EQ(value("КодБух"), req.TinBux);
    EXPECT_EQ(value("ТелДир"), req.TelDir);
    // Never filled in, yet the name is known: the answer is an empty text.
    EXPECT_EQ(value("ФИОБух"), "");
}

TEST_F(Values, TotalsWithAndWithoutTheTotalsRow) {
    open({{1, "1010101010", 10}, {2, "2020202020", 20}});
    // Without a row of NP 99999 there are no totals; the ordinary rows, 10 and 20, are not added
    // up instead.
    EXPECT_EQ(value("СуммаДохН"), "???");
    EXPECT_EQ(value("СуммаНалП"), "???");
    data.close();
    // The totals row stands between ordinary ones, so it has to be found by its NP and not by its
    // place at the end.
    open({{1, "1010101010", 10}, {99999, "", 1234567.891}, {2, "2020202020", 20}});
    // Starts on another record than the totals row, so the checks below can tell whether the
    // position was restored.
    data.go(3);
    EXPECT_EQ(value("СуммаДохН"), "1 234 567,89 ");
    // This sum was never written to the totals row, and a blank counts as zero.
    EXPECT_EQ(value("СуммаДохП"), "0,00 ");
    EXPECT_EQ(data.recNo(), 3u); // the order and the record come back
    EXPECT_EQ(data.order(), 0);
}

// Each of the four totals names reads its own sum of the totals row.
TEST_F(Values, EachTotalsNameReadsItsOwnSum) {
    open({{1, "1010101010", 10}, {99999, "", 1111.11}, {2, "2020202020", 20}});
    // Record 2 is the totals row. Four different sums make a mix-up between two names visible.
    data.go(2);
    data.setDouble("S_DOX", 2222.22);
    data.setDouble("S_TAXN", 333.33);
    data.setDouble("S_TAXP", 44.44);
    data.post();
    data.goTop();
    const std::pair<const char*, const char*> cases[] = {{"СуммаДохН", "1 111,11 "},
                                                         {"СуммаДохП", "2 222,22 "},
                                                         {"СуммаНалН", "333,33 "},
                                                         {"СуммаНалП", "44,44 "}};
    for (const auto& [name, text] : cases)
        EXPECT_EQ(value(QString::fromUtf8(name)), QString::fromUtf8(text)) << name;
}

TEST_F(Values, PeopleCountOnceByTin) {
    open({{1, "AAAAAAAAAA"},
          {2, "BBBBBBBBBB"},
          {3, "AAAAAAAAAA"},
          {4, ""},
          {99999, "CCCCCCCCCC"},
          {99991, "DDDDDDDDDD"}});
    data.setOrder(orders.fio);
    data.go(2);
    // Six rows, two people: the repeated AAAAAAAAAA counts once, the empty TIN not at all, and the
    // 99999 and 99991 rows are left out although they carry TINs.
    EXPECT_EQ(value("Людей"), "2");
    // Counting must not disturb a walk in progress, so both the order and the record are the same
    // as before the call.
    EXPECT_EQ(data.order(), orders.fio);
    EXPECT_EQ(data.recNo(), 2u);
}

TEST_F(Values, QuarterInWords) {
    const struct {
        int period;
        int oznaka;
        const char* words;
    } cases[] = {{1, 0, "перший квартал 2004 р."},
                 {2, 0, "другий квартал 2004 р."},
                 {3, 0, "третій квартал 2004 р."},
                 {4, 0, "четвертий квартал 2004 р."},
                 {5, 0, "Не визначен"},
                 {1, 1, "Не визначен"}};
    for (const auto& c : cases) {
        open({{1, "1", 0, c.period, c.oznaka}, {2, "2", 0, c.period, c.oznaka}});
        // Starts on the second row to show the move: unlike the totals and the people count, this
        // lookup does not return to where it was.
        data.go(2);
        EXPECT_EQ(value("Квартал"), QString::fromUtf8(c.words)) << c.period << c.oznaka;
        EXPECT_EQ(data.recNo(), 1u); // the first row is current afterwards
        // The next case creates the same file again, so the table must be closed first.
        data.close();
    }
}

TEST_F(Values, DataRowsEndAtTheFirstSpecialRow) {
    // Sorted by NP the heads come after 3 and 4 comes before 5; in the natural order the walk
    // stops at the director.
    open({{3, "3"}, {99991, "9"}, {4, "4"}, {99999, ""}, {1, "1"}});
    PrintTemplate t;
    QString reason;
    ASSERT_TRUE(ParseTemplate("[Template]\nFormat=Talver 1\n[Columns]\nN|10|right|[NP] [TIN]\n"
                              "[Summary]\n<p>[Записей] [Людей] [Название]</p>\n",
                              t, reason))
        << reason.toStdString();
    // The ampersand must come out as &amp; in the summary, which is HTML.
    req.Name = "A & B";
    Progress progress;
    PreparedReport natural = PrepareReport(t, data, req, orders.np, orders.tin, progress);
    ASSERT_EQ(natural.rows.size(), 1u);
    EXPECT_EQ(natural.rows[0], "3 3");
    // [Записей] counts the rows the walk reached, here 1. [Людей] counts over the whole table, so
    // 3, 4 and 1 give 3 although the walk stopped after the first row.
    EXPECT_EQ(natural.summary, "<p>1 3 A &amp; B</p>");

    data.setOrder(orders.np);
    PreparedReport sorted = PrepareReport(t, data, req, orders.np, orders.tin, progress);
    // By NP the ordinary rows 1, 3 and 4 come first, and the walk ends at 99991.
    ASSERT_EQ(sorted.rows.size(), 3u);
    EXPECT_EQ(sorted.rows[2], "4 4");
    EXPECT_TRUE(sorted.summary.startsWith("<p>3 "));
}

TEST_F(Values, StopRequestEndsThePreparation) {
    std::vector<Row> rows;
    for (int i = 1; i <= 50; ++i) rows.push_back({i, "1"});
    open(rows);
    PrintTemplate t;
    QString reason;
    ASSERT_TRUE(
        ParseTemplate("[Template]\nFormat=Talver 1\n[Columns]\nN|10|left|[NP]\n", t, reason));
    // The user presses Esc when the indicator lets events run the third time.
    struct EscAtThirdPump : ProgressView {
        Progress* progress = nullptr;
        int pumps = 0;
        void progressStarted() override {}
        void processEvents() override {
            // Only asks for the stop; the preparation ends when it next looks at the request.
            if (++pumps == 3) progress->requestStop();
        }
        void drawPercent(int) override {}
        void progressEnded() override {}
    } view;
    Progress progress(&view);
    // The view and the progress refer to each other, so the pointer back is set after both exist
    // and before the preparation starts pumping events.
    view.progress = &progress;
    const PreparedReport r = PrepareReport(t, data, req, orders.np, orders.tin, progress);
    EXPECT_TRUE(r.stopped);
    // One row is 2 percent, so events run once per row. The stop arrives with the third row, which
    // is already in the report and stays there.
    EXPECT_EQ(r.rows.size(), 3u); // with 50 rows every row changes the percentage
    EXPECT_FALSE(progress.Busy());
}

TEST(Templates, WhatIsNotOurFormatIsRefused) {
    // The last four entries fail for a font size of 100, a totals row with 1 cell for 2 columns, a
    // totals row that begins with "<", and a second totals line.
    const char* bad[] = {
        "",                                                                   // empty
        "\x01\x02binary",                                                     // not text of ours
        "[Template]\nFormat=FastReport\n[Columns]\nN|5|left|[NP]\n",          // another format
        "[Columns]\nN|5|left|[NP]\n",                                         // no settings first
        "[Template]\nFormat=Talver 1\n",                                      // no columns
        "[Template]\nFormat=Talver 1\n[Columns]\nN|5|middle|[NP]\n",          // bad alignment
        "[Template]\nFormat=Talver 1\n[Columns]\nN|80|left|a\nM|30|left|b\n", // too wide
        "[Template]\nFormat=Talver 1\nFontSize=100\n[Columns]\nN|5|left|[NP]\n",
        "[Template]\nFormat=Talver 1\n[Columns]\nN|1|5|left|a\nM|2|5|left|b\n[Totals]\nT\n",
        "[Template]\nFormat=Talver 1\n[Columns]\nN|1|5|left|a\nM|2|5|left|b\n[Totals]\n<|T\n",
        "[Template]\nFormat=Talver 1\n[Columns]\nN|5|left|a\n[Totals]\nT\nU\n",
    };
    for (const char* text : bad) {
        PrintTemplate t;
        QString reason;
        EXPECT_FALSE(ParseTemplate(QString::fromUtf8(text), t, reason)) << text;
        // A refusal must come with a reason, or the caller would have nothing to show.
        EXPECT_FALSE(reason.isEmpty()) << text;
    }
}

// The build puts the templates beside the programs.
TEST(Templates, ShippedTemplatesParse) {
    for (const char* name : {"Portrait.frf", "Landscap.frf"}) {
        PrintTemplate t;
        QString reason;
        ASSERT_EQ(LoadTemplate(QFileInfo(TALVER_CLI_PATH).absolutePath() + "/" + name, t, reason),
                  TemplateLoad::Loaded)
            << name << reason.toStdString();
        EXPECT_EQ(t.columns.size(), 11) << name;
        EXPECT_EQ(t.landscape, QString(name) == "Landscap.frf");
    }
    PrintTemplate t;
    QString reason;
    // A file that is not there gives Missing, a result of its own, so a caller can go on to the
    // next place instead of reporting a bad template.
    EXPECT_EQ(LoadTemplate("/nonexistent/Portrait.frf", t, reason), TemplateLoad::Missing);
}

// The program carries its templates: the built-in ones are the source's files, and a copy in the
// program folder comes first.
TEST(Templates, BuiltInTemplatesComeAfterTheProgramFoldersCopy) {
    talver::test::TempHome home;
    for (const char* name : {"Portrait.frf", "Landscap.frf"}) {
        SCOPED_TRACE(name);
        const QStringList files = TemplateFiles(QLatin1String(name));
        ASSERT_EQ(files.size(), 2);
        // Only the path is listed; no file exists there yet, which is why loading it below gives
        // Missing and the second entry is the one that loads.
        EXPECT_EQ(files[0], home.filePath(QLatin1String(name)));
        QFile builtIn(files[1]), source(QStringLiteral(TALVER_SOURCE_DIR "/src/report/") + name);
        ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a built-in template that differs from its source file fails
        // here.
        EXPECT_EQ(builtIn.readAll(), source.readAll());
        PrintTemplate t;
        QString reason;
        EXPECT_EQ(LoadTemplate(files[0], t, reason), TemplateLoad::Missing);
        EXPECT_EQ(LoadTemplate(files[1], t, reason), TemplateLoad::Loaded) << reason.toStdString();
    }
}

TEST(Templates, NamesInText) {
    const auto upper = [](const QString& n) { return n.toUpper(); };
    // The empty pair "[]" stays as it is. In "[ [q] ]" the innermost pair is the name, and the
    // outer brackets remain as text.
    EXPECT_EQ(FillNames("a [x] [y]z [] [ [q] ]", upper, false), "a X Yz [] [ Q ]");
    // With escaping on, the inserted value is turned into HTML text. Names the last function
    // accepts are left in their brackets for a later pass.
    EXPECT_EQ(FillNames(
                  "[x][PAGE#]", [](const QString&) { return QString("<&>"); }, true,
                  [](const QString& n) { return n == "PAGE#"; }),
              "&lt;&amp;&gt;[PAGE#]");
}

TEST(Templates, ColumnNumbersAndTotalsRow) {
    PrintTemplate t;
    QString reason;
    // The totals come before the columns here, so their cells can be matched with the columns only
    // after the whole text is read. Spaces around the bars are dropped. A column line of four
    // parts carries its own number, which may be text such as "3а".
    ASSERT_TRUE(ParseTemplate("[Template]\nFormat=Talver 1\n[Totals]\nAll | < | [СуммаДохН]\n"
                              "[Columns]\nN | 1 | 10 | right | [NP]\nT | 2 | 10 | left | [TIN]\n"
                              "S | 3а | 10 | right | [S_NAR]\n",
                              t, reason))
        << reason.toStdString();
    ASSERT_EQ(t.columns.size(), 3);
    EXPECT_EQ(t.columns[2].number, "3а");
    EXPECT_EQ(t.columns[2].value, "[S_NAR]");
    EXPECT_EQ(t.columns[2].width, 10);
    EXPECT_EQ(t.totals, QStringList({"All", "<", "[СуммаДохН]"}));
    // Without numbers the columns count from 1.
    ASSERT_TRUE(ParseTemplate("[Template]\nFormat=Talver 1\n[Columns]\nN|10|right|[NP]\n"
                              "T|10|left|[TIN]\n",
                              t, reason));
    EXPECT_EQ(t.columns[1].number, "2");
    // The same object is parsed into twice; totals from the first text must not survive into the
    // second.
    EXPECT_TRUE(t.totals.isEmpty());
}

TEST(Templates, PageNamesAndTheDocumentType) {
    PreparedReport r;
    // The last name is not a page name, so it has to remain in its brackets. Of the three type
    // names, only the one for the report's type becomes "Х"; the other two become empty.
    const QString text = "[PAGE#]/[PAGES#] [Звітний].[ЗвітнийНовий].[Уточнюючий] [Название]";
    const std::pair<DocumentType, const char*> cases[] = {
        {DocumentType::Reporting, "2/7 Х.. [Название]"},
        {DocumentType::NewReporting, "2/7 .Х. [Название]"},
        {DocumentType::Correcting, "2/7 ..Х [Название]"}};
    for (const auto& [type, expected] : cases) {
        r.type = type;
        EXPECT_EQ(FillPageNames(text, r, 2, 7), QString::fromUtf8(expected));
    }
}

// The names left for drawing stay in place when the report is prepared; the totals are filled.
TEST_F(Values, PreparedReportKeepsThePageNames) {
    open({{1, "1", 10}, {99999, "", 10}});
    PrintTemplate t;
    QString reason;
    ASSERT_TRUE(ParseTemplate("[Template]\nFormat=Talver 1\n[Columns]\nN|1|10|right|[NP]\n"
                              "S|3а|10|right|[S_NAR]\n[Totals]\nУсього|[СуммаДохН]\n"
                              "[Title]\n<p>[Уточнюючий] [Название]</p>\n"
                              "[PageFooter]\n<p>[PAGE#] [PAGES#]</p>\n",
                              t, reason))
        << reason.toStdString();
    req.Name = "Вигадка";
    Progress progress;
    const PreparedReport r = PrepareReport(t, data, req, orders.np, orders.tin, progress);
    // The company name is already filled in, while the mark for the document type waits, because
    // the type may still be set on the prepared report.
    EXPECT_EQ(r.title, "<p>[Уточнюючий] Вигадка</p>");
    EXPECT_EQ(r.pageFooter, "<p>[PAGE#] [PAGES#]</p>");
    // The totals cell takes its 10,00 from the 99999 row, and plain text in a cell is kept as
    // written.
    EXPECT_EQ(r.totals, QStringList({"Усього", "10,00 "}));
}
