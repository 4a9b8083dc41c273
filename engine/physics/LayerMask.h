#pragma once
// A set of the 32 physics layers (Object::layer), as a bit per layer. Layers may have
// names; a scene writes a mask as a number (the bits) or as a list of layer names or
// numbers, e.g. "layerMask": ["Default", "Item", 9].
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"

namespace engine {

struct LayerMask {
    static constexpr int kLayers = 32;

    uint32_t value = 0xffffffffu;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask all() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    static LayerMask of(std::initializer_list<int> layers);
    // Names or decimal numbers; an unknown name throws std::invalid_argument.
    static LayerMask getMask(std::initializer_list<std::string_view> names);

    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < kLayers && (value >> unsigned(layer)) & 1u;
    }
    constexpr LayerMask with(int layer) const {
        return (layer >= 0 && layer < kLayers) ? LayerMask(value | (1u << unsigned(layer))) : *this;
    }
    constexpr LayerMask without(int layer) const {
        return (layer >= 0 && layer < kLayers) ? LayerMask(value & ~(1u << unsigned(layer))) : *this;
    }
    constexpr bool operator==(const LayerMask&) const = default;

    // Layer names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"
    // to begin with; content may name the others.
    static void setLayerName(int layer, std::string name);
    static const std::string& layerToName(int layer);  // "" when unnamed
    static int nameToLayer(std::string_view name);     // -1 when unknown
};

template <>
struct FieldCodec<LayerMask> {
    static Json save(const LayerMask& m, const SaveContext&) { return m.value; }
    static void load(LayerMask& m, const Json& j, LoadContext& c);
};

}  // namespace engine
