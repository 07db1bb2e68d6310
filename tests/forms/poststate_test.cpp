/*
 * Checks the frame's state after an edit and after a load: typing into a cell must clear the
 * window's Saved flag and enable the save-all item at once, and a finished load must leave the
 * frame idle with no ESC hint in the status bar.
 */
#include "forms/report_frame_fixture.h"

using namespace talver;
using namespace talver::test;

namespace {

class PostStateTest : public ReportFrameTest {};

} // namespace

TEST_F(PostStateTest, APostEnablesSaveAllAtOnce) {
    writeReport(data("R.1"), {{1, "1111111111", 10}});
    makeFrame();
    DocumentWindow* w = openReport(data("R.1"));
    ASSERT_TRUE(w);
    // Without this the false after typing would not prove that the edit caused it.
    ASSERT_TRUE(w->Saved);
    EXPECT_FALSE(frame->menuItemEnabled(QStringLiteral("mnFileSaveAll")));
    type(w, 0, "S_DOX", QStringLiteral("777"));
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(frame->menuItemEnabled(QStringLiteral("mnFileSaveAll")));
}

TEST_F(PostStateTest, TheStopHintGoesWhenTheLoadEnds) {
    writeReport(data("R.1"), {{1, "1111111111", 10}, {2, "2222222222", 20}});
    makeFrame();
    ASSERT_TRUE(openReport(data("R.1")));
    EXPECT_FALSE(frame->Busy());
    EXPECT_FALSE(frame->StatusBar()->panelText(0).contains(QStringLiteral("ESC")))
        << frame->StatusBar()->panelText(0).toStdString();
}
