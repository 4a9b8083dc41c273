/*
 * Moves one of the two volumes in tenths and shows it as a bar and a percentage. No copy is kept
 * here: SetVolume writes to GameSettings, and Show reads the value back from there.
 */
#include "game/screens/VolumeControl.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(VolumeControl) {
    t.method("Louder", &VolumeControl::Louder);
    t.method("Quieter", &VolumeControl::Quieter);
}

void VolumeControl::start() {
    // music() takes any name but "music" for effects, so a misspelt group would quietly drive the
    // wrong volume without this check.
    if (group != "music" && group != "effects") {
        engine::Log::error("VolumeControl on " + object().name + ": group \"" + group + "\" is not music or effects");
        setEnabled(false);
        return;
    }
    Show();
}

float VolumeControl::Volume() const {
    const GameSettings& s = GameSettings::Of(world());
    return music() ? s.MusicVolume() : s.EffectsVolume();
}

void VolumeControl::SetVolume(float volume) {
    GameSettings& s = GameSettings::Of(world());
    if (music()) s.SetMusicVolume(volume);
    else s.SetEffectsVolume(volume);
    Show();
}

// Steps land on whole tenths, whatever the saved percentage was.
void VolumeControl::Louder() { SetVolume(std::floor(Volume() / kStep + 1.001f) * kStep); }
void VolumeControl::Quieter() { SetVolume(std::ceil(Volume() / kStep - 1.001f) * kStep); }

void VolumeControl::Show() {
    const float v = Volume();
    if (bar) bar->setValue(v);
    if (label) label->setText(std::to_string(int(std::lround(v * 100))) + "%");
}
