#pragma once
// The directional light: it shines along its object's forward axis, so turning the
// object ("Directional Light" in the scenes) turns the light. The first enabled one
// lights the scene; without one a default light from above and behind is used.
//   {"type": "Light", "color": [1, 0.95, 0.85, 1], "intensity": 1, "ambientColor": [0.55, 0.6, 0.7, 1]}
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class Light : public Component {
public:
    Vec4 color{1.0f, 0.94f, 0.82f, 1};
    float intensity = 1;
    // Sky-side ambient; the ground side is a darker, warmer version of it.
    Vec4 ambientColor{0.62f, 0.66f, 0.76f, 1};
    bool shadows = true;
    float shadowStrength = 0.45f;
    // Contact shading: lit surfaces not facing up darken over this height above the
    // ground at groundHeight (0: none), so what stands on the floor seems to touch it.
    float groundShade = 0;
    float groundHeight = 0;

    ~Light() override;
    void onEnable() override;
    void onDisable() override;

    template <class F>
    void fields(F& f) {
        f("color", color);
        f("intensity", intensity);
        f("ambientColor", ambientColor);
        f("shadows", shadows);
        f("shadowStrength", shadowStrength);
        f("groundShade", groundShade);
        f("groundHeight", groundHeight);
    }

    static Light* main(const World& world);
    Vec3 direction() const { return object().forward(); }
};

}  // namespace engine
