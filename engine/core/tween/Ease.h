#pragma once
// The standard easing curves; every one maps 0 to 0 and 1 to 1.
#include <string>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic,
    InBounce, OutBounce,
};

float evaluateEase(Ease ease, float t);
// Reads a curve by its name ("OutBack"); false when there is none of that name.
bool easeFromName(const std::string& name, Ease& out);

}  // namespace engine
