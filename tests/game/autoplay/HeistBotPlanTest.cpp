/*
 * Round-trips heist throws through JSON and reads recorded solutions from a temporary content
 * folder. A test writes one solutions file, then asks for a variant by index; the answer is a plan
 * or none. Unusable text must also leave exactly one log line that says where the trouble is.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "game/autoplay/HeistBotPlan.h"
#include "support/TempDir.h"

// The recorded ways through the heist variants, as the demo bot reads them.
namespace {

using game::HeistSolutions;
using game::HeistThrow;

struct Solutions {
    testsupport::TempDir dir;

    // The index must exist before read() builds a Content on this folder. The scene file it names
    // is not written, since these tests need only the solutions folder.
    Solutions() {
        std::ofstream(dir / "scenes.json") << R"({"first": "Level_9", "scenes": {"Level_9": "scenes/Level_9.json"}})";
        std::filesystem::create_directories(dir.path() / "scenes" / "solutions");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following read(). A second write replaces the first.
    void write(const std::string& text) { std::ofstream(dir.path() / "scenes" / "solutions" / "Level_9.json") << text; }
    std::optional<game::HeistPlan> read(int variant) {
        const engine::Content content(dir.path());
        return HeistSolutions::Recorded(content, "Level_9", variant);
    }
};

TEST(HeistBotPlan, AThrowWrittenDownReadsBackTheSame) {
    HeistThrow drag;
    drag.drag = {-123.4f, 56.7f};
    HeistThrow pressed;
    pressed.press = {100, 900};
    pressed.drag = {30, -40};
    HeistThrow at;
    at.at = engine::Vec3(2.4f, 1.3f, 6);
    // Each throw sets different members, so the ones left unset must come back at their defaults
    // too.
    for (const HeistThrow& t : {drag, pressed, at}) {
        const HeistThrow back = HeistThrow::fromJson(t.toJson(), "throw");
        EXPECT_EQ(back.press, t.press) << t.toJson().dump();
        EXPECT_EQ(back.drag, t.drag) << t.toJson().dump();
        EXPECT_EQ(back.at, t.at) << t.toJson().dump();
    }
    // Widened to double, -123.4f would print as -123.4000015..., so the short form here has to be
    // produced deliberately and still read back equal in the loop above.
    EXPECT_EQ(drag.toJson().dump(), R"({"drag":[-123.4,56.7]})") << "the default press is left out";
}

TEST(HeistBotPlan, TheRoundsVariantIsPickedAndAMissingOneIsNone) {
    Solutions s;
    EXPECT_FALSE(s.read(0)) << "no file";
    s.write(R"({"variants": [[{"drag": [1, 2]}], [{"at": [0, 1, 5]}, {"drag": [3, 4]}]]})");
    const auto second = s.read(1);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->size(), 2u);
    EXPECT_EQ((*second)[0].at, engine::Vec3(0, 1, 5));
    EXPECT_EQ((*second)[1].drag, engine::Vec2(3, 4));
    EXPECT_FALSE(s.read(2)) << "past the recorded variants";
}

TEST(HeistBotPlan, AFileThatCannotBeReadIsNoneAndNamesWhatIsWrong) {
    struct Case {
        const char* text;
        const char* names;
    };
    // Paths count from zero: $.variants[0][0].drag[1] is the second number of the first throw in
    // the first variant. Text cut off mid-JSON has no such path, so only the file name is
    // expected.
    const Case cases[] = {
        {"[1, 2]", "$.variants: expected a list of variants"},
        {R"({"variants": [{"drag": [1, 2]}]})", "$.variants[0]: expected a list of throws"},
        {R"({"variants": [[{"drag": [1]}]]})", "$.variants[0][0].drag: expected 2 numbers"},
        {R"({"variants": [[{"drag": [1, "x"]}]]})", "$.variants[0][0].drag[1]: expected a number"},
        {R"({"variants": [[{"aim": [1, 2, 3]}]]})", "$.variants[0][0].aim: unknown member"},
        {R"({"variants": [[3]]})", "$.variants[0][0]: expected a throw object"},
        {"{\"variants\": [[", "Level_9.json"},
    };
    for (const Case& c : cases) {
        Solutions s;
        s.write(c.text);
        // Capture starts after the write, so the count below covers the read alone.
        engine::LogCapture log;
        EXPECT_FALSE(s.read(0)) << c.text;
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_NE(log.lines()[0].find(c.names), std::string::npos) << c.text << " should name " << c.names << ": "
                                                                   << log.lines()[0];
    }
}

}  // namespace
