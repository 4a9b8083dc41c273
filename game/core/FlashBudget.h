#pragma once
// Three flashes in any second at most, whatever the settings: a flash asks before it
// starts, and one that would be the fourth within a second is left out.
#include <deque>

class FlashBudget {
public:
    static constexpr int kMaxPerSecond = 3;

    // True, and counted, when a flash may start at game time `now`.
    bool take(double now);
    // Whether one could start at `now`, without counting it.
    bool allows(double now) const;

private:
    void forget(double now) const;
    mutable std::deque<double> starts_;
};
