/*
 * Finds component types by scene name or C++ type, and runs a named operation through the method
 * table of the component's own type.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

// Built on first call, so registrations made during static initialization find it ready.
ComponentRegistry& ComponentRegistry::get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : it->second;
}

bool ComponentRegistry::call(Component& c, const std::string& method, const Json& arg) {
    const ComponentType* t = c.type();
    // Stays null for a type that was never registered.
    if (!t) return false;
    auto it = t->methods.find(method);
    if (it == t->methods.end()) return false;
    it->second(c, arg);
    return true;
}

}  // namespace engine
