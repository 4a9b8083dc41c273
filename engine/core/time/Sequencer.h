#pragma once
// Runs the timed sequences of a world, each owned by a component.
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/time/Sequence.h"

namespace engine {

class Component;

class Sequencer {
public:
    explicit Sequencer(const Clock& clock) : clock_(clock) {}
    ~Sequencer();
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    const Clock& clock() const { return clock_; }

    // Runs the sequence up to its first wait; owner may be null (runs until it ends).
    void start(Sequence sequence, Component* owner);
    // Resumes every sequence whose wait is over (once per frame).
    void resume();
    void stopOwnedBy(const Component* owner);
    void stopAll();
    size_t running() const;

private:
    struct Entry {
        Sequence::Handle handle;
        Component* owner = nullptr;
        LifeToken ownerLife;
        bool stopped = false;
    };
    bool ownerGone(const Entry& e) const;
    bool ready(const Entry& e) const;
    void step(Entry& e);

    const Clock& clock_;
    std::vector<Entry> entries_;
    bool resuming_ = false;
};

}  // namespace engine
