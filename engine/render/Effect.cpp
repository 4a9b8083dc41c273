/*
 * Emits, moves and retires the particles of one visual effect. play() resets the counters, reseeds
 * the dice and emits the first particles of stars and of the burst kinds; update() then hands game
 * time to simulate(), which emits more where the kind calls for it, moves the living particles and
 * drops the expired ones. How a kind starts is set in emit() and how it moves in simulate(), so a
 * change to its look may touch both. The effect is listed in the world's RenderRegistry from
 * onEnable() to onDisable().
 */
#include "engine/render/Effect.h"

#include <cmath>
#include <cstring>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

REGISTER_COMPONENT(Effect) {
    t.method("Play", &Effect::play);
    t.method("Stop", &Effect::stop);
}

namespace {

// Indexed by EffectKind when saving and loading, so the order must follow the enum; a new kind
// needs its name here and a higher limit in load().
constexpr const char* kKindNames[] = {"confetti", "blast", "stars", "fire", "flash", "dust"};

const Vec4 kConfetti[] = {{1.0f, 0.27f, 0.35f, 1}, {1.0f, 0.8f, 0.15f, 1}, {0.2f, 0.75f, 1.0f, 1},
                          {0.35f, 0.9f, 0.4f, 1},  {0.8f, 0.4f, 1.0f, 1},  {1.0f, 0.55f, 0.15f, 1}};

// Kinds that throw their particles in one go. The other two differ: stars are emitted once by
// play() and stay, fire is emitted a little per step.
bool bursts(EffectKind k) {
    return k == EffectKind::Confetti || k == EffectKind::Blast || k == EffectKind::Flash || k == EffectKind::Dust;
}

}  // namespace

Json FieldCodec<EffectKind>::save(const EffectKind& k, const SaveContext&) { return kKindNames[int(k)]; }

// An unknown name or a value that is not a string leaves k as it was and reports what was
// expected.
void FieldCodec<EffectKind>::load(EffectKind& k, const Json& j, LoadContext& c) {
    if (j.is_string())
        for (int i = 0; i < 6; ++i)
            if (j.get<std::string>() == kKindNames[i]) {
                k = EffectKind(i);
                return;
            }
    c.fail("an effect kind: confetti, blast, stars, fire, flash or dust");
}

// Multiplies component by component, alpha included: smoke of alpha 0.7 under a colour of alpha
// 0.5 starts at 0.35.
Vec4 Effect::tint(const Vec4& base) const { return color ? base * *color : base; }

// An effect disabled before it is destroyed is removed twice, so remove() has to accept one that
// is no longer listed.
Effect::~Effect() {
    if (auto* r = world().findSystem<RenderRegistry>()) r->effects.remove(this);
}

void Effect::onEnable() {
    world().system<RenderRegistry>().effects.add(this);
    if (playOnEnable) play();
}

// Emission state goes along with the particles, so isAlive() is false at once and enabling again
// starts from nothing.
void Effect::onDisable() {
    if (auto* r = world().findSystem<RenderRegistry>()) r->effects.remove(this);
    playing_ = false;
    clear();
}

void Effect::play() {
    clear();
    // Dice of its own, thrown the same way in a replay: what is only seen never moves
    // the game's generator, so an effect shown or left out decides nothing.
    const double t = world().clock.time;
    uint64_t bits = 0;
    // Copies the bits of the time instead of casting it, which would drop the fraction and give
    // all plays within one second the same time part.
    std::memcpy(&bits, &t, sizeof bits);
    // The serial sets apart two effects that start at the same moment, and the time sets apart two
    // plays of one object.
    dice_.reseed((world().seed() * 0x9E3779B97F4A7C15ull + uint64_t(object().serial())) ^ bits);
    playing_ = true;
    elapsed_ = 0;
    sinceBurst_ = 0;
    // A fraction left from an earlier fire would shift when the first new flames appear.
    emitDebt_ = 0;
    if (bursts(kind)) burst();
    // Stars do not go through burst(), so `loop` never adds a second ring of them.
    if (kind == EffectKind::Stars) emit(count > 0 ? count : 4);
}

void Effect::stop() {
    playing_ = false;
    // Stars circle for good; they go at once.
    if (kind == EffectKind::Stars) clear();
}

void Effect::clear() {
    particles_.clear();
    emitted_ = 0;
}

void Effect::update() { simulate(deltaTime()); }

void Effect::burst() {
    switch (kind) {
        case EffectKind::Confetti: emit(count > 0 ? count : 90); break;
        case EffectKind::Blast: emit(count > 0 ? count : 34); break;
        // A flash is a glow and a ring, told apart by index in emit(), so `count` has no say here.
        case EffectKind::Flash: emit(2); break;
        case EffectKind::Dust: emit(count > 0 ? count : 16); break;
        default: break;
    }
}

