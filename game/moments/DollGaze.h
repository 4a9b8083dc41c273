#pragma once
// The doll's turn seen: the head sways through its half turn as it comes round, and its
// eyes burn red for as long as it watches the runners.
#include "engine/core/Component.h"

namespace engine {
class Object;
}

class DollGaze : public engine::Component {
public:
    static constexpr float kTilt = 14;  // degrees at the middle of the turn

    // On the doll's turning part (the node under its head that carries the face);
    // `watching`: it turns to face the runners.
    static DollGaze& Start(engine::Object& turn, float time, bool watching);

    void update() override;
    bool watching() const { return watching_; }

private:
    void eyes(bool red);

    float time_ = 0.5f;
    float age_ = 0;
    bool watching_ = false;
};
