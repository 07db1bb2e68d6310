/*
 * Turns loop positions into whole percentages for a view that may be absent. Events are pumped
 * only when the percentage changes, so a long loop is not slowed at each step, and a stop request
 * is noticed at those moments.
 */
#include "core/progress.h"

namespace talver {

int progressPercent(long long position, long long total) {
    const long long den = total + 1;
    if (den <= 0) return 0;
    const long long num = position * 100;
    long long q = num / den;
    long long r = num % den;
    if (r < 0) { // keep floor semantics for negative positions
        r += den;
        --q;
    }
    // With total 199 the divisor is 200: position 1 gives 0.5 and stays 0, position 3 gives 1.5
    // and becomes 2.
    if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
    return static_cast<int>(q);
}

BarRect progressBarRect(int panel0Width, int panel1Width, int statusBarHeight) {
    return {panel0Width + 6, 5, panel0Width + panel1Width - 4, statusBarHeight - 3};
}

int progressFillWidth(const BarRect& rect, int percent) {
    return (rect.right - rect.left) * percent / 100;
}

void Progress::ProgressStart(long long total) {
    stopRequested_ = false;
    total_ = total;
    busy_ = true;
    if (view_) view_->progressStarted();
}

bool Progress::ProgressStep(long long position) {
    const int percent = progressPercent(position, total_);
    if (percent == lastPercent_) return false;
    if (view_) view_->processEvents();
    if (stopRequested_) {
        // Reporting the request clears it, so it ends one loop only.
        stopRequested_ = false;
        return true;
    }
    lastPercent_ = percent;
    if (view_) view_->drawPercent(percent);
    return false;
}

void Progress::ProgressEnd() {
    busy_ = false;
    if (view_) view_->progressEnded();
}

} // namespace talver
