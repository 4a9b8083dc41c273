#pragma once
// An engine service that takes part in the frame (input, physics, audio, rendering).
// Systems are made on first use by World::system<T>() and live as long as the world.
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
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
};

}  // namespace engine
