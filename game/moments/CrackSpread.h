#pragma once
// A cracked wall giving way: cracks run out from where the rope struck, across the
// face the hand flies at, until the wall breaks; then dust where it broke.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

class CrackSpread : public engine::Component {
public:
    static constexpr int kBranches = 7;
    static constexpr int kSegments = 3;

    // Cracks on `wall`'s face towards `from`, spreading from `struck` (world) over
    // `time` seconds; a child object named "Cracks" of the wall's model.
    static engine::Object& Start(engine::World& world, engine::Object& wall, const engine::Vec3& struck,
                                 const engine::Vec3& from, float time);

    void update() override;

    // How far the cracks have run, 0 to 1.
    float spread() const;

private:
    void grow();

    struct Segment {
        engine::Ref<engine::Object> piece;
        engine::Vec3 start{0}, end{0};  // in the cracks' own space
        float from = 0, to = 1;         // part of the spread it grows in
    };
    std::vector<Segment> segments_;
    engine::Vec3 centre_{0};
    float time_ = 0.5f;
    float age_ = 0;
    bool broken_ = false;
};
