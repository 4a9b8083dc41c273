#pragma once
// The player's comfort settings, kept in the settings store with the rest of their
// settings, and the gates the game's moments ask before they move or flash:
//   "ReducedMotion" (int, default 0): 1 = no camera shake, no slow motion, no flashes;
//   "Captions" (int, default 0): 1 = the sounds that carry meaning are written on screen;
//   "Vibration" (int, default 0): 1 = takes, stuns, hits and red light are felt;
//   "MusicVolume", "EffectsVolume" (int, percent, default 100).
// Absent keys read as their defaults, so a player who never opens the panel plays as
// before. The flash limit holds for everybody.
//
//   if (GameSettings::Of(world()).MayShake()) CameraShake::Start(...);
//   if (GameSettings::Of(world()).TakeFlash()) { ... start the flash ... }
#include "engine/core/System.h"
#include "game/core/FlashBudget.h"

namespace engine {
class World;
class SettingsStore;
}  // namespace engine

class GameSettings : public engine::System {
public:
    static constexpr const char* KEY_REDUCED_MOTION = "ReducedMotion";
    static constexpr const char* KEY_CAPTIONS = "Captions";
    static constexpr const char* KEY_VIBRATION = "Vibration";
    static constexpr const char* KEY_MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* KEY_EFFECTS_VOLUME = "EffectsVolume";

    // The world's settings, set up on first use.
    static GameSettings& Of(engine::World& world);
    explicit GameSettings(engine::World& world) : world_(world) {}

    bool ReducedMotion() const;
    bool Captions() const;
    bool Vibration() const;
    // 0 to 1.
    float MusicVolume() const;
    float EffectsVolume() const;

    // Gives the sound system the saved music and effects volumes (at boot).
    void ApplyVolumes();
    // Each writes its key and flushes the store; a volume is heard at once.
    void SetReducedMotion(bool on);
    void SetCaptions(bool on);
    void SetVibration(bool on);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);

    // What the player feels, when they asked for vibration.
    enum class Feel { Take, Stun, Hit, RedLight };
    void Vibrate(Feel feel);

    // The gates.
    bool MayShake() const { return !ReducedMotion(); }
    bool MaySlowMotion() const { return !ReducedMotion(); }
    // Whether a flash may start now, without counting it.
    bool MayFlash(int flashes = 1) const;
    // True, and counted against the limit, when a flash may start now; a caller that
    // gets false leaves its flash out. A moment that brightens and darkens more than
    // once (a glow, then a ring) asks for as many.
    bool TakeFlash(int flashes = 1);

private:
    engine::SettingsStore& store() const;
    void setFlag(const char* key, bool on);
    float percent(const char* key) const;
    void setPercent(const char* key, float volume);

    engine::World& world_;
    FlashBudget flashes_;
};
