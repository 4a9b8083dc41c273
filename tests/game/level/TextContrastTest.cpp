#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/level/Captions.h"
#include "game/screens/FirstHint.h"
#include "game/services/AdManager.h"
#include "support/CueShots.h"

// Every text of every screen the game ships, read off rendered 720x1280 frames: its
// letters against what is drawn behind them have a contrast of at least 4.5:1 (WCAG
// 2.1, text), and its letters stand at least kMinInk pixels tall. A text's
// letters are the pixels it covers fully (drawn once more in a key colour); what is
// behind them is the same frame with the text left out, so an outline of its own does
// not count as background.

using namespace testsupport;

namespace {

constexpr double kMinContrast = 4.5;
constexpr int kMinInk = 18;  // pixels at 720x1280: the capitals of a 24 px font

struct Measure {
    std::string name, text;
    double contrast = 0;  // the worst tenth of its letters' pixels
    int ink = 0;          // its tallest line of ink, pixels
    size_t pixels = 0;
};

std::vector<engine::ui::Text*> shownTexts(engine::World& world) {
    std::vector<engine::ui::Text*> out;
    for (auto* t : world.findComponents<engine::ui::Text>())
        if (t->isActiveAndEnabled() && !t->text.empty() && t->color.w > 0.01f &&
            t->text.find_first_not_of(" ") != std::string::npos)
            out.push_back(t);
    return out;
}

// Heights of the runs of rows holding ink, runs closer than `gap` rows joined.
std::vector<int> inkLines(const std::vector<int>& rows, int gap) {
    std::vector<int> lines;
    int start = -1, last = -1;
    for (int r : rows) {
        if (start < 0) start = last = r;
        else if (r - last > gap) {
            lines.push_back(last - start + 1);
            start = last = r;
        } else last = r;
    }
    if (start >= 0) lines.push_back(last - start + 1);
    return lines;
}

bool overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::vector<Measure> measureAll(RenderedGame& g) {
    auto& ui = g.world.system<engine::ui::UiSystem>();
    ui.layout();
    std::vector<engine::ui::Text*> texts;
    std::vector<PixelBox> boxes;
    for (auto* t : shownTexts(g.world))
        if (auto* rt = t->object().getComponent<engine::ui::RectTransform>()) {
            texts.push_back(t);
            boxes.push_back(boxOf(*rt, 1280).grown(int(t->fontSize)));
        }
    const engine::Image shown = g.draw();
    if (const char* dir = std::getenv("GRABDASH_SHOTS")) shown.writePng(std::string(dir) + "/text-last.png");
    for (auto* t : texts) t->setEnabled(false);
    ui.drawList();  // drawn again within the frame
    const engine::Image behind = g.draw();
    // Texts are keyed a few at a time, none near another of its group, so each one's
    // key colour is its own.
    std::vector<int> group(texts.size(), -1);
    int groups = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (int k = 0; group[i] < 0; ++k) {
            bool clear = true;
            for (size_t j = 0; j < i && clear; ++j)
                if (group[j] == k && overlap(boxes[i], boxes[j])) clear = false;
            if (clear) group[i] = k, groups = std::max(groups, k + 1);
        }
    }
    std::vector<engine::Image> keyed{size_t(groups)};
    for (int k = 0; k < groups; ++k) {
        std::vector<engine::Vec4> colours;
        for (size_t i = 0; i < texts.size(); ++i) {
            colours.push_back(texts[i]->color);
            texts[i]->setEnabled(group[i] == k);
            texts[i]->color = {1, 0, 1, 1};
        }
        ui.drawList();
        keyed[size_t(k)] = g.draw();
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->color = colours[i];
    }
    for (auto* t : texts) t->setEnabled(true);
    ui.drawList();

    std::vector<Measure> out;
    for (size_t i = 0; i < texts.size(); ++i) {
        engine::ui::Text* t = texts[i];
        const PixelBox& box = boxes[i];
        const engine::Image& key = keyed[size_t(group[i])];
        Measure m{t->object().name, t->text};
        std::vector<double> ratios;
        std::vector<int> rows;
        for (int y = std::max(0, box.y0); y < std::min(shown.height, box.y1); ++y)
            for (int x = std::max(0, box.x0); x < std::min(shown.width, box.x1); ++x) {
                const engine::Vec4 k = key.at(x, y);
                // Fully covered by this text, and by nothing drawn over it.
                if (k.x < 0.9f || k.y > 0.1f || k.z < 0.9f) continue;
                const engine::Vec4 a = shown.at(x, y), b = behind.at(x, y);
                ratios.push_back(contrastRatio(luminance({a.x, a.y, a.z}), luminance({b.x, b.y, b.z})));
                if (rows.empty() || rows.back() != y) rows.push_back(y);
            }
        m.pixels = ratios.size();
        if (ratios.empty()) continue;  // hidden behind something drawn over it
        std::sort(ratios.begin(), ratios.end());
        m.contrast = ratios[ratios.size() / 10];
        auto* rt = t->object().getComponent<engine::ui::RectTransform>();
        const std::vector<int> lines = inkLines(rows, std::max(3, int(t->fontSize * rt->screenScale() * 0.3f)));
        m.ink = *std::max_element(lines.begin(), lines.end());
        out.push_back(m);
    }
    return out;
}

