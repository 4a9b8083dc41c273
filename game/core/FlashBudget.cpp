#include "game/core/FlashBudget.h"

namespace {
// A start one second after another still counts with it: sixty frame steps may add up
// to a hair under a second.
constexpr double kWindow = 1.0 + 1e-6;
}  // namespace

void FlashBudget::forget(double now) const {
    while (!starts_.empty() && now - starts_.front() >= kWindow) starts_.pop_front();
}

bool FlashBudget::allows(double now) const {
    forget(now);
    return int(starts_.size()) < kMaxPerSecond;
}

bool FlashBudget::take(double now) {
    if (!allows(now)) return false;
    starts_.push_back(now);
    return true;
}
