#pragma once
// A trap of the course (the saws): kills whatever it touches and stays armed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

namespace engine {
class AudioSource;
}

class TrapObject : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;

    template <class F>
    void fields(F& f) {
        f("audioSource", audioSource);
    }

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static constexpr float kShakeAmplitude = 0.2f;
    static constexpr float kShakeTime = 0.4f;
};
