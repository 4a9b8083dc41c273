#pragma once
// Dresses a level for the round: shows one of its theme objects (ground, fences, stands,
// props) and gives the sky and the sun that theme's colours. Which theme a round gets
// follows the rule of the heist variants, shifted by the level's own offset so that two
// levels of one round wear different themes. Themes are looks only: nothing in them
// collides, so a course plays the same whatever it wears.
//   {"type": "RoundTheme", "themes": ["@park", "@beach"], "skies": [[0.6, 0.8, 1, 1], ...],
//    "camera": "@camera", "sun": "@sun", "suns": [...], "ambients": [...], "offset": 1}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

class RoundTheme : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> themes;
    int offset = 0;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Light> sun;
    // Per theme, in the order of themes; a theme past the end of a list keeps the scene's value.
    std::vector<engine::Vec4> skies, suns, ambients;

    template <class F>
    void fields(F& f) {
        f("themes", themes);
        f("offset", offset);
        f("camera", camera);
        f("sun", sun);
        f("skies", skies);
        f("suns", suns);
        f("ambients", ambients);
    }

    void start() override;

    // The theme a round wears among `count`.
    static int ThemeIndex(int round, int offset, int count);
    int chosen = -1;
};
