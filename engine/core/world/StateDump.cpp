// The state dump: scene, time, the named sections and every object, rounded so that
// dumps of the same run compare byte for byte.
#include <cmath>
#include <functional>

#include "engine/core/World.h"

namespace engine {

Json World::dumpState() const {
    Json out = Json::object();
    out["scene"] = sceneName_;
    out["time"] = clock.time;
    for (const auto& [name, fn] : stateSections_) out[name] = fn();
    Json objects = Json::array();
    std::function<void(const Object&)> dump = [&](const Object& o) {
        Json j = Json::object();
        j["path"] = o.path();
        j["active"] = o.activeSelf();
        j["activeInHierarchy"] = o.activeInHierarchy();
        j["tag"] = o.tag;
        j["layer"] = o.layer;
        // Rounded so that dumps compare without float noise.
        auto round = [](float v) {
            const double r = std::round(double(v) * 10000.0) / 10000.0;
            return r == 0 ? 0.0 : r;
        };
        auto vec = [&](const Vec3& v) { return Json::array({round(v.x), round(v.y), round(v.z)}); };
        j["position"] = vec(o.position());
        j["rotation"] = vec(eulerAngles(o.rotation()));
        j["scale"] = vec(o.localScale());
        Json comps = Json::array();
        for (auto& c : o.components()) comps.push_back(c->typeName());
        j["components"] = comps;
        objects.push_back(j);
        for (auto& ch : o.children()) dump(*ch);
    };
    for (auto& r : sceneRoots_) dump(*r);
    for (auto& r : persistentRoots_) dump(*r);
    out["objects"] = objects;
    return out;
}

}  // namespace engine