void expectReadable(RenderedGame& g, const std::string& screen) {
    const std::vector<Measure> all = measureAll(g);
    EXPECT_FALSE(all.empty()) << screen << ": no text measured";
    for (const Measure& m : all) {
        EXPECT_GE(m.contrast, kMinContrast) << screen << ": \"" << m.text << "\" (" << m.name << ")";
        // A lone sign (a minus, a star) is as tall as its shape; words and numbers are held to the minimum.
        const bool words = std::any_of(m.text.begin(), m.text.end(), [](char c) { return std::isalnum((unsigned char)c); });
        if (words) {
            EXPECT_GE(m.ink, kMinInk) << screen << ": \"" << m.text << "\" (" << m.name << ") is too small";
        }
    }
    if (std::getenv("GRABDASH_SHOTS")) {
        std::ostringstream os;
        for (const Measure& m : all) os << screen << "  " << m.name << " \"" << m.text << "\" " << m.contrast << ":1, " << m.ink << " px\n";
        std::printf("%s", os.str().c_str());
    }
}

void press(RenderedGame& g, const std::string& control) {
    g.world.system<engine::Input>().click(control);
    g.step();
    g.step();
}

}  // namespace

TEST(TextContrast, EveryLevelWithItsDisplayPanelsAndHints) {
    REQUIRE_GL();
    for (int level = 1; level <= 5; ++level) {
        RenderedGame g(level);
        ASSERT_TRUE(g.booted) << level;
        g.step();
        const std::string name = "Level_" + std::to_string(level);
        expectReadable(g, name + " before play");
        press(g, "SettingsButton");
        expectReadable(g, name + " settings");
        press(g, "SettingsClose");
        press(g, "ShopButton");
        g.run(0.5);
        expectReadable(g, name + " shop");
    }
}

TEST(TextContrast, TheFirstHintsAndCaptions) {
    REQUIRE_GL();
    for (int level : {1, 2}) {
        RenderedGame g(level);
        ASSERT_TRUE(g.booted);
        g.store().deleteKey(level == 1 ? FirstHint::KEY_HINT_THROW : FirstHint::KEY_HINT_RUN);
        g.world.loadSceneNow("Level_" + std::to_string(level));
        g.step();
        GameSettings::Of(g.world).SetCaptions(true);
        press(g, "PlayButton");
        g.run(level == 2 ? 2.0 : 0.6);
        Captions::Say(g.world, Captions::kShot);
        g.step();
        expectReadable(g, "Level_" + std::to_string(level) + " playing, hint and caption");
    }
}

TEST(TextContrast, TheResultsScreensTheNoticeAndTheAdvertisements) {
    REQUIRE_GL();
    RenderedGame g(1);
    ASSERT_TRUE(g.booted);
    GameManager::Instance->currentMoney = 1200;
    for (const char* scene : {"Win", "Lose"}) {
        g.world.loadSceneNow(scene);
        g.run(0.5);
        expectReadable(g, scene);
    }
    GameManager::Instance->noticePanel->setActive(true);
    g.step();
    expectReadable(g, "Lose with the notice");
    g.run(3.5);
    g.world.loadSceneNow("Win");
    g.run(6);  // the rewarded advertisement loads
    press(g, "RewardButton");
    g.run(0.5);
    expectReadable(g, "a rewarded advertisement");
}

TEST(TextContrast, TheLoadingScreens) {
    REQUIRE_GL();
    RenderedGame g(1);
    ASSERT_TRUE(g.booted);
    g.world.loadSceneNow(g.world.content().firstScene());
    g.step();
    expectReadable(g, "the first scene");
    ASSERT_TRUE(g.runUntilScene("Splash"));
    g.step();
    expectReadable(g, "Splash");
    if (!g.runUntilScene("Level_1")) return;
    // The app-open advertisement, when it comes.
    const double end = g.world.clock.time + 10;
    while (!g.world.find("AdTitleText") && g.world.clock.time < end) g.step();
    if (g.world.find("AdTitleText")) {
        g.step();
        expectReadable(g, "the app-open advertisement");
    }
}
