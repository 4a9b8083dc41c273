// Frames per second and draw calls of a 300-object level at 720x1280 on whatever GL
// the machine has (Mesa's llvmpipe headless): ground, walls, crates, cones and 40 chunky
// runners under a directional light, bare or dressed as the shipped levels are. Standing:
// nothing moves, the camera included. Running: every frame the 40 runners step 5 cm
// forward and the camera follows them, as on a runner course (so the shadows of what
// moves are drawn each frame). Shown: each frame is waited for, as a window's swap does
// on a software renderer (it copies the finished frame to the screen); otherwise frames
// queue up in the GL as far as it lets them. Also the cost of writing the last frame as a
// PNG. Set RENDER_BENCH_SHOT=file.png to also keep a picture of the level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include <cstdlib>
#include <epoxy/gl.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Effect.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/EngineSystems.h"

using namespace engine;

namespace {

// Position and scale are relative to `parent`; with nullptr the part stands on its own in the
// scene.
Object& part(World& w, Object* parent, PrimitiveShape shape, Vec3 pos, Vec3 scale, Vec4 color) {
    Object& o = w.createObject("Part", parent);
    o.setLocalPosition(pos);
    o.setLocalScale(scale);
    auto* r = o.addComponent<MeshRenderer>();
    r->shape = shape;
    r->setColor(color);
    return o;
}

// The finish the shipped levels wear: a patterned ground and corner-shaded walls.
void dress(Object& o, Pattern pattern, float scale, float edge) {
    Material& m = o.getComponent<MeshRenderer>()->material();
    m.pattern = pattern;
    m.patternScale = scale;
    m.edgeShade = edge;
    m.setColor(Material::kPatternColor, m.color() * 0.85f);
}

// A course of 300 objects: ground, side walls, crates, cones and chunky runners.
int buildLevel(World& w, bool dressed, std::vector<Object*>& runners) {
    int n = 0;
    Object& ground = part(w, nullptr, PrimitiveShape::Plane, {0, 0, 30}, {40, 1, 80}, {0.93f, 0.86f, 0.72f, 1});
    ++n;
    if (dressed) dress(ground, Pattern::Grass, 6, 0);
    for (int i = 0; i < 20; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            Object& wall = part(w, nullptr, PrimitiveShape::Box, {side * 16, 1, float(i) * 4}, {1, 2, 3.6f},
                                i % 2 ? Vec4(1, 0.45f, 0.55f, 1) : Vec4(0.98f, 0.75f, 0.3f, 1));
            ++n;
            if (dressed) dress(wall, Pattern::Bricks, 0.6f, 0.8f);
        }
    }
    const Vec4 shirts[] = {{0.15f, 0.75f, 0.55f, 1}, {0.3f, 0.55f, 1, 1}, {1, 0.55f, 0.2f, 1}, {0.7f, 0.4f, 0.95f, 1}};
    for (int i = 0; i < 40; ++i) {
        Object& body = w.createObject("Runner");
        runners.push_back(&body);
        body.setPosition({float(i % 8) * 3.2f - 11, 0, 8 + float(i / 8) * 5});
        body.setEuler({0, float(i * 37 % 360), 0});
        part(w, &body, PrimitiveShape::Capsule, {0, 1.0f, 0}, {0.7f, 0.45f, 0.5f}, shirts[i % 4]);
        part(w, &body, PrimitiveShape::Sphere, {0, 1.75f, 0}, Vec3(0.5f), {1, 0.82f, 0.66f, 1});
        part(w, &body, PrimitiveShape::Box, {-0.18f, 0.3f, 0}, {0.2f, 0.6f, 0.22f}, {0.25f, 0.27f, 0.4f, 1});
        part(w, &body, PrimitiveShape::Box, {0.18f, 0.3f, 0}, {0.2f, 0.6f, 0.22f}, {0.25f, 0.27f, 0.4f, 1});
        n += 4;
    }
    for (int i = 0; n < 299; ++i) {
        const float x = float((i * 53) % 28) - 14, z = 6 + float((i * 29) % 50);
        if (i % 3 == 0)
            part(w, nullptr, PrimitiveShape::Cone, {x, 0.5f, z}, Vec3(0.8f, 1, 0.8f), {1, 0.35f, 0.2f, 1});
        else if (i % 3 == 1)
            part(w, nullptr, PrimitiveShape::Cylinder, {x, 0.15f, z}, {0.8f, 0.15f, 0.8f}, {0.35f, 0.36f, 0.42f, 1});
        else
            part(w, nullptr, PrimitiveShape::Box, {x, 0.5f, z}, Vec3(1), {0.55f, 0.8f, 1, 0.6f});
        ++n;
    }
    Object& fx = w.createObject("Confetti");
    fx.setPosition({0, 2, 14});
    fx.addComponent<Effect>();
    ++n;
    return n;
}

