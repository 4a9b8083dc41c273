/*
 * Sends a body and a rope out together. While pressed, update casts a ray through the finger and
 * keeps the latest hit in hitPoint; the release passes that point to ThrowSpiderRope, which starts
 * one tween for the rope and one for the body. Either they run to their ends and go back, or
 * OnRopeImpact stops both and chooses between a take and an empty return. isThrowing refuses new
 * presses until the rope or the body is back.
 */
#include "game/hand/PlayerControl_2.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/tween/Tweens.h"
#include "game/hand/HandRules.h"
#include "game/moments/MomentLog.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"

using engine::Vec3;

REGISTER_COMPONENT(PlayerControl_2) {
    t.method("OnPointerDown", &PlayerControl_2::OnPointerDown);
    t.method("OnPointerUp", &PlayerControl_2::OnPointerUp);
    t.method("OnPointerCancel", &PlayerControl_2::OnPointerCancel);
    t.method("OnRopeImpact", &PlayerControl_2::OnRopeImpact);
    t.method("TakeItem", &PlayerControl_2::TakeItem);
}

void PlayerControl_2::start() {
    // Here originPoint is the body's local resting place, not a finger position. It is read once,
    // before a throw moves the body, and bodyBack returns there.
    if (player) originPoint = player->localPosition();
    if (player) MomentLog::Of(world()).hand = player;
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->onImpact = [this] { OnRopeImpact(); };
}

void PlayerControl_2::faceTowards(const Vec3& point) {
    const Vec3 d = point - object().position();
    // A point at the hand's own position gives no direction, so the rotation stays as it is.
    if (glm::length(d) > 1e-6f) object().setRotation(engine::lookRotation(d));
}

void PlayerControl_2::OnPointerDown() { hand::press(isThrowing, isPressed, crossHair.get()); }

void PlayerControl_2::update() {
    if (!isPressed || !mCamera) return;
    const engine::Vec2 pointer = world().system<engine::Input>().pointerPosition();
    const engine::ScreenRay ray = mCamera->screenPointToRay(pointer);
    auto hit = world().system<engine::PhysicsWorld>().raycast(ray.origin, ray.direction, maxRaycast, layer,
                                                              engine::QueryTriggers::Ignore);
    if (!hit) {
        // hitPoint is not touched, so a release while the finger is off the scene throws at the
        // last point that was hit.
        hand::collapseAim(crossHair.get(), line.get());
        return;
    }
    if (line) {
        line->setPosition(0, object().position());
        line->setPosition(1, hit->point);
    }
    if (crossHair) {
        crossHair->setPosition(hit->point);
        // An earlier frame without a hit may have hidden it during this same press.
        crossHair->setActive(true);
    }
    hitPoint = hit->point;
    faceTowards(hitPoint);
}

void PlayerControl_2::OnPointerUp() {
    if (hand::release(isThrowing, isPressed, crossHair.get(), line.get())) startSequence(ThrowSpiderRope(hitPoint));
}

void PlayerControl_2::OnPointerCancel() { hand::cancel(isPressed, crossHair.get(), line.get()); }

void PlayerControl_2::bodyBack() {
    if (!player) return;
    world().tweens.localMove(*player, originPoint, hand::kBackTime).onComplete([this] {
        isThrowing = false;
        if (mAnimator) mAnimator->setTrigger("Idle");
    });
}

// The point comes by value because the sequence outlives the call: it is still needed after the
// wait, whatever hitPoint holds by then.
engine::Sequence PlayerControl_2::ThrowSpiderRope(Vec3 p) {
    isThrowing = true;
    if (mAnimator) mAnimator->setTrigger("Action");
    co_await engine::wait(hand::kThrowDelay);
    faceTowards(p);
    if (spiderRopeCatchPoint) {
        // Armed afresh for every throw: the catch point only re-arms when enabled.
        spiderRopeCatchPoint->setEnabled(false);
        spiderRopeCatchPoint->setEnabled(true);
        spiderRopeCatchPoint->setColliderEnabled(true);
    }
    // The body flies out with the rope: the throw is heard like the hand's.
    SoundBoard::Play(Sounds::kRope);
    auto& tweens = world().tweens;
    if (spiderRope) {
        // A point 5 units from the rope gives a z scale of 6. The body's move takes the same 0.5
        // seconds but ends at the point itself.
        tweens.scaleAxis(*spiderRope, hand::kRopeAxis, kReach * glm::length(p - spiderRope->position()), hand::kReachTime)
            .onComplete([this] {
                if (spiderRopeCatchPoint && spiderRopeCatchPoint->target) return;
                SoundBoard::Play(Sounds::kReel);
                world().tweens.scaleAxis(*spiderRope, hand::kRopeAxis, 1, hand::kBackTime).onComplete([this] { isThrowing = false; });
                hand::checkWinLose();
            });
    }
    if (player) {
        tweens.move(*player, p, hand::kReachTime).onComplete([this] {
            if (target) return;
            bodyBack();
            hand::checkWinLose();
        });
    }
}

void PlayerControl_2::OnRopeImpact() {
    auto& tweens = world().tweens;
    // Both outward tweens must stop before the return tweens below take over the same scale and
    // position.
    if (spiderRope) tweens.kill(*spiderRope);
    if (player) tweens.kill(*player);
    Item* caught = spiderRopeCatchPoint ? spiderRopeCatchPoint->target.get() : nullptr;
    if (caught && caught->typeItem == TypeItem::Take) {
        target = caught;
        TakeItem();
        return;
    }
    // Scenery, walls and fixed items: everything goes back and the rope rests short.
    hand::clearTargets(target, spiderRopeCatchPoint.get());
    SoundBoard::Play(Sounds::kReel);
    if (spiderRope) tweens.scaleAxis(*spiderRope, hand::kRopeAxis, 0, hand::kBackTime).onComplete([this] { isThrowing = false; });
    bodyBack();
    hand::checkWinLose();
}

void PlayerControl_2::TakeItem() {
    hand::answerTake(world(), nullptr, target);
    SoundBoard::Play(Sounds::kReel);
    // Off while the item comes back, so the rope does not catch another; the next throw enables it
    // again.
    if (spiderRopeCatchPoint) spiderRopeCatchPoint->setColliderEnabled(false);
    if (target) target->Taked(spiderRopeCatchPoint.get(), true);
    bodyBack();
    if (!spiderRope) return;
    // Delivery waits for the rope's return, so target stays set for these 0.5 seconds. The rope
    // ends at scale 1 here, against 0 after an empty impact.
    world().tweens.scaleAxis(*spiderRope, hand::kRopeAxis, 1, hand::kBackTime).onComplete([this] {
        isThrowing = false;
        hand::deliver(target, spiderRopeCatchPoint.get());
    });
}
