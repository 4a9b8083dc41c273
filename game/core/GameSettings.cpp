/*
 * Turns stored settings into answers for the game, reading the store at every call so that no
 * second copy of a setting is kept here. Setters write and flush; the volume setters then go
 * through ApplyVolumes, which hands both groups to the audio system. The flash gates combine the
 * reduced-motion setting with one flash budget held by this object.
 */
#include "game/core/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Vibration.h"
#include "engine/store/SettingsStore.h"

GameSettings& GameSettings::Of(engine::World& world) {
    // Looking before installing lets every caller in a world share one instance, and so one flash
    // budget.
    if (GameSettings* s = world.findSystem<GameSettings>()) return *s;
    return world.installSystem(std::make_unique<GameSettings>(world));
}

engine::SettingsStore& GameSettings::store() const { return world_.system<engine::SettingsStore>(); }

bool GameSettings::ReducedMotion() const { return store().getInt(KEY_REDUCED_MOTION, 0) > 0; }
bool GameSettings::Captions() const { return store().getInt(KEY_CAPTIONS, 0) > 0; }
bool GameSettings::Vibration() const { return store().getInt(KEY_VIBRATION, 0) > 0; }

float GameSettings::percent(const char* key) const {
    // Clamps what was stored, so 250 reads as 1.0 and -5 as 0.
    return float(std::clamp(store().getInt(key, 100), 0, 100)) / 100.0f;
}

float GameSettings::MusicVolume() const { return percent(KEY_MUSIC_VOLUME); }
float GameSettings::EffectsVolume() const { return percent(KEY_EFFECTS_VOLUME); }

void GameSettings::setFlag(const char* key, bool on) {
    store().setInt(key, on ? 1 : 0);
    store().flush();
}

void GameSettings::setPercent(const char* key, float volume) {
    // Rounds instead of cutting off: 0.456 is saved as 46, not 45, and 1.7 is clamped to 100.
    store().setInt(key, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)));
    store().flush();
}

void GameSettings::SetReducedMotion(bool on) { setFlag(KEY_REDUCED_MOTION, on); }
void GameSettings::SetCaptions(bool on) { setFlag(KEY_CAPTIONS, on); }
void GameSettings::SetVibration(bool on) { setFlag(KEY_VIBRATION, on); }
void GameSettings::SetMusicVolume(float volume) {
    setPercent(KEY_MUSIC_VOLUME, volume);
    ApplyVolumes();
}

void GameSettings::SetEffectsVolume(float volume) {
    setPercent(KEY_EFFECTS_VOLUME, volume);
    ApplyVolumes();
}

void GameSettings::ApplyVolumes() {
    auto& audio = world_.system<engine::Audio>();
    audio.setGroupVolume(engine::AudioGroup::Music, MusicVolume());
    audio.setGroupVolume(engine::AudioGroup::Effects, EffectsVolume());
}

bool GameSettings::MayFlash(int flashes) const {
    return !ReducedMotion() && flashes_.allows(world_.clock.time, flashes);
}

// With reduced motion on, the short circuit skips take, so a refused flash is not counted.
bool GameSettings::TakeFlash(int flashes) { return !ReducedMotion() && flashes_.take(world_.clock.time, flashes); }

void GameSettings::Vibrate(Feel feel) {
    if (!Vibration()) return;
    // Short for the good news, long and strong for the bad.
    struct Pulse { float seconds, strength; };
    // Hit has no test of its own and falls through to the last, strongest pulse.
    const Pulse p = feel == Feel::Take       ? Pulse{0.04f, 0.5f}
                    : feel == Feel::Stun     ? Pulse{0.08f, 0.7f}
                    : feel == Feel::RedLight ? Pulse{0.15f, 0.8f}
                                             : Pulse{0.3f, 1.0f};
    if (auto* v = world_.findSystem<engine::Vibration>()) v->pulse(p.seconds, p.strength);
}
