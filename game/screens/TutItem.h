#pragma once
// A hint on an object the player should touch: after 5 s without a touch it blinks
// three times, and again every 6.2 s while nobody touches the screen.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/time/Sequence.h"

class TutItem : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> meshRender;
    std::shared_ptr<engine::Material> mat;
    engine::Vec4 colorBlink{1, 0.85f, 0.2f, 1};
    float timeBlink = 5;

    template <class F>
    void fields(F& f) {
        f("meshRender", meshRender);
        f("colorBlink", colorBlink);
        f("timeBlink", timeBlink);
    }

    void start() override;
    void update() override;
    engine::Sequence Blink();

private:
    // The flat colour the object has between blinks (our materials are plain colours,
    // so "back to white" means back to this).
    engine::Vec4 restColor_{1, 1, 1, 1};
};
