/*
 * Ties a mute toggle to the master volume and the stored mute flag. At start the flag sets the
 * toggle; each later change is applied to the volume and saved at once.
 */
#include "game/screens/ToogleSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Constant.h"

REGISTER_COMPONENT(ToogleSound) { t.method("OnToogleChange", &ToogleSound::OnToogleChange); }

void ToogleSound::start() {
    if (!toggleOff) return;
    // Restoring the saved state raises no change event, so nothing is written back.
    toggleOff->setIsOnWithoutNotify(world().system<engine::SettingsStore>().getInt(Constant::KEY_MUTE, 0) > 0);
    // The toggle may outlive this component, so the listener tests its reference before calling.
    engine::Ref<ToogleSound> self(this, lifeToken());
    toggleOff->onValueChanged.addListener([self](bool off) {
        if (self) self->OnToogleChange(!off);
    });
}

void ToogleSound::OnToogleChange(bool soundOn) {
    world().system<engine::Audio>().setMasterVolume(soundOn ? 1.0f : 0.0f);
    auto& store = world().system<engine::SettingsStore>();
    store.setInt(Constant::KEY_MUTE, soundOn ? 0 : 1);
    store.flush();
}
