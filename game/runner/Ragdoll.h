#pragma once
// The body a runner leaves behind: bones with their own physics bodies and joints that
// take the runner's pose of the moment of death, cry out and, after a blast, fly.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

namespace engine {
class Rigidbody;
class AudioSource;
}  // namespace engine

class Ragdoll : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> mainBones;
    std::vector<engine::Ref<engine::Object>> ragdollBones;
    engine::Ref<engine::Rigidbody> hipRigid;
    std::vector<engine::Ref<engine::Object>> listSkins;
    engine::Ref<engine::Object> currentSkin;
    engine::Ref<engine::AudioSource> soundFalling;
    std::vector<engine::AudioClipRef> clipsDie;
    engine::Ref<engine::AudioSource> audioSource;

    template <class F>
    void fields(F& f) {
        f("mainBones", mainBones);
        f("ragdollBones", ragdollBones);
        f("hipRigid", hipRigid);
        f("listSkins", listSkins);
        f("currentSkin", currentSkin);
        f("soundFalling", soundFalling);
        f("clipsDie", clipsDie);
        f("audioSource", audioSource);
    }

    void onEnable() override;

    void AddForceExplosion(float _force, engine::Vec3 _center);
    void AddForce(float force);
    void AddForce(engine::Vec3 _dir);
    void PlaySoundFalling();

    // Reach of the blast impulse and how far below its centre it is taken.
    static constexpr float kExplosionRadius = 10;
    static constexpr float kExplosionUpwards = 0.1f;
};
