#pragma once
// An engine service that takes part in the frame (input, physics, audio, rendering).
// Systems are installed when the world is set up and live as long as it; the order
// they are installed in is their order within each phase. The frame's phases are listed
// in World::frame; a system takes part in these of them.
namespace engine {

class System {
public:
    virtual ~System() = default;
    // Phase 1: input is polled.
    virtual void pollInput() {}
    // Phase 2: one fixed step, after the components' physics-step hooks.
    virtual void physicsStep(float) {}
    // Phase 3: after the every-frame hooks, before tweens (audio play heads, animators).
    virtual void afterUpdate() {}
    // Phase 7: render.
    virtual void render() {}
    // Phase 8: end of frame, after destruction.
    virtual void endFrame() {}
};

}  // namespace engine
