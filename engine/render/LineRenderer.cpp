/*
 * Keeps enabled lines listed in the world's RenderRegistry and gives their points in world space,
 * whichever space they are stored in.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

REGISTER_COMPONENT(LineRenderer) {}

// Named with its class because a virtual call in a destructor would not reach a derived override
// anyway.
LineRenderer::~LineRenderer() { LineRenderer::onDisable(); }

void LineRenderer::onEnable() { world().system<RenderRegistry>().lines.add(this); }

void LineRenderer::onDisable() {
    if (auto* r = world().findSystem<RenderRegistry>()) r->lines.remove(this);
}

void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index >= 0 && index < positionCount()) positions[size_t(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vec3(0);
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    const Mat4 m = object().worldMatrix();
    // The w of 1 makes the object's translation apply as well as its rotation and scale.
    for (const Vec3& p : positions) out.push_back(Vec3(m * Vec4(p, 1)));
    return out;
}

}  // namespace engine
