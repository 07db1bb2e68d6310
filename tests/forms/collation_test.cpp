// A report sorted "По фамилии" follows the Ukrainian alphabet, whatever the letters' bytes.
#include "forms/report_frame_fixture.h"

#include <QComboBox>

using namespace talver;
using namespace talver::test;

namespace {

class CollationTest : public ReportFrameTest {};

// Made-up people, one for every capital a Ukrainian surname can begin with, in the alphabet's
// order; Ь begins none, so it stands in second place (after every other letter there).
const char* const kAlphabetical[] = {
    "Абрамович", "Бондар",   "Васильчук", "Гнатюк",    "Ґудзь",      "Дячук",   "Ейсмонт",
    "Єременко",  "Жук",      "Зінченко",  "Иванців",   "Іваненко",   "іванова", "Їжакевич",
    "Йосипенко", "Коваль",   "Литвин",    "Мельник",   "Нестеренко", "Олійник", "Петренко",
    "Руденко",   "Савчук",   "Ткаченко",  "Тьмяненко", "Усенко",     "Федорів", "Харченко",
    "Цимбал",    "Чорновол", "Шевченко",  "Щербак",    "Юрченко",    "Яковенко"};

} // namespace

TEST_F(CollationTest, SurnamesSortInTheUkrainianAlphabet) {
    std::vector<StaffRow> staff;
    std::vector<ReportRow> report;
    std::vector<std::string> tins, tabns;
    const int count = int(std::size(kAlphabetical));
    for (int i = 0; i < count; ++i) {
        tins.push_back(std::to_string(1000000000LL + 7919LL * i));
        tabns.push_back(std::to_string(100 + i));
    }
    // Put in an order of their own: the staff list and the report in another one each.
    for (int i = 0; i < count; ++i) {
        const int k = (i * 11) % count; // 11 is prime to the count
        staff.push_back(
            {tins[std::size_t(k)].c_str(), tabns[std::size_t(k)].c_str(), kAlphabetical[k]});
        const int r = (i * 5 + 3) % count;
        report.push_back({i + 1, tins[std::size_t(r)].c_str(), 10.0 * (i + 1)});
    }
    QStringList expected;
    for (const char* s : kAlphabetical) expected << QString::fromUtf8(s);

    newHome(false);
    writeStaff(home->filePath(QStringLiteral("spr.dbf")), staff);
    writeReport(data(QStringLiteral("R.1")), report);
    makeFrame();
    DocumentWindow* w = openReport(data(QStringLiteral("R.1")));
    ASSERT_TRUE(w);
    w->cbSort->setCurrentIndex(4); // "По фамилии"
    const int column = w->model()->columnOfField(QStringLiteral("FULLNAME"));
    QStringList shown;
    for (int row = 0; row < w->model()->rowCount(); ++row)
        shown << w->model()->index(row, column).data().toString();
    EXPECT_EQ(shown, expected);
}
