#pragma once
// A particle effect of camera-facing sprites, driven by game time and dice of its own
// seeded from its object and the moment it plays, so a replay shows the same particles
// and the game's generator never feels them. It plays when its object is shown
// (unless "playOnEnable" is false) and clears when hidden.
//   {"type": "Effect", "kind": "confetti"}
//   {"type": "Effect", "kind": "fire", "size": 0.6, "color": [1, 0.5, 0.1, 1]}
// Kinds: "confetti", "blast", "flash" and "dust" are bursts (again every `duration` s when
// `loop`); "stars" (circling a stunned head) and "fire" emit until stopped, or for
// `duration` s when that is above 0. `size` scales the effect, `count` overrides the
// number of particles of a burst, `color` tints (confetti keeps its palette).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

enum class EffectKind { Confetti, Blast, Stars, Fire, Flash, Dust };

// Sprites of the renderer's particle atlas.
enum class ParticleSprite { Square = 0, Soft = 1, Star = 2, Ring = 3 };

struct Particle {
    Vec3 position{0};  // world, or relative to the effect's object when `local`
    Vec3 velocity{0};
    float age = 0;
    float life = 1;
    Vec2 size{0.1f, 0.1f};
    float growth = 1;  // size factor reached at the end of life
    Vec4 color{1};
    Vec4 endColor{1};
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
    float phase = 0;
    ParticleSprite sprite = ParticleSprite::Soft;
    bool local = false;
};

class Effect : public Component {
public:
    EffectKind kind = EffectKind::Confetti;
    bool playOnEnable = true;
    bool loop = false;
    float duration = 0;
    float size = 1;
    int count = 0;
    std::optional<Vec4> color;

    template <class F>
    void fields(F& f) {
        f("kind", kind);
        f("playOnEnable", playOnEnable);
        f("loop", loop);
        f("duration", duration);
        f("size", size);
        f("count", count);
        f("color", color);
    }

    void play();
    // Stops emitting; particles in flight finish. clear() removes them too.
    void stop();
    void clear();
    bool isPlaying() const { return playing_; }
    // Emitting or with particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Steps the particles by dt seconds (the every-frame hook does this with game time).
    void simulate(float dt);

    ~Effect() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void burst();
    void emit(int n);
    Vec4 tint(const Vec4& base) const;

    std::vector<Particle> particles_;
    Random dice_;
    bool playing_ = false;
    float elapsed_ = 0;
    float sinceBurst_ = 0;
    float emitDebt_ = 0;
    int emitted_ = 0;
};

template <>
struct FieldCodec<EffectKind> {
    static Json save(const EffectKind& k, const SaveContext&);
    static void load(EffectKind& k, const Json& j, LoadContext& c);
};

}  // namespace engine
