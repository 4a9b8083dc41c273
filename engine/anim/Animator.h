#pragma once
// Plays an animation controller on its object: named triggers, bools and floats pick
// states whose clips move the nodes below the object. Advances in game time after the
// every-frame hooks, scaled by `speed`; a disabled animator holds its pose.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

// A controller field: a content path ("anim/Guard.controller.json") or an inline controller.
template <>
struct FieldCodec<AnimatorControllerRef> {
    static Json save(const AnimatorControllerRef& c, const SaveContext&);
    static void load(AnimatorControllerRef& c, const Json& j, LoadContext& ctx);
};

class Animator : public Component {
public:
    AnimatorControllerRef controller;
    float speed = 1;

    template <class F>
    void fields(F& f) {
        f("controller", controller);
        f("speed", speed);
    }

    void onEnable() override;
    void onDisable() override;

    // Triggers stay set until a transition uses them.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    // On a trigger, false clears it and true sets it.
    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    bool getBool(const std::string& name) const;
    float getFloat(const std::string& name) const;
    // Jumps to a state at once, without a crossfade.
    void play(const std::string& stateName);

    std::string currentStateName() const;
    bool isInState(const std::string& stateName) const;
    bool isInTransition() const { return fading_; }
    // Time in the current state, in lengths of its clip.
    float normalizedTime() const;

    void setController(AnimatorControllerRef c);
    // One step of `dt` seconds of game time (before `speed`); the animator system calls it.
    void advance(float dt);

private:
    struct Snapshot {
        Object* node;
        AnimProperty property;
        Vec3 value;
        Quat rotation;
    };

    void ensureState();
    void enter(int state, double time, float fade);
    bool holds(const AnimTransition& t, const AnimationClip* clip) const;
    void fireEvents(const AnimationClip& clip, double from, double to, bool includeStart);
    void applyPose(const AnimationClip& clip);
    // The node of each of the clip's tracks (null where none), found by path once and
    // again after the objects below this one change.
    const std::vector<Object*>& nodes(const AnimationClip& clip);
    Object* node(const std::string& path);
    const AnimationClip* currentClip() const;
    float param(const std::string& name) const;

    std::map<std::string, float> params_;
    std::vector<std::string> warned_;
    int state_ = -1;
    double stateTime_ = 0;
    bool fresh_ = false;  // entered and its start events not yet fired
    bool fading_ = false;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::vector<Snapshot> snapshot_;
    struct Binding {
        const AnimationClip* clip;
        unsigned long long treeVersion;
        std::vector<Object*> nodes;
    };
    std::vector<Binding> bindings_;
    const AnimatorController* paramsFrom_ = nullptr;
};

}  // namespace engine
