#pragma once
// Three flashes in any second at most, whatever the settings: a flash asks before it
// starts, and one that would be the fourth within a second is left out.
#include <deque>

class FlashBudget {
public:
    static constexpr int kMaxPerSecond = 3;

    // True, and counted, when `flashes` may start at game time `now` (a moment whose
    // picture brightens and darkens twice counts two).
    bool take(double now, int flashes = 1);
    // Whether they could start at `now`, without counting them.
    bool allows(double now, int flashes = 1) const;

private:
    void forget(double now) const;
    mutable std::deque<double> starts_;
};
