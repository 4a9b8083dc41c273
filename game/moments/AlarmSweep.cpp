/*
 * Plays the alarm on an object of its own. Start records the main light's colour and rotation and
 * the camera's position, and each update works from those records and the age, so changes do not
 * pile up from frame to frame. The caller sets the fence after Start returns; until then only the
 * light and the view react. Reduced motion stops the pulse, the swing and the push, but keeps the
 * red.
 */
#include "game/moments/AlarmSweep.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameSettings.h"
#include "game/moments/MomentLog.h"

REGISTER_COMPONENT(AlarmSweep) {}

namespace {

const engine::Vec4 kRed{1, 0.12f, 0.15f, 1};
// Swings of the red light, and the beam's pulse: slow enough never to flash more than
// three times a second.
constexpr float kSwing = 35;    // degrees each way
constexpr float kPulseHz = 2.5f;

engine::Object* frozenHand(engine::World& world) { return MomentLog::Of(world).hand.get(); }

// A red "!" standing over what was caught.
void markOver(engine::World& world, engine::Object& parent, const engine::Vec3& at) {
    // A child of the sweep, not of the hand, so it is placed in world space.
    engine::Object& mark = world.createObject("CaughtMark", &parent);
    mark.setPosition(at);
    struct Part {
        const char* name;
        engine::Vec3 at, size;
    };
    for (const Part& p : {Part{"Bar", {0, 0.22f, 0}, {0.09f, 0.3f, 0.09f}}, Part{"Dot", {0, 0, 0}, {0.1f, 0.1f, 0.1f}}}) {
        engine::Object& o = world.createObject(p.name, &mark);
        o.setLocalPosition(p.at);
        o.setLocalScale(p.size);
        auto* r = o.addComponent<engine::MeshRenderer>();
        r->castShadows = false;
        // Unlit, so the reddened, swinging light does not change its colour.
        r->material().lit = false;
        r->setColor(kRed);
    }
}

}  // namespace

engine::Object& AlarmSweep::Start(engine::World& world, const char* name, const engine::Vec3& at) {
    engine::Object& o = world.createObject(name);
    o.setPosition(at);
    auto* sweep = o.addComponent<AlarmSweep>();
    if (engine::Light* l = engine::Light::main(world)) {
        sweep->light_ = l;
        sweep->lightColor_ = l->color;
        sweep->lightRotation_ = l->object().rotation();
    }
    if (engine::Camera* c = engine::Camera::main(world)) {
        sweep->camera_ = c;
        sweep->cameraFrom_ = c->object().position();
    }
    // With no hand logged there is simply no mark.
    if (engine::Object* hand = frozenHand(world)) markOver(world, o, hand->position() + engine::Vec3(0, 0.55f, 0));
    return o;
}

void AlarmSweep::light(float k) {
    const bool still = GameSettings::Of(world()).ReducedMotion();
    // Runs between 1 and 0, starting at 1: at 0.2 s the cosine's angle is pi, so the pulse is 0.
    // Reduced motion holds it at full glow.
    const float pulse = still ? 1 : 0.5f + 0.5f * std::cos(2 * engine::kPi * kPulseHz * age_);
    if (light_) {
        // Even at full strength the light goes only three quarters of the way to red.
        light_->color = glm::mix(lightColor_, kRed, 0.75f * k);
        if (!still) {
            const float yaw = kSwing * std::sin(age_ * 3.0f) * k;
            // The yaw is multiplied on the left, so the light turns about the world's vertical
            // axis whatever its own tilt.
            light_->object().setRotation(engine::euler({0, yaw, 0}) * lightRotation_);
        }
    }
    if (!fence) return;
    for (size_t i = 0; i < fence->childCount(); ++i) {
        engine::Object& part = *fence->child(i);
        auto* r = part.getComponent<engine::MeshRenderer>();
        if (!r) continue;
        // Parts are picked by name prefix, so numbered ones match too; other children keep their
        // look.
        if (part.name.rfind("Ray", 0) == 0) {
            r->setColor(glm::mix(engine::Vec4(1, 0.15f, 0.2f, 0.85f), engine::Vec4(1, 0.95f, 0.9f, 1), pulse));
        } else if (part.name.rfind("Emitter", 0) == 0) {
            r->material().lit = false;
            r->setColor(glm::mix(engine::Vec4(0.6f, 0.05f, 0.08f, 1), kRed, pulse));
        }
    }
}

void AlarmSweep::update() {
    age_ += deltaTime();
    // The red and the swing fade in over 0.2 s: at 0.1 s the strength is 0.5.
    light(std::min(1.0f, age_ / 0.2f));
    if (camera_ && !GameSettings::Of(world()).ReducedMotion()) {
        const float t = std::min(1.0f, age_ / kPushTime);
        // Fast at first, then settling: at 0.4 s t is 0.5 and eased 0.75, which puts the camera
        // 0.45 units forward.
        const float eased = 1 - (1 - t) * (1 - t);
        camera_->object().setPosition(cameraFrom_ + camera_->object().forward() * (kPush * eased));
    }
}
