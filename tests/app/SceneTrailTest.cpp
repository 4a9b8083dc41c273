/*
 * Checks the text SceneTrail makes of the scene names it was given: all of them for a short run,
 * the first and last ones round a count of the rest for a long one.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/SceneTrail.h"

namespace {

std::string trailOf(size_t scenes) {
    app::SceneTrail trail;
    for (size_t i = 0; i < scenes; ++i) trail.started("S" + std::to_string(i));
    return trail.text();
}

// "S<from> S<from+1> ... S<to-1>"
std::string names(size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out += (out.empty() ? "S" : " S") + std::to_string(i);
    return out;
}

}  // namespace

TEST(SceneTrail, KeepsEveryNameOfAShortRunAndTheEndsOfALongOne) {
    constexpr size_t k = app::SceneTrail::kKeptAtEachEnd;
    struct Case {
        size_t scenes;
        std::string text;
    };
    // The cases sit on both sides of the limit, 2 * k names. If k were 2, five scenes would read
    // "S0 S1 ... (1 more) ... S3 S4".
    const Case cases[] = {
        {0, ""},
        {3, names(0, 3)},
        {2 * k, names(0, 2 * k)},
        {2 * k + 1, names(0, k) + " ... (1 more) ... " + names(k + 1, 2 * k + 1)},
        {5000, names(0, k) + " ... (" + std::to_string(5000 - 2 * k) + " more) ... " + names(5000 - k, 5000)},
    };
    for (const Case& c : cases) EXPECT_EQ(trailOf(c.scenes), c.text) << c.scenes << " scenes";
}
