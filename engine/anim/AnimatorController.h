#pragma once
// An animation controller: parameters, states that play clips, and the transitions
// between them. Shared by every animator that names it.
//
// JSON (content/anim/*.controller.json, or inline in a scene's "controller" field):
//   {"parameters": {"Fire": "trigger", "Idle": "bool", "Blend": "float",
//                   "Speed": {"type": "float", "default": -1}},
//    "clips": {"Idle0": {clip, see AnimationClip.h}, "Fire": "anim/HandFire.clip.json"},
//    "states": [{"name": "Idle", "variants": {"parameter": "Blend", "clips": ["Idle0", "Idle1"]}},
//               {"name": "Fire", "clip": "Fire", "speed": 1}],
//    "default": "Idle",                                   // else the first state
//    "transitions": [
//      {"from": "Idle", "to": "Fire", "when": [{"trigger": "Fire"}], "duration": 0.1},
//      {"from": "any", "to": "Idle", "when": [{"bool": "Idle", "is": true}]},
//      {"from": "Run", "to": "Idle", "when": [{"float": "Speed", "less": 0.1}]},
//      {"from": "Fire", "to": "Idle", "exitTime": 1}]}    // after the clip has played once
// A transition fires when all its conditions hold (and its exit time, in lengths of the
// clip, is reached); the triggers it names are used up. "any" transitions are checked
// first; one never re-enters the state it is in unless a trigger asks for it.
// "duration" is the crossfade in seconds. A state with "variants" plays the clip whose
// threshold (by default its index) is nearest the float parameter.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Json.h"

namespace engine {

class Content;

enum class AnimParamType { Trigger, Bool, Float };

struct AnimParameter {
    AnimParamType type = AnimParamType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimCondition {
    enum Kind { Trigger, BoolIs, FloatGreater, FloatLess } kind = Trigger;
    std::string parameter;
    bool is = true;
    float threshold = 0;
};

struct AnimVariant {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0;
};

struct AnimState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    std::string variantParameter;  // empty unless the state has variants
    std::vector<AnimVariant> variants;
    float speed = 1;
};

struct AnimTransition {
    int from = -1;  // -1 is any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1;  // in clip lengths; < 0 when the transition has none
    float duration = 0;
};

class AnimatorController {
public:
    std::string name;  // content path, or "<inline>"
    std::map<std::string, AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    // Reads a controller; clip files it names are read from `content`. Throws
    // ContentError naming the file and the JSON path of what is wrong.
    static std::shared_ptr<AnimatorController> fromJson(const Json& j, const std::string& name, const std::string& source,
                                                        Content* content);
    static std::shared_ptr<AnimatorController> load(Content& content, const std::string& relativePath);

    int stateIndex(const std::string& stateName) const;
    // The clip a state plays for a variant parameter value.
    const AnimationClip* clipFor(const AnimState& state, float variantValue) const;

    // The JSON it was read from (scene files write inline controllers back).
    Json source;
};

using AnimatorControllerRef = std::shared_ptr<AnimatorController>;

}  // namespace engine
