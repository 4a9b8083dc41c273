#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/sound/Sounds.h"
#include "tests/scenarios/ShippedHeist.h"

// A throw in a shipped heist level is answered, whichever hand controller the level uses.
namespace {

// Notes every clip heard (the sound board's or a scene's own source) and whether a take's
// burst showed, frame by frame.
struct Ears : engine::Component {
    std::set<std::string> heard;
    bool burst = false;
    void update() override {
        if (world().find("TakeBurst")) burst = true;
        for (engine::AudioSource* s : world().findComponents<engine::AudioSource>())
            if (s->isPlaying() && s->clip()) heard.insert(s->clip()->name());
    }
};

}  // namespace

TEST(HeistSounds, AThrowThatTakesIsHeardGoingOutAndComingBackWithEitherHand) {
    struct Case {
        int level, round;
        const char* item;
        engine::Vec3 at;
        const char* hand;
    };
    const Case cases[] = {
        {1, 0, "Gem", {-2.2f, 1.42f, 7}, "the aimed hand"},
        {4, 1, "Watch", {2.4f, 1.3f, 6}, "the flying body"},
    };
    for (const Case& c : cases) {
        ShippedHeist f(c.level, c.round);
        ASSERT_TRUE(f.play()) << f.name();
        ASSERT_TRUE(f.whereIs(c.item)) << f.name() << ": the " << c.item << " stands in the level";
        auto* ears = f.world.createObject("Ears").addComponent<Ears>();
        f.throwAt(c.at);
        const std::string where = f.name() + ", " + c.hand;
        EXPECT_FALSE(f.whereIs(c.item)) << where << ": the throw took the " << c.item;
        for (const char* clip : {Sounds::kRope, Sounds::kTake, Sounds::kReel})
            EXPECT_TRUE(ears->heard.contains(clip)) << where << ": " << clip << " was not heard";
        EXPECT_TRUE(ears->burst) << where << ": the take bursts";
    }
}
