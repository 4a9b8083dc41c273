/*
 * These tests pin down how pointer input reaches the engine, whether from a JSON-lines script,
 * from code or from SDL events. Scripts are parsed up front and must fail with the file name and
 * line number. Accepted events then wait until the world runs a frame, so a test first feeds
 * Input, then calls frame(), and only then reads the touch flags, position and event list. The
 * touch flags describe that one frame, while the pointer position carries over to later ones.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "support/EngineWorld.h"

using namespace engine;

// The parser must report the line of the whole script, not a position inside the one JSON text it
// was reading.
TEST(InputScript, AMalformedLineIsNamedWithItsNumber) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"{\"t\":1,\"type\":\"down\",\"x\":1", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {"{\"type\":\"down\",\"x\":1,\"y\":2}", "missing \"t\""},
        {"{\"t\":-1,\"type\":\"down\",\"x\":1,\"y\":2}", "\"t\" must be"},
        {"{\"t\":1,\"type\":\"tap\",\"x\":1,\"y\":2}", "unknown \"type\" \"tap\""},
        {"{\"t\":1,\"type\":\"move\",\"x\":1}", "missing \"y\""},
        {"{\"t\":1,\"type\":\"up\",\"x\":\"1\",\"y\":2}", "\"x\" must be a number"},
        {"{\"t\":1,\"type\":\"click\"}", "needs \"target\""},
        {"{\"t\":1,\"type\":\"down\",\"x\":1e400,\"y\":2}", "not valid JSON at line 1, column 26"},
        {"{\"t\":1e400,\"type\":\"down\",\"x\":1,\"y\":2}", "number overflow"},
        {"{\"t\":1,\"type\":\"down\",\"x\":1e39,\"y\":2}", "\"x\" must be a number of pixels"},
        {"{\"t\":1,\"type\":\"move\",\"x\":1,\"y\":-100001}", "\"y\" must be a number of pixels"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":2}\n\n") + c.line + "\n";
        try {
            InputScript::parse(text, "touches.jsonl");
            // Reaching this statement means parse() did not throw; without it an accepted line
            // would pass unnoticed.
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line(), 3) << c.line;
            const std::string what = e.what();
            // rfind with start position 0 can match only at the very beginning, so this checks the
            // prefix and not just its presence.
            EXPECT_EQ(what.rfind("touches.jsonl:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    // Failures to read come out as the same exception type as bad content, so a caller needs one
    // handler. A folder is its own case because on some platforms opening one succeeds and only
    // reading it fails.
    EXPECT_THROW(InputScript::loadFile("/nonexistent/touches.jsonl"), InputScriptError);
    EXPECT_THROW(InputScript::loadFile("/tmp"), InputScriptError) << "a folder";
    EXPECT_THROW(InputScript::loadFile("/tmp/" + std::string(300, 'x')), InputScriptError) << "a name too long";
}

TEST(InputScript, EventsFireAtTheFirstFrameAtOrPastTheirTime) {
    testsupport::EngineWorld world;
    auto& input = world.system<Input>();
    input.setScript(InputScript::parse("{\"t\":0.05,\"type\":\"down\",\"x\":360,\"y\":400}\n"
                                       "{\"t\":0.1,\"type\":\"move\",\"x\":300,\"y\":420}\n"
                                       "{\"t\":0.1,\"type\":\"up\",\"x\":310,\"y\":430}\n",
                                       "s"));
    // The position outlives the touch: the last row still expects {310, 430} with the three flags
    // false. In the sixth row move and up fall due together, and the later one in the script
    // decides the position.
    struct Frame {
        bool began, held, ended;
        Vec2 position;
    };
    // Frames at 1/60 s: 0.0167, 0.0333, 0.05 (down), 0.0667, 0.0833, 0.1 (move, up).
    const Frame expected[] = {{false, false, false, {0, 0}},     {false, false, false, {0, 0}},
                              {true, true, false, {360, 400}},   {false, true, false, {360, 400}},
                              {false, true, false, {360, 400}},  {false, false, true, {310, 430}},
                              {false, false, false, {310, 430}}};
    world.clock.lockstep = true;
    int i = 0;
    for (const Frame& f : expected) {
        // Both event times are whole numbers of frames, 3/60 and 6/60, so a clock sum that rounded
        // to just under 0.05 without tolerance would deliver the event one frame late and fail
        // here.
        world.frame(1.0 / 60.0);
        EXPECT_EQ(input.touchBegan(), f.began) << "frame " << i;
        EXPECT_EQ(input.touchHeld(), f.held) << "frame " << i;
        EXPECT_EQ(input.touchEnded(), f.ended) << "frame " << i;
        EXPECT_EQ(input.pointerPosition(), f.position) << "frame " << i;
        ++i;
    }
    EXPECT_TRUE(input.scriptFinished());
}

TEST(InputScript, CodeFeedsTheSamePathAndAPressAndReleaseInOneFrameAreBothSeen) {
    testsupport::EngineWorld world;
    auto& input = world.system<Input>();
    // Both calls land before the frame, so began and ended are true together while held, the state
    // at the end of the frame, is false. Code that looked only at held would miss this tap.
    input.press({10, 20});
    input.release({15, 25});
    world.frame(1.0 / 60.0);
    EXPECT_TRUE(input.touchBegan());
    EXPECT_TRUE(input.touchEnded());
    EXPECT_FALSE(input.touchHeld());
    ASSERT_EQ(input.frameEvents().size(), 2u);
    world.frame(1.0 / 60.0);
    EXPECT_FALSE(input.touchBegan());
    EXPECT_TRUE(input.frameEvents().empty());
}

TEST(LiveInput, NoDeviceCanCarryInfinityOrNaNIn) {
    testsupport::EngineWorld world;
    auto& input = world.system<Input>();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 1;
    // SDL gives finger coordinates as fractions of the window, so 0.5 becomes 360 on a view 720
    // wide. Only y is NaN, and the good x must still get through.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = nan;
    input.handleEvent(finger);
    world.frame(1.0 / 60);
    EXPECT_TRUE(std::isfinite(input.pointerPosition().x) && std::isfinite(input.pointerPosition().y))
        << input.pointerPosition().x << ", " << input.pointerPosition().y;
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 360);

    // Infinity has a direction, so it is clamped to the limit on its side; NaN has none, so the
    // release further down leaves the position alone.
    input.move({inf, -inf});
    world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(input.pointerPosition().x, kMaxPointerCoordinate);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, -kMaxPointerCoordinate);
    input.release({nan, nan});
    world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(input.pointerPosition().x, kMaxPointerCoordinate) << "NaN keeps the last position";
}

// A phone reports every finger and also turns touches into mouse events: only the first
// finger is the pointer, and a second finger neither moves it nor ends its touch.
TEST(LiveInput, OnlyTheFirstFingerIsThePointer) {
    testsupport::EngineWorld world;
    auto& input = world.system<Input>();
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.handleEvent(e);
    };
    // Motion and button data are different members of the SDL_Event union, so the coordinates must
    // go into the one that matches the type. SDL_TOUCH_MOUSEID marks a mouse event that SDL made
    // from a touch.
    auto touchMouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = SDL_TOUCH_MOUSEID;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        input.handleEvent(e);
    };

    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    touchMouse(SDL_MOUSEBUTTONDOWN, 360, 640);
    world.frame(1.0 / 60);
    ASSERT_TRUE(input.touchBegan());
    const Vec2 first = input.pointerPosition();
    EXPECT_FLOAT_EQ(first.x, 360);

    // A second finger comes, moves and goes; a touch's mouse twin moves elsewhere.
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    touchMouse(SDL_MOUSEMOTION, 10, 10);
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    touchMouse(SDL_MOUSEBUTTONUP, 10, 10);
    world.frame(1.0 / 60);
    EXPECT_TRUE(input.touchHeld());
    EXPECT_FALSE(input.touchBegan());
    EXPECT_FALSE(input.touchEnded());
    EXPECT_EQ(input.pointerPosition(), first);
    // Ignored events must not be queued either, or code reading the event list would see a second
    // touch that the flags deny.
    EXPECT_TRUE(input.frameEvents().empty());

    // The first finger still drives the pointer, and its lifting ends the touch.
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 180);
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    world.frame(1.0 / 60);
    EXPECT_TRUE(input.touchEnded());
    EXPECT_FALSE(input.touchHeld());

    // Then the next finger down is the pointer.
    finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);
    // Finger 8 was ignored while finger 7 was down, but the role is free since that one lifted.
    // The id is therefore not barred for good, and 0.75 of 720 gives 540.
    world.frame(1.0 / 60);
    EXPECT_TRUE(input.touchBegan());
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 540);
}
