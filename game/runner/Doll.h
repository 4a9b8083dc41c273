#pragma once
// The doll at the end of the course: faces away and sings during green, turns round
// to watch the runners during red.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

namespace engine {
class AudioSource;
class Animator;
}  // namespace engine

class Doll : public engine::Component {
public:
    engine::Ref<engine::Object> head;
    engine::Ref<engine::AudioSource> audioSource;
    bool isCloseEyes = true;
    engine::Ref<engine::Animator> mAnimator;

    template <class F>
    void fields(F& f) {
        f("head", head);
        f("audioSource", audioSource);
        f("isCloseEyes", isCloseEyes);
        f("mAnimator", mAnimator);
    }

    // Half a turn of the head from wherever it points now.
    void RotateHead();

    static constexpr float kTurnDuration = 0.5f;
};
