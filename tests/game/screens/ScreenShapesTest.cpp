/*
 * Shows the game's screens at several display sizes and checks that text fits its label, that
 * controls and selected panels stay on the screen without overlapping, and that nothing hides the
 * runners or the doll. Shaped sets the screen size and boots; a test then loads a scene, lets it
 * run and passes it to expectLaidOut. That function depends on reachable(), which refreshes the UI
 * layout and collects the boxes to compare. World positions are projected through the main camera
 * into the same pixel space as those boxes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LoseCause.h"
#include "game/heist/Item.h"
#include "game/runner/Doll.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/runner/Player.h"
#include "tests/game/core/GameFixture.h"

using engine::Vec2;
using engine::ui::UiRect;

namespace {

// Phones and tablets from 4:3 to 21:9.
const Vec2 kSizes[] = {{720, 1280}, {720, 1560}, {1080, 2340}, {1536, 2048}, {1080, 2520}};

// Panels of the displays that must be seen whole, besides every control.
const char* const kPanels[] = {"PanelItem", "MissionTitle", "LevelLabel", "TopBar", "AdBannerStrip", "HintPanel"};

// The rect is a copy, but the object pointer refers into the world, so a Box is good only while
// the scene it was gathered from is alive.
struct Box {
    std::string name;
    UiRect rect;
    const engine::Object* object;
};

bool isPanel(const std::string& name) {
    for (const char* p : kPanels)
        if (name == p) return true;
    return false;
}

// Walks up from each object in turn; an object also counts as nested in itself. Such pairs are
// exempt from the overlap check, since a button necessarily overlaps the panel that holds it,
// while siblings are not exempt.
bool nested(const engine::Object* a, const engine::Object* b) {
    for (const engine::Object* p = a; p; p = p->parent())
        if (p == b) return true;
    for (const engine::Object* p = b; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// What a finger can reach now: the controls and panels at or above the topmost open panel.
std::vector<Box> reachable(engine::World& world) {
    auto& ui = world.system<engine::ui::UiSystem>();
    // Laid out first, so that the nodes, the modal index and the rects describe the present state
    // and not an earlier frame.
    ui.layout();
    std::vector<Box> out;
    const auto& nodes = ui.nodes();
    // Nodes before the modal index lie beneath the open panel and are skipped: with ten nodes and
    // index 6, only nodes 6 to 9 are looked at.
    for (size_t i = ui.modalIndex(); i < nodes.size(); ++i) {
        const engine::Object& o = *nodes[i].object;
        auto* rt = o.getComponent<engine::ui::RectTransform>();
        if (!rt) continue;
        auto* t = o.getComponent<engine::ui::PointerTarget>();
        // Full-screen targets are left out, because they would overlap every other control.
        const bool control = t && t->isActiveAndEnabled() && !t->fullScreen();
        auto* label = o.getComponent<engine::ui::Text>();
        // A listed panel whose own label is empty shows no words and is dropped, unless it is also
        // a control. A panel without a Text of its own is kept.
        const bool blank = label && label->text.empty();
        if (control || (isPanel(o.name) && !blank)) out.push_back({o.name, rt->screenRect(), &o});
    }
    return out;
}

struct Shaped : GameFixture {
    Vec2 size;
    explicit Shaped(Vec2 s) : size(s) {
        // Set before boot(), so that the first layout already uses this size.
        world.system<engine::Screen>().size = s;
        booted = boot();
    }
    std::string where(const std::string& state) const {
        std::ostringstream os;
        os << world.activeSceneName() << " " << state << " at " << size.x << "x" << size.y;
        return os.str();
    }
    void click(const char* name) {
        world.system<engine::Input>().click(name);
        // The first frame applies the click and the second lays out what it opened or closed.
        step();
        step();
    }
    bool booted = false;
};

// Every shown label's text lies inside its own rectangle: none runs off the screen
// or into its neighbours (a line too long for its label, a second line with no room).
void expectTextFits(Shaped& s, const std::string& where) {
    // Reads the nodes as the last layout left them, so a layout must come first; expectLaidOut
    // sees to that by calling reachable() beforehand.
    auto& ui = s.world.system<engine::ui::UiSystem>();
    const auto& nodes = ui.nodes();
    for (size_t i = ui.modalIndex(); i < nodes.size(); ++i) {
        const engine::ui::UiNode& n = nodes[i];
        auto* label = n.object->getComponent<engine::ui::Text>();
        if (!label || !label->isActiveAndEnabled() || label->text.empty()) continue;
        const auto& laid = label->layout(ui.fonts(), n.canvasScale, n.rect.size());
        if (laid.glyphs.empty()) continue;
        // Inverted limits let the first glyph set both corners. Labels without glyphs were skipped
        // above, so these starting values are never compared with the box.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const auto& g : laid.glyphs) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        // Glyphs are measured in pixels, so the label's size is scaled to match: 200x40 at a
        // canvas scale of 1.5 is a box of 300x60.
        const Vec2 box = n.rect.size() * n.canvasScale;
        // Glyphs may reach a little past the line's box (accents, descenders).
        const float slack = 0.2f * label->fontSize * n.canvasScale;
        EXPECT_TRUE(lo.x >= -1 && hi.x <= box.x + 1 && lo.y >= -slack && hi.y <= box.y + slack)
            << where << ": the text \"" << label->text << "\" of " << n.object->name << " spans [" << lo.x << ","
            << lo.y << " - " << hi.x << "," << hi.y << "] px of its " << box.x << "x" << box.y << " px";
    }
}

void expectLaidOut(Shaped& s, const std::string& state) {
    // Must come before expectTextFits, which relies on the layout done in here.
    const auto boxes = reachable(s.world);
    const std::string where = s.where(state);
    expectTextFits(s, where);
    for (const Box& b : boxes) {
        EXPECT_TRUE(b.rect.min.x >= -0.5f && b.rect.min.y >= -0.5f && b.rect.max.x <= s.size.x + 0.5f &&
                    b.rect.max.y <= s.size.y + 0.5f)
            << where << ": " << b.name << " [" << b.rect.min.x << "," << b.rect.min.y << " - " << b.rect.max.x << ","
            << b.rect.max.y << "] leaves the screen";
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            if (nested(boxes[i].object, boxes[j].object)) continue;
            // The shared area runs from the larger minimum to the smaller maximum: spans of 0 to
            // 100 and 90 to 200 share 90 to 100, or 10 px. A negative result means the boxes are
            // apart on that axis, so both axes must exceed half a pixel to count, and boxes that
            // only touch pass.
            const Vec2 lo = glm::max(boxes[i].rect.min, boxes[j].rect.min);
            const Vec2 hi = glm::min(boxes[i].rect.max, boxes[j].rect.max);
            const Vec2 overlap = hi - lo;
            EXPECT_FALSE(overlap.x > 0.5f && overlap.y > 0.5f)
                << where << ": " << boxes[i].name << " and " << boxes[j].name << " overlap by " << overlap.x << "x"
                << overlap.y << " px";
        }
}

// The test on z rejects points behind the camera, whose x and y could still fall within the
// screen.
bool onScreen(const engine::Vec3& p, Vec2 size) { return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y; }

// The runners of a runner level, the player's own first; their heads and chests on screen.
std::vector<std::pair<std::string, Vec2>> runnerMarks(Shaped& s, bool ownOnly) {
    std::vector<std::pair<std::string, Vec2>> out;
    const auto* cam = engine::Camera::main(s.world);
    // Without the runner game or a main camera the list is empty, so expectRunnersSeen checks
    // nothing and can be called on every level.
    if (!GreenLightRedLight::Instance || !cam) return out;
    for (const auto& p : GreenLightRedLight::Instance->listPlayers) {
        if (!p) continue;
        for (const float up : {1.2f, 1.65f}) {
            const engine::Vec3 q = cam->worldToScreenPoint(p->object().position() + engine::Vec3(0, up, 0));
            if (q.z > 0) out.push_back({p->object().name, {q.x, q.y}});
        }
        // Stops after the first non-null entry, so ownOnly depends on the list keeping the
        // player's own runner in front.
        if (ownOnly) break;
    }
    return out;
}

// No display covers a runner: the play prompt none of them, nothing the player's own.
void expectRunnersSeen(Shaped& s, const std::string& state, bool ownOnly) {
    for (const auto& [name, at] : runnerMarks(s, ownOnly))
        for (const Box& b : reachable(s.world))
            EXPECT_FALSE(b.rect.contains(at)) << s.where(state) << ": " << name << " is behind " << b.name << " at "
                                              << at.x << "," << at.y;
}
}  // namespace

TEST(ScreenShapes, EveryLevelFitsEveryPhoneShape) {
    // One boot per size carries through the five levels and the result screens, so each scene is
    // also seen after the ones before it.
    for (const Vec2 size : kSizes) {
        Shaped s(size);
        ASSERT_TRUE(s.booted) << size.x << "x" << size.y;
        for (int level = 1; level <= 5; ++level) {
            s.world.loadScene("Level_" + std::to_string(level));
            s.step();
            ASSERT_TRUE(s.runUntilScene("Level_" + std::to_string(level), 1));
            s.run(0.5);
            expectLaidOut(s, "before play");
            expectRunnersSeen(s, "before play", false);
            // While a panel is open, reachable() starts at that panel, so the level's controls
            // beneath it do not count as overlaps.
            s.click("ShopButton");
            expectLaidOut(s, "shop");
            s.click("ShopBack");
            s.click("SettingsButton");
            expectLaidOut(s, "settings");
            s.click("SettingsClose");
            s.click("PlayButton");
            s.run(2.5);
            expectLaidOut(s, "playing");
            expectRunnersSeen(s, "playing", true);

            const auto* cam = engine::Camera::main(s.world);
            ASSERT_NE(cam, nullptr);
            // Levels without items or a doll pass straight through these loops, which lets one
            // body serve all five.
            for (const Item* item : s.world.findComponents<Item>(true)) {
                const engine::Vec3 p = cam->worldToScreenPoint(item->object().position());
                EXPECT_TRUE(onScreen(p, size)) << s.where("playing") << ": target " << item->object().name << " at "
                                               << p.x << "," << p.y;
            }
            // The doll is the runner's cue: in view and under no panel.
            for (const Doll* doll : s.world.findComponents<Doll>()) {
                // The body and the head are tested separately, as one can be in view while the
                // other is covered. The head may be unset, hence the null check.
                for (const engine::Object* part : {&doll->object(), doll->head.get()}) {
                    if (!part) continue;
                    const engine::Vec3 p = cam->worldToScreenPoint(part->position());
                    EXPECT_TRUE(onScreen(p, size)) << s.where("playing") << ": the doll's " << part->name;
                    for (const Box& b : reachable(s.world))
                        EXPECT_FALSE(b.rect.contains({p.x, p.y}))
                            << s.where("playing") << ": the doll's " << part->name << " is behind " << b.name;
                }
            }
        }
        s.world.loadScene("Win");
        s.step();
        ASSERT_TRUE(s.runUntilScene("Win", 1));
        s.run(0.5);
        expectLaidOut(s, "shown");
        // Each way of losing has its own words.
        for (const LoseCause cause :
             {LoseCause::Caught, LoseCause::Shot, LoseCause::OutOfTime, LoseCause::Blast, LoseCause::Saw}) {
            // Set before the load, so that the Lose screen finds its cause when it comes up.
            GameManager::Instance->loseCause = cause;
            s.world.loadScene("Lose");
            s.step();
            ASSERT_TRUE(s.runUntilScene("Lose", 1));
            s.run(0.5);
            expectLaidOut(s, "shown after loss " + std::to_string(int(cause)));
        }
    }
}

TEST(ScreenShapes, OnceRatedTheSettingsWindowClosesUpOverTheRatingPrompt) {
    for (const Vec2 size : kSizes) {
        Shaped s(size);
        ASSERT_TRUE(s.booted);
        s.click("SettingsButton");
        // Returns a copy of the rect as last laid out. It neither runs a layout nor checks for
        // null, so the named object must exist.
        auto rectOf = [&](const char* name) {
            return s.world.find(name)->getComponent<engine::ui::RectTransform>()->screenRect();
        };
        // The height with the rating prompt still in place, kept to show later that the window
        // shrank.
        const float open = rectOf("Window").size().y;
        const engine::Object* prompt = s.world.find("RatingBox");
        ASSERT_NE(prompt, nullptr);
        s.click("Star3");
        s.run(0.6);
        ASSERT_FALSE(prompt->activeInHierarchy()) << "the prompt goes once rated";
        // Forces a layout, so the rects read next already account for the missing prompt.
        s.world.system<engine::ui::UiSystem>().layout();
        const UiRect last = rectOf("VibrationRow"), policy = rectOf("PolicyButton"), window = rectOf("Window");
        // Pixels, y up: the policy button right under the last row, the window just round them.
        EXPECT_LT(last.min.y - policy.max.y, policy.size().y) << s.where("settings rated");
        EXPECT_LT(policy.min.y - window.min.y, policy.size().y) << s.where("settings rated");
        EXPECT_LT(window.size().y, open) << s.where("settings rated");
        expectLaidOut(s, "settings rated");
        // Rated for good: the next showing opens closed up at once.
        s.click("SettingsClose");
        s.click("SettingsButton");
        // Read just two frames after the click and compared exactly, so a window still shrinking
        // from its full height would fail.
        EXPECT_EQ(rectOf("Window").size().y, window.size().y) << s.where("settings reopened");
    }
}
