#pragma once
// How many drawing pixels a page gives each CSS pixel, following the frame times: a
// screen's own ratio while frames keep to their budget; when they run over, the ratio
// steps down (never below kFloor, or the screen's own ratio when that is lower), and
// back up when there is room again. A step up that soon runs over again is retried
// after twice as long, so a ratio the GPU cannot quite keep is not flickered through.
// The web build's Display feeds it each frame's wall time.
namespace engine {

class DrawScale {
public:
    static constexpr double kFloor = 1.5;
    static constexpr double kBudget = 1.0 / 60;  // seconds per frame
    static constexpr double kStep = 0.25;

    // The screen's own ratio (already capped by the caller); starts there.
    void setTarget(double ratio);
    // One frame took `seconds`; true when ratio() changed. A frame of more than half a
    // second is a pause (a hidden tab), not a slow frame, and is passed over.
    bool frame(double seconds);
    double ratio() const { return ratio_; }
    double target() const { return target_; }
    double floor() const;

private:
    static constexpr int kWindow = 20;       // frames per judgement
    static constexpr double kOver = 1.25;    // a window this far beyond the budget is slow
    static constexpr double kRoom = 1.1;     // and within this far of it has room
    static constexpr double kFirstWait = 2;  // seconds with room before a step up

    void stepTo(double ratio);

    double target_ = 1;
    double ratio_ = 1;
    int frames_ = 0;
    double sum_ = 0;
    double roomFor_ = 0;        // seconds of windows with room since the last change
    double upWait_ = kFirstWait;  // before a step up to failedAt_ or beyond
    double failedAt_ = 1e9;       // the last ratio a step up could not keep
    double sinceUp_ = -1;       // seconds since the last step up; -1: none pending
};

}  // namespace engine
