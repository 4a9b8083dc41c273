#pragma once
// Replies of the local outside-client stand-ins, due at fixed game times: the same
// seed and input deliver them at the same frames, however fast the machine is.
#include <functional>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

class GameTimeQueue {
public:
    explicit GameTimeQueue(const Clock& clock) : clock_(clock) {}

    void at(double due, std::function<void()> fn);
    void after(double delay, std::function<void()> fn) { at(clock_.time + delay, std::move(fn)); }
    // Runs what is due, in due order (ties in the order they were queued); a reply may
    // queue more, which run in this pass when already due.
    void run();
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

private:
    struct Item {
        double due;
        long long order;
        std::function<void()> fn;
    };
    const Clock& clock_;
    std::vector<Item> items_;
    long long nextOrder_ = 0;
};

}  // namespace engine
