// Text layout of a label with its glyphs already in the atlas (the per-frame cost
// when a label's text changes), and a whole UI frame of a typical screen.
#include <benchmark/benchmark.h>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/EngineSystems.h"

using namespace engine;
using namespace engine::ui;

// A first layout outside the loop puts the label's glyphs in the atlas, so the timed calls measure
// layout alone. Argument 0 picks the Latin label and 1 the Chinese one, which shows whether the
// script changes the cost.
static void BM_TextLayoutLabel(benchmark::State& state) {
    FontLibrary fonts(Content::defaultRoot() / "fonts");
    TextStyle style;
    style.pixelSize = 48;
    // One result object serves every call, so storage it already holds can be used again, as for a
    // label that keeps changing.
    TextLayoutResult out;
    const char* label = state.range(0) ? "关卡 12" : "Collect 3 diamonds";
    TextLayout::layout(fonts, style, label, {600, 120}, out);
    for (auto _ : state) {
        TextLayout::layout(fonts, style, label, {600, 120}, out);
        // Without this use of the result the compiler could drop work whose output nobody reads.
        benchmark::DoNotOptimize(out.glyphs.data());
    }
}
BENCHMARK(BM_TextLayoutLabel)->Arg(0)->Arg(1);

// Builds a canvas of eight labelled buttons from JSON once, then times only the request for the
// draw list; no world frame runs in the loop.
static void BM_UiFrameOfAScreen(benchmark::State& state) {
    World world;
    engine::installEngineSystems(world);
    world.system<Screen>().size = {720, 1280};
    Json buttons = Json::array();
    // The buttons' y runs from -500 for the first to 7 * 150 - 500 = 550 for the last, in steps of
    // 150 against a height of 130.
    for (int i = 0; i < 8; ++i)
        buttons.push_back({{"name", "B" + std::to_string(i)},
                           {"components",
                            {{{"type", "RectTransform"}, {"anchoredPosition", {0, i * 150 - 500}}, {"sizeDelta", {500, 130}}},
                             {{"type", "Image"}, {"cornerRadius", 40}},
                             {{"type", "Button"}}}},
                           {"children",
                            {{{"name", "Label"},
                              {"components",
                               {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                                {{"type", "Text"}, {"text", "Button " + std::to_string(i)}, {"fontSize", 48},
                                 {"outlineWidth", 3}}}}}}}});
    Json scene = {{"objects",
                   {{{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}}},
                     {"children", buttons}}}}};
    world.loadSceneFromJson("Bench", scene);
    auto& ui = world.system<UiSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.drawList().quads.size());
}
BENCHMARK(BM_UiFrameOfAScreen);

BENCHMARK_MAIN();
