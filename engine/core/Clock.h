#pragma once
// Game time: the only clock the game reads.
namespace engine {

class Clock {
public:
    static constexpr double kFixedStep = 0.02;

    double time = 0;          // seconds of game time since the world began
    float deltaTime = 0;      // scaled length of the current frame
    float unscaledDeltaTime = 0;
    double fixedTime = 0;     // time reached by the fixed physics steps
    float timeScale = 1;
    int targetFrameRate = 60;
    long long frameCount = 0;
    // Headless frames advance this fixed step.
    double headlessStep = 1.0 / 60.0;
    // When set, time is a whole number of steps, with no drift from summing; after
    // frames of another time scale it counts on from the step nearest where they left it.
    bool lockstep = false;
    long long lockstepFrame = 0;
    // True while the components' physics-step hooks run (their step is kFixedStep long).
    bool inFixedStep = false;
};

}  // namespace engine
