// Reads an animation controller from its JSON description, one section at a time; every
// fault names the file and the JSON path of the value, and what was expected there.
#include <filesystem>
#include <map>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Content.h"

namespace engine {

namespace {

// Never returns, so the code after a failed check may rely on what was checked. A message reads
// like "<source>: $.states[0].speed: expected a number".
[[noreturn]] void fail(const std::string& source, const std::string& path, const std::string& expected) {
    throw ContentError(source + ": " + path + ": expected " + expected);
}

// Turns a misspelt optional key into an error; otherwise its default would be used silently. `j`
// must be an object, which each caller has checked first.
void onlyKeys(const Json& j, std::initializer_list<const char*> keys, const std::string& source,
              const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        std::string list;
        for (const char* k : keys) {
            known = known || it.key() == k;
            list += (list.empty() ? "" : ", ") + std::string(k);
        }
        if (!known) fail(source, path + "." + it.key(), "one of " + list);
    }
}

// Takes whole and fractional numbers alike but not true or false, and narrows them to float.
float number(const Json& j, const std::string& source, const std::string& path) {
    if (!j.is_number()) fail(source, path, "a number");
    return j.get<float>();
}

// The sections depend on each other, so the call order matters: states look up parameters and
// clips, and transitions look up parameters and state indices. clips_ lives only as long as the
// reader; a listed clip that no state uses is freed with it.
class ControllerReader {
public:
    ControllerReader(const std::string& source, Content* content, AnimatorController& c)
        : source_(source), content_(content), c_(c) {}

    // Takes a bare type name or an object with a type and a default: {"type": "float", "default":
    // -1} gives a float that starts at -1, while "float" alone starts at 0.
    void parameters(const Json& j) {
        const Json& ps = j["parameters"];
        if (!ps.is_object()) fail(source_, "$.parameters", "an object of parameter names to types");
        for (auto it = ps.begin(); it != ps.end(); ++it) {
            const std::string pp = "$.parameters." + it.key();
            const Json& desc = it.value();
            std::string type;
            AnimParameter p;
            if (desc.is_string()) {
                type = desc.get<std::string>();
            } else if (desc.is_object() && desc.contains("type") && desc["type"].is_string()) {
                onlyKeys(desc, {"type", "default"}, source_, pp);
                type = desc["type"].get<std::string>();
                if (desc.contains("default")) {
                    const Json& d = desc["default"];
                    // true and false become 1 and 0, the form in which the animator keeps every
                    // parameter.
                    if (d.is_boolean())
                        p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                    else
                        p.defaultValue = number(d, source_, pp + ".default");
                }
            } else {
                fail(source_, pp,
                     "\"trigger\", \"bool\", \"float\" or {\"type\": ..., \"default\": "
                     "...}");
            }
            if (type == "trigger")
                p.type = AnimParamType::Trigger;
            else if (type == "bool")
                p.type = AnimParamType::Bool;
            else if (type == "float")
                p.type = AnimParamType::Float;
            else
                fail(source_, pp, "the type \"trigger\", \"bool\" or \"float\"");
            c_.parameters[it.key()] = p;
        }
    }

    // Reads each clip once under its key. States refer to these keys, not to file paths, so two
    // states that name the same key share one clip object.
    void clips(const Json& j) {
        const Json& cs = j["clips"];
        if (!cs.is_object()) fail(source_, "$.clips", "an object of clip names to clips or clip files");
        for (auto it = cs.begin(); it != cs.end(); ++it) {
            const std::string cp = "$.clips." + it.key();
            if (it.value().is_string()) {
                const std::string rel = it.value().get<std::string>();
                // Content is null when a controller is read without a world; only inline clips can
                // work then.
                if (!content_) fail(source_, cp, "an inline clip (no content folder to read \"" + rel + "\" from)");
                auto file = content_->resolve(rel);
                // Checked before reading, so that a missing file is reported at this entry of the
                // controller.
                if (!file || !std::filesystem::is_regular_file(*file))
                    fail(source_, cp, "a clip file of the content (no file \"" + rel + "\")");
                // Faults inside the clip file are reported with that file's name and a path from
                // its own root, whereas an inline clip below passes on this controller's source
                // and path.
                clips_[it.key()] = AnimationClip::fromJson(Content::readJsonFile(*file), it.key(), file->string());
            } else {
                clips_[it.key()] = AnimationClip::fromJson(it.value(), it.key(), source_, cp);
            }
        }
    }

