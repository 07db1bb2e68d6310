#include "core/settings.h"
#include "storage/layouts.h"
#include "support/check_report.h"
#include "support/cli_run.h"
#include "support/scripted_interaction.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

using namespace talver;
using talver::test::CliOutput;
using talver::test::runCli;
using talver::test::TempHome;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Row = talver::test::CheckRow;
using talver::test::writeCheckReport;

// A program folder whose requisites and reference tables make a clean report possible.
class CliCheck : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ini = home.filePath("talver.ini");
        writeCompanyCode(ini, "12345678");
        ASSERT_TRUE(CreateTableFromLayout(home.filePath("ozn.dbf"), IncomeKindLayout()));
        dbf::Table ozn;
        ozn.open(home.filePath("ozn.dbf").toStdString());
        ozn.append();
        ozn.setInt("OZN_DOX", 1);
        ozn.setDate("D_BEGIN", {2004, 1, 1});
        ozn.post();
        ASSERT_TRUE(CreateTableFromLayout(home.filePath("lgt.dbf"), BenefitLayout()));
        dbf::Table lgt;
        lgt.open(home.filePath("lgt.dbf").toStdString());
        lgt.append();
        lgt.setInt("KOD_P", 0);
        lgt.post();
        ASSERT_TRUE(CreateTableFromLayout(home.filePath("spr.dbf"), StaffLayout()));
    }

    QString report(const char* name, const std::vector<Row>& rows) {
        return writeCheckReport(home.filePath(QLatin1String(name)), rows, 2026);
    }

    TempHome home;
};

} // namespace

TEST_F(CliCheck, CleanReportHasNoFindings) {
    const QString clean = report("clean.1", {{1, "1111111111", 100},
                                             {2, "2222222222", 50},
                                             {99991, "", 0},
                                             {99992, "", 0},
                                             {99999, "", 150}});
    const CliOutput o = runCli({"check", clean});
    EXPECT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();
    EXPECT_EQ(o.out, clean + "\nПроверка таблицы закончена. Ошибок нет.\n");
}

TEST_F(CliCheck, FindingsAreListedAsTheDialogListsThemAndOtherFilesGoOn) {
    const QString dup = report("dup.1", {{1, "1111111111", 100},
                                         {2, "1111111111", 20},
                                         {3, "3333333333", 5},
                                         {4, "3333333333", 5},
                                         {5, "12345 7890", 1, 7}});
    const QString junk = home.filePath("junk.1");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nothing like a table");
    f.close();
    const QByteArray before = bytesOf(dup);
    const CliOutput o = runCli({"check", junk, dup});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.startsWith(junk + ": Ошибка открытия таблицы")) << o.err.toStdString();
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], dup);
    EXPECT_TRUE(lines.contains("Пара \"ИДЕН.КОД + ПРИЗНАК ДОХОДА\" не уникальна (2)"))
        << o.out.toStdString();
    EXPECT_TRUE(lines.contains("Значение \"ИДЕН.КОД\" не допустимо"));
    EXPECT_TRUE(lines.contains("Значение \"ВИД ДОХОДА\" не допустимо"));
    EXPECT_TRUE(lines.contains("Нарушена логика итоговой записи"));
    EXPECT_EQ(bytesOf(dup), before);
    EXPECT_EQ(runCli({"check", dup}).status, 1);
}

TEST_F(CliCheck, FixWritesTheCorrectedReportAndKeepsTheInput) {
    const QString dup = report("dup.1", {{7, "1111111111", 100}, {9, "1111111111", 20}});
    const QByteArray before = bytesOf(dup);
    const QString out = home.filePath("fixed.1");
    CliOutput o = runCli({"fix", dup, "-o", out});
    EXPECT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();
    EXPECT_EQ(bytesOf(dup), before);

    dbf::Table t;
    t.open(out.toStdString(), dbf::OpenMode::Shared);
    EXPECT_EQ(t.fieldCount(), 15);
    ASSERT_EQ(t.recordCount(), 4u); // one merged record, the director, the accountant, totals
    t.go(1);
    EXPECT_EQ(t.getInt("NP"), 1);
    EXPECT_DOUBLE_EQ(t.getDouble("S_NAR"), 120);
    t.go(4);
    EXPECT_EQ(t.getInt("NP"), 99999);
    EXPECT_DOUBLE_EQ(t.getDouble("S_DOX"), 120);
    t.close();
    EXPECT_EQ(runCli({"check", out}).status, 0);

    o = runCli({"fix", dup, "-o", out});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.contains("--force"));
    EXPECT_EQ(runCli({"fix", dup, "-o", out, "--force"}).status, 0);
    EXPECT_EQ(runCli({"fix", dup, "-o", dup, "--force"}).status, 2);
    EXPECT_EQ(bytesOf(dup), before);
}
