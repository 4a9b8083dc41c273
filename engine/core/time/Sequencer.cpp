#include "engine/core/time/Sequencer.h"

#include "engine/core/Component.h"

namespace engine {

namespace {
thread_local Sequencer* tCurrent = nullptr;
// Waits carry a little slack so that a wait of 0.1 s at 60 frames per second ends at
// the sixth frame, whatever rounding summed up the frame times.
constexpr double kSlack = 1e-7;
}  // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    auto& p = h.promise();
    p.wakeTime = p.sequencer->clock().time + seconds;
    p.wakeFrame = p.sequencer->clock().frameCount + 1;
    // A wait of zero or less still yields to the next frame.
}

void WaitFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    auto& p = h.promise();
    p.wakeTime = 0;
    p.wakeFrame = p.sequencer->clock().frameCount + 1;
}

Sequencer::~Sequencer() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

bool Sequencer::ownerGone(const Entry& e) const {
    if (!e.ownerLife) return false;
    if (!e.ownerLife->alive) return true;
    return !e.owner->object().activeInHierarchy();
}

bool Sequencer::ready(const Entry& e) const {
    const auto& p = e.handle.promise();
    if (clock_.frameCount < p.wakeFrame) return false;
    if (clock_.time + kSlack < p.wakeTime) return false;
    return true;
}

void Sequencer::step(Entry& e) {
    auto& p = e.handle.promise();
    Sequencer* saved = tCurrent;
    tCurrent = this;
    e.handle.resume();
    tCurrent = saved;
    // A failure inside a sequence (bad content, say) reaches the frame's caller.
    if (p.error) {
        e.stopped = true;
        std::rethrow_exception(std::exchange(p.error, nullptr));
    }
}

void Sequencer::start(Sequence sequence, Component* owner) {
    if (!sequence.valid()) return;
    Entry e;
    e.handle = sequence.release();
    e.handle.promise().sequencer = this;
    e.owner = owner;
    if (owner) e.ownerLife = owner->lifeToken();
    // Run at once up to the first wait.
    try {
        step(e);
    } catch (...) {
        e.handle.destroy();
        throw;
    }
    if (e.handle.promise().done) {
        e.handle.destroy();
        return;
    }
    entries_.push_back(std::move(e));
}

void Sequencer::resume() {
    resuming_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped) continue;
        if (ownerGone(e)) {
            e.stopped = true;
            continue;
        }
        if (!ready(e)) continue;
        // Copy: the vector may grow while the sequence runs.
        Sequence::Handle h = e.handle;
        Entry running = e;
        try {
            step(running);
        } catch (...) {
            entries_[i].stopped = true;
            resuming_ = false;
            throw;
        }
        if (h.promise().done) entries_[i].stopped = true;
    }
    resuming_ = false;
    // Drop finished and stopped sequences.
    size_t w = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].stopped) {
            entries_[i].handle.destroy();
        } else {
            entries_[w++] = entries_[i];
        }
    }
    entries_.resize(w);
}

void Sequencer::stopOwnedBy(const Component* owner) {
    // Frames are freed at the next resume: the caller may be one of these sequences.
    for (auto& e : entries_)
        if (e.owner == owner) e.stopped = true;
}

void Sequencer::stopAll() {
    for (auto& e : entries_) e.stopped = true;
}

size_t Sequencer::running() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.stopped ? 0 : 1;
    return n;
}

}  // namespace engine
