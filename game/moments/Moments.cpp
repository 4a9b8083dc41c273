/*
 * Answers a game event with a log entry, a sound, a jolt and a short-lived picture. Play reads the
 * event's row in MomentTable, then either hands the picture to AlarmSweep or EdgeFlash or builds a
 * particle effect from lookOf. The smaller functions below Play make single pictures without
 * logging or sounding anything, for callers that time them separately. Bright pictures first ask
 * GameSettings for a flash, and effects built here are given a delayed destroy.
 */
#include "game/moments/Moments.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Effect.h"
#include "engine/core/tween/Tweens.h"
#include "game/camera/CameraShake.h"
#include "game/core/GameSettings.h"
#include "game/moments/AlarmSweep.h"
#include "game/moments/EdgeFlash.h"
#include "game/moments/MomentLog.h"
#include "game/moments/MomentTable.h"
#include "game/moments/SlowMotion.h"
#include "game/sound/SoundBoard.h"

namespace {

using engine::EffectKind;
using engine::Vec4;

struct Look {
    EffectKind kind;
    float size;
    Vec4 color;
    int count;
    bool flashes;  // counted against the three flashes a second
};

// What each made picture looks like.
Look lookOf(Moment m) {
    // CrackedWall and Shot have a look here although their table rows are not `made`: WallDust and
    // MuzzleFlash borrow them, as Burst borrows that of Saw.
    switch (m) {
        case Moment::Take: return {EffectKind::Flash, 0.8f, {1, 0.9f, 0.4f, 1}, 0, true};
        case Moment::LastTake: return {EffectKind::Confetti, 0.9f, {1, 1, 1, 1}, 140, false};
        case Moment::CrackedWall: return {EffectKind::Dust, 1.2f, {0.85f, 0.8f, 0.72f, 1}, 26, false};
        case Moment::WallLanding: return {EffectKind::Dust, 0.6f, {0.9f, 0.86f, 0.8f, 1}, 12, false};
        case Moment::PadLaunch: return {EffectKind::Flash, 0.9f, {0.4f, 0.9f, 1, 1}, 0, false};
        case Moment::Saw: return {EffectKind::Blast, 0.45f, {1, 0.6f, 0.6f, 1}, 18, false};
        case Moment::Shot: return {EffectKind::Flash, 0.55f, {1, 0.85f, 0.3f, 1}, 0, true};
        case Moment::Finish: return {EffectKind::Confetti, 1.0f, {1, 1, 1, 1}, 120, false};
        default: return {EffectKind::Flash, 1, {1, 1, 1, 1}, 0, false};
    }
}

// How long a made picture stays: longer than its particles live.
constexpr float kPictureLife = 3.5f;

// The winning catch is celebrated in the player's face, not where the item stood.
engine::Vec3 beforeTheView(engine::World& world, const engine::Vec3& fallback) {
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return fallback;
    const engine::Object& c = camera->object();
    // Four units ahead of the camera and one and a half below its axis, so the confetti starts low
    // in the view.
    return c.position() + c.forward() * 4.0f - c.up() * 1.5f;
}

engine::Object& effectAt(engine::World& world, const char* name, const engine::Vec3& at, const Look& look) {
    engine::Object& o = world.createObject(name);
    o.setPosition(at);
    // Set up while hidden: showing it plays the burst once, as configured.
    o.setActive(false);
    auto* e = o.addComponent<engine::Effect>();
    e->kind = look.kind;
    e->size = look.size;
    e->count = look.count;
    e->color = look.color;
    o.setActive(true);
    return o;
}

void endLater(engine::World& world, engine::Object& o, float after) {
    // The delayed call holds a Ref rather than a plain reference, because the picture may already
    // have been destroyed when the time is up; the call then does nothing.
    engine::Ref<engine::Object> self(&o);
    world.tweens.delayedCall(nullptr, after, [self, &world] {
        if (self) world.destroy(*self);
    });
}

}  // namespace

namespace Moments {

engine::Object* Play(engine::World& world, Moment m, const engine::Vec3& at, bool jolt, bool sound) {
    const MomentEntry& e = MomentTable::Of(m);
    engine::Log::debug(std::string("moment: ") + e.name + " at " + std::to_string(world.clock.time));
    // Noted before any early return below, so a moment whose picture is left out still appears in
    // the log.
    MomentLog::Of(world).played.push_back({m, world.clock.time, world.clock.frameCount});
    if (sound) SoundBoard::Play(e.sound);
    if (jolt && e.jolt > 0) CameraShake::Start(world, e.jolt, e.joltTime);
    // The event's own object shows this one, so the caller gets null though the sound and jolt
    // have been played.
    if (!e.made) return nullptr;
    GameSettings& settings = GameSettings::Of(world);
    engine::Object* picture = nullptr;
    switch (m) {
        case Moment::Alarm: picture = &AlarmSweep::Start(world, e.picture, at); break;
        case Moment::RedLight:
            // A refused flash leaves `picture` null, and the moment is then heard but not seen.
            if (settings.TakeFlash()) picture = &EdgeFlash::Start(world, e.picture, engine::Vec4(1, 0.1f, 0.12f, 1));
            break;
        case Moment::Purchase:
            // The shop covers the level: its answer is a gold frame over everything.
            if (settings.TakeFlash()) picture = &EdgeFlash::Start(world, e.picture, engine::Vec4(1, 0.8f, 0.2f, 1));
            break;
        default: {
            const Look look = lookOf(m);
            // A flash burst brightens twice, a glow and then its ring.
            if (look.flashes && !settings.TakeFlash(2)) return nullptr;
            picture = &effectAt(world, e.picture, m == Moment::LastTake ? beforeTheView(world, at) : at, look);
            endLater(world, *picture, kPictureLife);
            break;
        }
    }
    // Comes after the picture is made and applies to the winning catch alone; the settings can
    // turn it off while the confetti stays.
    if (m == Moment::LastTake && settings.MaySlowMotion()) SlowMotion::Start(world);
    return picture;
}

engine::Object* Burst(engine::World& world, const engine::Vec3& at) {
    engine::Object& o = effectAt(world, "HitBurst", at, lookOf(Moment::Saw));
    endLater(world, o, kPictureLife);
    return &o;
}

engine::Object* MuzzleFlash(engine::World& world, const engine::Vec3& at) {
    const Look look = lookOf(Moment::Shot);
    // Asks for two flashes, as Play does for a flash burst. On a refusal it returns null and makes
    // nothing.
    if (!GameSettings::Of(world).TakeFlash(2)) return nullptr;
    engine::Object& o = effectAt(world, "MuzzleFlash", at, look);
    endLater(world, o, kPictureLife);
    return &o;
}

engine::Object* WallDust(engine::World& world, const engine::Vec3& at) {
    engine::Object& o = effectAt(world, "WallDust", at, lookOf(Moment::CrackedWall));
    endLater(world, o, kPictureLife);
    return &o;
}

void OwnHit(engine::World& world) {
    // Unlike the functions above it schedules no destroy, since EdgeFlash removes its own object.
    if (GameSettings::Of(world).TakeFlash()) EdgeFlash::Start(world, "HitFlash", engine::Vec4(1, 0.05f, 0.05f, 1));
}

}  // namespace Moments
