/*
 * Implements the parts of a component that need its World: it forwards clock reads, sequences,
 * delayed calls and destruction to the world reached through the owning object. Those calls need
 * object_ to be set, because world() dereferences it unchecked. Timed calls go through the type's
 * registration, which turns a member pointer into the name that the delayed calls are kept under.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/core/time/DelayedCalls.h"
#include "engine/core/time/Sequence.h"
#include "engine/core/time/Sequencer.h"

namespace engine {

Component::Component() : life_(std::make_shared<Lifetime>()) {}

// Holders of a copy of the life token can outlive the component; clearing the shared flag is how
// they learn that it is gone.
Component::~Component() { life_->alive = false; }

World& Component::world() const { return object_->world(); }

std::string Component::typeName() const {
    if (type_) return type_->name;
    return engine::typeName(typeid(*this));
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // With no object yet, an inactive one, or a world still building, only the flag is recorded
    // and no hook runs here.
    if (!object_ || !object_->activeInHierarchy() || world().isBuilding()) return;
    if (e) {
        world().componentActivated(*this);
    } else if (enabledCalled_) {
        // Cleared before the hook runs, so an onDisable that enables the component again starts
        // from a consistent state. A component whose onEnable never ran gets no onDisable.
        enabledCalled_ = false;
        onDisable();
    }
}

float Component::time() const { return float(world().clock.time); }
float Component::deltaTime() const { return world().clock.deltaTime; }

void Component::startSequence(Sequence sequence) { world().sequencer.start(std::move(sequence), this); }
void Component::stopAllSequences() { world().sequencer.stopOwnedBy(this); }

void Component::invokeNamed(const std::string& operation, float delay) {
    world().delayedCalls.add(*this, operation, delay);
}
void Component::cancelInvokeNamed(const std::string& operation) { world().delayedCalls.cancel(*this, operation); }
void Component::cancelInvoke() { world().delayedCalls.cancelAll(*this); }
bool Component::isInvokingNamed(const std::string& operation) const {
    return world().delayedCalls.pending(*this, operation);
}

const std::string* Component::registeredOperation(const std::function<bool(const std::any&)>& isIt) const {
    const ComponentType* t = type_ ? type_ : ComponentRegistry::get().find(typeIndex_);
    // Only operations without an argument are in members, so one registered with a parameter is
    // not found here. The returned pointer refers to the registry's own string.
    if (t)
        for (const auto& [name, member] : t->members)
            if (isIt(member)) return &name;
    // cancelInvoke and isInvoking by member also come through here, so merely asking about an
    // unregistered operation logs this error.
    Log::error("timed call: " + typeName() + " has no registered operation for it (t.method in its REGISTER_COMPONENT)");
    return nullptr;
}

// The target's own world does the work, so the target must already belong to one.
void Component::destroy(Object& o) const { o.world().destroy(o); }
void Component::destroy(Component& c) const { c.world().destroy(c); }

}  // namespace engine