    void states(const Json& j) {
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            fail(source_, "$.states", "a non-empty array of states");
        for (size_t i = 0; i < j["states"].size(); ++i) {
            const std::string sp = "$.states[" + std::to_string(i) + "]";
            const Json& s = j["states"][i];
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                fail(source_, sp, "a state with a \"name\"");
            onlyKeys(s, {"name", "clip", "variants", "speed"}, source_, sp);
            AnimState state;
            state.name = s["name"].get<std::string>();
            // stateIndex() returns the first match, so a second state of the same name could not
            // be reached by name. The lookup sees only the states already added.
            if (c_.stateIndex(state.name) >= 0)
                fail(source_, sp + ".name", "a state name used once (\"" + state.name + "\" twice)");
            // A clip is optional. A state with neither clip nor variants moves nothing, and its
            // exit times count as reached at once. When both are given, clipFor() uses the
            // variants.
            if (s.contains("clip")) state.clip = clipNamed(s["clip"], sp + ".clip");
            if (s.contains("variants")) {
                const Json& v = s["variants"];
                const std::string vp = sp + ".variants";
                if (!v.is_object() || !v.contains("parameter") || !v["parameter"].is_string() || !v.contains("clips") ||
                    !v["clips"].is_array() || v["clips"].empty())
                    fail(source_, vp,
                         "{\"parameter\": float parameter, \"clips\": [clip names or "
                         "{\"clip\", \"threshold\"}]}");
                onlyKeys(v, {"parameter", "clips"}, source_, vp);
                state.variantParameter = v["parameter"].get<std::string>();
                // Needs the parameters to be read already. Only a float will do, since clipFor()
                // picks by distance to the thresholds.
                auto p = c_.parameters.find(state.variantParameter);
                if (p == c_.parameters.end() || p->second.type != AnimParamType::Float)
                    fail(source_, vp + ".parameter", "a float parameter of the controller");
                for (size_t k = 0; k < v["clips"].size(); ++k) {
                    const std::string kp = vp + ".clips[" + std::to_string(k) + "]";
                    const Json& e = v["clips"][k];
                    AnimVariant variant;
                    // The place in the list is the default threshold, also after an entry that
                    // sets its own: "A", {"clip": "B", "threshold": 5}, "C" gives 0, 5 and 2.
                    variant.threshold = float(k);
                    if (e.is_object()) {
                        onlyKeys(e, {"clip", "threshold"}, source_, kp);
                        // A missing "clip" becomes null, which clipNamed() refuses with the path
                        // of this entry.
                        variant.clip = clipNamed(e.value("clip", Json()), kp + ".clip");
                        if (e.contains("threshold"))
                            variant.threshold = number(e["threshold"], source_, kp + ".threshold");
                    } else {
                        variant.clip = clipNamed(e, kp);
                    }
                    state.variants.push_back(variant);
                }
            }
            if (s.contains("speed")) state.speed = number(s["speed"], source_, sp + ".speed");
            c_.states.push_back(std::move(state));
        }
        if (j.contains("default")) {
            // A value that isn't a string gets the same -1 as an unknown name, so one check covers
            // both. Without the key the index stays 0, which exists because the states can't be
            // empty.
            c_.defaultState = j["default"].is_string() ? c_.stateIndex(j["default"].get<std::string>()) : -1;
            if (c_.defaultState < 0) fail(source_, "$.default", "the name of a state");
        }
    }

