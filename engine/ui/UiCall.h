#pragma once
// One operation bound to a control in a scene file:
//   {"target": "@id", "method": "OperationName", "arg": optional value}
// The target is a component ("@id" of a component) or an object, whose first
// component that has the operation runs it (ComponentRegistry::call).
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Component;
}  // namespace engine

namespace engine::ui {

struct UiCall {
    Ref<Object> object;
    Ref<Component> component;
    std::string method;
    Json arg;  // null: the control's own value is passed, if it has one

    // Runs the operation with `arg`, or `value` when no arg is bound; false (and a
    // logged warning) when the target is gone or has no such operation.
    bool invoke(const Json& value) const;
};

}  // namespace engine::ui
