/*
 * Converts text anchors between their enum value and the name used in scene files, accepting a
 * number from 0 to 8 as well when loading.
 */
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

namespace {
// Indexed by the enum value, so the order must match TextAnchor and the count must stay 9, the
// bound used below.
const char* const kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

const char* textAnchorName(TextAnchor a) {
    const int i = int(a);
    return i >= 0 && i < 9 ? kNames[i] : "MiddleCenter";
}

}  // namespace engine::ui

namespace engine {

void FieldCodec<ui::TextAnchor>::load(ui::TextAnchor& a, const Json& j, LoadContext& c) {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 9) {
        a = ui::TextAnchor(j.get<int>());
        return;
    }
    // Names must match exactly, including case; otherwise the anchor is not assigned and the load
    // fails.
    if (j.is_string())
        for (int i = 0; i < 9; ++i)
            if (j.get<std::string>() == ui::kNames[i]) {
                a = ui::TextAnchor(i);
                return;
            }
    c.fail("a text anchor: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, "
           "LowerLeft, LowerCenter or LowerRight");
}

}  // namespace engine
