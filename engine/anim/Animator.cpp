/*
 * Steps an animator through its controller's states and writes the current clip's pose to the
 * nodes below its object. A step in advance() moves the state's clock, fires the events it passed,
 * writes the pose and then takes at most one transition. States are entered through enter(), which
 * restarts the clock and, for a crossfade, snapshots the nodes that applyPose() blends from.
 * Parameters are floats by name, with bools and triggers as 0 or 1; holds() reads them, and a
 * taken transition clears its triggers.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Clip events can reach these names too: fireEvents offers an operation to every component of the
// object, this animator included.
REGISTER_COMPONENT(Animator) {
    t.method("SetTrigger", &Animator::setTrigger);
    t.method("ResetTrigger", &Animator::resetTrigger);
    t.method("Play", &Animator::play);
}

Json FieldCodec<AnimatorControllerRef>::save(const AnimatorControllerRef& c, const SaveContext&) {
    if (!c) return nullptr;
    // Only the name tells the two kinds apart, so load must give inline controllers exactly this
    // name.
    return c->name == "<inline>" ? c->source : Json(c->name);
}

void FieldCodec<AnimatorControllerRef>::load(AnimatorControllerRef& c, const Json& j, LoadContext& ctx) {
    try {
        if (j.is_null()) {
            c.reset();
        } else if (j.is_string()) {
            if (!ctx.world) ctx.fail("a controller, but there is no world to read it into");
            c = ctx.world->system<AnimatorSystem>().controller(j.get<std::string>());
        } else if (j.is_object()) {
            // Without a world there is no content to read from, so an inline controller that names
            // clip files is then refused by the reader.
            c = AnimatorController::fromJson(j, "<inline>", "inline controller",
                                             ctx.world ? &ctx.world->content() : nullptr);
        } else {
            ctx.fail("the path of a controller file (e.g. \"anim/Guard.controller.json\") or a controller object");
        }
    } catch (const ContentError& e) {
        ctx.fail(std::string("a valid animation controller (") + e.what() + ")");
    }
}

void Animator::onEnable() { world().system<AnimatorSystem>().add(*this); }
void Animator::onDisable() { world().system<AnimatorSystem>().remove(*this); }

// Drops what belongs to the old controller: state_ indexes its states and bindings_ is keyed by
// the addresses of its clips. params_ stays, so values set earlier carry over and ensureState()
// adds only the defaults still absent.
void Animator::setController(AnimatorControllerRef c) {
    controller = std::move(c);
    state_ = -1;
    fading_ = false;
    snapshot_.clear();
    bindings_.clear();
    paramsFrom_ = nullptr;
}

// A value that was set wins over the controller's default, and an unknown name reads as 0.
float Animator::param(const std::string& name) const {
    auto it = params_.find(name);
    if (it != params_.end()) return it->second;
    if (controller)
        if (auto p = controller->parameters.find(name); p != controller->parameters.end()) return p->second.defaultValue;
    return 0;
}

void Animator::setTrigger(const std::string& name) { setBool(name, true); }
void Animator::resetTrigger(const std::string& name) { setBool(name, false); }

void Animator::setBool(const std::string& name, bool value) { setFloat(name, value ? 1.0f : 0.0f); }

// An unknown name is logged once but its value is still stored, so it counts if a later controller
// has that parameter.
void Animator::setFloat(const std::string& name, float value) {
    if (controller && !controller->parameters.count(name) &&
        std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        Log::debug("Animator on " + object().name + ": controller " + controller->name + " has no parameter \"" + name +
                   "\"");
    }
    params_[name] = value;
}

bool Animator::getBool(const std::string& name) const { return param(name) != 0; }
float Animator::getFloat(const std::string& name) const { return param(name); }

void Animator::ensureState() {
    if (!controller || controller->states.empty()) return;
    if (paramsFrom_ != controller.get()) {
        // Values set before the controller was known keep their place.
        for (const auto& [n, p] : controller->parameters)
            if (!params_.count(n)) params_[n] = p.defaultValue;
        paramsFrom_ = controller.get();
    }
    // The first state has nothing to fade from, so it starts at once.
    if (state_ < 0 || state_ >= int(controller->states.size())) enter(controller->defaultState, 0, 0);
}

// Playing the current state restarts it. Events at time 0 fire in the next advance(), not in this
// call.
void Animator::play(const std::string& stateName) {
    ensureState();
    if (!controller) return;
    const int s = controller->stateIndex(stateName);
    if (s < 0) {
        Log::debug("Animator on " + object().name + ": no state \"" + stateName + "\" in " + controller->name);
        return;
    }
    enter(s, 0, 0);
}

std::string Animator::currentStateName() const {
    if (!controller || controller->states.empty()) return "";
    if (state_ < 0) return controller->states[size_t(controller->defaultState)].name;
    return controller->states[size_t(state_)].name;
}

bool Animator::isInState(const std::string& stateName) const { return currentStateName() == stateName; }

// The variant parameter is read at each call, so the clip may change while the state and its clock
// run on.
const AnimationClip* Animator::currentClip() const {
    if (!controller || state_ < 0) return nullptr;
    const AnimState& s = controller->states[size_t(state_)];
    return controller->clipFor(s, s.variantParameter.empty() ? 0.0f : param(s.variantParameter));
}

// Not wrapped for loops: 3 s into a 2 s clip gives 1.5. A state without a clip, or with an empty
// one, reads as finished.
float Animator::normalizedTime() const {
    const AnimationClip* clip = currentClip();
    if (!clip || clip->length <= 0) return 1;
    return float(stateTime_ / clip->length);
}

Object* Animator::node(const std::string& path) {
    if (path.empty()) return &object();
    return object().find(path);
}

const std::vector<Object*>& Animator::nodes(const AnimationClip& clip) {
    const unsigned long long version = object().treeVersion();
    auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.clip == &clip; });
    // A new binding gets a version that can't match, so the lines below fill it at once. Adding
    // one may move the others, so use a returned reference before asking for another clip's nodes.
    if (it == bindings_.end()) it = bindings_.insert(bindings_.end(), Binding{&clip, version + 1, {}});
    if (it->treeVersion != version) {
        it->treeVersion = version;
        it->nodes.clear();
        for (const auto& track : clip.tracks) it->nodes.push_back(node(track.path));
    }
    return it->nodes;
}

void Animator::enter(int state, double time, float fade) {
    // The pose of the moment is where a crossfade starts from.
    snapshot_.clear();
    fading_ = fade > 0;
    fadeDuration_ = fade;
    fadeElapsed_ = 0;
    if (fading_) {
        const AnimState& next = controller->states[size_t(state)];
        std::vector<const AnimationClip*> clips;
        if (next.clip) clips.push_back(next.clip.get());
        // The parameter may pick another variant during the fade, so the nodes of all of them need
        // a starting pose.
        for (const auto& v : next.variants) clips.push_back(v.clip.get());
        for (const AnimationClip* clip : clips) {
            const std::vector<Object*>& found = nodes(*clip);
            for (size_t i = 0; i < clip->tracks.size(); ++i)
                if (Object* n = found[i]) {
                    const AnimProperty property = clip->tracks[i].property;
                    snapshot_.push_back({n, property,
                                         property == AnimProperty::Position ? n->localPosition() : n->localScale(),
                                         n->localRotation()});
                }
        }
    }
    state_ = state;
    stateTime_ = time;
    fresh_ = true;
}

bool Animator::holds(const AnimTransition& t, const AnimationClip* clip) const {
    for (const auto& c : t.conditions) {
        const float v = param(c.parameter);
        switch (c.kind) {
            case AnimCondition::Trigger:
                if (v == 0) return false;
                break;
            case AnimCondition::BoolIs:
                if ((v != 0) != c.is) return false;
                break;
            case AnimCondition::FloatGreater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimCondition::FloatLess:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    if (t.exitTime >= 0) {
        // stateTime_ runs on through loops, so exit time 1.5 on a 2 s clip is reached at 3 s. With
        // no clip, or one of length 0, the exit time counts as reached.
        const double length = clip ? clip->length : 0;
        if (length > 0 && stateTime_ < t.exitTime * length) return false;
    }
    return true;
}

// Fires events after `from` up to and including `to`, so consecutive steps neither miss nor repeat
// one. includeStart adds those exactly at `from`, needed when a state has just begun. Time that
// runs backwards fires nothing.
void Animator::fireEvents(const AnimationClip& clip, double from, double to, bool includeStart) {
    if (clip.events.empty() || to < from) return;
    auto fire = [&](const AnimEvent& e) {
        bool received = false;
        // Copy: an operation may add components.
        std::vector<Component*> receivers;
        for (auto& c : object().components()) receivers.push_back(c.get());
        const LifeToken self = lifeToken();
        // The call stands left of || so that every component gets the event, even after one has
        // received it.
        for (Component* c : receivers) received = ComponentRegistry::call(*c, e.function, e.arg) || received;
        if (!received) Log::debug("Animation event " + e.function + " of clip " + clip.name + " has no receiver on " +
                                  object().name);
        return self->alive;
    };
    const double L = clip.length;
    if (!clip.loop || L <= 0) {
        for (const auto& e : clip.events) {
            // An event placed past the end fires at the end: time 1.2 in a 1 s clip fires at 1.
            const double at = std::min(double(e.time), L);
            if ((at > from || (includeStart && at >= from)) && at <= to)
                if (!fire(e)) return;
        }
        return;
    }
    // Counts the loops that the step touches. With L = 1 and an event at 0.5, a step from 0.9 to
    // 2.6 covers loops 0 to 2 and fires at 1.5 and 2.5; 0.5 is already past.
    long long first = static_cast<long long>(std::floor(from / L));
    const long long last = static_cast<long long>(std::floor(to / L));
    first = std::max(first, last - 100);  // a huge step fires each event a bounded number of times
    for (long long k = first; k <= last; ++k)
        for (const auto& e : clip.events) {
            if (e.time >= L && L > 0) continue;  // the end of a loop is the next start
            const double at = double(k) * L + e.time;
            if ((at > from || (includeStart && at >= from)) && at <= to)
                if (!fire(e)) return;
        }
}

void Animator::applyPose(const AnimationClip& clip) {
    const float t = clip.clipTime(stateTime_);
    // Weight of the clip against the snapshot: 0.05 s into a 0.2 s fade gives 0.25. In the step
    // that enters the state it is 0, so the fade starts without a jump.
    const float w = fading_ ? std::min(1.0f, fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f) : 1.0f;
    const std::vector<Object*>& found = nodes(clip);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        Object* n = found[i];
        if (!n) continue;
        const AnimTrack& track = clip.tracks[i];
        const Snapshot* from = nullptr;
        // Snapshot nodes are only compared, not followed. A track with no match takes the clip's
        // value at full weight.
        if (w < 1)
            for (const auto& s : snapshot_)
                if (s.node == n && s.property == track.property) from = &s;
        switch (track.property) {
            case AnimProperty::Position: {
                const Vec3 v = track.sample(t);
                n->setLocalPosition(from ? from->value + (v - from->value) * w : v);
                break;
            }
            case AnimProperty::Scale: {
                const Vec3 v = track.sample(t);
                n->setLocalScale(from ? from->value + (v - from->value) * w : v);
                break;
            }
            case AnimProperty::Rotation: {
                const Quat q = track.sampleRotation(t);
                n->setLocalRotation(from ? glm::slerp(from->rotation, q, w) : q);
                break;
            }
        }
    }
}

void Animator::advance(float dt) {
    ensureState();
    if (!controller || state_ < 0) return;
    const LifeToken self = lifeToken();
    const float step = std::max(0.0f, dt * speed);

    const AnimState& st = controller->states[size_t(state_)];
    const AnimationClip* clip = currentClip();
    const double before = stateTime_;
    // A state just entered stays at its start time for one step, so its first pose is shown and
    // its start events fire. The state's speed scales the clip clock but not the crossfade.
    if (!fresh_) stateTime_ += double(step) * st.speed;
    if (fading_) fadeElapsed_ += step;
    if (clip) fireEvents(*clip, before, stateTime_, fresh_);
    // An event's operation may have destroyed this animator or called setController(), which
    // leaves state_ at -1.
    if (!self->alive || !controller || state_ < 0) return;
    fresh_ = false;
    // The state's pose at this time, also when it is left now: a clip that ends this
    // frame shows its last key.
    if (clip) applyPose(*clip);

    // "any" transitions first, then those of the current state, in file order.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : controller->transitions) {
            if ((pass == 0) != (t.from < 0) || (pass == 1 && t.from != state_)) continue;
            bool usesTrigger = false;
            for (const auto& c : t.conditions) usesTrigger = usesTrigger || c.kind == AnimCondition::Trigger;
            // A bool that stays true would otherwise restart the state at every step.
            if (t.from < 0 && t.to == state_ && !usesTrigger) continue;
            if (!holds(t, clip)) continue;
            // Cleared before the new state's events fire, so a trigger set by one of them
            // survives.
            for (const auto& c : t.conditions)
                if (c.kind == AnimCondition::Trigger) params_[c.parameter] = 0;
            double carry = 0;
            // When time alone ends a state, the overshoot passes to the next: leaving a 1 s clip
            // at 1.03 with exit time 1 starts the next state at 0.03.
            if (t.exitTime >= 0 && t.conditions.empty() && clip && clip->length > 0)
                carry = std::max(0.0, stateTime_ - double(t.exitTime) * clip->length);
            enter(t.to, carry, t.duration);
            clip = currentClip();
            if (clip) fireEvents(*clip, 0, stateTime_, true);
            if (!self->alive) return;
            fresh_ = false;
            if (clip) applyPose(*clip);
            // Ends the outer loop as well, so a step can't chain through several states.
            pass = 2;
            break;
        }

    // Once the fade time is up, the pose written above already had full weight, so the snapshot
    // can go.
    if (fading_ && fadeElapsed_ >= fadeDuration_) {
        fading_ = false;
        snapshot_.clear();
    }
}

}  // namespace engine
