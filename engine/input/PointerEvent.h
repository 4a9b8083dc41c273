#pragma once
// One step of the primary pointer: a press, a move, a release, or a click on a named
// control. Positions are screen pixels, x right, y up.
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Far beyond any screen, yet small enough that drags made of it stay finite.
constexpr float kMaxPointerCoordinate = 100000;

struct PointerEvent {
    enum class Type { Down, Move, Up, Click };
    Type type = Type::Move;
    Vec2 position{0, 0};
    std::string target;  // Click: the name of the control
    double time = 0;     // scripted events: game time at which they fire
};

}  // namespace engine
