// Where the cursor is and how it shows: after a view that finds nothing, after a paste, on marked
// rows; where new windows open; the popup's entries after a long operation.
#include "forms/report_frame_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTest>

using namespace talver;
using namespace talver::test;

namespace {

// The fields are NP, TIN, S_DOX and S_TAXN. No figure repeats, so a value that lands in the wrong
// row is seen at once.
const std::vector<ReportRow> kThree = {
    {1, "1010101010", 100, 18}, {2, "2020202020", 200, 36}, {3, "3030303030", 300, 54}};

class CursorPlacementTest : public ReportFrameTest {
protected:
    // The file has to be there before it is opened, and the frame before it can open anything. The
    // result may be null, which the tests check first.
    DocumentWindow* openThree() {
        writeReport(data(QStringLiteral("R.1")), kThree);
        makeFrame();
        return openReport(data(QStringLiteral("R.1")));
    }
    // The column is found by the field's name, so the tests don't depend on the order of columns.
    // Rows count from 0, records from 1: row 1 is record 2.
    static QModelIndex cell(DocumentWindow* w, int row, const char* field) {
        return w->model()->index(row, w->model()->columnOfField(QLatin1String(field)));
    }
    static QString currentField(DocumentWindow* w) {
        return w->model()->fieldOfColumn(w->grdData->currentIndex().column());
    }
};

// Gives 0 for black up to 255 for white. The rectangle is in the viewport's coordinates, so the
// picture has to be of the viewport, not of the whole grid with its headers.
int lightness(const QImage& image, const QRect& rect) {
    // A point of the cell's background, left of right-aligned figures.
    return QColor(image.pixel(rect.left() + 4, rect.center().y())).lightness();
}

} // namespace

TEST_F(CursorPlacementTest, TheCurrentCellStandsOutOnMarkedAndPlainRows) {
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    // Records 1 and 2 are rows 0 and 1, so of the two rows tried below, row 1 is marked and row 2
    // is not.
    w->setRecordMarked(1, true);
    w->setRecordMarked(2, true);
    for (const int row : {1, 2}) { // on a marked row, then on a plain one
        SCOPED_TRACE(row);
        w->grdData->setCurrentIndex(cell(w, row, "S_DOX"));
        w->grdData->setFocus();
        const QImage shot = w->grdData->viewport()->grab().toImage();
        const auto rect = [&](int r, const char* f) {
            return w->grdData->visualRect(cell(w, r, f));
        };
        const int current = lightness(shot, rect(row, "S_DOX"));
        const int beside = lightness(shot, rect(row, "S_TAXN"));
        // Both cells are in the same row and differ only in being current. The difference may go
        // either way, lighter or darker, hence the absolute value.
        EXPECT_GT(std::abs(current - beside), 60) << current << " " << beside;
    }
}

TEST_F(CursorPlacementTest, AViewThatFindsNothingLeavesTheCursorOnItsRecord) {
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    w->grdData->setCurrentIndex(cell(w, 1, "S_DOX"));
    ASSERT_EQ(w->tblData.recNo(), 2u);
    {
        // The box is ticked without its signal, so nothing filters before FilterText is set;
        // ApplyFilter then runs once, with the condition in place.
        const QSignalBlocker block(w->cbFilter);
        w->cbFilter->setChecked(true);
    }
    // The largest income is 300, so no record meets this condition.
    w->FilterText = QStringLiteral("(S_DOX >=100000)");
    w->ApplyFilter();
    ASSERT_EQ(user.messages.size(), 1);
    EXPECT_EQ(w->tblData.recNo(), 2u);
    EXPECT_EQ(w->grdData->currentIndex().row(), 1);
    EXPECT_EQ(currentField(w), QStringLiteral("S_DOX"));
}

TEST_F(CursorPlacementTest, APasteKeepsTheCursorInItsCell) {
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    w->grdData->setCurrentIndex(cell(w, 1, "S_DOX"));
    w->grdData->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("123"));
    // The clipboard was filled from outside the frame, so the menu is brought up to date before
    // its paste command is used.
    frame->UpdateMenuItems();
    // The second paste starts from where the first left the cursor, so a cursor that wandered
    // would put 123 into another cell.
    for (int paste = 0; paste < 2; ++paste) {
        frame->runMenuCommand(QStringLiteral("mnEditPaste"));
        settle();
        EXPECT_EQ(currentField(w), QStringLiteral("S_DOX"));
        EXPECT_EQ(w->grdData->currentIndex().row(), 1);
    }
    // Unchanged numbers show that the paste went into the cell and added no record.
    EXPECT_EQ(column(w, "NP"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(w, "S_DOX"), (QStringList{"100.00", "123.00", "300.00"}));
}

TEST_F(CursorPlacementTest, NewWindowsOpenInsideTheMainWindow) {
    makeFrame();
    // The frame is kept small so that six windows, each placed a step further on, would soon run
    // over its edge.
    frame->resize(640, 420);
    settle();
    auto* area = frame->findChild<QMdiArea*>(QStringLiteral("ClientArea"));
    ASSERT_TRUE(area);
    for (int n = 0; n < 6; ++n) ASSERT_TRUE(newReport());
    const QRect inside = area->viewport()->rect();
    for (QMdiSubWindow* window : area->subWindowList())
        EXPECT_TRUE(inside.contains(window->geometry()))
            << window->windowTitle().toStdString() << " " << window->geometry().x() << ","
            << window->geometry().y() << " " << window->width() << "x" << window->height() << " in "
            << inside.width() << "x" << inside.height();
}

TEST_F(CursorPlacementTest, ThePopupFollowsTheMarksAfterALongOperation) {
    DocumentWindow* w = openThree();
    ASSERT_TRUE(w);
    // Set before the check is started, as its results dialog would otherwise wait for somebody to
    // close it.
    frame->setCheckDialogRunner([](CheckResultsDialog&) {});
    auto copyAndMove = [w] {
        return QList<bool>{w->miCopyTo->menuAction()->isEnabled(),
                           w->miMoveTo->menuAction()->isEnabled()};
    };
    frame->mnEditCheckClick(); // disables the window while it runs, nothing marked
    settle();
    EXPECT_EQ(copyAndMove(), (QList<bool>{false, false}));
    w->pmGrdPopup();
    EXPECT_EQ(copyAndMove(), (QList<bool>{false, false}));
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        // The second pass takes the mark off the same record, so the entries have to go off again
        // as well as come on.
        w->setRecordMarked(2, marked);
        w->setEnabled(false); // as every long operation does
        w->setEnabled(true);
        settle();
        EXPECT_EQ(copyAndMove(), (QList<bool>{marked, marked}));
    }
}
