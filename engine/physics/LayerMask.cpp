/*
 * Holds the table of layer names and turns names, numbers and JSON into bit masks. The table is
 * shared by the whole process, so a name set with setLayerName affects every later lookup. Text
 * goes through layerOf, which tries names first and decimal numbers second.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayers>& names() {
    // Built on first use, which makes it usable from other static initialisers. Entries not set
    // here, such as 3, are empty and count as unnamed.
    static std::array<std::string, LayerMask::kLayers> n = [] {
        std::array<std::string, LayerMask::kLayers> a{};
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}

// A layer by name or by its decimal number; -1 when neither.
int layerOf(std::string_view s) {
    // A name wins over a number, so a layer that was named "7" is found before layer 7.
    if (const int byName = LayerMask::nameToLayer(s); byName >= 0) return byName;
    // Two digits are enough for 0 to 31 and keep n from overflowing. "31" gives 31, "32" and "-1"
    // give -1.
    if (s.empty() || s.size() > 2) return -1;
    int n = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n < LayerMask::kLayers ? n : -1;
}

}  // namespace

LayerMask LayerMask::of(std::initializer_list<int> layers) {
    LayerMask m = none();
    // with() returns the mask unchanged for a layer outside 0 to 31, so such entries are dropped
    // without an error.
    for (int l : layers) m = m.with(l);
    return m;
}

LayerMask LayerMask::getMask(std::initializer_list<std::string_view> list) {
    LayerMask m = none();
    for (std::string_view s : list) {
        const int l = layerOf(s);
        if (l < 0) throw std::invalid_argument("no physics layer named \"" + std::string(s) + "\"");
        m = m.with(l);
    }
    return m;
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayers)
        throw std::invalid_argument("physics layer " + std::to_string(layer) + " is not in 0..31");
    names()[size_t(layer)] = std::move(name);
}

// The reference points into the shared table, so a later setLayerName for that layer changes the
// text seen through it.
const std::string& LayerMask::layerToName(int layer) {
    static const std::string empty;
    return (layer >= 0 && layer < kLayers) ? names()[size_t(layer)] : empty;
}

int LayerMask::nameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    // When two layers share a name, the lowest index is returned.
    for (int i = 0; i < kLayers; ++i)
        if (names()[size_t(i)] == name) return i;
    return -1;
}

void FieldCodec<LayerMask>::load(LayerMask& m, const Json& j, LoadContext& c) {
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        // -1 is the usual way of writing "every layer".
        if (v < -1 || v > 0xffffffffLL) c.fail("a layer mask: bits as a number from -1 to 4294967295");
        m.value = v == -1 ? 0xffffffffu : uint32_t(v);
        return;
    }
    if (!j.is_array()) c.fail("a layer mask: a number or a list of layer names or numbers");
    // Collected apart from m, which is assigned after the whole list has been read.
    LayerMask out = LayerMask::none();
    for (size_t i = 0; i < j.size(); ++i) {
        // The element's index in brackets, such as [2], is the path segment under which its errors
        // are raised.
        std::string segment = "[";
        segment += std::to_string(i);
        segment += ']';
        c.at(segment, [&] {
            const Json& e = j[i];
            int layer = -1;
            if (e.is_number_integer()) {
                const long long v = e.get<long long>();
                layer = (v >= 0 && v < LayerMask::kLayers) ? int(v) : -1;
            } else if (e.is_string()) {
                layer = layerOf(e.get<std::string>());
            }
            if (layer < 0) c.fail("a layer: a number from 0 to 31 or the name of a layer");
            out = out.with(layer);
        });
    }
    m = out;
}

}  // namespace engine
