#pragma once
// Where text sits in its rectangle. Scene files write the name ("MiddleCenter") or
// the number.
#include "engine/core/FieldVisitor.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

const char* textAnchorName(TextAnchor a);

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::TextAnchor> {
    static Json save(const ui::TextAnchor& a, const SaveContext&) { return ui::textAnchorName(a); }
    static void load(ui::TextAnchor& a, const Json& j, LoadContext& c);
};

}  // namespace engine
