// Dates and codes typed into the grid's cells as an accountant types them.
#include "forms/report_frame_fixture.h"

#include <QTest>

using namespace talver;
using namespace talver::test;

namespace {

class CellTypingTest : public ReportFrameTest {};

struct DateCase {
    const char* field; // D_PRIYN holds 15.03.2020, D_ZVILN is empty
    const char* typed;
    dbf::Date stored; // year 0: empty
    bool refused;
};

} // namespace

TEST_F(CellTypingTest, ADateTypedIntoTheCellIsStored) {
    const DateCase cases[] = {
        {"D_ZVILN", "15.03.2004", {2004, 3, 15}, false},
        {"D_PRIYN", "1.3.04", {2004, 3, 1}, false},
        {"D_ZVILN", "1,10,2004", {2004, 10, 1}, false},
        {"D_ZVILN", "31.02.2004", {0, 0, 0}, true},
        {"D_PRIYN", "31.02.2004", {2020, 3, 15}, true},
        {"D_ZVILN", "15062004", {2004, 6, 15}, false},
        {"D_PRIYN", "150604", {2004, 6, 15}, false},
        {"D_ZVILN", "1562004", {2004, 6, 15}, false},
        {"D_ZVILN", "1112004", {0, 0, 0}, true},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        newHome();
        writeReport(data("R.1"), {{1, "1111111111", 10}});
        makeFrame();
        frame->show();
        DocumentWindow* w = openReport(data("R.1"));
        ASSERT_TRUE(w);
        const QModelIndex cell =
            w->model()->index(0, w->model()->columnOfField(QLatin1String(c.field)));
        const qsizetype shown = user.messages.size();
        w->grdData->setCurrentIndex(cell);
        w->grdData->setFocus();
        // The keys go where a real keyboard sends them: the first opens the cell's editor.
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        // The editor shows the text as typed, not remade section by section.
        ASSERT_TRUE(w->dtpDate);
        EXPECT_EQ(w->dtpDate->text(), QString::fromUtf8(c.typed).replace(u',', u'.'));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        w->postPendingEdit();
        EXPECT_EQ(user.messages.size() > shown, c.refused);
        const dbf::Date d = w->tblData.getDate(c.field);
        EXPECT_EQ(d.year, c.stored.year);
        EXPECT_EQ(d.month, c.stored.month);
        EXPECT_EQ(d.day, c.stored.day);
        frame->close();
        frame.reset();
    }
}

// A code typed into a list cell replaces the code there.
TEST_F(CellTypingTest, ACodeTypedIntoAListCellReplacesTheOldOne) {
    writeReport(data("R.1"), {{1, "1111111111", 10}}); // OZN_DOX 1, OZN_PILG 2, PERIOD 1
    makeFrame();
    frame->show();
    DocumentWindow* w = openReport(data("R.1"));
    ASSERT_TRUE(w);
    for (const char* field : {"OZN_DOX", "OZN_PILG", "PERIOD"}) {
        SCOPED_TRACE(field);
        w->grdData->setCurrentIndex(
            w->model()->index(0, w->model()->columnOfField(QLatin1String(field))));
        w->grdData->setFocus();
        QTest::keyClick(QApplication::focusWidget(), '3');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(w->postPendingEdit());
        EXPECT_EQ(w->tblData.getInt(field), 3);
    }
}

// After an edit is posted by clicking another row, the clicked cell is the one typed into.
TEST_F(CellTypingTest, TheClickedCellOfTheNextRowIsTypedInto) {
    writeReport(data("R.1"), {{1, "1111111111", 10}, {2, "2222222222", 20}});
    makeFrame();
    frame->show();
    DocumentWindow* w = openReport(data("R.1"));
    ASSERT_TRUE(w);
    ReportModel* m = w->model();
    w->grdData->setCurrentIndex(m->index(0, m->columnOfField(QStringLiteral("D_ZVILN"))));
    w->grdData->setFocus();
    for (const char c : std::string("15.03.2004")) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QModelIndex target = m->index(1, m->columnOfField(QStringLiteral("OZN_DOX")));
    QTest::mouseClick(w->grdData->viewport(), Qt::LeftButton, {},
                      w->grdData->visualRect(target).center());
    QApplication::processEvents(); // the rows rebuilt after the post
    EXPECT_EQ(w->grdData->currentIndex(), target);
    QTest::keyClick(QApplication::focusWidget(), '7');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(w->postPendingEdit());
    EXPECT_EQ(w->tblData.getInt("OZN_DOX"), 7);
    EXPECT_EQ(w->tblData.getInt("NP"), 2);
    w->tblData.go(1);
    EXPECT_EQ(w->tblData.getDate("D_ZVILN").year, 2004);
}