void BM_RenderLevel(benchmark::State& state) {
    Display display;
    const int samples = int(state.range(2));
    if (!display.create({.headless = true, .width = 720, .height = 1280, .samples = samples,
                         .samplesOnSoftware = samples > 1})) {
        state.SkipWithError(("no GL context: " + display.error()).c_str());
        return;
    }
    World world(1);
    engine::installEngineSystems(world);
    auto& renderer = world.system<Renderer>();
    renderer.setDisplay(&display);
    renderer.shadowQuality = Renderer::ShadowQuality(state.range(0));
    Object& cam = world.createObject("Main Camera");
    cam.setPosition({0, 7, -4});
    cam.setEuler({28, 0, 0});
    cam.addComponent<Camera>()->fieldOfView = 60;
    Object& light = world.createObject("Directional Light");
    const bool dressed = state.range(1) != 0;
    light.addComponent<Light>()->groundShade = dressed ? 0.5f : 0;
    light.setEuler({50, -30, 0});
    auto* aim = world.createObject("Aim").addComponent<LineRenderer>();
    aim->positions = {{0, 1.5f, 2}, {3, 1.5f, 14}};
    aim->width = 0.06f;
    std::vector<Object*> runners;
    const int objects = buildLevel(world, dressed, runners) + 3;
    const bool running = state.range(3) != 0;
    const bool shown = state.range(4) != 0;
    for (int i = 0; i < 20; ++i) world.frame(1.0 / 60);

    for (auto _ : state) {
        if (running) {
            for (Object* r : runners) r->setPosition(r->position() + Vec3(0, 0, 0.05f));
            cam.setPosition(cam.position() + Vec3(0, 0, 0.05f));
        }
        renderer.renderFrame();
        display.swap();
        if (shown) glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer.drawCalls();
    state.counters["objects"] = objects;
    state.counters["samples"] = display.samples();
    // Encoding and writing the last frame as a PNG (reading it back waits for the GL).
    const std::string file = (std::filesystem::temp_directory_path() / "render_bench_shot.png").string();
    renderer.renderFrame();
    display.writeScreenshot(file);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) display.writeScreenshot(file);
    state.counters["screenshot_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 5;
    std::filesystem::remove(file);
    if (const char* shot = std::getenv("RENDER_BENCH_SHOT")) {
        renderer.renderFrame();
        display.writeScreenshot(shot);
    }
}
// By shadow map side (the default quality, then off and high), bare or dressed, samples
// per pixel (a GPU draws 4; a software renderer 1, unless asked), standing or running,
// queued or shown.
BENCHMARK(BM_RenderLevel)
    ->ArgNames({"shadows", "dressed", "samples", "running", "shown"})
    ->Args({int(Renderer::kDefaultShadowQuality), 0, 0, 0, 0})
    ->Args({0, 0, 0, 0, 0})
    ->Args({2048, 0, 0, 0, 0})
    ->Args({int(Renderer::kDefaultShadowQuality), 1, 0, 0, 0})
    ->Args({0, 1, 0, 0, 0})
    ->Args({int(Renderer::kDefaultShadowQuality), 1, 4, 0, 0})
    ->Args({int(Renderer::kDefaultShadowQuality), 1, 0, 1, 0})
    ->Args({0, 1, 0, 1, 0})
    ->Args({2048, 1, 0, 1, 0})
    ->Args({int(Renderer::kDefaultShadowQuality), 1, 0, 1, 1})
    ->Args({0, 1, 0, 1, 1})
    ->Args({2048, 1, 0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
