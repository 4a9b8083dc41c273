/*
 * Queues component operations by name against the game clock and runs them through
 * ComponentRegistry when due. add() stamps each call with a due time and a running number;
 * cancelling only marks entries, and fire() later drops them together with calls whose target is
 * gone.
 */
#include "engine/core/time/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

void DelayedCalls::add(Component& target, const std::string& method, double delay) {
    calls_.push_back(Call{Ref<Component>(&target), &target, method, clock_.time + std::max(0.0, delay), nextOrder_++});
}

void DelayedCalls::cancel(const Component& target, const std::string& method) {
    for (auto& c : calls_)
        if (c.raw == &target && c.method == method) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& target) {
    for (auto& c : calls_)
        if (c.raw == &target) c.cancelled = true;
}

bool DelayedCalls::pending(const Component& target, const std::string& method) const {
    for (const auto& c : calls_)
        if (!c.cancelled && c.raw == &target && c.method == method && c.target) return true;
    return false;
}

void DelayedCalls::fire() {
    // An operation run below may add calls and so reallocate calls_, so the loop walks copies;
    // calls added there wait for the next fire().
    std::vector<Call> due;
    for (auto& c : calls_)
        if (!c.cancelled && clock_.time + 1e-7 >= c.due) {
            due.push_back(c);
            c.cancelled = true;
        }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& c : due) {
        Component* t = c.target.get();
        // An inactive target loses its call for good, since the entry has already left the list.
        if (!t || !t->object().activeInHierarchy()) continue;
        if (!ComponentRegistry::call(*t, c.method))
            Log::error("delayed call: " + t->typeName() + " has no operation \"" + c.method + "\"");
    }
}

}  // namespace engine
