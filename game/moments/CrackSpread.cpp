#include "game/moments/CrackSpread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/moments/Moments.h"

REGISTER_COMPONENT(CrackSpread) {}

namespace {

const engine::Vec4 kCrackColor{0.16f, 0.09f, 0.06f, 1};
constexpr float kWidth = 0.07f;
constexpr float kDepth = 0.03f;

// The wall's model: what its break animation moves, so the cracks fall with it.
engine::Object& modelOf(engine::Object& wall) {
    if (engine::Object* m = wall.find("Mesh")) return *m;
    return wall;
}

// Dice of the wall's own, thrown the same in a replay and never the game's.
engine::Random diceFor(engine::World& world, const engine::Object& wall) {
    const double t = world.clock.time;
    uint64_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    return engine::Random((world.seed() * 0x9E3779B97F4A7C15ull + uint64_t(wall.serial())) ^ bits);
}

}  // namespace

engine::Object& CrackSpread::Start(engine::World& world, engine::Object& wall, const engine::Vec3& struck,
                                   const engine::Vec3& from, float time) {
    engine::Object& model = modelOf(wall);
    engine::Object& o = world.createObject("Cracks", &model);
    // On the face towards the hand, just proud of it, facing the hand.
    const engine::Vec3 toHand = from - wall.position();
    const float side = toHand.z < 0 ? -1.0f : 1.0f;
    engine::Vec3 half(1.1f, 1.6f, 0.25f);
    if (auto* block = model.find("Block")) half = block->localScale() * 0.5f;
    const engine::Vec3 local = model.inverseTransformPoint(struck);
    const engine::Vec2 centre(std::clamp(local.x, -half.x * 0.8f, half.x * 0.8f),
                              std::clamp(local.y, -half.y * 0.8f, half.y * 0.8f));
    o.setLocalPosition({0, 0, side * (half.z + 0.012f)});
    auto* spread = o.addComponent<CrackSpread>();
    spread->time_ = std::max(0.05f, time);
    spread->centre_ = {centre, 0};
    engine::Random dice = diceFor(world, wall);
    for (int b = 0; b < kBranches; ++b) {
        float angle = (360.0f / kBranches) * (float(b) + dice.range(-0.3f, 0.3f));
        engine::Vec2 at = centre;
        // Longer branches reach the wall's edges; each turns a little at every joint.
        const float reach = dice.range(0.55f, 1.0f) * std::min(half.x, half.y) * 1.5f;
        for (int s = 0; s < kSegments; ++s) {
            const float length = reach / kSegments * dice.range(0.7f, 1.3f);
            const float rad = glm::radians(angle);
            engine::Vec2 next = at + engine::Vec2(std::cos(rad), std::sin(rad)) * length;
            next.x = std::clamp(next.x, -half.x, half.x);
            next.y = std::clamp(next.y, -half.y, half.y);
            engine::Object& piece = world.createObject("Crack", &o);
            auto* r = piece.addComponent<engine::MeshRenderer>();
            r->castShadows = false;
            r->setColor(kCrackColor);
            piece.setLocalScale({0, 0, 0});
            Segment seg;
            seg.piece = &piece;
            seg.start = {at, 0};
            seg.end = {next, 0};
            // Thinner further out, and later: the crack runs outwards.
            seg.from = float(s) / kSegments * dice.range(0.8f, 1.0f);
            seg.to = float(s + 1) / kSegments;
            spread->segments_.push_back(seg);
            at = next;
            angle += dice.range(-35.0f, 35.0f);
        }
    }
    spread->grow();
    return o;
}

float CrackSpread::spread() const { return std::min(1.0f, age_ / time_); }

void CrackSpread::update() {
    if (age_ < time_) age_ += deltaTime();
    // Run through: the wall gives way where it was struck.
    if (age_ >= time_ && !broken_) {
        broken_ = true;
        Moments::WallDust(world(), object().transformPoint(centre_));
    }
    grow();
}

void CrackSpread::grow() {
    // Quick at first, as a crack that gives way.
    const float k = 1 - (1 - spread()) * (1 - spread());
    for (const Segment& s : segments_) {
        if (!s.piece) continue;
        const float g = std::clamp((k - s.from) / std::max(1e-3f, s.to - s.from), 0.0f, 1.0f);
        const engine::Vec3 d = s.end - s.start;
        const float length = glm::length(d) * g;
        if (length <= 0) {
            s.piece->setLocalScale({0, 0, 0});
            continue;
        }
        const float a = std::atan2(d.y, d.x);
        s.piece->setLocalPosition(s.start + glm::normalize(d) * (length / 2));
        s.piece->setLocalRotation(engine::angleAxis(glm::degrees(a), engine::Vec3(0, 0, 1)));
        const float width = kWidth * (1 - 0.5f * s.from);
        s.piece->setLocalScale({length, width, kDepth});
    }
}
