#pragma once
// One diamond of the win screen's reward: each time it is shown it takes off from a
// scattered point low on the screen and curves over to the balance, after a random
// delay, then tells the screen what it carried and hides.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class DiamondFly : public engine::Component {
public:
    // Its position lives in the object's local position (the rectangle's anchored
    // position stays at 0), so that the path tween moves it; anchor it where the
    // destination is measured from.
    engine::Ref<engine::ui::RectTransform> rTransform;
    engine::Vec3 des{0, 0, 0};
    float speed = 0;
    float amountPos = 0;
    float timeStart = 0.8f;
    int diamond = 0;
    float pointOriginY = 0;
    std::function<void(int)> OnCompleteJump;

    template <class F>
    void fields(F& f) {
        f("rTransform", rTransform);
        f("des", des);
        f("speed", speed);
        f("amountPos", amountPos);
        f("timeStart", timeStart);
        f("diamond", diamond);
        f("pointOriginY", pointOriginY);
    }

    static constexpr float kFlightSeconds = 0.5f;

    void onEnable() override;
};
