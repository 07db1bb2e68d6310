// The grid's column titles are shown in the language in force and kept in the settings file in
// the source language, so that a file stays readable whichever language wrote it.
#include "core/settings.h"
#include "document/columnlayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// Two titles of the layout in another language.
class TwoTitles : public QTranslator {
public:
    // No translation data is loaded, so the base class would report itself empty and
    // installTranslator, whose result SetUp asserts, would return false.
    bool isEmpty() const override { return false; }
    // A null string means no translation here, and Qt then falls back to the source text. Other
    // contexts and titles therefore stay in Russian.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "ColumnLayout") != 0) return {};
        const QString text = QString::fromUtf8(source);
        if (text == u"Иден. код") return QStringLiteral("Ідент. код");
        if (text == u"Год") return QStringLiteral("Рік");
        return {};
    }
};

// The application keeps only a pointer to the translator, so it is removed before the fixture's
// member dies and before another test can see its titles.
class TranslatedColumnTitles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QCoreApplication::installTranslator(&titles));
    }
    void TearDown() override { QCoreApplication::removeTranslator(&titles); }
    QString ini() const { return dir.filePath("talver.ini"); }
    // Gives an empty string when the layout lacks the field, so a missing column fails the
    // comparison instead of crashing.
    QString titleOf(const ColumnLayout& layout, const QString& field) const {
        for (const ColumnInfo& c : layout)
            if (c.FieldName == field) return c.Title;
        return {};
    }
    QTemporaryDir dir;
    TwoTitles titles;
};

} // namespace

// Follows titles out to the settings and back: "Ідент. код" is written as "Иден. код" and read
// again as "Ідент. код". S_NAR gets a title that is not the standard one, so it must pass both
// ways unchanged.
TEST_F(TranslatedColumnTitles, StandardTitlesAreShownTranslatedAndKeptInTheSourceLanguage) {
    EXPECT_EQ(titleOf(StandardColumnLayout(), "TIN"), QStringLiteral("Ідент. код"));
    EXPECT_EQ(titleOf(StandardColumnLayout(ColumnTitles::Source), "TIN"),
              QStringLiteral("Иден. код"));
    ColumnLayout layout = StandardColumnLayout();
    for (ColumnInfo& c : layout)
        if (c.FieldName == u"S_NAR") c.Title = QStringLiteral("Нараховано");
    WriteColumnLayout(ini(), layout);
    EXPECT_EQ(readString(ini(), "DataColumn6", "FieldName"), QStringLiteral("TIN"));
    EXPECT_EQ(readString(ini(), "DataColumn6", "Title"), QStringLiteral("Иден. код"));
    EXPECT_EQ(readString(ini(), "DataColumn2", "Title"), QStringLiteral("Год"));
    // A title of the user's own is kept as it is.
    EXPECT_EQ(readString(ini(), "DataColumn8", "Title"), QStringLiteral("Нараховано"));

    const ColumnLayout back = ReadColumnLayout(ini());
    EXPECT_EQ(titleOf(back, "TIN"), QStringLiteral("Ідент. код"));
    EXPECT_EQ(titleOf(back, "RIK"), QStringLiteral("Рік"));
    EXPECT_EQ(titleOf(back, "S_NAR"), QStringLiteral("Нараховано"));
    // TwoTitles has no entry for this title, so the source text is shown even with the translator
    // installed.
    EXPECT_EQ(titleOf(back, "S_DOX"), QStringLiteral("Доход (В)"));
}

// "Год" is the standard title of RIK, not of NP. Matching by text alone would turn it into "Рік";
// the title must also belong to its own field to be translated.
TEST_F(TranslatedColumnTitles, ATitleKeptUnderAnotherFieldIsNotTranslated) {
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DataColumn0]\nFieldName=NP\nTitle=Год\n");
    // Closing flushes the text to disk before ReadColumnLayout opens the same path.
    f.close();
    EXPECT_EQ(titleOf(ReadColumnLayout(ini()), "NP"), QStringLiteral("Год"));
}
