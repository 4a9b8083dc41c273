/*
 * Scene JSON goes in through the world, frames are stepped, and what the bindings called is read
 * back as strings from the probe in call order.
 */
#pragma once
// A world with a 720x1280 screen and a probe component whose operations UI bindings
// can call, for the UI tests.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineWorld.h"

namespace uitest {

// Scenes name these methods as text, and the tests compare the recorded strings exactly, so a
// renamed method or a reworded string breaks them.
struct UiProbe : engine::Component {
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void HitWith(int n) { calls.push_back("Hit " + std::to_string(n)); }
    void Sound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
    void Pick(int i) { calls.push_back("Pick " + std::to_string(i)); }
    void OnPointerDown() { calls.push_back("Down"); }
    void OnPointerUp() { calls.push_back("Up"); }
};

struct UiWorld {
    testsupport::EngineWorld world;
    UiWorld() { world.system<engine::Screen>().size = {720, 1280}; }
    void load(const std::string& json) { world.loadSceneFromJson("UiTest", engine::Json::parse(json)); }
    // Each frame lasts 1/60 s, which timed input scripts rely on.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(1.0 / 60.0);
    }
    engine::Input& input() { return world.system<engine::Input>(); }
    engine::ui::UiSystem& ui() { return world.system<engine::ui::UiSystem>(); }
    // Call this only after loading a scene that contains a probe, because the pointer is
    // dereferenced.
    UiProbe& probe() { return *world.findComponent<UiProbe>(); }
    template <class T>
    T* get(const std::string& objectName) {
        // Gives null both for an unknown object and for one without the component.
        engine::Object* o = world.find(objectName);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace uitest
