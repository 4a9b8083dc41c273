#pragma once
// The operations that scene files bind to controls, listed as a reader wants them:
// which object's event calls which component's operation. Read from loaded objects,
// so template instances and their overrides come out as the game resolves them.
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {
class World;
}

namespace engine::ui {

struct Binding {
    std::string source;     // path of the object whose control fires
    std::string event;      // component type and field, "Button.onClick"
    std::string target;     // path of the object called
    std::string operation;  // "PlayerControl.OnPointerUp"; "?.Name" when nothing there has it
    Json arg;               // the bound argument, or null
};

// Every binding of the world's objects, parents before children, in field order.
std::vector<Binding> listBindings(const World& world);

// One line: "Canvas/Touch EventTrigger.onPointerUp -> Hand PlayerControl.OnPointerUp".
std::string describe(const Binding& binding);

}  // namespace engine::ui
