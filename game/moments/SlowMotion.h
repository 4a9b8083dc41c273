#pragma once
// The winning catch seen slowly: game time runs at a fraction for a few frames and
// comes back to full speed. It counts frames, not seconds, so a replay slows exactly
// as the first run did, and the scene change that follows waits in game time as ever.
#include "engine/core/Component.h"

namespace engine {
class World;
}

class SlowMotion : public engine::Component {
public:
    static constexpr float kScale = 0.3f;
    static constexpr int kFrames = 36;  // 0.6 s at 60 frames a second

    static void Start(engine::World& world);

    void update() override;
    void onDestroy() override;

private:
    int left_ = kFrames;
};
