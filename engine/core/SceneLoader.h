#pragma once
// Builds objects from scene files and templates, and copies live objects.
//
// A scene file: {"objects": [object, ...]}, optionally with a "comment" and, when a script
// wrote it, "generator": the script's path. An object:
//   {"id": "hand", "name": "Hand", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "PlayerControl", "id": "pc", "enabled": true, "maxRaycast": 40, ...}],
//    "children": [object, ...]}
// or a template instance: {"template": "Guard", <any of the keys above>,
//    "set": {"Child/Path": {"ComponentType": {field: value}}}}   ("" is the instance root)
// Reference fields are "@id" or "@id/Child/Path"; ids inside a template are its own.
// Objects nest at most kMaxNesting deep (a template's children count from where it is
// placed) and templates within templates at most 16 deep; deeper is a SceneError.
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class Object;

// A bad scene or template file: names the file, the JSON path and what was expected.
class SceneError : public ContentError {
public:
    SceneError(const std::string& file, const std::string& path, const std::string& expected)
        : ContentError(file + ": " + path + ": expected " + expected), file_(file), path_(path) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return path_; }

private:
    std::string file_, path_;
};

class SceneLoader {
public:
    // How deep objects may nest, counting each object within another (a scene's root is
    // 1); far past any level's, well short of running out of stack.
    static constexpr int kMaxNesting = 64;

    // Makes the scene's objects as new roots of the world. Their hooks wait for
    // World::endBuild; on an error nothing of the scene is left and SceneError is thrown.
    static std::vector<Object*> build(World& world, const Json& scene, const std::string& source);
    static Object& instantiateTemplate(World& world, const std::string& name, Object* parent);
    static Object& copy(World& world, const Object& original, Object* parent, const Vec3* position = nullptr,
                        const Quat* rotation = nullptr);
};

}  // namespace engine
