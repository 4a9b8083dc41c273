#pragma once
// dynamic_cast for component lookups, remembered per dynamic type. The lookups run over
// whole trees every frame, and a dynamic_cast that fails compares type names on its way
// up; where a subobject sits in an object of a given type never changes, so each kind of
// lookup keeps a few (dynamic type, offset) pairs and asks dynamic_cast only on a miss.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

template <class T, class From>
T* componentCast(From* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    constexpr std::uintptr_t kSlots = 32;
    static thread_local Entry cache[kSlots];
    const std::type_info* type = &typeid(*c);
    const auto key = reinterpret_cast<std::uintptr_t>(type);
    Entry& e = cache[((key >> 3) ^ (key >> 8)) % kSlots];
    const auto from = reinterpret_cast<std::uintptr_t>(c);
    if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e.type = type;
        e.offset = t ? std::ptrdiff_t(reinterpret_cast<std::uintptr_t>(t) - from) : kNone;
        return t;
    }
    return e.offset == kNone ? nullptr : reinterpret_cast<T*>(from + std::uintptr_t(e.offset));
}

}  // namespace engine
