#pragma once
// A character the mission counts: anything that hits it (but the walls and the rope's
// catch point) stuns it, and every such hit reports it to the mission again.
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/physics/Collision.h"
#include "game/heist/AnimState.h"
#include "game/heist/MissionItem.h"

class CharacterControl : public MissionItem {
public:
    engine::Ref<AnimState> animState;
    engine::Ref<engine::Object> stunEffect;

    template <class F>
    void fields(F& f) {
        MissionItem::fields(f);
        f("animState", animState);
        f("stunEffect", stunEffect);
    }

    void onCollisionEnter(engine::Collision& collision) override;

    // The catch point's object name; the rope passes through characters.
    static constexpr const char* kCatchPointName = "mang_nhen";
    static constexpr const char* kWallTag = "Wall";
};
