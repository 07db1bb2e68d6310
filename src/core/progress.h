// The program-wide progress indicator of long loops. This class holds its state and rules; the
// frame supplies the view that draws the status bar and pumps the event loop.
#pragma once

namespace talver {

// position × 100 / (total + 1), rounded to the nearest whole number, ties to the even one.
int progressPercent(long long position, long long total);

struct BarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The bar's area inside the status bar, and the filled width for a percentage.
BarRect progressBarRect(int panel0Width, int panel1Width, int statusBarHeight);
int progressFillWidth(const BarRect& rect, int percent);

class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Stop button shown and focused, "ESC - прервать процесс", toolbar and active window disabled,
    // display suspended, hourglass.
    virtual void progressStarted() = 0;
    // Lets waiting user-interface events run; this is when Esc can press the stop button.
    virtual void processEvents() = 0;
    virtual void drawPercent(int percent) = 0;
    // Everything of progressStarted undone; problems here are ignored by the view.
    virtual void progressEnded() = 0;
};

class Progress {
public:
    explicit Progress(ProgressView* view = nullptr) : view_(view) {}
    void setView(ProgressView* view) { view_ = view; }

    void ProgressStart(long long total);
    // True when the user asked to stop; the caller then ends its loop.
    bool ProgressStep(long long position);
    void ProgressEnd();
    bool Busy() const { return busy_; }

    void requestStop() { stopRequested_ = true; } // the stop button
    bool stopRequested() const { return stopRequested_; }
    int lastPercent() const { return lastPercent_; }
    long long total() const { return total_; }

private:
    ProgressView* view_;
    long long total_ = 0;
    int lastPercent_ = 0;
    bool stopRequested_ = false;
    bool busy_ = false;
};

// Ends the indicator on every way out of a loop, errors included.
class ProgressScope {
public:
    ProgressScope(Progress& progress, long long total) : progress_(progress) {
        progress_.ProgressStart(total);
    }
    ~ProgressScope() { progress_.ProgressEnd(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    Progress& progress_;
};

} // namespace talver
