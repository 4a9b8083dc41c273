#pragma once
// The moments played in a world, in order: what the tests read and captions may show.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "game/moments/Moment.h"

class MomentLog : public engine::System {
public:
    struct Entry {
        Moment moment;
        double time;
        long long frame;
    };

    static MomentLog& Of(engine::World& world) {
        if (MomentLog* log = world.findSystem<MomentLog>()) return *log;
        return world.installSystem(std::make_unique<MomentLog>());
    }

    std::vector<Entry> played;
    // The player's hand, which an alarm marks; the hand names itself at scene start.
    engine::Ref<engine::Object> hand;
};