void Effect::emit(int n) {
    Random& rnd = dice_;
    const Vec3 origin = object().position();
    const float s = size;
    for (int i = 0; i < n; ++i, ++emitted_) {
        Particle p;
        switch (kind) {
            case EffectKind::Confetti: {
                p.position = origin;
                const float a = rnd.range(0.0f, 2 * kPi), out = rnd.range(0.5f, 3.2f);
                p.velocity = Vec3(std::cos(a) * out, rnd.range(4.5f, 8.5f), std::sin(a) * out) * s;
                p.life = rnd.range(2.2f, 3.2f);
                p.size = Vec2(0.16f, 0.09f) * s;
                p.growth = 1;
                // 0 and 5 are the first and last index of the palette. A set `color` multiplies
                // the palette colour too.
                p.color = tint(kConfetti[rnd.range(0, 5)]);
                // Whatever alpha the tint has, confetti starts opaque; the end colour keeps the
                // same RGB with alpha 0.
                p.color.w = 1;
                p.endColor = Vec4(Vec3(p.color), 0);
                p.rotation = rnd.range(0.0f, 360.0f);
                p.spin = rnd.range(-600.0f, 600.0f);
                p.phase = rnd.range(0.0f, 2 * kPi);
                p.sprite = ParticleSprite::Square;
                break;
            }
            case EffectKind::Blast: {
                p.position = origin;
                Vec3 d(rnd.range(-1.0f, 1.0f), rnd.range(-0.2f, 1.0f), rnd.range(-1.0f, 1.0f));
                // A direction shorter than 0.01 (squared, 1e-4) has no usable heading, and
                // normalizing a zero vector would give NaN positions; such a particle goes
                // straight up.
                if (glm::dot(d, d) < 1e-4f) d = kUp;
                d = glm::normalize(d);
                // One particle in three is smoke, slower and longer lived than the fire. The
                // default 34 gives 11 of smoke (i = 2, 5, ... 32) and 23 of fire.
                if (i % 3 == 2) {  // smoke
                    p.velocity = d * rnd.range(1.0f, 2.2f) * s;
                    p.life = rnd.range(0.9f, 1.4f);
                    p.size = Vec2(rnd.range(0.5f, 0.8f) * s);
                    p.growth = 2.6f;
                    p.color = tint({0.45f, 0.42f, 0.4f, 0.7f});
                    p.endColor = {0.6f, 0.58f, 0.55f, 0};
                } else {  // fire ball
                    p.velocity = d * rnd.range(2.5f, 6.0f) * s;
                    p.life = rnd.range(0.35f, 0.7f);
                    p.size = Vec2(rnd.range(0.45f, 0.8f) * s);
                    p.growth = 2.0f;
                    p.color = tint({1.0f, rnd.range(0.75f, 0.95f), 0.3f, 1});
                    // The end colour is fixed, as for smoke and for the fire kind, so a tint shows
                    // at the start and gives way with age.
                    p.endColor = {0.9f, 0.25f, 0.05f, 0};
                }
                p.sprite = ParticleSprite::Soft;
                break;
            }
            case EffectKind::Flash: {
                p.position = origin;
                // The glow grows from 1.4 to 2.24 times `size` in 0.25 s, while the ring goes from
                // 0.6 to 3 in 0.4 s and so outlasts and outgrows it.
                p.life = i == 0 ? 0.25f : 0.4f;
                p.size = Vec2(i == 0 ? 1.4f : 0.6f) * s;
                p.growth = i == 0 ? 1.6f : 5.0f;
                p.color = tint(i == 0 ? Vec4(1, 0.97f, 0.8f, 1) : Vec4(1, 1, 1, 0.9f));
                p.endColor = Vec4(Vec3(p.color), 0);
                p.sprite = i == 0 ? ParticleSprite::Soft : ParticleSprite::Ring;
                break;
            }
            case EffectKind::Dust: {
                // A low cloud that rolls out from where something hit and settles.
                const float a = rnd.range(0.0f, 2 * kPi), out = rnd.range(0.6f, 1.8f);
                // Starts on a small circle at the same angle as its velocity, so the cloud opens
                // outwards from a ring.
                p.position = origin + Vec3(std::cos(a), 0, std::sin(a)) * (0.15f * s);
                p.velocity = Vec3(std::cos(a) * out, rnd.range(0.2f, 1.0f), std::sin(a) * out) * s;
                p.life = rnd.range(0.8f, 1.3f);
                p.size = Vec2(rnd.range(0.3f, 0.55f) * s);
                p.growth = 2.4f;
                p.color = tint({0.82f, 0.78f, 0.72f, 0.65f});
                p.endColor = Vec4(Vec3(p.color), 0);
                p.rotation = rnd.range(0.0f, 360.0f);
                p.spin = rnd.range(-40.0f, 40.0f);
                p.sprite = ParticleSprite::Soft;
                break;
            }
            case EffectKind::Stars: {
                p.local = true;
                // A life no age will reach in practice: stars go through clear(), not by expiring.
                p.life = 1e9f;
                p.size = Vec2(0.34f) * s;
                p.color = tint({1.0f, 0.88f, 0.2f, 1});
                p.endColor = p.color;
                // Spreads the stars evenly round the circle: four of them start at 0, 90, 180 and
                // 270 degrees. Their position is worked out from this in simulate().
                p.phase = 2 * kPi * float(i) / float(n);
                p.spin = 180;
                p.sprite = ParticleSprite::Star;
                break;
            }
            case EffectKind::Fire: {
                const float a = rnd.range(0.0f, 2 * kPi), r = rnd.range(0.0f, 0.18f) * s;
                p.position = origin + Vec3(std::cos(a) * r, 0, std::sin(a) * r);
                p.velocity = Vec3(rnd.range(-0.15f, 0.15f), rnd.range(1.0f, 1.8f), rnd.range(-0.15f, 0.15f)) * s;
                p.life = rnd.range(0.45f, 0.8f);
                p.size = Vec2(rnd.range(0.3f, 0.45f) * s);
                p.growth = 0.35f;
                p.color = tint({1.0f, rnd.range(0.7f, 0.9f), 0.25f, 1});
                p.endColor = {0.95f, 0.2f, 0.05f, 0};
                p.sprite = ParticleSprite::Soft;
                break;
            }
        }
        particles_.push_back(p);
    }
}

