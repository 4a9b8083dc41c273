#pragma once
// What the renderer draws, kept as components are enabled and disabled, so that a frame
// never walks the scene tree: meshes, lines, effects, cameras and lights, each list in
// the order its members were enabled.
//   world.system<RenderRegistry>().meshes   // every enabled MeshRenderer
#include <algorithm>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class World;
class MeshRenderer;
class LineRenderer;
class Effect;
class Camera;
class Light;

class RenderRegistry : public System {
public:
    explicit RenderRegistry(World&) {}

    template <class T>
    struct List {
        std::vector<T*> items;
        void add(T* c) {
            if (std::find(items.begin(), items.end(), c) == items.end()) items.push_back(c);
        }
        void remove(T* c) { std::erase(items, c); }
        auto begin() const { return items.begin(); }
        auto end() const { return items.end(); }
        size_t size() const { return items.size(); }
    };

    List<MeshRenderer> meshes;
    List<LineRenderer> lines;
    List<Effect> effects;
    List<Camera> cameras;
    List<Light> lights;
};

}  // namespace engine
