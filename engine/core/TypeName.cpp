/*
 * Prefers the registered component name, else demangles the C++ name and keeps what follows the
 * last "::".
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/ComponentRegistry.h"

namespace engine {

std::string typeName(std::type_index type) {
    if (const ComponentType* t = ComponentRegistry::get().find(type)) return t->name;
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string n = status == 0 && d ? d : type.name();
    // The demangler allocates with malloc; free accepts null after a failure.
    std::free(d);
    const size_t colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

}  // namespace engine
