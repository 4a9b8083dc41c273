#pragma once
// Delayed calls of a component's registered operation by name, cancelled by name.
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;

class DelayedCalls {
public:
    explicit DelayedCalls(const Clock& clock) : clock_(clock) {}

    void add(Component& target, const std::string& method, double delay);
    void cancel(const Component& target, const std::string& method);
    void cancelAll(const Component& target);
    bool pending(const Component& target, const std::string& method) const;
    // Fires the calls that are due, in the order they fall due.
    void fire();

private:
    struct Call {
        Ref<Component> target;
        const Component* raw;
        std::string method;
        double due;
        long long order;
        bool cancelled = false;
    };
    const Clock& clock_;
    std::vector<Call> calls_;
    long long nextOrder_ = 0;
};

}  // namespace engine
