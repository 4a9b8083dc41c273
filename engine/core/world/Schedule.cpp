// The world's frame order, read out for tools.
#include <typeindex>

#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

// Reads the world's run lists in their current order and names each entry by its dynamic type.
std::vector<std::string> World::systemOrder() const {
    std::vector<std::string> names;
    for (const System* s : systemOrder_) names.push_back(typeName(std::type_index(typeid(*s))));
    return names;
}

// Slots that releaseComponent emptied stay null until the list is compacted, so they are skipped.
std::vector<std::string> World::hookOrder(HookList hook) const {
    std::vector<std::string> names;
    for (const Component* c : hooked_[hook])
        if (c) names.push_back(typeName(std::type_index(typeid(*c))));
    return names;
}

}  // namespace engine
