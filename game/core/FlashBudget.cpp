#include "game/core/FlashBudget.h"

namespace {
// A start one second after another still counts with it: sixty frame steps may add up
// to a hair under a second.
constexpr double kWindow = 1.0 + 1e-6;
}  // namespace

void FlashBudget::forget(double now) const {
    while (!starts_.empty() && now - starts_.front() >= kWindow) starts_.pop_front();
}

bool FlashBudget::allows(double now, int flashes) const {
    forget(now);
    return int(starts_.size()) + flashes <= kMaxPerSecond;
}

bool FlashBudget::take(double now, int flashes) {
    if (!allows(now, flashes)) return false;
    for (int i = 0; i < flashes; ++i) starts_.push_back(now);
    return true;
}
