#pragma once
// The table of component types that scene files can name: a factory, the one field
// declaration, and the operations that scenes may bind to controls or delayed calls.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/RefField.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index index{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    unsigned hooks = kAllFrameHooks;  // FrameHook bits the type overrides
    std::function<void(Component&, FieldVisitor&)> visitFields;
    // Operations by name; the argument is null or the bound value (int, float, string, bool).
    std::map<std::string, std::function<void(Component&, const Json&)>> methods;
    // The member behind each operation without an argument, so a timed call can name it
    // by its member (Component::invoke).
    std::vector<std::pair<std::string, std::any>> members;
    // Types whose frame hooks this one's must follow, on every hook list both stand on,
    // wherever their objects stand in the scene file; each with the reason.
    struct RunsAfter {
        std::type_index type;
        std::string why;
    };
    std::vector<RunsAfter> after;

    //   REGISTER_COMPONENT(TimeLabel) { t.runsAfter<GreenLightRedLight>("shows the time this frame left"); }
    template <class U>
    ComponentType& runsAfter(std::string why) {
        after.push_back({std::type_index(typeid(U)), std::move(why)});
        return *this;
    }

    template <class T>
    ComponentType& method(const std::string& methodName, void (T::*fn)()) {
        methods[methodName] = [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); };
        members.emplace_back(methodName, fn);
        return *this;
    }
    template <class T, class A>
    ComponentType& method(const std::string& methodName, void (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        methods[methodName] = [fn](Component& c, const Json& arg) {
            Arg a{};
            if (!arg.is_null()) a = arg.get<Arg>();
            (static_cast<T&>(c).*fn)(a);
        };
        return *this;
    }
};

class ComponentRegistry {
public:
    static ComponentRegistry& get();

    template <class T>
    ComponentType& add(const std::string& name) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->index = std::type_index(typeid(T));
        t->create = [] { return std::unique_ptr<Component>(new T()); };
        t->hooks = frameHooksOf<T>();
        t->visitFields = [](Component& c, FieldVisitor& v) { static_cast<T&>(c).fields(v); };
        ComponentType& ref = *t;
        byIndex_[ref.index] = &ref;
        byName_[name] = std::move(t);
        return ref;
    }

    const ComponentType* find(const std::string& name) const;
    const ComponentType* find(std::type_index index) const;
    const std::map<std::string, std::unique_ptr<ComponentType>>& all() const { return byName_; }

    // The types that must run after `type` (those naming it in runsAfter). An order is
    // one step deep: a type that runs after others has none that must run after it.
    const std::vector<std::type_index>& runAfter(std::type_index type) const;

    // Calls a registered operation of a component; false when it has none of that name.
    static bool call(Component& c, const std::string& method, const Json& arg = nullptr);

private:
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, ComponentType*> byIndex_;
    // Filled on the first question, once every type has registered.
    mutable std::map<std::type_index, std::vector<std::type_index>> followers_;
    mutable bool followersKnown_ = false;
};

}  // namespace engine

// Registers a component type under its class name; the braces that follow may add
// operations:  REGISTER_COMPONENT(GUIManager) { t.method("OnClickPlay", &GUIManager::OnClickPlay); }
#define GD_CAT2(a, b) a##b
#define GD_CAT(a, b) GD_CAT2(a, b)
#define REGISTER_COMPONENT(Type)                                                        \
    static void GD_CAT(registerMethods_, Type)(::engine::ComponentType & t);             \
    namespace {                                                                          \
    const bool GD_CAT(registered_, Type) = [] {                                          \
        GD_CAT(registerMethods_, Type)(::engine::ComponentRegistry::get().add<Type>(#Type)); \
        return true;                                                                     \
    }();                                                                                 \
    }                                                                                    \
    static void GD_CAT(registerMethods_, Type)([[maybe_unused]] ::engine::ComponentType & t)
