/*
 * Checks how the grid's column layout is read from talver.ini, mended, written back and split into
 * shown and hidden titles. A column's Index is its place among the shown ones, or -1 when hidden,
 * while its position in the layout gives the number of its DataColumn section. The fixture gives
 * the tests that read and write the file a folder of their own; the ColumnLists tests start from
 * the standard layout in memory. expectWhole states what a reading must give even from a damaged
 * file.
 */
#include "core/settings.h"
#include "document/columnlayout.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

QStringList fieldsOf(const ColumnLayout& layout) {
    QStringList names;
    for (const ColumnInfo& c : layout) names << c.FieldName;
    return names;
}

// Truncate keeps the end of a longer earlier text out of the next case. The file is closed when f
// goes out of scope, so a reader called afterwards sees all of it.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Each report field once under a distinct title, some column shown.
void expectWhole(const ColumnLayout& layout) {
    ASSERT_EQ(layout.size(), 17);
    QSet<QString> fields, titles;
    for (const ColumnInfo& c : layout) {
        fields << c.FieldName;
        titles << c.Title;
        EXPECT_GT(c.Width, 0) << c.FieldName.toStdString();
    }
    // Each set drops repeats, so 17 entries here mean that no field and no title came twice.
    EXPECT_EQ(fields.size(), 17);
    EXPECT_EQ(titles.size(), 17);
    QSet<QString> standard;
    for (const ColumnInfo& c : StandardColumnLayout()) standard << c.FieldName;
    EXPECT_EQ(fields, standard);
    EXPECT_FALSE(shownColumns(layout).isEmpty());
}

class ColumnLayoutFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString ini() const { return dir.filePath("talver.ini"); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ColumnLayoutFile, NoSettingsFileGivesTheStandardOrder) {
    const ColumnLayout layout = ReadColumnLayout(ini());
    // Shown order is not entry order: PERIOD («Кв.») is entry 1 of the layout but stands at index
    // 12 here.
    EXPECT_EQ(shownTitles(layout),
              QStringList({"№", "Иден. код", "Доход (Н)", "Доход (В)", "Налог (Н)", "Налог (П)",
                           "Вид дохода", "Принят", "Уволен", "Льготы", "Таб. номер", "Фамилия И.О.",
                           "Кв.", "Год", "Тип", "ЕГРПОУ", "Удален"}));
    EXPECT_TRUE(availableTitles(layout).isEmpty());
    EXPECT_FALSE(QFile::exists(ini())); // reading writes nothing
}

TEST_F(ColumnLayoutFile, ChangedLayoutSurvivesARoundTrip) {
    // The captured columns of a window: TIN dragged to the front, FULLNAME widened, RIK hidden.
    QVector<WindowColumn> columns;
    // TIN and RIK are left out of the loop and added by hand, one in front and one hidden at the
    // end, so 15 + 2 makes the full 17 again.
    for (const ColumnInfo& c : shownColumns(StandardColumnLayout()))
        if (c.FieldName != u"RIK" && c.FieldName != u"TIN")
            columns.push_back({c.FieldName, c.Title, c.FieldName == u"FULLNAME" ? 31 : c.Width});
    columns.prepend({QStringLiteral("TIN"), QStringLiteral("Иден. код"), 10});
    columns.push_back({QStringLiteral("RIK"), QStringLiteral("Год"), 5, false});
    ColumnSetup setup;
    setup.settingsFile = ini();
    setup.CaptureColumnLayout(columns);

    EXPECT_EQ(readString(ini(), "DataColumn0", "FieldName"), QStringLiteral("TIN"));
    // The default of 99 is neither a place nor the hidden mark, so an entry that was not written
    // cannot pass for 0 or -1.
    EXPECT_EQ(readInt(ini(), "DataColumn0", "Index", 99), 0);
    EXPECT_EQ(readInt(ini(), "DataColumn16", "Index", 99), -1);
    EXPECT_EQ(readString(ini(), "DataColumn16", "Title"), QStringLiteral("Год"));

    ColumnSetup again;
    again.settingsFile = ini();
    // False, as the file is taken as it was written; the old layout in the next test gives true.
    EXPECT_FALSE(again.LoadColumnLayout());
    expectWhole(again.layout);
    ASSERT_EQ(again.layout.size(), setup.layout.size());
    for (int i = 0; i < again.layout.size(); ++i) {
        EXPECT_EQ(again.layout[i].FieldName, setup.layout[i].FieldName);
        EXPECT_EQ(again.layout[i].Title, setup.layout[i].Title);
        EXPECT_EQ(again.layout[i].Width, setup.layout[i].Width);
        EXPECT_EQ(again.layout[i].Index, setup.layout[i].Index);
    }
    EXPECT_EQ(shownColumns(again.layout).front().FieldName, QStringLiteral("TIN"));
    again.RefreshColumnLists();
    EXPECT_EQ(again.available, QStringList({"Год"}));
    EXPECT_EQ(again.shown.size(), 16);
}

