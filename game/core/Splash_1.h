#pragma once
// The loader of the first scene: fills its bar to 0.3 while the splash scene loads in
// the background. Saved progress comes first: while another program holds the
// settings store locked, the loader waits, says so in its message line and offers
// playing on without saving; a game started from the defaults would show a fresh
// start in place of the player's progress.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/core/time/Sequence.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Splash_1 : public engine::Component {
public:
    static constexpr const char* kWaitingText = "Waiting for your saved progress:\nanother program is using it";

    engine::Ref<engine::ui::Slider> slider;
    // The loader's message line, and the way out of a wait for the store.
    engine::Ref<engine::ui::Text> message;
    engine::Ref<engine::Object> playWithoutSaving;

    template <class F>
    void fields(F& f) {
        f("slider", slider);
        f("message", message);
        f("playWithoutSaving", playWithoutSaving);
    }

    void start() override;
    // The player gives up waiting for the store: the game plays on and saves nothing.
    void PlayWithoutSaving();

private:
    engine::Sequence LoadSplash();
    void showWait(bool waiting, const std::string& text);
};
