#pragma once
// The first levels teach themselves: on the heist level `throwLevel` a finger drags
// with "drag to aim, let go to throw" until the first throw; on the runner level
// `runLevel` it holds with "hold to run — let go on red" until the first red light.
// Each hint is shown once per install (a store key, written when the move is made); it
// comes back when the saved progress is gone (no "Level" in the store: a reset).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class SettingsStore;
}

class FirstHint : public engine::Component {
public:
    enum class Kind { None, Throw, Run };

    engine::Ref<engine::Object> root;
    engine::Ref<engine::ui::RectTransform> finger;
    engine::Ref<engine::ui::Image> fingerImage;
    engine::Ref<engine::ui::Text> label;
    std::string throwLevel = "Level_1";
    std::string runLevel = "Level_2";

    template <class F>
    void fields(F& f) {
        f("root", root);
        f("finger", finger);
        f("fingerImage", fingerImage);
        f("label", label);
        f("throwLevel", throwLevel);
        f("runLevel", runLevel);
    }

    void start() override;
    void update() override;

    Kind kind() const { return kind_; }

    static constexpr const char* KEY_HINT_THROW = "HintThrow";
    static constexpr const char* KEY_HINT_RUN = "HintRun";
    static constexpr const char* kThrowText = "drag to aim, let go to throw";
    static constexpr const char* kRunText = "hold to run \u2014 let go on red";
    static bool Seen(const engine::SettingsStore& store, const char* key);

private:
    bool Done() const;
    void Finish(bool learned);
    void Animate();

    Kind kind_ = Kind::None;
    engine::Vec2 fingerHome_{0, 0};
    float clock_ = 0;
};
