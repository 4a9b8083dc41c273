/*
 * Checks keyboard focus in one shared scene, moving it in sequence, by direction and by name, then
 * reading the focused control and the ring quads in the draw list. The tests set focus against the
 * things that disturb it: a modal panel opening and closing, a pointer press, and a control that
 * is disabled or destroyed. The UI system keeps a remembered place apart from the visible focus,
 * so focus can read as none and later return to where it was.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTarget.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Buttons on a 720x1280 canvas (centres in pixels):
//
//   TopLeft (180,1100)        TopRight (540,1100)
//             Middle (340,640)            Side (640,600)
//   LowLeft (180,200)         LowRight (540,200)
//
// and some a finger could not press: a greyed one, a hidden one, one off the screen.
// The panel, shut at first, covers everything with two buttons of its own.
std::string button(const char* name, float x, float y, const char* extra = "") {
    // Both anchors sit at the canvas's bottom-left corner, so x and y are plain canvas pixels. The
    // extra text is spliced in before the click binding and must end with a comma unless it is
    // empty.
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 100]}, {"type": "Image"},
           {"type": "Button", )" + extra + R"("onClick": [{"target": "@probe", "method": "Hit"}]}]})";
}

std::string scene() {
    // The order of the children matters, as the tab test expects focus to follow it. The greyed
    // button lies just below Middle and would be the nearest one downwards if it could be focused.
    // The panel comes last, so it covers the others when it opens.
    return std::string(R"({"objects": [{"id": "probe", "name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [720, 1280]}],
       "children": [)") +
           button("TopLeft", 180, 1100) + "," + button("TopRight", 540, 1100) + "," + button("Middle", 340, 640) + "," +
           button("Greyed", 360, 400, R"("interactable": false, )") + "," + button("Side", 640, 600) + "," +
           button("LowLeft", 180, 200) + "," + button("LowRight", 540, 200) + "," + button("OffScreen", 900, 640) +
           R"(, {"name": "Gone", "active": false, "children": [)" + button("Hidden", 360, 800) + R"(]},
         {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0.6]}, {"type": "Modal"}],
          "children": [)" +
           button("PanelYes", 200, 500) + "," + button("PanelNo", 520, 500) + "]}]}]}";
}

std::string focusedName(UiWorld& w) {
    // The result is also null while a pointer press has hidden the focus, even though its place is
    // still remembered.
    ui::PointerTarget* t = w.ui().focused();
    return t ? t->object().name : "(none)";
}

// The focus ring's light band: drawn in the ring's yellow.
int ringQuads(UiWorld& w) {
    int n = 0;
    // The match is on the exact colour, so a change to the ring's yellow must be made here too.
    for (const UiQuad& q : w.ui().drawList().quads)
        if (q.color == Vec4(1.0f, 0.86f, 0.15f, 1.0f)) ++n;
    return n;
}

}  // namespace

TEST(UiFocus, TabStepsThroughWhatAFingerCouldPressAndWraps) {
    UiWorld w;
    w.load(scene());
    w.step();
    EXPECT_EQ(focusedName(w), "(none)") << "no focus before a key";
    // The greyed, hidden and off-screen buttons are missing from the list, and the last entry is
    // the wrap from LowRight to the start.
    const char* forward[] = {"TopLeft", "TopRight", "Middle", "Side", "LowLeft", "LowRight", "TopLeft"};
    for (const char* expected : forward) {
        ASSERT_TRUE(w.ui().moveFocus(1));
        EXPECT_EQ(focusedName(w), expected);
    }
    for (const char* expected : {"LowRight", "LowLeft"}) {
        w.ui().moveFocus(-1);
        EXPECT_EQ(focusedName(w), expected) << "backwards";
    }
}

TEST(UiFocus, ArrowsGoToTheNearestControlThatWay) {
    struct Case {
        const char* from;
        Vec2 way;
        const char* to;
    };
    // Distance alone does not decide. From TopRight downwards, Middle's centre is about 502 away
    // and Side's about 510, yet Side is expected, because it is only 100 to the side and Middle is
    // 200. With nothing that way, as left of TopLeft, the focus stays put instead of wrapping.
    const Case cases[] = {
        {"TopLeft", {1, 0}, "TopRight"},   {"TopLeft", {0, -1}, "Middle"},   {"Middle", {0, -1}, "LowLeft"},
        {"Middle", {1, 0}, "Side"},        {"Side", {-1, 0}, "Middle"},      {"LowRight", {0, 1}, "Side"},
        {"TopLeft", {-1, 0}, "TopLeft"},   {"LowLeft", {0, -1}, "LowLeft"},  {"TopRight", {0, -1}, "Side"},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one move's remembered focus out of the next.
        UiWorld w;
        w.load(scene());
        w.step();
        ASSERT_TRUE(w.ui().focusNamed(c.from)) << c.from;
        w.ui().moveFocusToward(c.way);
        EXPECT_EQ(focusedName(w), c.to) << "from " << c.from << " towards (" << c.way.x << ", " << c.way.y << ")";
    }
}

TEST(UiFocus, APanelTakesTheFocusAndGivesItBackWhenItGoes) {
    UiWorld w;
    w.load(scene());
    w.step();
    w.ui().focusNamed("Middle");
    engine::Object* panel = w.world.find("Canvas")->find("Panel");
    ASSERT_TRUE(panel);
    panel->setActive(true);
    // The panel takes the focus during the frame after it opens, so the step must come before the
    // checks.
    w.step();
    EXPECT_EQ(focusedName(w), "PanelYes") << "to the panel's first control";
    EXPECT_EQ(ringQuads(w), 4);
    EXPECT_FALSE(w.ui().focusNamed("TopLeft")) << "what the panel covers cannot have it";
    w.ui().moveFocusToward({1, 0});
    EXPECT_EQ(focusedName(w), "PanelNo");
    w.ui().moveFocus(1);
    EXPECT_EQ(focusedName(w), "PanelYes") << "wraps within the panel";

    panel->setActive(false);
    w.step();
    EXPECT_EQ(focusedName(w), "Middle") << "back where it was before the panel";
    // Moving on from Middle reaches Side, so the tab order also resumes from the restored place,
    // passing over the greyed button.
    w.ui().moveFocus(1);
    EXPECT_EQ(focusedName(w), "Side");
}

TEST(UiFocus, APanelOpeningWhileTheRingIsHiddenShowsNone) {
    UiWorld w;
    w.load(scene());
    w.step();
    w.ui().focusNamed("Middle");
    // The point is on no button, so the press only hides the ring. Press and release get a frame
    // each.
    w.input().press({100, 900});
    w.step();
    w.input().release({100, 900});
    w.step();
    w.world.find("Canvas")->find("Panel")->setActive(true);
    w.step();
    EXPECT_EQ(focusedName(w), "(none)");
    EXPECT_EQ(ringQuads(w), 0);
    // Middle is still the last focus but is covered now, so the first key cannot bring it back.
    w.ui().moveFocus(1);
    EXPECT_EQ(focusedName(w), "PanelYes") << "the first key starts in the panel";
}

TEST(UiFocus, TheRingShowsUntilThePointerIsPressedAndComesBackWhereItWas) {
    UiWorld w;
    w.load(scene());
    w.step();
    EXPECT_EQ(ringQuads(w), 0);
    w.ui().focusNamed("Side");
    EXPECT_EQ(ringQuads(w), 4) << "a band on each side";
    // The band lies around the button (540..740 x 550..650), not on it.
    for (const UiQuad& q : w.ui().drawList().quads)
        if (q.color == Vec4(1.0f, 0.86f, 0.15f, 1.0f)) {
            // Side is centred on (640, 600) and measures 200 by 100. A quad clears it if it lies
            // wholly beyond at least one edge.
            const bool outside = q.max.x <= 540 || q.min.x >= 740 || q.max.y <= 550 || q.min.y >= 650;
            EXPECT_TRUE(outside) << q.min.x << "," << q.min.y << " .. " << q.max.x << "," << q.max.y;
        }

    w.input().press({100, 900});
    w.step();
    w.input().release({100, 900});
    w.step();
    EXPECT_EQ(ringQuads(w), 0) << "the pointer took over";
    EXPECT_EQ(focusedName(w), "(none)");
    EXPECT_FALSE(w.ui().pressFocused()) << "no hidden focus is pressed";

    w.ui().moveFocus(1);
    EXPECT_EQ(focusedName(w), "Side") << "the first key only shows it again";
    EXPECT_TRUE(w.ui().pressFocused());
    // The single entry also proves that the refused press above called nothing.
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"Hit"}));
}

TEST(UiFocus, AFocusedControlThatGoesAwayLeavesNoFocus) {
    UiWorld w;
    w.load(scene());
    w.step();
    w.ui().focusNamed("Middle");
    // No frame is stepped before the next check: whether a control can hold the focus is judged
    // when it is asked for.
    w.get<ui::Button>("Middle")->interactable = false;
    EXPECT_EQ(focusedName(w), "(none)");
    EXPECT_FALSE(w.ui().pressFocused());
    w.world.destroy(*w.world.find("TopLeft"));
    w.step();
    // Middle cannot be taken up again because it is still disabled, so the search starts from the
    // top of the order, where TopLeft has been destroyed.
    w.ui().moveFocus(1);
    EXPECT_EQ(focusedName(w), "TopRight") << "from nothing, the first that is left";
}
