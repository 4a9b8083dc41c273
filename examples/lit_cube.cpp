// A window with a lit, spinning cube: a camera, a light and a box built from a scene
// description, and one component of our own that turns the box every frame.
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
    });
}
