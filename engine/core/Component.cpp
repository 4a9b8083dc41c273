#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/core/time/DelayedCalls.h"
#include "engine/core/time/Sequence.h"
#include "engine/core/time/Sequencer.h"

namespace engine {

Component::Component() : life_(std::make_shared<Lifetime>()) {}

Component::~Component() { life_->alive = false; }

World& Component::world() const { return object_->world(); }

std::string Component::typeName() const {
    if (type_) return type_->name;
    return engine::typeName(typeid(*this));
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!object_ || !object_->activeInHierarchy() || world().isBuilding()) return;
    if (e) {
        world().componentActivated(*this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

float Component::time() const { return float(world().clock.time); }
float Component::deltaTime() const { return world().clock.deltaTime; }

void Component::startSequence(Sequence sequence) { world().sequencer.start(std::move(sequence), this); }
void Component::stopAllSequences() { world().sequencer.stopOwnedBy(this); }

void Component::invoke(const std::string& method, float delay) { world().delayedCalls.add(*this, method, delay); }
void Component::cancelInvoke(const std::string& method) { world().delayedCalls.cancel(*this, method); }
void Component::cancelInvoke() { world().delayedCalls.cancelAll(*this); }
bool Component::isInvoking(const std::string& method) const { return world().delayedCalls.pending(*this, method); }

void Component::destroy(Object& o) const { o.world().destroy(o); }
void Component::destroy(Component& c) const { c.world().destroy(c); }

}  // namespace engine
