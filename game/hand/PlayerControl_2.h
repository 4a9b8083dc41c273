#pragma once
// The simpler hand controller: the finger points straight at the scene through the
// camera, and on release the body flies along the rope to what it points at, then
// comes back, with the item when the rope caught one.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/core/time/Sequence.h"
#include "game/hand/Anchor.h"
#include "game/hand/TypeHand.h"
#include "game/heist/MissionItem.h"

class PlayerControl_2 : public engine::Component {
public:
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::Object> player;
    engine::Ref<MissionItem> target;
    engine::Ref<engine::Animator> mAnimator;
    engine::LayerMask layer;
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Object> crossHair;
    bool isPressed = false;
    engine::Vec3 originPoint{0, 0, 0};
    engine::Vec3 hitPoint{0, 0, 0};
    TypeHand typeHand = TypeHand::Normal;
    bool isThrowing = false;
    // A default rather than a fixed value: a visitor of fields() receives it by reference and can
    // replace it.
    float maxRaycast = 40;
    engine::Ref<engine::Object> spiderRope;
    engine::Ref<Anchor> spiderRopeCatchPoint;

    // All fifteen data members are listed here; a new one stays invisible to visitors until it
    // gets a line of its own.
    template <class F>
    void fields(F& f) {
        f("mCamera", mCamera);
        f("player", player);
        f("target", target);
        f("mAnimator", mAnimator);
        f("layer", layer);
        f("line", line);
        f("crossHair", crossHair);
        f("isPressed", isPressed);
        f("originPoint", originPoint);
        f("hitPoint", hitPoint);
        f("typeHand", typeHand);
        f("isThrowing", isThrowing);
        f("maxRaycast", maxRaycast);
        f("spiderRope", spiderRope);
        f("spiderRopeCatchPoint", spiderRopeCatchPoint);
    }

    void start() override;
    void update() override;

    void OnPointerDown();
    void OnPointerUp();
    // The press was taken away: the aim ends, nothing is thrown.
    void OnPointerCancel();
    engine::Sequence ThrowSpiderRope(engine::Vec3 point);
    void OnRopeImpact();
    void TakeItem();

    static constexpr float kReach = 1.2f;

private:
    void faceTowards(const engine::Vec3& point);
    void bodyBack();
};
