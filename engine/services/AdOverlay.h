#pragma once
// What a shown advertisement looks like: a full-screen panel with "Advertisement", a
// countdown and a close control named "AdClose"; and the banner strip. Kept across
// scene changes, above every other canvas.
#include "engine/core/Component.h"

namespace engine {

class AdNetwork;
class World;

class AdOverlay : public Component {
public:
    static constexpr const char* kObjectName = "AdOverlay";
    static constexpr const char* kCloseName = "AdClose";
    static constexpr const char* kBannerName = "AdBanner";

    static Object& openFullScreen(World& world, AdNetwork& network);
    static Object& openBanner(World& world, bool top);
    // Refreshes the countdown text.
    static void update(Object& overlay, AdNetwork& network);
};

}  // namespace engine
