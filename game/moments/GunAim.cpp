/*
 * Turns a gun's head from its old direction to its rest pose and holds back the bullet's model
 * until the turn is done. Start sets or restarts the turn on a head, update eases it by age, and
 * finish shows the model and fires the muzzle flash once.
 */
#include "game/moments/GunAim.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(GunAim) {}

GunAim& GunAim::Start(engine::Object& head, const engine::Quat& was, engine::Object* model, float muzzle) {
    auto* aim = head.getComponent<GunAim>();
    if (!aim) aim = head.addComponent<GunAim>();
    // A second shot before the first was seen: that bullet shows now.
    if (aim->model_ && aim->model_.get() != model) aim->model_->setActive(true);
    const engine::Object* gun = head.parent();
    const engine::Quat gunNow = gun ? gun->rotation() : engine::Quat(1, 0, 0, 0);
    // The old world rotation is restated relative to the gun, which has already turned; easing
    // this to identity therefore ends with the head aligned to the gun.
    aim->from_ = glm::inverse(gunNow) * was;
    aim->model_ = model;
    aim->muzzle_ = muzzle;
    aim->age_ = 0;
    head.setLocalRotation(aim->from_);
    if (model) model->setActive(false);
    return *aim;
}

void GunAim::update() {
    if (!turning()) return;
    age_ += deltaTime();
    const float t = std::min(1.0f, age_ / kTurn);
    // Quick, then settling: the swing of something heavy.
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    object().setLocalRotation(glm::slerp(from_, engine::Quat(1, 0, 0, 0), eased));
    if (!turning()) finish();
}

void GunAim::finish() {
    object().setLocalRotation(engine::Quat(1, 0, 0, 0));
    if (model_) model_->setActive(true);
    model_.reset();
    engine::Object& head = object();
    Moments::MuzzleFlash(world(), head.position() + head.forward() * muzzle_);
}
