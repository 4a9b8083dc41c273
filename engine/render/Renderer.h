#pragma once
// Draws the world each frame (the render hook) in named passes: shadow (the opaque
// casters into the directional Light's shadow map), opaque and transparent (the main
// camera's view of every MeshRenderer), effects (lines and particles), UI (UiLayer's
// quads on top). What it draws comes from the RenderRegistry, never from the scene
// tree. Meshes are instanced per shape, so a level costs a handful of draw calls;
// transparent ones are sorted back to front.
//
//   auto& renderer = world.system<engine::Renderer>();
//   renderer.setDisplay(&display);   // a window whose GL context is current
//   In a window every frame is drawn; headless only frames asked for with
//   requestFrame() (a screenshot is due), so fast-forwarded runs cost no drawing.
#include <memory>

#include "engine/core/System.h"

namespace engine {

class World;
class Display;

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int transparentMeshes = 0;
    int particles = 0;
    int uiQuads = 0;
};

class Renderer : public System {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    void setDisplay(Display* display);
    Display* display() const { return display_; }

    // Draws at every render hook (true in a window), or only after requestFrame().
    bool drawEveryFrame = true;
    void requestFrame() { frameRequested_ = true; }

    // Builds the GL state for `display` (programs, textures) with its context current on
    // the calling thread, reading nothing of the world: another thread may do it while
    // the game runs, so that the first frame drawn need not. setDisplay(&display) keeps it.
    void prepare(const Display& display);

    void render() override;
    // Draws the frame now, whatever the flags say (tests, tools).
    void renderFrame();

    const RenderStats& lastFrame() const { return stats_; }
    int drawCalls() const { return stats_.drawCalls; }
    // The shadow map's side in texels. On a software renderer (Mesa's llvmpipe) the map's
    // fill dominates the frame: Low keeps every scene at 60 fps at 720x1280 there.
    enum class ShadowQuality { Off = 0, Low = 512, Medium = 1024, High = 2048 };
    static constexpr ShadowQuality kDefaultShadowQuality = ShadowQuality::Low;
    ShadowQuality shadowQuality = kDefaultShadowQuality;
    int shadowMapSize() const { return int(shadowQuality); }


private:
    struct Gpu;
    struct Frame;
    // The passes of a frame, in order.
    Frame beginFrame();
    void gatherMeshes(const Frame& f);
    void fitLight(Frame& f);
    void shadowPass(const Frame& f);
    void opaquePass(const Frame& f);
    void transparentPass(const Frame& f);
    void effectsPass(const Frame& f);
    void uiPass(const Frame& f);
    void makeGpu();

    World& world_;
    Display* display_ = nullptr;
    bool frameRequested_ = false;
    RenderStats stats_;
    std::unique_ptr<Gpu> gpu_;
    const Display* gpuFor_ = nullptr;  // whose context gpu_ was made in
};

}  // namespace engine