TEST_F(ColumnLayoutFile, OldLayoutFileGivesTheStandardAndStaysUnchanged) {
    // The standard layout has S_TAXN and S_TAXP but no S_TAX. Nothing of such a file is used: even
    // TIN, given index 0 here, goes back to its standard place.
    const QByteArray text = "[DataColumn0]\nFieldName=TIN\nIndex=0\n"
                            "[DataColumn3]\nFieldName=S_TAX\nTitle=Налог\nWidth=9\nIndex=2\n";
    writeText(ini(), text);
    ColumnSetup setup;
    setup.settingsFile = ini();
    EXPECT_TRUE(setup.LoadColumnLayout());
    EXPECT_EQ(fieldsOf(setup.layout), fieldsOf(StandardColumnLayout()));
    EXPECT_EQ(shownTitles(setup.layout), shownTitles(StandardColumnLayout()));
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

TEST_F(ColumnLayoutFile, DamagedSectionsAreMendedFromTheStandard) {
    struct Case {
        const char* name;
        QByteArray text;
    };
    // The cases share one file and one demand, expectWhole. In the second, for example, TIN takes
    // over section 0, so NP has to come back from elsewhere and TIN must not appear twice.
    const Case cases[] = {
        {"width and index not numbers",
         "[DataColumn1]\nFieldName=PERIOD\nTitle=Кв.\nWidth=wide\nIndex=x\n"},
        {"a section missing after a capture moved the entries",
         "[DataColumn0]\nFieldName=TIN\nTitle=Иден. код\nWidth=10\nIndex=0\n"
         "[DataColumn6]\nTitle=\n"},
        {"an unknown field and a field twice",
         "[DataColumn2]\nFieldName=NOSUCH\n[DataColumn4]\nFieldName=NP\n"},
        {"a title twice and an empty one", "[DataColumn1]\nTitle=№\n[DataColumn2]\nTitle=\n"},
        {"every column hidden",
         [] {
             // Hides all 17 columns; expectWhole still asks for at least one to be shown.
             QByteArray t;
             for (int n = 0; n < 17; ++n)
                 t += "[DataColumn" + QByteArray::number(n) + "]\nIndex=-1\n";
             return t;
         }()},
        {"negative width and a far index", "[DataColumn5]\nWidth=-4\nIndex=-7\n"},
    };
    for (const Case& c : cases) {
        writeText(ini(), c.text);
        SCOPED_TRACE(c.name);
        const ColumnLayout layout = ReadColumnLayout(ini());
        expectWhole(layout);
    }
    writeText(ini(), "[DataColumn1]\nFieldName=PERIOD\nTitle=Кв.\nWidth=wide\nIndex=x\n");
    const ColumnLayout layout = ReadColumnLayout(ini());
    // "wide" and "x" cannot be read as numbers, so both values are those PERIOD has in the
    // standard layout: width 4 and index 12.
    EXPECT_EQ(layout[1].Width, 4);
    EXPECT_EQ(layout[1].Index, 12);
}

TEST(ColumnLists, DialogOkNumbersTheShownTitlesInListOrder) {
    ColumnLayout layout = StandardColumnLayout();
    QStringList shown = shownTitles(layout);
    shown.removeAll(QStringLiteral("Кв."));
    shown.removeAll(QStringLiteral("Год"));
    // A title that no column has must be passed over without using up a number: 17 less the two
    // removed leaves the indexes 0 to 14.
    shown << QStringLiteral("no such title");
    showTitles(layout, shown);
    EXPECT_EQ(layout[1].Index, -1);
    EXPECT_EQ(layout[2].Index, -1);
    QList<int> indexes;
    for (const ColumnInfo& c : layout)
        if (c.Index != -1) indexes << c.Index;
    std::sort(indexes.begin(), indexes.end());
    QList<int> expected;
    for (int i = 0; i < 15; ++i) expected << i;
    EXPECT_EQ(indexes, expected);
    EXPECT_EQ(availableTitles(layout), QStringList({"Кв.", "Год"}));
}

TEST(ColumnLists, EqualIndexesAreListedByTitle) {
    ColumnLayout layout = StandardColumnLayout();
    // The first three shown columns, «№», «Иден. код» and «Доход (Н)», all get index 0 and the
    // rest are hidden, so only the rule for ties decides their order.
    for (ColumnInfo& c : layout) c.Index = c.Index < 3 ? 0 : -1;
    EXPECT_EQ(shownTitles(layout), QStringList({"Доход (Н)", "Иден. код", "№"}));
    // The grid, however, keeps entry order for equal indexes.
    EXPECT_EQ(shownColumns(layout).front().FieldName, QStringLiteral("NP"));
}

TEST(ColumnLists, ResetKeepsTheFileAndRebuildsTheLists) {
    QTemporaryDir dir;
    ColumnSetup setup;
    setup.settingsFile = dir.filePath("talver.ini");
    // Entry 1 is «Кв.». The reset has to bring it back and rebuild both lists itself, as no
    // RefreshColumnLists follows it.
    setup.layout[1].Index = -1;
    setup.RefreshColumnLists();
    EXPECT_EQ(setup.available, QStringList({"Кв."}));
    setup.ResetColumnLayout();
    EXPECT_TRUE(setup.available.isEmpty());
    EXPECT_EQ(setup.shown, shownTitles(StandardColumnLayout()));
    EXPECT_FALSE(QFile::exists(setup.settingsFile));
}
