#pragma once
// Where a desktop window stands: the corner of its frame and the size of its inside,
// in desktop pixels, and whether it fills its screen (the place is then the one it
// goes back to).
namespace engine {

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    bool operator==(const WindowPlace&) const = default;
};

}  // namespace engine
