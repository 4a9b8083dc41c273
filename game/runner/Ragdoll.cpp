/*
 * Poses a ragdoll like the runner it replaces, gives one cry and passes pushes on to its hip body.
 * Enabling it does the posing and the cry. The force methods act on hipRigid alone and do nothing
 * without it.
 */
#include "game/runner/Ragdoll.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/sound/SoundBoard.h"

REGISTER_COMPONENT(Ragdoll) {
    t.method("PlaySoundFalling", &Ragdoll::PlaySoundFalling);
    // AddForce is overloaded, so the cast picks the float version; the bare name would be
    // ambiguous here.
    t.method("AddForce", static_cast<void (Ragdoll::*)(float)>(&Ragdoll::AddForce));
}

void Ragdoll::onEnable() {
    // Bones pair up by index, and extras in the longer list keep their own pose.
    const size_t n = std::min(mainBones.size(), ragdollBones.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Object* from = mainBones[i].get();
        engine::Object* to = ragdollBones[i].get();
        if (!from || !to) continue;
        to->setLocalPosition(from->localPosition());
        to->setLocalRotation(from->localRotation());
    }
    if (audioSource && !clipsDie.empty()) {
        // The upper bound is the last index: three clips ask for a draw from 0 to 2.
        const int i = world().random.range(0, int(clipsDie.size()) - 1);
        audioSource->setClip(clipsDie[size_t(i)]);
        audioSource->play();
        // A source on a child of the ragdoll is not enabled yet while the ragdoll is
        // (children wake after their parent), so it cannot start: the board cries instead.
        if (!audioSource->isPlaying() && clipsDie[size_t(i)])
            SoundBoard::Play(clipsDie[size_t(i)]->name(), audioSource->volume());
    }
}

void Ragdoll::AddForceExplosion(float _force, engine::Vec3 _center) {
    if (hipRigid) hipRigid->addExplosionImpulse(_force, _center, kExplosionRadius, kExplosionUpwards);
}

void Ragdoll::AddForce(float force) {
    // A positive force pushes against the object's right axis, to its own left.
    if (hipRigid) hipRigid->addImpulse(-force * object().right());
}

void Ragdoll::AddForce(engine::Vec3 _dir) {
    if (hipRigid) hipRigid->addImpulse(_dir);
}

void Ragdoll::PlaySoundFalling() {
    if (soundFalling) soundFalling->play();
}
