#include "engine/services/GameTimeQueue.h"

#include <algorithm>

namespace engine {

void GameTimeQueue::at(double due, std::function<void()> fn) {
    items_.push_back({due, nextOrder_++, std::move(fn)});
}

void GameTimeQueue::run() {
    // Tolerance: a reply due at t runs in the frame whose clock reads t despite rounding.
    const double now = clock_.time + 1e-9;
    while (true) {
        auto next = items_.end();
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->due <= now && (next == items_.end() || it->due < next->due ||
                                   (it->due == next->due && it->order < next->order)))
                next = it;
        if (next == items_.end()) return;
        auto fn = std::move(next->fn);
        items_.erase(next);
        fn();
    }
}

}  // namespace engine
