#include "game/level/Captions.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/core/GameSettings.h"

engine::Ref<Captions> Captions::Instance;

REGISTER_COMPONENT(Captions) {}

void Captions::awake() {
    if (Instance) {
        destroy(object());
        return;
    }
    Instance = this;
    if (root) root->setActive(false);
}

void Captions::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void Captions::Say(engine::World& world, const std::string& text) {
    if (!Instance || !GameSettings::Of(world).Captions()) return;
    Instance->Show(text);
}

void Captions::Show(const std::string& text) {
    shown_ = text;
    left_ = seconds;
    if (label) label->setText(text);
    if (root) root->setActive(true);
}

void Captions::Clear() {
    shown_.clear();
    if (root) root->setActive(false);
}

void Captions::update() {
    if (shown_.empty()) return;
    left_ -= deltaTime();
    // A caption of one scene does not outlive it by much, and goes at once when the
    // player turns captions off.
    if (left_ <= 0 || !GameSettings::Of(world()).Captions()) Clear();
}
