/*
 * Gives rendering tests one shared offscreen display and a fresh world per Scene to draw into it.
 * A test first calls REQUIRE_GL, then builds a Scene, adds shapes, calls draw() and compares
 * pixels with near(). The display outlives the scenes, so each Scene sets its size again and
 * attaches it to its own renderer.
 */
#pragma once
// One offscreen window for all rendering tests (GL contexts are slow to make), and a
// small world with a camera at the origin looking along +z.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/EngineWorld.h"

namespace rendertest {

inline engine::Display* sharedDisplay() {
    static std::unique_ptr<engine::Display> display;
    // Remembers a failed attempt too: without it every later call would try again to create the
    // context. After a failure the pointer stays null, and that is what REQUIRE_GL tests.
    static bool tried = false;
    if (!tried) {
        tried = true;
        display = std::make_unique<engine::Display>();
        if (!display->create({.headless = true, .width = 90, .height = 160})) {
            std::fprintf(stderr, "no GL context: %s\n", display->error().c_str());
            display.reset();
        }
    }
    return display.get();
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body and
// before the first Scene, whose constructor uses the display without a null check.
#define REQUIRE_GL()                                                              \
    do {                                                                          \
        if (!rendertest::sharedDisplay()) GTEST_SKIP() << "no OpenGL context can be made here"; \
    } while (0)

struct Scene {
    // The world must stay the first member: the renderer and camera below are initialised from it
    // in order of declaration.
    testsupport::EngineWorld world{7};
    engine::Renderer& renderer = world.system<engine::Renderer>();
    engine::Object& cameraObject = world.createObject("Main Camera");
    engine::Camera* camera = cameraObject.addComponent<engine::Camera>();

    explicit Scene(int width = 90, int height = 160) {
        // An earlier test may have left the shared display at another size.
        sharedDisplay()->setSize(width, height);
        renderer.setDisplay(sharedDisplay());
        // White is what the tests take for a place where nothing was drawn.
        camera->backgroundColor = {1, 1, 1, 1};
    }

    // An unlit shape, so its pixels are exactly its colour.
    engine::MeshRenderer* flat(const engine::Vec3& at, const engine::Vec4& color,
                               engine::PrimitiveShape shape = engine::PrimitiveShape::Box, float scale = 1) {
        engine::Object& o = world.createObject("Shape");
        o.setPosition(at);
        o.setLocalScale(engine::Vec3(scale));
        auto* r = o.addComponent<engine::MeshRenderer>();
        r->shape = shape;
        auto m = std::make_shared<engine::Material>(color);
        m->lit = false;
        r->setSharedMaterial(m);
        return r;
    }

    engine::Image draw() {
        renderer.renderFrame();
        return sharedDisplay()->readPixels();
    }
};

// Colours compared to within a little rounding.
inline ::testing::AssertionResult near(const engine::Vec4& got, const engine::Vec4& want, float tol = 0.03f) {
    // Alpha is not compared, so a test that cares about it has to check w itself. A difference
    // equal to the tolerance still passes.
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                                 << want.x << ", " << want.y << ", " << want.z << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace rendertest
