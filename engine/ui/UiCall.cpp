/*
 * Runs, saves and loads the operations that scene files bind to controls. Loading checks the shape
 * of every binding first and lets loadObjectRef supply the target, which ends up as either a
 * component or an object. For an object, the component is looked up by operation name again at
 * each call, so components added or removed later are taken into account.
 */
#include "engine/ui/UiCall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

namespace {

// The component of `o` that has the operation, or null.
Component* withMethod(Object& o, const std::string& method) {
    for (auto& c : o.components())
        if (c->type() && c->type()->methods.count(method) && !c->isDestroyed()) return c.get();
    return nullptr;
}

}  // namespace

// A bound arg wins over the control's value. A null arg counts as unbound, so null itself cannot
// be bound to override that value.
bool UiCall::invoke(const Json& value) const {
    Component* c = component.get();
    if (!c && object) c = withMethod(*object, method);
    if (!c) {
        Log::warning("UI binding " + method + ": its target is gone or has no such operation");
        return false;
    }
    return ComponentRegistry::call(*c, method, arg.is_null() ? value : arg);
}

// The component is preferred over the object when both are set. An arg is left out when null,
// which loads back as null.
Json saveUiCalls(const std::vector<UiCall>& calls, const SaveContext& sc) {
    Json a = Json::array();
    for (const auto& c : calls) {
        Json o = Json::object();
        o["target"] = c.component ? saveObjectRef(&c.component->object(), c.component.get(), sc)
                      : c.object  ? saveObjectRef(c.object.get(), nullptr, sc)
                                  : Json(nullptr);
        o["method"] = c.method;
        if (!c.arg.is_null()) o["arg"] = c.arg;
        a.push_back(std::move(o));
    }
    return a;
}

void loadUiCalls(std::vector<UiCall>& calls, const Json& j, LoadContext& c) {
    if (!j.is_array()) c.fail("an array of bindings {\"target\": \"@id\", \"method\": \"Name\", \"arg\": value}");
    calls.clear();
    // Sized once before the loop because the callbacks below keep pointers to elements; growing
    // the vector before they have run would leave those pointers dangling.
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        c.at("[" + std::to_string(i) + "]", [&] {
            const Json& b = j[i];
            if (!b.is_object()) c.fail("a binding {\"target\": \"@id\", \"method\": \"Name\"}");
            for (auto it = b.begin(); it != b.end(); ++it)
                if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
                    c.at("." + it.key(), [&] { c.fail("target, method or arg"); });
            auto m = b.find("method");
            // fail must not return here, as the code after it reads m.
            if (m == b.end() || !m->is_string() || m->get<std::string>().empty())
                c.at(".method", [&] { c.fail("the name of an operation"); });
            const std::string method = m->get<std::string>();
            auto a = b.find("arg");
            if (a != b.end() && !(a->is_null() || a->is_boolean() || a->is_number() || a->is_string()))
                c.at(".arg", [&] { c.fail("a bool, number or string"); });
            calls[i].method = method;
            calls[i].arg = a == b.end() ? Json(nullptr) : *a;
            auto t = b.find("target");
            if (t == b.end()) c.at(".target", [&] { c.fail("a reference \"@id\" to the object to call"); });
            UiCall* call = &calls[i];
            c.at(".target", [&] {
                // The path and method are copied into the callback, so it can still name the right
                // field if it runs after loading has moved on.
                const std::string path = c.path;
                loadObjectRef(*t, c, [call, method, path](Object* o, Component* comp) {
                    call->object.reset();
                    call->component.reset();
                    // A null target is accepted: both references stay empty, and invoking the
                    // binding then logs a warning and returns false.
                    if (!o) return;
                    if (comp) {
                        if (!comp->type() || !comp->type()->methods.count(method))
                            throw FieldError(path, "a component with an operation \"" + method + "\" (" +
                                                       comp->typeName() + " has none)");
                        call->component = Ref<Component>(comp, comp->lifeToken());
                    } else {
                        // Checked at load so that a misspelled operation is reported with its
                        // field path and not first at a click.
                        if (!withMethod(*o, method))
                            throw FieldError(path, "an object with a component that has an operation \"" + method +
                                                       "\" (\"" + o->name + "\" has none)");
                        call->object = Ref<Object>(o);
                    }
                });
            });
        });
    }
}

}  // namespace engine::ui
