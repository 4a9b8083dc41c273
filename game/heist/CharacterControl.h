#pragma once
// A character the mission counts: anything that hits it (but the walls and the rope's
// catch point) stuns it. It is reported to the mission at its first such hit only: a
// stunned guard knocked about again is still one guard.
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

    // Reported to the mission already.
    bool isCounted = false;

    // The catch point's object name; the rope passes through characters.
    static constexpr const char* kCatchPointName = "mang_nhen";
    static constexpr const char* kWallTag = "Wall";
};
