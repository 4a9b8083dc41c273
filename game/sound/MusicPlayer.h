#pragma once
// The long-lived music: one loop per kind of scene, cross-faded at each scene change.
// Menus and heists play the theme, the results screens a calmer loop; a runner level
// keeps the doll's song and fills the silences between its songs with a heartbeat.
// Music is mixed well under the effects, in the music group (the player's music volume);
// the master volume (the sound switch) mutes it.
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sound/SceneMusic.h"

class MusicPlayer : public engine::Component {
public:
    static engine::Ref<MusicPlayer> Instance;

    engine::AudioClipRef theme;
    engine::AudioClipRef calm;
    engine::AudioClipRef tension;
    float volume = 1;
    // Seconds of a cross-fade between scenes.
    float fadeTime = 1;
    // Seconds to make room for the doll's song, and to come back after it.
    float duckTime = 0.25f;

    template <class F>
    void fields(F& f) {
        f("theme", theme);
        f("calm", calm);
        f("tension", tension);
        f("volume", volume);
        f("fadeTime", fadeTime);
        f("duckTime", duckTime);
    }

    void awake() override;
    void onDestroy() override;
    void update() override;

    // The loop of the scene now loaded (none for a scene that has no music).
    engine::AudioClipRef ClipForScene() const;
    // The clip heard now, fading in or full.
    engine::AudioClipRef Current() const;

private:
    // How loud the music of this scene should be now, 0 to 1, before `volume`.
    float Level() const;
    void Switch(engine::AudioClipRef clip);

    // What the scene now loaded says about its music; none for most scenes.
    engine::Ref<SceneMusic> scene_;
    std::array<engine::Ref<engine::AudioSource>, 2> decks_;
    int live_ = 0;  // the deck fading in or playing; the other fades out
    long long sceneLoads_ = -1;
    float gain_[2] = {0, 0};
};
