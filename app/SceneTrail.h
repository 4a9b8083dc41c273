#pragma once
// The scenes a run has started, in order, for the line it ends with. A demo left playing
// for days starts thousands: the first and the last ones are kept, the ones between
// only counted, so the trail stays the same size however long the run.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace app {

class SceneTrail {
public:
    static constexpr size_t kKeptAtEachEnd = 32;

    void started(const std::string& name);
    // "Boot Splash Level_1 ... (N more) ... Win Level_2", names joined by spaces.
    std::string text() const;

private:
    std::vector<std::string> first_;
    std::deque<std::string> last_;
    size_t skipped_ = 0;
};

}  // namespace app
