// A window with a lit, spinning cube: a camera, a light and a box built from a scene
// description, and one component of our own that turns the box every frame. Headless,
// the run fails unless the picture shows the cube in the middle, its faces shaded apart
// by the light.
#include <algorithm>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "examples/ExampleLoop.h"

namespace {

class Spin : public engine::Component {
public:
    float degreesPerSecond = 90;
    template <class F>
    void fields(F& f) { f("degreesPerSecond", degreesPerSecond); }
    void update() override {
        const float angle = glm::radians(degreesPerSecond * deltaTime());
        object().setLocalRotation(glm::angleAxis(angle, engine::Vec3(0.3f, 1, 0.2f)) * object().localRotation());
    }
};

}  // namespace

REGISTER_COMPONENT(Spin) {}

namespace {

// The cube's orange, lit or in shade, and neither the sky nor the sand of the floor.
bool cubeColoured(const engine::Vec4& c) { return c.x > c.y + 0.15f && c.y > c.z; }

bool litCubeInTheMiddle(engine::World&, const engine::Image& picture) {
    if (picture.empty()) return true;  // in a window, whoever runs it looks
    const int w = picture.width, h = picture.height;
    int samples = 0, cube = 0;
    float darkest = 1, brightest = 0;
    for (int y = h / 4; y < h / 2; y += 4)
        for (int x = w * 3 / 10; x < w * 7 / 10; x += 4) {
            ++samples;
            const engine::Vec4 c = picture.at(x, y);
            if (!cubeColoured(c)) continue;
            ++cube;
            darkest = std::min(darkest, c.x);
            brightest = std::max(brightest, c.x);
        }
    const bool middle = cubeColoured(picture.at(w / 2, h * 2 / 5));
    std::printf("the cube covers %d of %d samples of the middle, its faces from %.2f to %.2f red%s\n", cube, samples,
                darkest, brightest, middle ? "" : "; the very middle is not the cube");
    // Lit from one side, a face turned to the light is brighter than one turned away.
    return middle && cube * 4 >= samples && brightest > 0.4f && brightest - darkest > 0.1f;
}

}  // namespace

int main(int argc, char** argv) {
    return example::run(argc, argv, "lit cube", [](engine::World& world) {
        world.loadSceneFromJson("Cube", engine::Json::parse(R"({"objects": [
            {"name": "Camera", "position": [0, 1.5, -4], "rotation": [15, 0, 0],
             "components": [{"type": "Camera", "backgroundColor": [0.78, 0.89, 0.97, 1]}]},
            {"name": "Directional Light", "rotation": [50, -30, 0],
             "components": [{"type": "Light", "color": [1, 0.95, 0.85, 1], "shadows": true}]},
            {"name": "Floor", "components": [{"type": "MeshRenderer", "shape": "plane", "color": [0.95, 0.88, 0.74, 1]}],
             "scale": [6, 1, 6]},
            {"name": "Cube", "position": [0, 1, 0],
             "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.95, 0.45, 0.2, 1]},
                            {"type": "Spin", "degreesPerSecond": 120}]}]})"));
    }, litCubeInTheMiddle);
}
