// A body falling on a floor: a box with a rigid body drops from 4 m onto a static floor
// collider and comes to rest on it. Headless, the run fails unless it lies on the floor.
#include <cstdio>

#include "engine/core/Json.h"
#include "examples/ExampleLoop.h"

int main(int argc, char** argv) {
    return example::run(
        argc, argv, "falling body",
        [](engine::World& world) {
            world.loadSceneFromJson("Drop", engine::Json::parse(R"({"objects": [
                {"name": "Camera", "position": [0, 2, -6], "rotation": [10, 0, 0], "components": [{"type": "Camera"}]},
                {"name": "Directional Light", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
                {"name": "Floor", "position": [0, -0.5, 0], "scale": [8, 1, 8],
                 "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.6, 0.8, 0.5, 1]},
                                {"type": "BoxCollider"}]},
                {"name": "Crate", "position": [0, 4, 0], "rotation": [20, 30, 10],
                 "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.9, 0.6, 0.2, 1]},
                                {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2}]}]})"));
        },
        [](engine::World& world, const engine::Image&) {
            // After a second a 1 m crate dropped from 4 m lies on the floor: its centre
            // between half its side and half its diagonal above the ground.
            const float y = world.find("Crate")->position().y;
            std::printf("the crate's centre is %.2f m above the floor\n", y);
            return y > 0.45f && y < 0.9f;
        });
}
