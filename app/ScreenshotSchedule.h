#pragma once
// The --screenshot pictures of a run: which are due in a frame, taking them, and the
// ones the run ended before.
#include <cstddef>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

class Platform;

class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(const std::vector<Screenshot>& shots) : shots_(shots), taken_(shots.size(), false) {}

    // The pictures whose time falls within a frame of `dt` seconds from `time`.
    std::vector<size_t> dueIn(double time, double dt) const;
    // Takes them once the frame is drawn; a picture that cannot be written is said on
    // stderr and fails the run.
    void take(Platform& platform, const std::vector<size_t>& due);
    // The pictures taken whose writing failed, known once the platform has finished.
    void failedToWrite(const std::vector<std::string>& files);
    // Says on stderr which pictures the run, ended at `endTime`, never reached; false when
    // one was not taken or could not be written.
    bool allTaken(double endTime) const;

private:
    const std::vector<Screenshot>& shots_;
    std::vector<bool> taken_;
    bool writeFailed_ = false;
};

}  // namespace app
