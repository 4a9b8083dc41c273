/*
 * Answers lookups of registered component types by name or by C++ type, works out which types must
 * run after a given one, and calls operations by name. The name map owns the entries and the index
 * map points at the same ones. Types must all be registered before the first runAfter call, since
 * the follower table is built just once.
 */
#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

ComponentRegistry& ComponentRegistry::get() {
    // Built on first use, because REGISTER_COMPONENT calls this during static initialization, when
    // the order between source files is not fixed.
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

const std::vector<std::type_index>& ComponentRegistry::runAfter(std::type_index type) const {
    if (!followersKnown_) {
        followersKnown_ = true;
        // Turns the declarations round: if A names B in runsAfter, A is listed under B. Walking
        // the map by name makes the order of followers independent of registration order.
        for (const auto& [name, t] : byName_)
            for (const ComponentType::RunsAfter& a : t->after) followers_[a.type].push_back(t->index);
        // One step deep, so that a component finds its place by looking at the others of
        // one list once, and no two orders can pull against each other.
        for (const auto& [name, t] : byName_)
            if (!t->after.empty() && followers_.count(t->index))
                throw std::logic_error(name + " runs after " + typeName(t->after.front().type) + " and " +
                                       typeName(followers_[t->index].front()) +
                                       " runs after it: an order between components is one step deep");
    }
    // The function returns a reference, so a type without followers needs an empty list that
    // outlives the call.
    static const std::vector<std::type_index> none;
    auto it = followers_.find(type);
    return it == followers_.end() ? none : it->second;
}

bool ComponentRegistry::call(Component& c, const std::string& method, const Json& arg) {
    // A component without a registered type has no operations to look up, so the answer is false,
    // as for an unknown name.
    const ComponentType* t = c.type();
    if (!t) return false;
    auto it = t->methods.find(method);
    if (it == t->methods.end()) return false;
    it->second(c, arg);
    return true;
}

}  // namespace engine
