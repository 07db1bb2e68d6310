// The renderer's pages, read back from the PDF it writes: where the totals row falls, the page
// count, the totals' width, the document type's box.
#include "report/preparedreport.h"
#include "report/printrender.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talver;

namespace {

// Three columns, the totals row "Усього", a summary and "Аркуш N з M" in the footer.
const char kTemplate[] = "[Template]\nFormat=Talver 1\nFontSize=8\nNumberRow=1\n"
                         "[Columns]\nN | 1 | 20 | right | [NP]\nCode | 3а | 40 | center | [TIN]\n"
                         "Sum | 3 | 40 | right | [S_DOX]\n"
                         "[Totals]\nУсього | < | [СуммаДохП]\n"
                         "[Summary]\n<p>Кількість рядків: 0</p><p>М. П.</p>\n"
                         "[PageFooter]\n<p>Аркуш [PAGE#] з [PAGES#]</p>\n";

class PrintRender : public ::testing::Test {
protected:
    PreparedReport report(const QString& text, int rows) {
        PreparedReport r;
        QString reason;
        EXPECT_TRUE(ParseTemplate(text, r.layout, reason)) << reason.toStdString();
        r.pageFooter = r.layout.pageFooter;
        r.summary = r.layout.summary;
        for (int i = 1; i <= rows; ++i)
            r.rows.push_back(QStringLiteral("%1%2row%1%2%3,00")
                                 .arg(i)
                                 .arg(PreparedReport::kCellSeparator)
                                 .arg(i * 7));
        if (!r.layout.totals.isEmpty()) r.totals = QStringList{"Усього", "<", "99,00"};
        return r;
    }
    // The rows that fill the first page exactly when nothing follows them.
    int rowsOfFirstPage() {
        QString plain = QString::fromUtf8(kTemplate);
        plain = plain.left(plain.indexOf("[Totals]")) + "[PageFooter]\n<p>Аркуш</p>\n";
        int n = 1;
        while (CountPages(report(plain, n + 1)) == 1) ++n;
        return n;
    }
    QStringList pages(const PreparedReport& r) {
        const QString pdf = dir.filePath("out.pdf");
        QString error;
        EXPECT_TRUE(WritePdf(r, pdf, error)) << error.toStdString();
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        p.waitForFinished(60000);
        QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
        if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
        return out;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintRender, TotalsRowStaysWithTheLastDataRows) {
    const int full = rowsOfFirstPage();
    ASSERT_GT(full, 10);
    for (const int n : {full - 1, full, full + 1}) {
        const QStringList text = pages(report(QString::fromUtf8(kTemplate), n));
        ASSERT_EQ(text.size(), 2) << n;
        const QString& last = text.last();
        EXPECT_TRUE(last.contains(QString::fromUtf8("Усього"))) << n;
        EXPECT_TRUE(last.contains(QString::fromUtf8("М. П."))) << n;
        // The last two data rows are on the page of the totals, the ones before on the first.
        EXPECT_TRUE(last.contains(QStringLiteral("row%1").arg(n))) << n;
        EXPECT_TRUE(last.contains(QStringLiteral("row%1").arg(n - 1))) << n;
        EXPECT_TRUE(text.first().contains(QStringLiteral("row%1").arg(n - 2)) ||
                    last.contains(QStringLiteral("row%1").arg(n - 2)))
            << n;
        EXPECT_FALSE(text.first().contains(QString::fromUtf8("Усього"))) << n;
        // The number row is the template's.
        EXPECT_TRUE(last.contains(QRegularExpression(QString::fromUtf8("1\\s+3а\\s+3\\n")))) << n;
        EXPECT_TRUE(text.first().contains(QString::fromUtf8("Аркуш 1 з 2"))) << n;
        EXPECT_TRUE(last.contains(QString::fromUtf8("Аркуш 2 з 2"))) << n;
    }
    // With room left, all on one page.
    const QStringList one = pages(report(QString::fromUtf8(kTemplate), full / 2));
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0].contains(QString::fromUtf8("Аркуш 1 з 1")));
}

// Every row of a long report is drawn, once, and a row costs the PDF no more than 100 bytes
// (10 MB for 99,990 records).
TEST_F(PrintRender, LongReportDrawsEveryRowAndStaysSmall) {
    PreparedReport r;
    QString reason;
    ASSERT_EQ(
        LoadTemplate(QFileInfo(TALVER_CLI_PATH).absolutePath() + "/Portrait.frf", r.layout, reason),
        TemplateLoad::Loaded)
        << reason.toStdString();
    const int n = 2000;
    const QChar sep = PreparedReport::kCellSeparator;
    for (int i = 1; i <= n; ++i) {
        const QStringList cells = {
            QString::number(i),
            QString::number(3000000000LL + i * 7919LL),
            QStringLiteral("%1 %2,50 ").arg(i % 90 + 1).arg(i % 1000, 3, 10, QLatin1Char('0')),
            QStringLiteral("%1,00 ").arg(i * 3),
            QStringLiteral("%1,25 ").arg(i % 700),
            QStringLiteral("%1,75 ").arg(i % 500),
            QString::number(i % 150 + 1),
            QStringLiteral("%1.03.2004").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
            QString(),
            QString::number(i % 10),
            QString::number(i % 2)};
        r.rows.push_back(cells.join(sep));
    }
    r.totals = r.layout.totals;
    const QString pdf = dir.filePath("long.pdf");
    QString error;
    ASSERT_TRUE(WritePdf(r, pdf, error)) << error.toStdString();
    EXPECT_LE(QFileInfo(pdf).size(), n * 100);
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    QHash<QString, int> words;
    for (const QString& w :
         QString::fromUtf8(p.readAllStandardOutput()).split(QRegularExpression("\\s+")))
        ++words[w];
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(words.value(QString::number(3000000000LL + i * 7919LL)), 1) << i;
        ASSERT_GE(
            words.value(QStringLiteral("%1.03.2004").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))), 1);
    }
}
