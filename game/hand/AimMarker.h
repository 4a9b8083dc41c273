#pragma once
// Keeps the aim's crosshair small and steady on screen: it faces the camera and is
// scaled with its distance, so a far target gets the same small mark as a near one and
// is never hidden behind a blob. The mark's parts sit a little towards the camera, on
// the line of sight, so the surface under the aim point does not cut through them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

class AimMarker : public engine::Component {
public:
    engine::Ref<engine::Object> eye;
    // The distance at which the mark has its scene scale.
    float referenceDistance = 8;

    template <class F>
    void fields(F& f) {
        f("eye", eye);
        f("referenceDistance", referenceDistance);
    }

    void lateUpdate() override;
};
