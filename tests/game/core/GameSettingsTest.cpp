/*
 * Checks the per-world settings against the store behind them and the effects they govern. Two
 * tests go through the store, comparing what the setters keep with what the getters read back. The
 * other two drive world frames, since flashes are rationed by the world's clock and a shake shows
 * only in the camera's offset.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "game/camera/CameraShake.h"
#include "game/core/GameSettings.h"
#include "support/EngineWorld.h"
#include "support/TempDir.h"

TEST(GameSettings, AbsentKeysChangeNothingAndChoicesOutliveARestart) {
    testsupport::TempDir dir;
    testsupport::EngineWorld w;
    auto& store = w.system<engine::SettingsStore>();
    ASSERT_TRUE(store.open(dir.path()));
    GameSettings& s = GameSettings::Of(w);
    EXPECT_EQ(&s, &GameSettings::Of(w)) << "one per world";
    EXPECT_FALSE(s.ReducedMotion());
    EXPECT_FALSE(s.Captions());
    EXPECT_FALSE(s.Vibration());
    EXPECT_EQ(s.MusicVolume(), 1.0f);
    EXPECT_EQ(s.EffectsVolume(), 1.0f);
    EXPECT_TRUE(s.MayShake());
    EXPECT_TRUE(s.MaySlowMotion());
    EXPECT_TRUE(store.keys().empty()) << "reading writes nothing";

    // Set only after the empty-store check above, which would otherwise see these keys.
    s.SetReducedMotion(true);
    s.SetCaptions(true);
    s.SetVibration(true);
    s.SetMusicVolume(0.254f);
    s.SetEffectsVolume(1.7f);
    // The same `s` is read after the reopen, so its answers have to agree with what the store
    // kept: 0.254 was stored as 25 and reads back as 0.25.
    ASSERT_TRUE(store.reopen());
    EXPECT_TRUE(s.ReducedMotion());
    EXPECT_TRUE(s.Captions());
    EXPECT_TRUE(s.Vibration());
    EXPECT_EQ(store.getInt(GameSettings::KEY_MUSIC_VOLUME), 25) << "kept as a percentage";
    EXPECT_FLOAT_EQ(s.MusicVolume(), 0.25f);
    EXPECT_EQ(s.EffectsVolume(), 1.0f) << "clamped";
    EXPECT_FALSE(s.MayShake());
    EXPECT_FALSE(s.MaySlowMotion());
}

TEST(GameSettings, OutOfRangeVolumesInTheStoreReadAsTheNearestBound) {
    testsupport::EngineWorld w;
    auto& store = w.system<engine::SettingsStore>();
    store.setInt(GameSettings::KEY_MUSIC_VOLUME, -20);
    store.setInt(GameSettings::KEY_EFFECTS_VOLUME, 250);
    EXPECT_EQ(GameSettings::Of(w).MusicVolume(), 0.0f);
    EXPECT_EQ(GameSettings::Of(w).EffectsVolume(), 1.0f);
}

TEST(GameSettings, NoMoreThanThreeFlashesBeginInAnySecond) {
    testsupport::EngineWorld w;
    GameSettings& s = GameSettings::Of(w);
    // Asks every 0.1 s for 3 s: granted at 0, 0.1, 0.2, then not until a second after
    // the first, and so on.
    std::vector<double> granted;
    for (int frame = 0; frame <= 180; ++frame) {
        // The frame test comes first, so TakeFlash runs on each sixth frame only; a granted call
        // uses up budget.
        if (frame % 6 == 0 && s.TakeFlash()) granted.push_back(w.clock.time);
        w.frame(1.0 / 60);
    }
    ASSERT_GE(granted.size(), 6u);
    // Four grants within one second would put some grant at most 1.0 after the one three places
    // earlier.
    for (size_t i = 3; i < granted.size(); ++i)
        EXPECT_GT(granted[i] - granted[i - 3], 1.0) << "flash " << i << " at " << granted[i];
    // With rounds starting at about 0, 1.1 and 2.2 s and three grants in each, nine is the most
    // that fits.
    EXPECT_LE(granted.size(), 9u);
    EXPECT_GE(granted.size(), 7u) << "the budget comes back";
}

TEST(GameSettings, ReducedMotionStopsShakesAndFlashes) {
    testsupport::EngineWorld w;
    engine::Object& eye = w.createObject("Camera");
    auto* camera = eye.addComponent<engine::Camera>();
    w.frame(1.0 / 60);
    GameSettings::Of(w).SetReducedMotion(true);
    EXPECT_FALSE(GameSettings::Of(w).MayFlash());
    EXPECT_FALSE(GameSettings::Of(w).TakeFlash());
    CameraShake::Start(w, 0.3f, 0.5f);
    for (int i = 0; i < 10; ++i) {
        w.frame(1.0 / 60);
        EXPECT_EQ(camera->shake, engine::Vec3(0)) << "frame " << i;
    }
    // Switched back in the same world, so the setting has to take effect without a new camera or
    // world.
    GameSettings::Of(w).SetReducedMotion(false);
    EXPECT_TRUE(GameSettings::Of(w).TakeFlash());
    CameraShake::Start(w, 0.3f, 0.5f);
    w.frame(1.0 / 60);
    w.frame(1.0 / 60);
    EXPECT_NE(camera->shake, engine::Vec3(0));
}
