#pragma once
// The time left of a runner level as "MM:SS", and a ticking sound for the last 15 s.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

class TimeLabel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> label;
    bool isTictak = false;
    engine::Ref<engine::AudioSource> ticktak;

    template <class F>
    void fields(F& f) {
        f("label", label);
        f("isTictak", isTictak);
        f("ticktak", ticktak);
    }

    void update() override;

    // Minutes (two digits at least) and seconds of t: 75.3 gives "01:15".
    static std::string Format(float t);

    static constexpr float kTickFrom = 15;
};
