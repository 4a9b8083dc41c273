#pragma once
// Every moment in one place: what is seen, heard and felt, so a new event or a change
// of its answer is made here and the moments test covers it.
//   picture: the name of the object that shows it, active from the moment on; made by
//            Moments::Play at the event's place unless the event's own object shows it
//   sound:   the effect's content path
//   jolt:    the view's shake, amplitude in world units and seconds (none at 0)
#include <array>

#include "game/moments/Moment.h"

struct MomentEntry {
    Moment moment;
    const char* name;
    const char* picture;
    bool made;  // Moments::Play makes the picture; else the event's own object shows it
    const char* sound;
    float jolt;
    float joltTime;
};

class MomentTable {
public:
    static const std::array<MomentEntry, size_t(Moment::Count)>& All();
    static const MomentEntry& Of(Moment m) { return All()[size_t(m)]; }
};
