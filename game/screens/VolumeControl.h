#pragma once
// One volume of the settings panel, "music" or "effects" (`group`): a bar and its
// percentage, and two buttons that bind to Quieter and Louder, a tenth at a time.
// The level is heard at once and saved (GameSettings); the sound switch still mutes all.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class VolumeControl : public engine::Component {
public:
    static constexpr float kStep = 0.1f;

    std::string group = "music";
    engine::Ref<engine::ui::Slider> bar;
    engine::Ref<engine::ui::Text> label;

    template <class F>
    void fields(F& f) {
        f("group", group);
        f("bar", bar);
        f("label", label);
    }

    void start() override;
    void Louder();
    void Quieter();
    void SetVolume(float volume);
    float Volume() const;

private:
    bool music() const { return group == "music"; }
    void Show();
};