void Effect::simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        elapsed_ += dt;
        sinceBurst_ += dt;
        const bool timedOut = duration > 0 && elapsed_ >= duration;
        if (bursts(kind)) {
            if (loop && duration > 0 && sinceBurst_ >= duration) {
                // Keeps the overshoot so the rhythm does not drift: with a duration of 2, a burst
                // at 2.01 s leaves 0.01 towards the next. A step makes at most one burst.
                sinceBurst_ -= duration;
                burst();
            } else if (!loop) {
                // play() has already thrown the burst, so emission is over at the first step;
                // isAlive() stays true until the last particle expires.
                playing_ = false;
            }
        } else if (timedOut && !loop) {
            // With `loop` set, fire and stars ignore `duration`. Without it, flames in flight burn
            // out, while stars vanish inside stop().
            stop();
        } else if (kind == EffectKind::Fire) {
            // Carries the fraction of a particle over to later steps, or short steps would never
            // emit: at 1/60 s each adds 0.75, so the first emits none and the second, at 1.5,
            // emits one and keeps 0.5.
            emitDebt_ += dt * 45.0f;
            const int n = int(emitDebt_);
            emitDebt_ -= float(n);
            emit(n);
        }
    }
    // Particles emitted above take this step as well. Motion follows the effect's present kind, so
    // changing `kind` in flight changes how the living ones move.
    for (Particle& p : particles_) {
        p.age += dt;
        switch (kind) {
            case EffectKind::Confetti: {
                // Paper: falls slowly with drag and flutters sideways.
                p.velocity += Vec3(0, -9.0f, 0) * dt;
                // Exponential drag loses the same share over a second however it is cut into
                // steps, and cannot reverse the velocity on a long one. Against the pull of 9 it
                // settles near 9 / 2.2, about 4.1 m/s down.
                p.velocity *= std::exp(-2.2f * dt);
                const float flutter = std::sin(p.age * 7.0f + p.phase) * 0.6f * size;
                // Flutter moves the paper without entering its velocity, so it is neither damped
                // nor built up.
                p.position += (p.velocity + Vec3(flutter, 0, 0)) * dt;
                break;
            }
            case EffectKind::Stars: {
                const float a = p.phase + p.age * 3.0f;
                // Set from the age, not accumulated, so the orbit cannot drift. A turn takes 2 pi
                // / 3, about 2.1 s, with two bobs up and down in it.
                p.position = Vec3(std::cos(a) * 0.35f, 0.08f * std::sin(2 * a), std::sin(a) * 0.35f) * size;
                break;
            }
            case EffectKind::Dust:
                p.velocity *= std::exp(-3.0f * dt);
                p.velocity.y -= 0.3f * dt;
                p.position += p.velocity * dt;
                break;
            case EffectKind::Blast:
                p.velocity *= std::exp(-3.5f * dt);
                p.velocity.y += 0.6f * dt;
                p.position += p.velocity * dt;
                break;
            default:
                p.velocity.y += 0.4f * dt;
                p.position += p.velocity * dt;
                break;
        }
        p.rotation += p.spin * dt;
    }
    // Runs after the ageing, so the particles left behind have an age below their life.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace engine
