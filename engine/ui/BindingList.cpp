/*
 * Walks the object tree from each root, parents before children, and turns the calls stored in
 * component fields into flat rows. Bindings are found by shape: fields are saved as JSON, and an
 * array element with a "method" and a "target" counts as one. The JSON holds raw addresses, so it
 * is used at once, while the objects are alive.
 */
#include "engine/ui/BindingList.h"

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {

// Saved for a copy, a binding's target is the addresses of its object and component,
// so the listing names exactly what the game would call.
std::string operationOf(const Json& target, const std::string& method) {
    const Component* c = target.contains("component")
                             ? reinterpret_cast<const Component*>(target["component"].get<uintptr_t>())
                             : nullptr;
    if (!c) {
        // With no component named, the first one on the object whose type has the method is taken;
        // if none has it, the result is "?.method".
        const auto* o = reinterpret_cast<const Object*>(target["object"].get<uintptr_t>());
        for (const auto& each : o->components())
            if (each->type() && each->type()->methods.count(method)) {
                c = each.get();
                break;
            }
    }
    return (c ? c->typeName() : std::string("?")) + "." + method;
}

void collect(Object& o, std::vector<Binding>& out) {
    // Copy mode is what puts addresses in the JSON; the casts here and in operationOf() depend on
    // it.
    const SaveContext forCopy{true};
    for (const auto& c : o.components()) {
        if (!c->type() || !c->type()->visitFields) continue;
        SaveVisitor saved(forCopy);
        c->type()->visitFields(*c, saved);
        for (auto field = saved.out.begin(); field != saved.out.end(); ++field) {
            if (!field->is_array()) continue;
            for (const Json& call : *field) {
                if (!call.is_object() || !call.contains("method") || !call.contains("target")) continue;
                const Json& target = call["target"];
                Binding b;
                b.source = o.path();
                b.event = c->typeName() + "." + field.key();
                if (target.is_object() && target.contains("object")) {
                    b.target = reinterpret_cast<const Object*>(target["object"].get<uintptr_t>())->path();
                    b.operation = operationOf(target, call["method"].get<std::string>());
                } else {
                    // A target without an object is still listed, so a dead binding shows up.
                    b.target = "(gone)";
                    b.operation = "?." + call["method"].get<std::string>();
                }
                if (call.contains("arg")) b.arg = call["arg"];
                out.push_back(std::move(b));
            }
        }
    }
    for (const auto& child : o.children()) collect(*child, out);
}

}  // namespace

std::vector<Binding> listBindings(const World& world) {
    std::vector<Binding> out;
    for (Object* root : world.roots()) collect(*root, out);
    return out;
}

std::string describe(const Binding& b) {
    std::string line = b.source + " " + b.event + " -> " + b.target + " " + b.operation;
    // A null argument prints like a missing one. Source A, event Button.click, target B, operation
    // Door.open and argument 3 give "A Button.click -> B Door.open(3)".
    if (!b.arg.is_null()) line += "(" + b.arg.dump() + ")";
    return line;
}

}  // namespace engine::ui
