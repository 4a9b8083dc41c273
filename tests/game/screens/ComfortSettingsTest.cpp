/*
 * Boots the whole game from a prepared settings store and checks that the player's comfort choices
 * reach the store, the audio system, the panel's labels and the play of a runner level. Each test
 * builds a Booted, which writes and flushes its values before the boot, so that the game finds
 * them at start-up as it would saved ones. Most choices are made by clicking controls by name,
 * which takes the same input path as a player's click. The red light test sets its choices through
 * GameSettings instead, then plays on until the light changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Vibration.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameSettings.h"
#include "game/runner/GreenLightRedLight.h"
#include "game/level/Captions.h"
#include "tests/game/core/GameFixture.h"

namespace {

struct Booted : GameFixture {
    explicit Booted(int level = 1, const std::string& seed = "") {
        store().setInt("Level", level);
        // The first-level hints are not what these tests look at.
        store().setInt("HintThrow", 1);
        store().setInt("HintRun", 1);
        // Despite its name, seed is a store key, not a random seed: that key is saved as 40, which
        // should come back as a group volume of 0.4.
        if (!seed.empty()) store().setInt(seed, 40);
        store().flush();
        // A gtest ASSERT cannot be used in a constructor, so the result is kept and each test
        // asserts it first.
        booted = boot();
    }
    void click(const std::string& name) {
        // The click gets two frames to take effect before the caller looks at anything.
        world.system<engine::Input>().click(name);
        step();
        step();
    }
    std::string text(const std::string& name) {
        const engine::Object* o = world.find(name);
        // A missing object yields a text that names it, so a failed comparison shows which label
        // was absent. An object that is found must carry a Text.
        return o ? o->getComponent<engine::ui::Text>()->text : "(no " + name + ")";
    }
    engine::Audio& audio() { return world.system<engine::Audio>(); }
    bool booted = false;
};

}  // namespace

TEST(ComfortSettings, ThePanelSetsEachVolumeApartAndTheSwitchStillMutesAll) {
    Booted f;
    ASSERT_TRUE(f.booted);
    f.click("SettingsButton");
    // Volumes move in steps of 10 from 100, so three presses give 70. Twelve presses on the
    // effects go two past the bottom; the value has to stop at 0 for the single step up to give 10
    // rather than -10.
    for (int i = 0; i < 3; ++i) f.click("MusicQuieter");
    for (int i = 0; i < 12; ++i) f.click("EffectsQuieter");
    f.click("EffectsLouder");
    EXPECT_EQ(f.store().getInt(GameSettings::KEY_MUSIC_VOLUME, -1), 70);
    EXPECT_EQ(f.store().getInt(GameSettings::KEY_EFFECTS_VOLUME, -1), 10) << "down to nothing and one step up";
    EXPECT_FLOAT_EQ(f.audio().groupVolume(engine::AudioGroup::Music), 0.7f);
    EXPECT_FLOAT_EQ(f.audio().groupVolume(engine::AudioGroup::Effects), 0.1f);
    EXPECT_EQ(f.text("MusicPercent"), "70%");
    EXPECT_EQ(f.text("EffectsPercent"), "10%");
    f.click("SoundToggle");
    // Muting acts on the master volume and leaves the group volumes apart, so the levels are still
    // there when sound returns.
    EXPECT_EQ(f.audio().masterVolume(), 0) << "the sound switch mutes as before";
    EXPECT_EQ(f.store().getInt("Mute"), 1);
    EXPECT_FLOAT_EQ(f.audio().groupVolume(engine::AudioGroup::Music), 0.7f) << "and leaves the levels alone";
}

TEST(ComfortSettings, SavedVolumesAreHeardFromTheBootAndShownInThePanel) {
    // One key is saved at a time, so the other group must still be at full volume; a mix-up of the
    // two keys would show in both rounds.
    for (const char* key : {GameSettings::KEY_MUSIC_VOLUME, GameSettings::KEY_EFFECTS_VOLUME}) {
        Booted f(1, key);
        ASSERT_TRUE(f.booted);
        // Building a std::string makes this compare the characters, not the two pointers.
        const bool music = std::string(key) == GameSettings::KEY_MUSIC_VOLUME;
        EXPECT_FLOAT_EQ(f.audio().groupVolume(music ? engine::AudioGroup::Music : engine::AudioGroup::Effects), 0.4f)
            << key;
        EXPECT_FLOAT_EQ(f.audio().groupVolume(music ? engine::AudioGroup::Effects : engine::AudioGroup::Music), 1.0f)
            << key;
        f.click("SettingsButton");
        EXPECT_EQ(f.text(music ? "MusicPercent" : "EffectsPercent"), "40%") << key;
    }
}

TEST(ComfortSettings, EachSwitchShowsItsSavedChoiceAndSavesAFlip) {
    struct Case { const char* toggle; const char* key; };
    const Case cases[] = {{"MotionRowToggle", GameSettings::KEY_REDUCED_MOTION},
                          {"CaptionsRowToggle", GameSettings::KEY_CAPTIONS},
                          {"VibrationRowToggle", GameSettings::KEY_VIBRATION}};
    Booted f;
    ASSERT_TRUE(f.booted);
    f.click("SettingsButton");
    for (const Case& c : cases) {
        auto* toggle = f.world.find(c.toggle)->getComponent<engine::ui::Toggle>();
        EXPECT_FALSE(toggle->isOn) << c.toggle << " starts off";
        // Off is the answer for an absent key, so merely opening the panel must not write one.
        EXPECT_FALSE(f.store().hasKey(c.key)) << "nothing is written until the player chooses";
        f.click(c.toggle);
        EXPECT_TRUE(toggle->isOn) << c.toggle;
        EXPECT_EQ(f.store().getInt(c.key, -1), 1) << c.key;
    }
    EXPECT_TRUE(GameSettings::Of(f.world).ReducedMotion());
    // Switching back stores 0 and keeps the key, which sets a choice of off apart from no choice
    // at all.
    f.click("MotionRowToggle");
    EXPECT_FALSE(GameSettings::Of(f.world).ReducedMotion());
    EXPECT_EQ(f.store().getInt(GameSettings::KEY_REDUCED_MOTION, -1), 0);
}

// The red light of a runner level, with the player's choice of vibration and captions:
// felt and written only when asked for.
TEST(ComfortSettings, RedLightIsFeltAndCaptionedOnlyWhenTheSettingsAreOn) {
    // Both values are run, because a pulse or caption that came regardless of the settings would
    // pass with them on.
    for (const bool on : {false, true}) {
        Booted f(2);
        ASSERT_TRUE(f.booted);
        GameSettings::Of(f.world).SetVibration(on);
        GameSettings::Of(f.world).SetCaptions(on);
        f.click("PlayButton");
        auto* lights = GreenLightRedLight::Instance.get();
        ASSERT_NE(lights, nullptr);
        // The limit is in world time, so a light that stays green ends in the assertion below and
        // not in an endless loop.
        const double end = f.world.clock.time + 10;
        bool sung = false;
        while (lights->isGreenLight && f.world.clock.time < end) {
            f.step();
            // The song's caption is replaced once the light turns red, so it is sampled each frame
            // and remembered.
            sung = sung || (Captions::Instance && Captions::Instance->Shown() == Captions::kSong);
        }
        ASSERT_FALSE(lights->isGreenLight) << "red light came";
        const auto& v = f.world.system<engine::Vibration>();
        EXPECT_EQ(v.pulses() > 0, on) << (on ? "vibration on" : "vibration off");
        ASSERT_TRUE(Captions::Instance);
        EXPECT_EQ(sung, on) << "the song's caption";
        EXPECT_EQ(Captions::Instance->Shown(), on ? Captions::kRedLight : "") << "the red light's caption";
    }
}
