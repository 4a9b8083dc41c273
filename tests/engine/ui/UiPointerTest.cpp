/*
 * Sends pointer input through the UI and checks who receives it: a control, a panel that merely
 * blocks, or the touch area in the world behind the canvas. Input is queued as named clicks,
 * direct presses or timed scripts, and takes effect when a frame is stepped; results are read from
 * the probe's calls and the controls' own state. The later tests load smaller scenes to check the
 * values that a toggle, a dropdown and a joystick report.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// A canvas at 720x1280 with a play button in the middle (400x140), a panel at the
// top covering a button under it, and the hand's world touch area.
const char* kScene = R"({"objects": [
  {"id": "probe", "name": "Probe", "components": [{"type": "UiProbe"},
     {"type": "TouchArea", "onPointerDown": [{"target": "@probe", "method": "OnPointerDown"}],
                           "onPointerUp": [{"target": "@probe", "method": "OnPointerUp"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [720, 1280]}],
   "children": [
     {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [400, 140]},
        {"type": "Image", "color": [0.2, 0.7, 0.3, 1], "cornerRadius": 40},
        {"type": "Button", "onClick": [{"target": "@probe", "method": "HitWith", "arg": 7}]}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "PLAY", "fontSize": 60}]}]},
     {"name": "Under", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
        "anchoredPosition": [0, -100], "sizeDelta": [300, 120]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "@probe", "method": "Hit"}]}]},
     {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "sizeDelta": [0, 300]}, {"type": "Image", "color": [0, 0, 0, 0.5]}]},
     {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [720, 1280]},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": "@probe", "method": "Hit"}]}]}
   ]}]})";

}  // namespace

TEST(UiPointer, ClickingANamedButtonRunsItsBindingsThenItsCodeHandlers) {
    UiWorld w;
    w.load(kScene);
    w.step();
    int code = 0;
    // The listener is added in code to the same event that the scene's binding uses, and one click
    // has to run both.
    w.get<ui::Button>("Play")->onClick.addListener([&] { code += 1; });
    w.input().click("Play");
    w.step();
    // The 7 comes from the binding's "arg", passed to the probe's int parameter.
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"Hit 7"}));
    EXPECT_EQ(code, 1);
}

TEST(UiPointer, PressAndReleaseOnAButtonClicksItAndNotTheWorld) {
    UiWorld w;
    w.load(kScene);
    w.step();
    // The release is 10 pixels away from the press on both axes but still inside the 400 by 140
    // button, so it counts as a click.
    w.input().setScript(InputScript::parse(
        "{\"t\":0.05,\"type\":\"down\",\"x\":360,\"y\":640}\n{\"t\":0.1,\"type\":\"up\",\"x\":370,\"y\":650}\n", "s"));
    // Three frames cover 0.05 s, enough for the press but not for the release at 0.1 s. The four
    // after that bring the total to about 0.117 s.
    w.step(3);
    EXPECT_TRUE(w.get<ui::Button>("Play")->pressed());
    w.step(4);
    EXPECT_FALSE(w.get<ui::Button>("Play")->pressed());
    // The list has no "Down" entry, so the touch area behind the canvas did not see the press.
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"Hit 7"}));
}

TEST(UiPointer, AReleaseOffTheButtonDoesNotClick) {
    UiWorld w;
    w.load(kScene);
    w.step();
    w.input().press({360, 640});
    w.step();
    // This point is over the touch area, but the button took the press, so the area gets no "Up"
    // either.
    w.input().release({100, 100});
    w.step();
    EXPECT_TRUE(w.probe().calls.empty());
}

TEST(UiPointer, APressOnEmptySpaceReachesTheWorldTouchArea) {
    UiWorld w;
    w.load(kScene);
    w.step();
    w.input().setScript(InputScript::parse(
        "{\"t\":0.05,\"type\":\"down\",\"x\":100,\"y\":200}\n{\"t\":0.1,\"type\":\"move\",\"x\":300,\"y\":250}\n"
        "{\"t\":0.15,\"type\":\"up\",\"x\":360,\"y\":640}\n",
        "s"));
    // Twelve frames make 0.2 s, which is past the release at 0.15 s.
    w.step(12);
    // The release lands on the button, but the press began on the touch area.
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"Down", "Up"}));
}

TEST(UiPointer, HitTestingTakesTheTopmostElementAndSkipsInactiveOnes) {
    UiWorld w;
    w.load(kScene);
    w.step();
    auto& ui = w.ui();
    ui.layout();
    struct Case {
        const char* what;
        Vec2 at;
        Component* expected;
    };
    // Under is centred on (360, 1180), and the panel fills the top 300 pixels, from y = 980 up.
    // The panel has an image but no control, so a hit on it gives null instead of falling through
    // to the button or the world.
    const Case cases[] = {
        {"the play button (its label is no target)", {360, 640}, w.get<ui::Button>("Play")},
        {"the button under the panel is covered", {360, 1180}, nullptr},
        {"the panel blocks the world too", {50, 1250}, nullptr},
        {"the inactive full-screen button does not count: the world", {50, 50}, w.get<ui::TouchArea>("Probe")},
    };
    for (const Case& c : cases) EXPECT_EQ(ui.hitTest(c.at), c.expected) << c.what;

    w.world.find("Panel")->setActive(false);
    // The hierarchy has changed without a frame being stepped, so the layout is brought up to date
    // by hand before the next hit test.
    ui.layout();
    EXPECT_EQ(ui.hitTest({360, 1180}), w.get<ui::Button>("Under")) << "with the panel gone";
    w.world.find("Canvas")->find("Hidden")->setActive(true);
    ui.layout();
    EXPECT_EQ(ui.hitTest({50, 50}), w.get<ui::Button>("Hidden")) << "drawn last, so on top";
}

TEST(UiPointer, DrawOrderIsHierarchyOrder) {
    UiWorld w;
    w.load(kScene);
    w.step();
    const auto& quads = w.ui().drawList().quads;
    ASSERT_GE(quads.size(), 4u);
    // Play's image, its label's glyphs, then Under, then the panel on top.
    EXPECT_EQ(quads.front().texture, "");
    // The canvas's reference size equals the screen size, so the radius of 40 is not scaled.
    EXPECT_NEAR(quads.front().cornerRadius, 40, 1e-3);
    EXPECT_EQ(quads[1].texture, ui::FontLibrary::kTextureName);
    // The panel is recognised by its half-transparent colour and by its upper edge at the top of
    // the screen. Hidden comes after it in the scene but is inactive, so the panel's quad is the
    // last.
    EXPECT_NEAR(quads.back().color.w, 0.5f, 1e-4);
    EXPECT_NEAR(quads.back().max.y, 1280, 1e-3);
}

TEST(UiPointer, AClickOnANameThatNoActiveControlHasDoesNothing) {
    UiWorld w;
    w.load(kScene);
    w.step();
    // The two names fail for different reasons: Hidden has a button but is inactive, while Panel
    // is active but has no control.
    w.input().click("Hidden");
    w.input().click("Panel");
    w.step();
    EXPECT_TRUE(w.probe().calls.empty());
}

TEST(UiControls, ToggleFlipsAndPassesItsValueUnlessTheBindingHasAnArg) {
    UiWorld w;
    w.load(R"({"objects": [{"id": "probe", "name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Mute", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Toggle", "isOn": false, "graphic": "@check",
           "onValueChanged": [{"target": "@probe", "method": "Sound"}, {"target": "@probe", "method": "HitWith", "arg": 3}]}],
         "children": [{"id": "check", "name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})");
    w.step();
    auto* toggle = w.get<ui::Toggle>("Mute");
    ASSERT_TRUE(toggle->graphic);
    // The check mark's object was active in the scene, so the toggle itself must have switched it
    // off to match its starting value.
    EXPECT_FALSE(toggle->graphic->activeSelf());
    w.input().click("Mute");
    w.step();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(toggle->graphic->activeSelf());
    // Sound has no "arg" in its binding and receives the toggle's new value, while HitWith
    // receives its fixed 3 instead.
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"Sound on", "Hit 3"}));
    // The first call turns the toggle off silently. The second then asks for the value it already
    // has, so neither adds to the probe's calls.
    toggle->setIsOnWithoutNotify(false);
    toggle->setIsOn(false);
    EXPECT_EQ(w.probe().calls.size(), 2u) << "no change, no call";
}

TEST(UiControls, DropdownAppendsOptionsAndReportsThePickedIndex) {
    UiWorld w;
    w.load(R"({"objects": [{"id": "probe", "name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Levels", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [300, 80]},
          {"type": "Image"}, {"type": "Dropdown", "options": ["Pick"], "captionText": "@caption",
           "onValueChanged": [{"target": "@probe", "method": "Pick"}]}],
         "children": [{"id": "caption", "name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})");
    w.step();
    auto* d = w.get<ui::Dropdown>("Levels");
    // The new options go after "Pick", which keeps index 0, so "Level 2" has index 2.
    d->addOptions({"Level 1", "Level 2", "Level 3"});
    EXPECT_EQ(d->options.size(), 4u);
    EXPECT_EQ(w.get<ui::Text>("Caption")->text, "Pick");
    // Open it, then press the third row below the box (rows of 80 from y = 900 down).
    w.input().press({360, 940});
    w.input().release({360, 940});
    w.step();
    ASSERT_TRUE(d->isExpanded());
    EXPECT_FALSE(w.ui().drawList().quads.empty());
    // Row 0 spans 820 to 900, row 1 spans 740 to 820 and row 2 spans 660 to 740, so y = 700 picks
    // index 2.
    w.input().press({360, 700});
    w.input().release({360, 700});
    w.step();
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(w.get<ui::Text>("Caption")->text, "Level 2");
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"Pick 2"}));
    d->clearOptions();
    EXPECT_TRUE(d->options.empty());
    // Clearing the options also resets the value, which would otherwise point past the end of an
    // empty list.
    EXPECT_EQ(d->value, 0);
}

TEST(UiControls, JoystickAxesStayWithinMinusOneAndOne) {
    UiWorld w;
    w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Stick", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [200, 200]},
          {"type": "Image"}, {"type": "Joystick", "handle": "@knob"}],
         "children": [{"id": "knob", "name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]}]}]})");
    w.step();
    auto* stick = w.get<ui::Joystick>("Stick");
    // The stick hangs 400 below the middle of the 720 by 1280 screen, at 640 - 400 = 240, and its
    // half width of 100 is a full deflection.
    const Vec2 centre{360, 240};
    struct Case {
        Vec2 drag;
        Vec2 axes;
    };
    // A drag is divided by 100 and then limited by its length, not axis by axis. (300, 400) is 500
    // long and becomes (0.6, 0.8), which keeps its direction, whereas limiting each axis would
    // give (1, 1).
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}},   {{0, -100}, {0, -1}},  {{1000, 0}, {1, 0}},
        {{-900, 0}, {-1, 0}},   {{300, 400}, {0.6f, 0.8f}}, {{-5000, -5000}, {-0.70711f, -0.70711f}},
    };
    for (const Case& c : cases) {
        // Every case starts again from the centre, so the drag is the whole offset.
        w.input().press(centre);
        w.step();
        w.input().move(centre + c.drag);
        w.step();
        EXPECT_NEAR(stick->horizontal(), c.axes.x, 1e-4) << "drag " << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick->vertical(), c.axes.y, 1e-4) << "drag " << c.drag.x << "," << c.drag.y;
        EXPECT_LE(std::abs(stick->horizontal()), 1.0f);
        EXPECT_LE(std::abs(stick->vertical()), 1.0f);
        w.input().release();
        w.step();
        // Letting go returns the axes to exactly zero within one frame, which also clears the way
        // for the next case.
        EXPECT_EQ(stick->direction(), Vec2(0, 0)) << "let go";
    }
}
