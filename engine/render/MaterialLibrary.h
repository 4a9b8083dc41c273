#pragma once
// The world's named materials, shared by every renderer that names them. A material
// "Wood" is the file content/materials/Wood.json:
//   {"color": [0.8, 0.55, 0.3, 1], "lit": true, "colors": {"_EmissionColor": [0, 0, 0, 1]}}
// Materials can also be defined in code (define) before scenes name them.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/render/Material.h"

namespace engine {

class World;

class MaterialLibrary : public System {
public:
    explicit MaterialLibrary(World& world) : world_(world) {}

    // The shared material of that name, loaded on first use; null (with `error` set)
    // when there is none or its file is bad.
    std::shared_ptr<Material> find(const std::string& name, std::string* error = nullptr);
    void define(const std::string& name, std::shared_ptr<Material> material);

    // Reads a material from JSON ({"color": ..., "lit": ..., "colors": {...}});
    // throws std::runtime_error naming the member that is wrong.
    static std::shared_ptr<Material> fromJson(const Json& j);
    static Json toJson(const Material& m);

private:
    World& world_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace engine
