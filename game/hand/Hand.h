#pragma once
// A hand model of a heist level: names the parts the controller takes over when the
// model is worn.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "game/hand/Anchor.h"

class Hand : public engine::Component {
public:
    engine::Ref<engine::Object> pointRay;
    engine::Ref<engine::Object> spiderRope;
    engine::Ref<Anchor> spiderRopeCatchPoint;
    engine::Ref<engine::Object> jointHand;

    template <class F>
    void fields(F& f) {
        f("pointRay", pointRay);
        f("spiderRope", spiderRope);
        f("spiderRopeCatchPoint", spiderRopeCatchPoint);
        f("jointHand", jointHand);
    }
};
