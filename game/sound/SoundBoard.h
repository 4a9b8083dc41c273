#pragma once
// The long-lived player of the game's short effects: a few voices beneath the persistent
// root, so a sound started just before a scene change still ends. Game code asks for a
// clip by its content path; with no board alive (a level opened on its own, a unit
// fixture) nothing is heard and nothing fails.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SoundBoard : public engine::Component {
public:
    static engine::Ref<SoundBoard> Instance;

    int voices = 8;
    // Every button and toggle press answers with this.
    std::string clickClip = "sounds/click.ogg";

    template <class F>
    void fields(F& f) {
        f("voices", voices);
        f("clickClip", clickClip);
    }

    void awake() override;
    void onDestroy() override;

    // Plays the clip once on a free voice, or on the one that started longest ago.
    // The same clip asked twice in one frame sounds once.
    void PlayClip(const std::string& clip, float volume = 1);
    // Through the live board, if there is one.
    static void Play(const std::string& clip, float volume = 1);

private:
    struct Voice {
        engine::Ref<engine::AudioSource> source;
        double startedAt = -1;
    };
    std::vector<Voice> voices_;
};
