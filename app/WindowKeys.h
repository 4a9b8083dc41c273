#pragma once
// The desktop window's keys: F11 and Alt+Enter toggle fullscreen; Esc is the back key,
// which closes the topmost panel or, with none open, asks before quitting.
union SDL_Event;

namespace engine {
class World;
}

namespace app {

enum class WindowKey { None, ToggleFullscreen, Back };

WindowKey windowKeyOf(const SDL_Event& event);
void pressBack(engine::World& world);

}  // namespace app
