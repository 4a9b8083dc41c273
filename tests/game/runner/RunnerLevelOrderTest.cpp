// What depends on another component of a runner level runs after it, whatever the
// order its objects stand in the scene file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/TimeLabel.h"
#include "tests/game/core/GameFixture.h"

namespace {

// The shipped level with its objects in the opposite order.
engine::Json reversed(engine::World& world, const std::string& scene) {
    engine::Json json = engine::Content::readJsonFile(world.content().scenePath(scene));
    std::reverse(json["objects"].begin(), json["objects"].end());
    return json;
}

// Every `first` stands ahead of every `then` on the list.
bool ahead(const std::vector<std::string>& list, const std::string& first, const std::string& then) {
    const auto lastFirst = std::find(list.rbegin(), list.rend(), first);
    const auto firstThen = std::find(list.begin(), list.end(), then);
    if (lastFirst == list.rend() || firstThen == list.end()) return false;
    return lastFirst.base() - list.begin() <= firstThen - list.begin();
}

}  // namespace

TEST(RunnerLevelOrder, TheLightAndTheCameraRunFirstInAReversedLevel) {
    struct Case {
        engine::HookList hook;
        const char* first;
        const char* then;
    };
    const Case cases[] = {{engine::kUpdateList, "GreenLightRedLight", "Player"},
                          {engine::kUpdateList, "GreenLightRedLight", "TimeLabel"},
                          {engine::kLateUpdateList, "CameraControl", "RunnerMarker"}};
    for (const char* scene : {"Level_2", "Level_5"}) {
        GameFixture f;
        f.store().setInt("Level", 2);
        ASSERT_TRUE(f.boot());
        f.world.loadSceneFromJson(scene, reversed(f.world, scene));
        for (const Case& c : cases)
            EXPECT_TRUE(ahead(f.world.hookOrder(c.hook), c.first, c.then)) << scene << ": " << c.first << ", " << c.then;
    }
}

TEST(RunnerLevelOrder, TheTimeShownIsTheTimeLeftOfThisFrameInAReversedLevel) {
    GameFixture f;
    f.store().setInt("Level", 2);
    ASSERT_TRUE(f.boot());
    f.world.loadSceneFromJson("Level_2", reversed(f.world, "Level_2"));
    f.step();
    GreenLightRedLight& level = *GreenLightRedLight::Instance;
    level.StartLevel();
    ASSERT_TRUE(GreenLightRedLight::Running());
    const TimeLabel* clock = f.world.findComponent<TimeLabel>();
    ASSERT_TRUE(clock && clock->label);
    // Over two seconds the shown time turns twice; a label a frame behind shows the
    // second before on the frame it turns.
    for (int frame = 0; frame < 120; ++frame) {
        f.step();
        ASSERT_EQ(clock->label->text, TimeLabel::Format(level.timeLeft)) << "frame " << frame;
    }
}
