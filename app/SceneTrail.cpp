/*
 * Keeps the first and the last scene names of a run and counts those dropped in between.
 */
#include "app/SceneTrail.h"

namespace app {

void SceneTrail::started(const std::string& name) {
    if (first_.size() < kKeptAtEachEnd) {
        first_.push_back(name);
        return;
    }
    last_.push_back(name);
    // After 70 scenes, 32 are in first_, 38 have passed through last_ and 6 of those were dropped,
    // so text() puts "... (6 more) ..." between the two halves.
    if (last_.size() > kKeptAtEachEnd) {
        last_.pop_front();
        ++skipped_;
    }
}

std::string SceneTrail::text() const {
    std::string out;
    auto add = [&](const std::string& word) {
        if (!out.empty()) out += ' ';
        out += word;
    };
    for (const std::string& name : first_) add(name);
    if (skipped_) add("... (" + std::to_string(skipped_) + " more) ...");
    for (const std::string& name : last_) add(name);
    return out;
}

}  // namespace app
