#include "engine/render/DrawScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kMaxUpWait = 32;
// Steps land on eighths, so small changes in the frame times do not resize the canvas.
double eighths(double r) { return std::floor(r * 8 + 1e-9) / 8; }

}  // namespace

void DrawScale::setTarget(double ratio) {
    ratio = std::max(ratio, 0.25);
    if (ratio == target_) return;
    target_ = ratio;
    ratio_ = ratio;
    frames_ = 0;
    sum_ = roomFor_ = 0;
    upWait_ = kFirstWait;
    failedAt_ = 1e9;
    sinceUp_ = -1;
}

double DrawScale::floor() const { return std::min(target_, kFloor); }

void DrawScale::stepTo(double ratio) {
    ratio_ = std::clamp(ratio, floor(), target_);
    roomFor_ = 0;
}

bool DrawScale::frame(double seconds) {
    if (!(seconds > 0) || seconds > 0.5) return false;
    sum_ += seconds;
    if (++frames_ < kWindow) return false;
    const double mean = sum_ / frames_;
    const double window = sum_;
    frames_ = 0;
    sum_ = 0;
    const double before = ratio_;
    if (sinceUp_ >= 0) sinceUp_ += window;
    if (mean > kOver * kBudget) {
        if (sinceUp_ >= 0 && sinceUp_ < 2 * kFirstWait) {
            // The step up was one too many: back to the ratio that kept up, and that
            // step waits longer next time.
            failedAt_ = ratio_;
            upWait_ = std::min(kMaxUpWait, 2 * upWait_);
            stepTo(ratio_ - kStep);
        } else {
            // Fewer pixels in proportion to the time over, at least one step.
            stepTo(std::min(ratio_ - kStep, eighths(ratio_ * std::sqrt(kBudget / mean))));
        }
        sinceUp_ = -1;
    } else if (mean <= kRoom * kBudget && ratio_ < target_) {
        roomFor_ += window;
        const double wait = ratio_ + kStep >= failedAt_ - 1e-9 ? upWait_ : kFirstWait;
        if (roomFor_ >= wait) {
            stepTo(ratio_ + kStep);
            sinceUp_ = 0;
        }
    } else {
        roomFor_ = 0;
    }
    if (sinceUp_ >= 2 * kFirstWait) sinceUp_ = -1;
    return ratio_ != before;
}

}  // namespace engine
