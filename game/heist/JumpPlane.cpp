/*
 * Animates the pad for whatever enters its trigger, but launches only objects that carry an Item.
 */
#include "game/heist/JumpPlane.h"

#include "engine/core/ComponentRegistry.h"
#include "game/heist/Item.h"
#include "game/sound/SoundBoard.h"
#include "game/sound/Sounds.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(JumpPlane) {}

void JumpPlane::onTriggerEnter(engine::Collider& other) {
    if (mAnimator) mAnimator->setTrigger("Jump");
    engine::Object& o = other.object();
    if (!o.getComponent<Item>()) return;
    Moments::Play(world(), Moment::PadLaunch, object().position() + engine::Vec3(0, 0.1f, 0));
    engine::Rigidbody* body = o.getComponent<engine::Rigidbody>();
    if (!body) body = other.attachedRigidbody();
    // An item without a body has nothing to throw.
    if (!body) return;
    // Clearing the velocity keeps the landing speed out of the throw. A level pad facing +z then
    // gives an impulse of (0, 7, 7).
    body->setVelocity({0, 0, 0});
    body->addImpulse(LaunchImpulse(object().forward()));
}
