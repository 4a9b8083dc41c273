/*
 * Turns the JSON of an animation clip into checked tracks and events, and samples those tracks at
 * a given time. Loading stops with a ContentError at the first bad value, so the samplers can rely
 * on keys being in time order. To play a clip, clipTime() maps the running time of a state into
 * the clip, and the result is what the tracks are sampled at. Rotation tracks also carry turns
 * worked out once per key by prepareRotations(), which must run again whenever their keys change.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Content.h"

namespace engine {

namespace {

// Throws with the source and the JSON path of the bad value, such as "tracks[0].keys[2]" below the
// clip's own path. It never returns, so code after a failed check may assume that the check held.
[[noreturn]] void fail(const std::string& source, const std::string& path, const std::string& expected) {
    throw ContentError(source + ": " + path + ": expected " + expected);
}

Vec3 readVec3(const Json& j, const std::string& source, const std::string& path) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        fail(source, path, "an array of 3 numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

// Interpolates linearly between the two keys around t and holds the first or last value outside
// them. With keys at 1 s and 3 s, t = 1.5 gives u = 0.25, a quarter of the way. A track without
// keys yields zero, for a scale too.
Vec3 AnimTrack::sample(float t) const {
    if (keys.empty()) return Vec3(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two returns above leave t strictly inside the track,
    // so there is a key on both sides and hi - 1 is valid. Where two inner keys share a time, the
    // later one in the list becomes lo, which makes the value jump there.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float u = span > 0 ? (t - lo->time) / span : 1.0f;
    return lo->value + (hi->value - lo->value) * u;
}

namespace {

// The three turns of euler(), which a sample multiplies in the same order.
const Vec3 kTurnAxes[3] = {kRight, kUp, Vec3{0, 0, 1}};

// The product is Y * X * Z, so the turn about Z acts first, then X, then Y. Quaternion products do
// not commute, so another order would give another pose.
Quat turnsProduct(const Quat (&axis)[3]) { return axis[1] * axis[0] * axis[2]; }

}  // namespace

// Stores for each key its full rotation and, for the segment up to the next key, the turns about
// the axes whose angle stays the same. From (0, 0, 0) to (0, 90, 0) only bit 1 of moving is set,
// so sampling has just the Y turn left to compute.
void AnimTrack::prepareRotations() {
    turns_.assign(keys.size(), Turns{});
    for (size_t k = 0; k < keys.size(); ++k) {
        Turns& t = turns_[k];
        t.atKey = euler(keys[k].value);
        // No segment starts at the last key, so it needs only atKey.
        if (k + 1 == keys.size()) continue;
        const Vec3& lo = keys[k].value;
        const Vec3& hi = keys[k + 1].value;
        for (int i = 0; i < 3; ++i) {
            if (lo[i] != hi[i]) {
                t.moving |= 1u << unsigned(i);
                continue;
            }
            // What sample() yields for a still axis: lo + 0 * u, where -0 becomes +0.
            t.axis[i] = angleAxis(lo[i] + 0.0f, kTurnAxes[i]);
        }
        // With all three angles constant the whole segment is one rotation, which sampling returns
        // without any interpolation.
        if (t.moving == 0) t.still = turnsProduct(t.axis);
    }
}

// Gives the rotation of euler(sample(t)) while computing only the turns that change. The angles
// are interpolated one by one, not the quaternions, so a key pair from 0 to 360 makes a full turn
// instead of standing still.
Quat AnimTrack::sampleRotation(float t) const {
    // Falls back to the plain way when the prepared turns do not match the keys in number. Only
    // the count is compared, so a key edited in place needs prepareRotations() again.
    if (turns_.size() != keys.size() || keys.empty()) return euler(sample(t));
    if (t <= keys.front().time) return turns_.front().atKey;
    if (t >= keys.back().time) return turns_.back().atKey;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
    auto lo = hi - 1;
    const Turns& turns = turns_[size_t(lo - keys.begin())];
    if (turns.moving == 0) return turns.still;
    const float span = hi->time - lo->time;
    const float u = span > 0 ? (t - lo->time) / span : 1.0f;
    const Vec3 v = lo->value + (hi->value - lo->value) * u;
    Quat axis[3];
    for (int i = 0; i < 3; ++i) axis[i] = turns.moving & (1u << unsigned(i)) ? angleAxis(v[i], kTurnAxes[i]) : turns.axis[i];
    return turnsProduct(axis);
}

// With a length of 2 s, a state time of 5 s gives 1 s in a looping clip and 2 s in one that holds
// its end. A looping clip is back at 0 at exactly 2 s, and negative times count as 0.
float AnimationClip::clipTime(double stateTime) const {
    // An empty clip stays at 0; fmod by a zero length would give NaN.
    if (length <= 0) return 0;
    if (loop) return float(std::fmod(std::max(0.0, stateTime), double(length)));
    return float(std::clamp(stateTime, 0.0, double(length)));
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, const std::string& name, const std::string& source,
                                                       const std::string& path) {
    if (!j.is_object()) fail(source, path, "a clip object");
    // Unknown names are refused, so a misspelt "lenght" stops the load instead of being silently
    // ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "tracks" && it.key() != "events")
            fail(source, path + "." + it.key(), "one of length, loop, tracks, events");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) fail(source, path + ".loop", "true or false");
        clip->loop = j["loop"].get<bool>();
    }
    float lastKey = 0;
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_array()) fail(source, path + ".tracks", "an array of tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            const std::string tp = path + ".tracks[" + std::to_string(i) + "]";
            const Json& t = tracks[i];
            if (!t.is_object()) fail(source, tp, "a track object");
            AnimTrack track;
            if (t.contains("path")) {
                if (!t["path"].is_string()) fail(source, tp + ".path", "a node path below the animator (\"\" for itself)");
                track.path = t["path"].get<std::string>();
            }
            // A missing property becomes an empty string, which matches none of the names and ends
            // in the error below.
            const std::string prop = t.value("property", std::string());
            if (prop == "position") track.property = AnimProperty::Position;
            else if (prop == "rotation") track.property = AnimProperty::Rotation;
            else if (prop == "scale") track.property = AnimProperty::Scale;
            else fail(source, tp + ".property", "\"position\", \"rotation\" or \"scale\"");
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                fail(source, tp + ".keys", "a non-empty array of [time, [x, y, z]] keys");
            for (size_t k = 0; k < t["keys"].size(); ++k) {
                const std::string kp = tp + ".keys[" + std::to_string(k) + "]";
                const Json& key = t["keys"][k];
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() || key[0].get<float>() < 0)
                    fail(source, kp, "a key [time >= 0, [x, y, z]]");
                AnimKey ak{key[0].get<float>(), readVec3(key[1], source, kp + "[1]")};
                // Equal times pass, which allows a sudden jump; a step backwards would break the
                // binary search in the samplers.
                if (!track.keys.empty() && ak.time < track.keys.back().time)
                    fail(source, kp, "keys in time order");
                track.keys.push_back(ak);
            }
            lastKey = std::max(lastKey, track.keys.back().time);
            for (auto other = t.begin(); other != t.end(); ++other)
                if (other.key() != "path" && other.key() != "property" && other.key() != "keys")
                    fail(source, tp + "." + other.key(), "one of path, property, keys");
            // Runs once all keys are in, since each segment is prepared from its key and the next.
            if (track.property == AnimProperty::Rotation) track.prepareRotations();
            clip->tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        if (!events.is_array()) fail(source, path + ".events", "an array of events");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string ep = path + ".events[" + std::to_string(i) + "]";
            const Json& e = events[i];
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || e["time"].get<float>() < 0)
                fail(source, ep, "an event {\"time\": seconds >= 0, \"function\": name}");
            if (!e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty())
                fail(source, ep + ".function", "the name of an operation");
            AnimEvent ev{e["time"].get<float>(), e["function"].get<std::string>(), e.value("arg", Json())};
            clip->events.push_back(std::move(ev));
        }
        // The stable sort keeps events with the same time in the order they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // A given length wins even when it is shorter than the keys: with length 1 and a last key at 2
    // s, sampling through clipTime() stops at 1 s.
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0) fail(source, path + ".length", "a length in seconds >= 0");
        clip->length = j["length"].get<float>();
    } else {
        // Otherwise the clip lasts until its latest key or event: a last key at 1.5 s and an event
        // at 2 s give 2 s.
        clip->length = lastKey;
        for (const auto& e : clip->events) clip->length = std::max(clip->length, e.time);
    }
    return clip;
}

}  // namespace engine
