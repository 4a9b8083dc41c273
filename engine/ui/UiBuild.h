#pragma once
// Building UI in code (overlays the engine and the app make themselves), laid out like
// the game's screens.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::ui {

class RectTransform;
class Text;

RectTransform& addRect(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size);
// A white label filling `parent`.
Text& addLabel(World& world, Object& parent, const char* name, const std::string& text, float size, const char* font);
// A canvas scaler that shows the 720x1280 layout whole on the current screen's shape.
void fitCanvas(World& world, Object& canvas);

}  // namespace engine::ui
