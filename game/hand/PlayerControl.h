#pragma once
// The hand of a heist level. Dragging turns it (0.15 degree per pixel) and aims;
// releasing throws the rope, or the fist for the powered variants; the catch point
// reports what it touched and the hand takes it back, flies to it or retracts.
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/core/time/Sequence.h"
#include "game/hand/Anchor.h"
#include "game/hand/TypeHand.h"
#include "game/heist/LevelHand.h"
#include "game/heist/MissionItem.h"

class PlayerControl : public engine::Component, public LevelHand {
public:
    engine::Ref<engine::Animator> handAnimator;
    engine::Ref<engine::Object> pointRay;
    engine::Ref<engine::Object> spiderRope;
    engine::Ref<Anchor> spiderRopeCatchPoint;
    engine::Vec3 pointAim{0, 0, 0};
    float maxRaycast = 40;
    bool isThrowing = false;
    engine::Ref<engine::Object> mCamera;
    engine::Ref<MissionItem> target;
    engine::LayerMask layer;
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Object> crossHair;
    bool isPressed = false;
    engine::Vec3 originPoint{0, 0, 0};
    engine::Vec3 newPoint{0, 0, 0};
    engine::Ref<engine::AudioSource> takeItemSound;
    engine::Vec3 origin{0, 0, 0};
    engine::Vec3 originHand{0, 0, 0};
    engine::Ref<engine::Object> currentSkin;
    std::vector<engine::Ref<engine::Object>> listSkins;
    TypeHand typeHand = TypeHand::Normal;
    engine::Ref<engine::Object> jointHand;
    engine::Prefab fireEffect;

    template <class F>
    void fields(F& f) {
        f("handAnimator", handAnimator);
        f("pointRay", pointRay);
        f("spiderRope", spiderRope);
        f("spiderRopeCatchPoint", spiderRopeCatchPoint);
        f("pointAim", pointAim);
        f("maxRaycast", maxRaycast);
        f("isThrowing", isThrowing);
        f("mCamera", mCamera);
        f("target", target);
        f("layer", layer);
        f("line", line);
        f("crossHair", crossHair);
        f("isPressed", isPressed);
        f("originPoint", originPoint);
        f("newPoint", newPoint);
        f("takeItemSound", takeItemSound);
        f("origin", origin);
        f("originHand", originHand);
        f("currentSkin", currentSkin);
        f("listSkins", listSkins);
        f("typeHand", typeHand);
        f("jointHand", jointHand);
        f("fireEffect", fireEffect);
    }

    void start() override;
    void update() override;

    void OnPointerDown();
    void OnPointerUp();
    // The press was taken away: the aim ends, nothing is thrown.
    void OnPointerCancel();
    // The rope's and the fist's ways through the one throw flow (throwPart, impact,
    // take, flyToWall); the variant picks one of them in LoadCurrentSkin.
    engine::Sequence ThrowSpiderRope();
    engine::Sequence ThrowIronManHand();
    void OnRopeImpact();
    void OnRopeImpactIronMan();
    void TakeItem();
    void TakeItemHandIronMan();
    void FlyToItem();
    void FlyToItemHandIron();

    // The slide-in at level start; play is Running once the hand is in place.
    void StartGame() override;
    // The advance through the door once a run level's goal line is reached.
    void RunToDoor() override;
    float courseDepth() const override { return object().position().z; }
    engine::Vec3 ahead(float distance) const override {
        return object().position() + object().forward() * distance;
    }
    void LoadCurrentSkin();

    // The variant a worn skin's name gives; `fallback` for every other name.
    static TypeHand VariantOf(const std::string& skinName, TypeHand fallback);
    // The powered hands (IronMan, Deadpool) throw the fist; the others the rope.
    static bool ThrowsFist(TypeHand variant);
    // One drag angle limited as the hand allows: (45, 180) gives 45, below -45 or
    // in (180, 315) gives -45, anything else stays.
    static float ClampAim(float degrees);

    static constexpr float kDegreesPerPixel = 0.15f;
    static constexpr float kStepBack = 3;
    static constexpr float kSlideTime = 0.4f;
    static constexpr float kMissDistance = 10;
    static constexpr float kWallPathTime = 1;
    static constexpr float kFallTime = 0.3f;
    static constexpr float kDoorRun = 3;
    static constexpr float kDoorTime = 3;
    static constexpr float kBurnDrop = 0.3f;
    static constexpr float kLandShake = 0.08f;
    static constexpr float kLandShakeTime = 0.3f;

private:
    engine::Vec3 pointerPosition() const;
    void hideRope();
    void showRope();
    // The catch point's impacts go to the rope's or the fist's handling.
    void listenForImpact(bool byFist);
    // What a throw sends out: the rope or the fist (jointHand); null when the model has none.
    engine::Object* part(bool byFist) const;
    // A throw the hand model has no part for: it ends at once, so the hand stays playable.
    void dropThrow(const char* missingPart);
    engine::Sequence throwPart(bool byFist);
    // The rope shrinks back, or the fist returns and idles; then `then`.
    void callBack(bool byFist, std::function<void()> then);
    // Nothing to take or fly to: the part comes back and the level may be decided.
    void missed(bool byFist);
    void impact(bool byFist);
    void take(bool byFist);
    void takeAs(TypeHand variant);
    void attachCamera();
    void detachCamera();
    void flyToWall(bool byFist);
    // The scene's own take sound, or the board's, and a burst at the item.
    // The reel of a rope coming back, or the softer whoosh of a returning fist.
    void playBackSound(bool byFist);

    engine::Ref<engine::Object> cameraParent_;
};
