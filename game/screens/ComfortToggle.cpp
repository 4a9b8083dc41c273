/*
 * Ties a toggle to the one game setting named by its key. Start checks the key, loads the saved
 * value into the toggle and then listens for flips, which go through OnToggleChange to the
 * matching setter. Settings are looked up anew from the world each time.
 */
#include "game/screens/ComfortToggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(ComfortToggle) { t.method("OnToggleChange", &ComfortToggle::OnToggleChange); }

namespace {

bool known(const std::string& key) {
    return key == GameSettings::KEY_REDUCED_MOTION || key == GameSettings::KEY_CAPTIONS ||
           key == GameSettings::KEY_VIBRATION;
}

}  // namespace

void ComfortToggle::start() {
    if (!known(key)) {
        engine::Log::error("ComfortToggle on " + object().name + ": \"" + key +
                           "\" is not ReducedMotion, Captions or Vibration");
        setEnabled(false);
        return;
    }
    if (!toggle) return;
    const GameSettings& s = GameSettings::Of(world());
    // Vibration needs no test of its own, since known() has already turned away other keys.
    const bool on = key == GameSettings::KEY_REDUCED_MOTION ? s.ReducedMotion()
                    : key == GameSettings::KEY_CAPTIONS     ? s.Captions()
                                                            : s.Vibration();
    // Set silently, so that showing the saved value is not taken for a flip by the toggle's
    // listeners.
    toggle->setIsOnWithoutNotify(on);
    // The listener is held by the toggle, so it checks this reference before calling back into the
    // component.
    engine::Ref<ComfortToggle> self(this, lifeToken());
    toggle->onValueChanged.addListener([self](bool value) {
        if (self) self->OnToggleChange(value);
    });
}

void ComfortToggle::OnToggleChange(bool on) {
    GameSettings& s = GameSettings::Of(world());
    if (key == GameSettings::KEY_REDUCED_MOTION) s.SetReducedMotion(on);
    else if (key == GameSettings::KEY_CAPTIONS) s.SetCaptions(on);
    else if (key == GameSettings::KEY_VIBRATION) s.SetVibration(on);
}
