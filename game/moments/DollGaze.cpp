/*
 * Sways the doll's head through a turn and switches its eyes between dark and red. Start reuses
 * the component already on the object and rewinds it, so one instance serves turn after turn. Once
 * the age reaches the turn's time, update does nothing until the next Start.
 */
#include "game/moments/DollGaze.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

REGISTER_COMPONENT(DollGaze) {}

namespace {
const engine::Vec4 kRedEyes{1, 0.08f, 0.05f, 1};
const engine::Vec4 kDarkEyes{0.05f, 0.05f, 0.08f, 1};
}  // namespace

DollGaze& DollGaze::Start(engine::Object& turn, float time, bool watching) {
    auto* gaze = turn.getComponent<DollGaze>();
    if (!gaze) gaze = turn.addComponent<DollGaze>();
    // The floor keeps the division by time_ in update away from zero.
    gaze->time_ = std::max(0.05f, time);
    gaze->age_ = 0;
    gaze->watching_ = watching;
    // Eyes that close as the doll turns away and open red as it comes round.
    if (!watching) gaze->eyes(false);
    return *gaze;
}

void DollGaze::eyes(bool red) {
    for (const char* name : {"Face/EyeL", "Face/EyeR"})
        if (engine::Object* eye = object().find(name))
            if (auto* r = eye->getComponent<engine::MeshRenderer>()) {
                // Red eyes are unlit, so they show at full colour in any light.
                r->material().lit = !red;
                r->setColor(red ? kRedEyes : kDarkEyes);
            }
}

void DollGaze::update() {
    if (age_ >= time_) return;
    age_ = std::min(time_, age_ + deltaTime());
    const float t = age_ / time_;
    // The sine is 0 at both ends and 1 halfway, so the head tilts 14 degrees and rises 0.25 at
    // mid-turn, then ends level.
    const float tilt = kTilt * std::sin(engine::kPi * t);
    object().setLocalRotation(engine::euler(0, 0, watching_ ? tilt : -tilt));
    object().setLocalPosition({0, 0.25f * std::sin(engine::kPi * t), 0});
    // Red from the second half on, and it stays so until a Start that turns away.
    if (watching_ && t > 0.5f) eyes(true);
}
