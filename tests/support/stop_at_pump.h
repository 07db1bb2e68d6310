// A progress view that asks for a stop at the n-th time the indicator lets events run (1 the
// first), and counts the starts and ends of the indicator.
#pragma once

#include "core/progress.h"

namespace talver::test {

struct StopAtPump : ProgressView {
    Progress* progress = nullptr;
    int stopAt = -1, pumps = 0, started = 0, ended = 0;
    void progressStarted() override { ++started; }
    void processEvents() override {
        if (++pumps == stopAt) progress->requestStop();
    }
    void drawPercent(int) override {}
    void progressEnded() override { ++ended; }
};

} // namespace talver::test
