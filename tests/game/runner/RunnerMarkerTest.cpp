/*
 * Checks that the player can pick out the own runner and the aimed spot on screen. The runner
 * tests boot the real game at a stored level, let frames pass so that the scene has settled, then
 * read positions from the live components. Two of them project world points through the main
 * camera and compare the pixel heights with the rectangles of UI elements, over five portrait
 * screen shapes and with a fresh game for each. The aim marker needs no game: a bare world with an
 * eye and one marked object is enough. In these comparisons screen y grows upwards, so the feet
 * have a smaller y than the head.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/hand/AimMarker.h"
#include "game/level/GUIManager.h"
#include "game/runner/Player.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/runner/Doll.h"
#include "game/runner/GreenLightRedLight.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Image.h"
#include "game/runner/PlayerAI.h"
#include "game/runner/RunnerMarker.h"
#include "tests/game/core/GameFixture.h"
#include "support/EngineWorld.h"

TEST(RunnerMarker, OnlyThePlayersRunnerIsMarkedInAColourNoRivalWears) {
    GameFixture f;
    f.store().setInt("Level", 2);
    f.store().flush();
    ASSERT_TRUE(f.boot());
    f.step();
    std::vector<RunnerMarker*> marked;
    // PlayerAI derives from Player, so a rival can turn up in this search too; the cast below
    // gives null just for a runner that is not a rival.
    for (Player* p : f.world.findComponents<Player>())
        if (auto* m = p->object().getComponent<RunnerMarker>()) {
            EXPECT_EQ(dynamic_cast<PlayerAI*>(p), nullptr) << p->object().name << ": a rival is marked";
            marked.push_back(m);
        }
    // Stops the test here on a wrong count, since the next line takes the first entry.
    ASSERT_EQ(marked.size(), 1u);
    const RunnerMarker& m = *marked[0];
    ASSERT_TRUE(m.ring() && m.arrow());
    EXPECT_GT(m.arrow()->position().y, m.object().position().y + 2) << "the arrow floats over the head";
    for (PlayerAI* rival : f.world.findComponents<PlayerAI>()) {
        std::vector<engine::MeshRenderer*> parts;
        rival->object().getComponentsInChildren<engine::MeshRenderer>(parts);
        // The distance is taken over the whole colour, not channel by channel: with the rest
        // equal, a difference of 0.1 in each of red, green and blue gives about 0.17 and still
        // counts as too close.
        for (engine::MeshRenderer* r : parts)
            EXPECT_GT(glm::length(r->material().color() - m.color), 0.2f) << rival->object().name << " wears the marker's colour";
    }
}

// The eye stays at the origin, so the position of the mark is also its offset from the eye, and
// its normalized form is the line of sight.
TEST(AimMarker, KeepsItsSizeOnScreenAndFacesTheCamera) {
    struct Case {
        engine::Vec3 at;
        float scale;
    };
    // The expected scale is the distance from the eye over the reference distance of 6: 12 / 6
    // gives 2, and (0, 3, 4) lies 5 away, which gives 5/6. That last case is off the axis, so
    // using z alone would give 4/6 and fail.
    const Case cases[] = {{{0, 0, 6}, 1}, {{0, 0, 12}, 2}, {{0, 3, 4}, 5.0f / 6}};
    for (const Case& c : cases) {
        testsupport::EngineWorld w;
        engine::Object& eye = w.createObject("Camera");
        engine::Object& cross = w.createObject("CrossHair");
        auto* aim = cross.addComponent<AimMarker>();
        aim->eye = &eye;
        aim->referenceDistance = 6;
        cross.setPosition(c.at);
        w.frame(1.0 / 60);
        EXPECT_NEAR(cross.localScale().x, c.scale, 1e-4) << c.at.z;
        const engine::Vec3 toMark = glm::normalize(c.at);
        EXPECT_NEAR(glm::dot(cross.forward(), toMark), 1, 1e-4) << "its parts sit on the line of sight";
    }
}

// Before play the button may sit wholly below the runner's feet or wholly above the arrow, but
// must not overlap the span between them.
TEST(RunnerMarker, ThePlayPromptNeverCoversThePlayersRunner) {
    const engine::Vec2 shapes[] = {{720, 1280}, {720, 1560}, {1080, 2340}, {1536, 2048}, {1080, 2520}};
    for (const engine::Vec2& shape : shapes) {
        GameFixture f;
        // Set ahead of the boot, so the level loads and runs at this size from its first frame.
        f.world.system<engine::Screen>().size = shape;
        f.store().setInt("Level", 2);
        f.store().flush();
        ASSERT_TRUE(f.boot());
        f.run(0.2);
        // Brings the rectangles up to date before screenRect is read below.
        f.world.system<engine::ui::UiSystem>().layout();
        const RunnerMarker* m = f.world.findComponent<RunnerMarker>();
        ASSERT_TRUE(m && GUIManager::Instance && GUIManager::Instance->playButton);
        const auto* button = GUIManager::Instance->playButton->getComponent<engine::ui::RectTransform>();
        const engine::Camera* camera = engine::Camera::main(f.world);
        ASSERT_TRUE(button && camera);
        // One ring radius back from the runner's centre, against its forward direction, is the
        // lowest point of the marker as the camera sees it.
        const engine::Vec3 nearEdge = m->object().position() - RunnerMarker::kRingRadius * m->object().forward();
        const float feet = camera->worldToScreenPoint(nearEdge).y;
        const float head = camera->worldToScreenPoint(m->arrow()->position() + engine::Vec3(0, 0.3f, 0)).y;
        const engine::ui::UiRect& r = button->screenRect();
        // With feet at 400 and head at 600, a button from 200 to 380 passes by its top edge, while
        // one from 350 to 450 fails both halves.
        EXPECT_TRUE(r.max.y < feet || r.min.y > head)
            << shape.x << "x" << shape.y << ": the prompt [" << r.min.y << ", " << r.max.y << "] covers the runner ["
            << feet << ", " << head << "]";
    }
}

TEST(RunnerMarker, InPlayTheRunnerStandsClearOfTheStickAndTheDollOfTheLamps) {
    const engine::Vec2 shapes[] = {{720, 1280}, {720, 1560}, {1080, 2340}, {1536, 2048}, {1080, 2520}};
    for (int level : {2, 5})
        for (const engine::Vec2& shape : shapes) {
            GameFixture f;
            f.world.system<engine::Screen>().size = shape;
            f.store().setInt("Level", level);
            f.store().flush();
            ASSERT_TRUE(f.boot());
            f.run(0.2);
            f.world.system<engine::Input>().click("PlayButton");
            f.run(1.5);  // the camera's move into play
            // The measurements below are meant for the view in play, so a level that has not
            // started ends the test here.
            ASSERT_EQ(GameManager::Instance->gameState, GameState::Running);
            f.world.system<engine::ui::UiSystem>().layout();
            const std::string where = "Level_" + std::to_string(level) + " at " + std::to_string(int(shape.x)) + "x" +
                                      std::to_string(int(shape.y));
            const RunnerMarker* m = f.world.findComponent<RunnerMarker>();
            const Player* me = nullptr;
            // The joystick tells the player's runner from the rivals, which have none.
            for (Player* p : f.world.findComponents<Player>())
                if (p->joystick) me = p;
            const Doll* doll = f.world.findComponent<Doll>();
            ASSERT_TRUE(m && me && doll && doll->head && GreenLightRedLight::Instance);
            const engine::Camera* camera = engine::Camera::main(f.world);
            // The ring's near edge, where the runner's feet are seen.
            const engine::Vec3 nearEdge = m->object().position() - RunnerMarker::kRingRadius * m->object().forward();
            const float feet = camera->worldToScreenPoint(nearEdge).y;
            const engine::ui::UiRect stick = me->joystick->object().getComponent<engine::ui::RectTransform>()->screenRect();
            EXPECT_GT(feet, stick.max.y) << where << ": the stick reaches over the runner's feet";
            const float dollTop = camera->worldToScreenPoint(doll->head->position() + engine::Vec3(0, 0.5f, 0)).y;
            // The green light's parent is the panel that holds the lamps, so the whole panel is
            // measured and not one lamp.
            const engine::Object* lamps = GreenLightRedLight::Instance->greenLight->object().parent();
            const engine::ui::UiRect panel = lamps->getComponent<engine::ui::RectTransform>()->screenRect();
            EXPECT_LT(dollTop, panel.min.y) << where << ": the lamps hide the doll's head";
        }
}
