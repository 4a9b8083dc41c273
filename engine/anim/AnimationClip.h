#pragma once
// A clip of keyframed local transforms of nodes below an animator's object, with
// events that call a named operation at a moment of the clip.
//
// JSON:
//   {"length": 1.0, "loop": true,
//    "tracks": [{"path": "Arm/Hand", "property": "rotation",           // or "position", "scale"
//                "keys": [[0, [0, 0, 0]], [0.5, [40, 0, 0]], [1, [0, 0, 0]]]}],   // [time, value]
//    "events": [{"time": 0.5, "function": "PlaySoundFalling", "arg": 1}]}            // arg optional
// "path" "" is the animator's own object. Rotations are Euler degrees, interpolated per
// axis, so a key may turn more than half a turn. "length" defaults to the last key.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

struct AnimKey {
    float time = 0;
    Vec3 value{0};
};

enum class AnimProperty { Position, Rotation, Scale };

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;  // by time
    Vec3 sample(float t) const;
    // euler(sample(t)), with the turns that keys and still segments hold ready.
    Quat sampleRotation(float t) const;
    // Works out those turns once the keys are in (fromJson does).
    void prepareRotations();

private:
    // Per key: its own rotation, and the turns of the segment that starts there about
    // the axes that stay still over it (the others are turned per sample).
    struct Turns {
        Quat atKey;
        Quat axis[3];
        Quat still;      // the whole segment's rotation when no axis moves
        unsigned moving = 0;  // bit i: axis i changes over the segment
    };
    std::vector<Turns> turns_;
};

struct AnimEvent {
    float time = 0;
    std::string function;
    Json arg;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // by time

    // Throws ContentError naming `source` and the JSON path of what is wrong.
    static std::shared_ptr<AnimationClip> fromJson(const Json& j, const std::string& name, const std::string& source,
                                                   const std::string& path = "$");
    // Clip time for a state time: wraps when looping, holds the end otherwise.
    float clipTime(double stateTime) const;
};

}  // namespace engine
