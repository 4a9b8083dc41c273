#pragma once
// A take seen on the target panel: the item's icon pops where the item is on screen,
// flies to its slot, and the slot pulses as it lands (its tick or count is the
// panel's own).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class World;
}

class SlotFly : public engine::Component {
public:
    static constexpr float kFlight = 0.45f;
    static constexpr float kPulse = 0.25f;

    // From a world point to the slot's object; none without a camera or a slot on screen.
    static engine::Object* Start(engine::World& world, const engine::Vec3& from, engine::Object& slot,
                                 const engine::ui::Sprite& icon);

    void update() override;

private:
    engine::Ref<engine::Object> slot_;
    engine::Ref<engine::Object> icon_;
    engine::Vec2 from_{0}, to_{0};
    engine::Vec3 slotScale_{1};
    float age_ = 0;
};
