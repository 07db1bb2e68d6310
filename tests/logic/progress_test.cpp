/*
 * Checks the arithmetic of the progress indicator and its exchange with the view that draws it.
 * The first tests take plain numbers for the percentage and the bar's rectangle. The others run
 * Progress through ProgressStart, a ProgressStep per position and ProgressEnd, with a view that
 * counts the calls and can ask for a stop from inside processEvents. LastPercent outlives a run,
 * so what the first step of a run draws depends on the run before it.
 */
#include "core/progress.h"

#include <gtest/gtest.h>
#include <vector>

using namespace talver;

// The rows follow position * 100 / (total + 1): 5 of 199 is 500 / 200 = 2.5. The added one also
// keeps a total of 0 from dividing by zero, so 1 of 0 is 100%.
TEST(ProgressPercent, RoundsTiesToEven) {
    struct Case {
        long long position, total;
        int percent;
    };
    const Case cases[] = {
        {1, 199, 0},    {2, 199, 1},     {3, 199, 2}, {5, 199, 2}, // 2.5 goes to 2
        {7, 199, 4},                                               // 3.5 goes to 4
        {198, 199, 99}, {199, 199, 100}, {0, 0, 0},   {1, 0, 100}, {50, 99, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressPercent(c.position, c.total), c.percent)
            << c.position << " of " << c.total;
}

TEST(ProgressBar, GeometryFollowsPanels) {
    const BarRect r = progressBarRect(317, 317, 20);
    EXPECT_EQ(r.left, 323);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 630);
    EXPECT_EQ(r.bottom, 17);
    EXPECT_EQ(progressFillWidth(r, 0), 0);
    EXPECT_EQ(progressFillWidth(r, 50), 153); // 307 * 50 / 100, truncated
    EXPECT_EQ(progressFillWidth(r, 100), 307);
}

namespace {

// Records what the indicator asks of its view; Esc is "pressed" at a chosen pump.
struct RecordingView : ProgressView {
    // Has to be set before a run that stops, because processEvents calls through it at the chosen
    // pump.
    Progress* progress = nullptr;
    int stopAtPump = -1;
    int pumps = 0;
    std::vector<int> drawn;
    int starts = 0, ends = 0;
    void progressStarted() override { ++starts; }
    void processEvents() override {
        // The count is compared before it grows, so pumps are numbered from 0: a stopAtPump of 1
        // means the second pump, and -1 matches none.
        if (pumps++ == stopAtPump) progress->requestStop();
    }
    void drawPercent(int p) override { drawn.push_back(p); }
    void progressEnded() override { ++ends; }
};

} // namespace

TEST(Progress, DrawsOncePerPercentAndStopsAtTheNextChange) {
    RecordingView view;
    Progress progress(&view);
    view.progress = &progress;
    progress.ProgressStart(199);
    EXPECT_TRUE(progress.Busy());
    for (int pos = 0; pos < 199; ++pos) EXPECT_FALSE(progress.ProgressStep(pos));
    progress.ProgressEnd();
    EXPECT_FALSE(progress.Busy());
    // Position 198 of 199 is 99%, and position 199 is never stepped, so 100% isn't drawn. The 0%
    // at the start isn't drawn either, as it is no change for a new Progress.
    ASSERT_EQ(view.drawn.size(), 99u); // 1% .. 99%, each once
    EXPECT_EQ(view.drawn.front(), 1);
    EXPECT_EQ(view.drawn.back(), 99);
    EXPECT_EQ(view.pumps, 99);

    // A stop asked for between two steps of the same percentage is seen at the next change.
    view.drawn.clear();
    view.pumps = 0;
    view.stopAtPump = 1;
    progress.ProgressStart(199);
    std::vector<int> stoppedAt;
    // The loop steps on after the stop, so a single entry shows that one request is reported once
    // and not again at later changes.
    for (int pos = 0; pos < 199; ++pos)
        if (progress.ProgressStep(pos)) stoppedAt.push_back(pos);
    progress.ProgressEnd();
    // LastPercent carried 99 over, so 0% at position 0 is drawn; the stop comes at 1%.
    ASSERT_EQ(stoppedAt.size(), 1u);
    EXPECT_EQ(stoppedAt[0], 2);
    EXPECT_EQ(view.starts, 2);
    EXPECT_EQ(view.ends, 2);
}

TEST(Progress, SingleRecordIsPolledOnlyAfterAnotherPercentage) {
    RecordingView view;
    Progress progress(&view);
    view.progress = &progress;
    progress.ProgressStart(0);
    EXPECT_FALSE(progress.ProgressStep(0)); // 0% right after start: nothing drawn or polled
    progress.ProgressEnd();
    EXPECT_TRUE(view.drawn.empty());
    EXPECT_EQ(view.pumps, 0);

    progress.ProgressStart(99);
    // 37 of 99 is 37%, which is drawn and leaves LastPercent at 37. The 0% of the next run is then
    // a change, so it is drawn and polled too, making two pumps.
    progress.ProgressStep(37);
    progress.ProgressEnd();
    EXPECT_EQ(progress.lastPercent(), 37);
    progress.ProgressStart(0);
    EXPECT_FALSE(progress.ProgressStep(0));
    progress.ProgressEnd();
    EXPECT_EQ(view.drawn.back(), 0);
    EXPECT_EQ(view.pumps, 2);
}
