/*
 * Tracks which of the requested screenshots were taken and whether one failed. dueIn() is asked
 * before a frame and its indices go to take() after that frame; the same index serves the list of
 * shots and the taken marks. allTaken() gives the verdict when the run is over.
 */
#include "app/ScreenshotSchedule.h"

#include <cstdio>

#include "app/OneLine.h"
#include "app/Platform.h"

namespace app {

std::vector<size_t> ScreenshotSchedule::dueIn(double time, double dt) const {
    std::vector<size_t> due;
    // The time tested is where the step will end: at 1.99 s with a step of 0.02, a shot set for 2
    // s is due. Several shots can fall in one frame.
    for (size_t i = 0; i < shots_.size(); ++i)
        if (!taken_[i] && time + dt + 1e-9 >= shots_[i].time) due.push_back(i);
    return due;
}

void ScreenshotSchedule::take(Platform& platform, const std::vector<size_t>& due) {
    for (size_t i : due) {
        // Marked before the attempt, so a failed shot is neither tried again nor reported as
        // missed by allTaken(); writeFailed_ remembers it instead.
        taken_[i] = true;
        if (!platform.screenshot(shots_[i].file)) {
            std::fprintf(stderr, "grabdash: --screenshot: \"%s\" could not be written\n", oneLine(shots_[i].file).c_str());
            writeFailed_ = true;
        }
    }
}

// Takes the failures that show only after capture, when the files are written, so it has to be
// called before allTaken() for them to count.
void ScreenshotSchedule::failedToWrite(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::fprintf(stderr, "grabdash: --screenshot: \"%s\" could not be written\n", file.c_str());
        writeFailed_ = true;
    }
}

bool ScreenshotSchedule::allTaken(double endTime) const {
    // Write failures already had their message, so here they only make the result false.
    bool all = !writeFailed_;
    for (size_t i = 0; i < shots_.size(); ++i)
        if (!taken_[i]) {
            std::fprintf(stderr, "grabdash: --screenshot: \"%s\" was not taken: the run ended at %.2f s, before %g s\n",
                         oneLine(shots_[i].file).c_str(), endTime, shots_[i].time);
            all = false;
        }
    return all;
}

}  // namespace app
