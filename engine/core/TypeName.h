#pragma once
// The name a type goes by in scene files and messages: the name it is registered
// under, or else its class name without namespaces ("Anchor", not "6Anchor").
#include <string>
#include <typeindex>

namespace engine {

std::string typeName(std::type_index type);

}  // namespace engine
