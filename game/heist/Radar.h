#pragma once
// An alarm beam: whoever walks into it gets the thief caught.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/Collider.h"

class Radar : public engine::Component {
public:
    engine::Ref<engine::Animator> mAnimator;

    template <class F>
    void fields(F& f) {
        f("mAnimator", mAnimator);
    }

    void onTriggerEnter(engine::Collider& other) override;
};
