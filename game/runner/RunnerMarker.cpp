#include "game/runner/RunnerMarker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraControl.h"
#include "game/level/GUIManager.h"

REGISTER_COMPONENT(RunnerMarker) {
    t.runsAfter<CameraControl>("keeps the play button off the runner where this frame's camera shows it");
}

namespace {

engine::Object& part(engine::World& world, engine::Object& parent, const char* name, engine::PrimitiveShape shape,
                     const engine::Vec4& color) {
    engine::Object& o = world.createObject(name, &parent);
    auto* mesh = o.addComponent<engine::MeshRenderer>();
    mesh->shape = shape;
    mesh->castShadows = false;
    auto material = std::make_shared<engine::Material>(color);
    material->lit = false;  // the same bright colour in sun and shade
    mesh->setSharedMaterial(material);
    return o;
}

}  // namespace

void RunnerMarker::start() {
    // The ring is a circle of short flat bars, so the ground shows through its middle.
    engine::Object& ring = world().createObject("MarkerRing", &object());
    ring.setLocalPosition({0, 0.02f, 0});
    for (int i = 0; i < kRingBars; ++i) {
        const float a = 360.0f * float(i) / float(kRingBars);
        engine::Object& bar = part(world(), ring, "Bar", engine::PrimitiveShape::Box, color);
        const float r = glm::radians(a);
        bar.setLocalPosition({kRingRadius * std::sin(r), 0, kRingRadius * std::cos(r)});
        bar.setLocalRotation(engine::euler(0, a, 0));
        bar.setLocalScale({2 * kRingRadius * std::tan(glm::radians(180.0f / float(kRingBars))) * 1.05f, 0.01f, 0.09f});
    }
    engine::Object& arrow = part(world(), object(), "MarkerArrow", engine::PrimitiveShape::Cone, color);
    arrow.setLocalRotation(engine::euler(180, 0, 0));  // tip down, at the runner's head
    arrow.setLocalScale({0.4f, 0.5f, 0.4f});
    ring_ = &ring;
    arrow_ = &arrow;
    update();
}

void RunnerMarker::update() {
    clock_ += deltaTime();
    if (arrow_) arrow_->setLocalPosition({0, arrowHeight + 0.15f * std::sin(clock_ * 4.0f), 0});
}

void RunnerMarker::lateUpdate() {
    const GUIManager* gui = GUIManager::Instance.get();
    if (!gui || !gui->playButton || !gui->playButton->activeInHierarchy()) return;
    auto* button = gui->playButton->getComponent<engine::ui::RectTransform>();
    const engine::Camera* camera = engine::Camera::main(world());
    if (!button || !camera || button->screenScale() <= 0) return;
    // On screen the runner spans from the near edge of its ring to the top of its arrow.
    const engine::Vec3 feet = camera->worldToScreenPoint(object().position() - kRingRadius * object().forward());
    const engine::Vec3 head = camera->worldToScreenPoint(object().position() + (arrowHeight + kArrowTop) * engine::kUp);
    if (feet.z <= 0 || head.z <= 0) return;
    if (!promptKnown_) {
        promptHome_ = button->anchoredPosition.y;
        promptKnown_ = true;
    }
    // Worked out afresh each frame from where the layout had the button before this
    // moved it, so the result does not drift.
    const engine::ui::UiRect& r = button->screenRect();
    const float h = r.size().y;
    const float bottom = r.min.y - promptShift_;
    const float top = bottom + h;
    float shift = 0;
    if (top > feet.y - kPromptGap && bottom < head.y + kPromptGap) {
        // Below the ring if it fits above the joystick and the banner, else over the arrow.
        float floor = kPromptFloor;
        if (!sticksKnown_) {
            for (auto* stick : world().findComponents<engine::ui::Joystick>(true)) sticks_.emplace_back(stick);
            sticksKnown_ = true;
        }
        for (const auto& stick : sticks_) {
            if (!stick || !stick->object().activeInHierarchy()) continue;
            if (auto* rt = stick->object().getComponent<engine::ui::RectTransform>())
                floor = std::max(floor, rt->screenRect().max.y + kPromptGap);
        }
        const float down = top - (feet.y - kPromptGap);
        shift = bottom - down >= floor ? -down : head.y + kPromptGap - bottom;
    }
    promptShift_ = shift;
    button->anchoredPosition.y = promptHome_ + shift / button->screenScale();
}
