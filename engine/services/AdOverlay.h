#pragma once
// What a shown full-screen advertisement looks like: a panel over everything with
// "Advertisement", a countdown and a close control named "AdClose"; and the banner
// strip. Both are kept across scene changes. The component sits on the panel's root
// and runs `onClose` when the close control is pressed.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class World;

class AdOverlay : public Component {
public:
    static constexpr const char* kObjectName = "AdOverlay";
    static constexpr const char* kCloseName = "AdClose";
    static constexpr const char* kBannerName = "AdBanner";

    std::function<void()> onClose;

    // The close control's operation.
    void close();

    static AdOverlay& openFullScreen(World& world, std::function<void()> onClose);
    static Object& openBanner(World& world, bool top);
    // The countdown line: "Reward in 3" while a reward is pending, then "Reward granted";
    // "3" for a plain countdown, then nothing.
    static void setCountdown(Object& overlay, double secondsLeft, bool rewarded);
    // The one full-screen overlay, if any.
    static AdOverlay* find(World& world);
};

}  // namespace engine
