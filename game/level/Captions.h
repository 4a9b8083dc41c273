#pragma once
// Captions for the sounds that carry meaning (the doll's song and its end, an alarm, a
// shot), for players who play muted or cannot hear, when they turned captions on. One
// line on a dark strip beneath the persistent root, under the top of the display; each caption
// stays a moment, and a newer one replaces it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

class Captions : public engine::Component {
public:
    static engine::Ref<Captions> Instance;

    static constexpr const char* kSong = "\u266A The doll sings: run";
    static constexpr const char* kRedLight = "The song stops: red light, freeze!";
    static constexpr const char* kAlarm = "ALARM! You are seen";
    static constexpr const char* kShot = "BANG! A shot";

    engine::Ref<engine::Object> root;
    engine::Ref<engine::ui::Text> label;
    float seconds = 2.5f;

    template <class F>
    void fields(F& f) {
        f("root", root);
        f("label", label);
        f("seconds", seconds);
    }

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Shows `text` when the player has captions on and a caption strip is alive.
    static void Say(engine::World& world, const std::string& text);
    const std::string& Shown() const { return shown_; }

private:
    void Show(const std::string& text);
    void Clear();

    std::string shown_;
    float left_ = 0;
};