    // Keeps the file order, which decides between transitions: advance() takes the first one that
    // holds.
    void transitions(const Json& j) {
        const Json& ts = j["transitions"];
        if (!ts.is_array()) fail(source_, "$.transitions", "an array of transitions");
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string tp = "$.transitions[" + std::to_string(i) + "]";
            const Json& t = ts[i];
            if (!t.is_object()) fail(source_, tp, "a transition object");
            onlyKeys(t, {"from", "to", "when", "exitTime", "duration"}, source_, tp);
            AnimTransition tr;
            const Json from = t.value("from", Json());
            // -1 stands for "any" here but is also what stateIndex() returns for an unknown name.
            // The unknown name must therefore fail below, or a typing error would make a
            // transition that applies in every state.
            if (from == "any")
                tr.from = -1;
            else if (!from.is_string() || (tr.from = c_.stateIndex(from.get<std::string>())) < 0)
                fail(source_, tp + ".from", "the name of a state or \"any\"");
            const Json to = t.value("to", Json());
            if (!to.is_string() || (tr.to = c_.stateIndex(to.get<std::string>())) < 0)
                fail(source_, tp + ".to", "the name of a state");
            if (t.contains("exitTime")) {
                tr.exitTime = number(t["exitTime"], source_, tp + ".exitTime");
                // A negative exit time marks a transition that has none, so it can't be given as a
                // value.
                if (tr.exitTime < 0) fail(source_, tp + ".exitTime", "an exit time >= 0 (in clip lengths)");
            }
            if (t.contains("duration")) {
                tr.duration = number(t["duration"], source_, tp + ".duration");
                if (tr.duration < 0) fail(source_, tp + ".duration", "a crossfade in seconds >= 0");
            }
            if (t.contains("when")) {
                if (!t["when"].is_array()) fail(source_, tp + ".when", "an array of conditions");
                for (size_t k = 0; k < t["when"].size(); ++k) {
                    const std::string cp = tp + ".when[" + std::to_string(k) + "]";
                    tr.conditions.push_back(condition(t["when"][k], cp));
                }
            }
            // With neither, the transition would hold at every step and its state would be left as
            // soon as it was entered.
            if (tr.conditions.empty() && tr.exitTime < 0) fail(source_, tp, "conditions (\"when\") or an \"exitTime\"");
            // An exit time alone is not enough here, as it would apply to whichever state is
            // current.
            if (tr.from < 0 && tr.conditions.empty()) fail(source_, tp, "conditions on a transition from \"any\"");
            c_.transitions.push_back(std::move(tr));
        }
    }

private:
    AnimCondition condition(const Json& cj, const std::string& cp) {
        AnimCondition cond;
        // Looks up the parameter named under `key` and checks its type, so a condition can't name
        // a parameter that the controller doesn't declare.
        auto param = [&](const char* key, AnimParamType want, const char* what) {
            if (!cj[key].is_string()) fail(source_, cp + "." + key, "a parameter name");
            cond.parameter = cj[key].get<std::string>();
            auto p = c_.parameters.find(cond.parameter);
            // A bool condition may also read a trigger. It sees whether the trigger is set without
            // using it up, since advance() clears only those named by trigger conditions.
            if (p == c_.parameters.end() ||
                (p->second.type != want && !(want == AnimParamType::Bool && p->second.type == AnimParamType::Trigger)))
                fail(source_, cp + "." + key, std::string("a ") + what + " parameter of the controller");
        };
        if (!cj.is_object()) fail(source_, cp, "a condition object");
        if (cj.contains("trigger")) {
            // The first key found decides the kind, and the keys of another kind are then refused:
            // {"trigger": "Fire", "bool": "Idle"} fails at "bool".
            onlyKeys(cj, {"trigger"}, source_, cp);
            param("trigger", AnimParamType::Trigger, "trigger");
            cond.kind = AnimCondition::Trigger;
        } else if (cj.contains("bool")) {
            onlyKeys(cj, {"bool", "is"}, source_, cp);
            param("bool", AnimParamType::Bool, "bool or trigger");
            cond.kind = AnimCondition::BoolIs;
            if (cj.contains("is") && !cj["is"].is_boolean()) fail(source_, cp + ".is", "true or false");
            cond.is = cj.value("is", true);
        } else if (cj.contains("float")) {
            onlyKeys(cj, {"float", "greater", "less"}, source_, cp);
            param("float", AnimParamType::Float, "float");
            // Equal answers mean both or neither is present. A range takes two conditions in the
            // same "when", since all of them must hold.
            if (cj.contains("greater") == cj.contains("less"))
                fail(source_, cp, "one of \"greater\" or \"less\" with a float condition");
            cond.kind = cj.contains("greater") ? AnimCondition::FloatGreater : AnimCondition::FloatLess;
            cond.threshold = number(cj.contains("greater") ? cj["greater"] : cj["less"], source_, cp);
        } else {
            fail(source_, cp,
                 "a condition {\"trigger\"}, {\"bool\", \"is\"} or {\"float\", "
                 "\"greater\"|\"less\"}");
        }
        return cond;
    }

    // Hands out the shared clip itself, not a copy. The check comes first because [] on a map
    // would add an empty entry for an unknown name.
    std::shared_ptr<AnimationClip> clipNamed(const Json& n, const std::string& path) {
        if (!n.is_string() || !clips_.count(n.get<std::string>()))
            fail(source_, path, "the name of a clip listed under \"clips\"");
        return clips_[n.get<std::string>()];
    }

    // Kept by reference, so the source string and the controller must outlive the reader.
    const std::string& source_;
    Content* content_;
    AnimatorController& c_;
    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
};

}  // namespace

// Returns a controller only when every section has passed. A fault throws before that, so a caller
// that assigns the result keeps its earlier controller.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j, const std::string& name,
                                                                 const std::string& source, Content* content) {
    if (!j.is_object()) fail(source, "$", "a controller object");
    onlyKeys(j, {"parameters", "clips", "states", "default", "transitions"}, source, "$");
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->source = j;
    ControllerReader read(source, content, *c);
    if (j.contains("parameters")) read.parameters(j);
    if (j.contains("clips")) read.clips(j);
    // Called even when the key is absent, so a controller without states is refused here.
    read.states(j);
    if (j.contains("transitions")) read.transitions(j);
    return c;
}

}  // namespace engine
