#pragma once
// An engine service that takes part in the frame (input, physics, audio, rendering).
// Systems are installed when the world is set up and live as long as it; the order
// they are installed in is their order within each phase.
namespace engine {

class System {
public:
    virtual ~System() = default;
    // 1. Input is polled.
    virtual void pollInput() {}
    // 2. One fixed step, after the components' physics-step hooks.
    virtual void physicsStep(float) {}
    // After the every-frame hooks, before tweens (audio play heads, animators).
    virtual void afterUpdate() {}
    // 7. Render.
    virtual void render() {}
    // 8. End of frame, after destruction.
    virtual void endFrame() {}
};

}  // namespace engine
