/*
 * Takes the local day from now() and pins fixed_ to a chosen local date.
 */
#include "engine/services/WallClock.h"

#include <ctime>

namespace engine {

int WallClock::localDayOfMonth() const {
    const std::time_t t = std::chrono::system_clock::to_time_t(now());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_mday;
}

void WallClock::setLocalDate(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // A negative flag lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    fixed_ = std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace engine
