#pragma once
// Fields that reference scene objects or components, written "@id" or "@id/Child/Path"
// in scene files. A component reference takes the named component, or the first
// component of the wanted type on the named object.
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

template <class T>
struct FieldCodec<Ref<T>> {
    static Json save(const Ref<T>& r, const SaveContext& sc) {
        T* t = r.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return saveObjectRef(t, nullptr, sc);
        } else {
            Component* c = dynamic_cast<Component*>(t);
            return c ? saveObjectRef(&c->object(), c, sc) : Json(nullptr);
        }
    }
    static void load(Ref<T>& r, const Json& j, LoadContext& ctx) {
        const std::string path = ctx.path;
        loadObjectRef(j, ctx, [&r, path](Object* o, Component* named) {
            if (!o) {
                r.reset();
                return;
            }
            if constexpr (std::is_same_v<T, Object>) {
                r = Ref<Object>(o);
            } else {
                T* t = named ? dynamic_cast<T*>(named) : nullptr;
                Component* owner = named;
                if (!t)
                    for (auto& c : o->components())
                        if ((t = dynamic_cast<T*>(c.get()))) {
                            owner = c.get();
                            break;
                        }
                if (!t) throw FieldError(path, std::string("a reference to an object with a component of type ") +
                                                   typeName(typeid(T)) + " (\"" + o->name + "\" has none)");
                r = Ref<T>(t, owner->lifeToken());
            }
        });
    }
};

// A template of the content, by name; World::instantiate(prefab.name) makes a copy.
struct Prefab {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

template <>
struct FieldCodec<Prefab> {
    static Json save(const Prefab& p, const SaveContext&) { return p.name.empty() ? Json(nullptr) : Json(p.name); }
    static void load(Prefab& p, const Json& j, LoadContext& c);
};

// A text file of the content, read when the scene loads.
struct TextAsset {
    std::string path;
    std::string text;
};

template <>
struct FieldCodec<TextAsset> {
    static Json save(const TextAsset& t, const SaveContext&) { return t.path; }
    static void load(TextAsset& t, const Json& j, LoadContext& c);
};

}  // namespace engine
