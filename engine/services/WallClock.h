#pragma once
// The calendar, for the few things that count real days or hours (days played, the
// age of an app-open advertisement). Never used for game rules or timing; tests and
// replays pin it with set().
#include <chrono>
#include <optional>

#include "engine/core/System.h"

namespace engine {

class World;

class WallClock : public System {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    explicit WallClock(World&) {}

    TimePoint now() const { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }
    // Day of the month (1 to 31) of now() in the local time zone.
    int localDayOfMonth() const;

    void set(TimePoint t) { fixed_ = t; }
    // Noon local time of that date, so a time-zone change cannot move the day.
    void setLocalDate(int year, int month, int day);
    void advance(std::chrono::system_clock::duration d) { fixed_ = now() + d; }
    void useSystemClock() { fixed_.reset(); }

private:
    std::optional<TimePoint> fixed_;
};

}  // namespace engine
