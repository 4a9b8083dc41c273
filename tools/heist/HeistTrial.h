#pragma once
// One play of a heist variant from a fresh start: the game booted headless as a player
// starts it (saved level and round, Play pressed by the demo bot), a list of throws
// made through the input, and what happened: the outcome, how far the hand got, which
// devices acted and what stands where afterwards.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineSystems.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/store/SettingsStore.h"
#include "game/autoplay/HeistBot.h"
#include "game/core/GameManager.h"
#include "game/hand/Anchor.h"
#include "game/hand/PlayerControl.h"
#include "game/hand/PlayerControl_2.h"
#include "game/heist/CharacterControl.h"
#include "game/heist/HandSlap.h"
#include "game/heist/Item.h"
#include "game/heist/JumpPlane.h"
#include "game/heist/LevelManager.h"
#include "game/heist/Radar.h"

namespace heist {

using engine::Vec2;
using engine::Vec3;

// A thing on the level that the proof looks at, named by kind, object name and place.
struct Piece {
    std::string kind;  // target, beam, pad, cracked wall, statue, guard
    std::string key;
    engine::Ref<engine::Object> object;
    Vec3 centre{0};
};

inline Vec3 centreOf(const engine::Object& o) {
    if (auto* c = o.getComponent<engine::Collider>()) return c->worldShape().position;
    return o.position();
}

inline std::string keyOf(const std::string& kind, const engine::Object& o) {
    const Vec3 p = o.position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s (%.1f, %.1f)", kind.c_str(), o.name.c_str(), p.x, p.z);
    return buf;
}

// The devices of the shown variant and the targets of its mission, as they stand now.
inline std::vector<Piece> piecesOf(engine::World& world) {
    std::vector<Piece> out;
    auto add = [&](const std::string& kind, engine::Object& o) {
        if (o.activeInHierarchy()) out.push_back({kind, keyOf(kind, o), engine::Ref<engine::Object>(&o), centreOf(o)});
    };
    auto level = LevelManager::Instance;
    std::set<const engine::Object*> targets;
    if (level && level->currentCondition)
        for (auto& e : level->currentCondition->listTargetItem)
            for (auto& m : e.listItem)
                if (m) targets.insert(&m->object());
    for (Radar* r : world.findComponents<Radar>()) add("beam", r->object());
    for (JumpPlane* p : world.findComponents<JumpPlane>()) add("pad", p->object());
    for (Item* i : world.findComponents<Item>()) {
        if (i->typeItem == TypeItem::Wall && i->canBroken) add("cracked wall", i->object());
        else if (i->typeItem == TypeItem::Wall && level && level->typeGame == TypeGame::Run) add("target", i->object());
        else if (i->typeItem == TypeItem::None) add("statue", i->object());
        else if (targets.count(&i->object())) add("target", i->object());
    }
    std::set<const engine::Object*> slapped;
    for (HandSlap* s : world.findComponents<HandSlap>())
        if (s->target) slapped.insert(s->target.get());
    for (CharacterControl* g : world.findComponents<CharacterControl>())
        if (targets.count(&g->object()) || slapped.count(&g->object())) add("guard", g->object());
    return out;
}

// Tells which beams and pads were entered: it rides on the device's object and hears
// the same trigger contacts as the device.
class DeviceProbe : public engine::Component {
public:
    std::string key;
    std::set<std::string>* acted = nullptr;
    const bool* armed = nullptr;  // a beam counts only while the level is still open
    bool pad = false;

    void onTriggerEnter(engine::Collider& other) override {
        if (!acted) return;
        if (pad ? other.object().getComponent<Item>() != nullptr : (armed && *armed)) acted->insert(key);
    }
};

struct Outcome {
    bool over = false, won = false, caught = false;
    int thrown = 0;
    int openTargets = 0;
    int stunned = 0;
    Vec3 hand{0};
    std::set<std::string> acted;
    std::vector<Piece> after;  // the pieces as they stand at the end
    std::string typeGame;
    bool secondHand = false;
    float maxRaycast = 40;
};

class Trial {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kAfterwards = 1.5;

    Trial(int level, int round, uint64_t seed = 3) : level_(level), round_(round), world_(seed) {
        engine::DeploymentSettings d;
        d.loadFile(engine::Content::defaultRoot() / engine::DeploymentSettings::kRelativePath);
        engine::installEngineSystems(world_, std::move(d));
        char tmpl[] = "/tmp/heist-solver-XXXXXX";
        if (mkdtemp(tmpl)) dir_ = tmpl;
        auto& store = world_.system<engine::SettingsStore>();
        store.open(dir_);
        store.setInt("Level", level);
        store.setInt("Round", round);
        store.flush();
        sink_ = engine::Log::addSink([this](engine::LogLevel, const std::string& line) { heard(line); });
    }
    ~Trial() {
        engine::Log::removeSink(sink_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;

    engine::World& world() { return world_; }

    // From the first scene to the level; false when the level never showed.
    bool boot() {
        world_.loadSceneNow(world_.content().firstScene());
        const std::string scene = "Level_" + std::to_string(level_);
        const double end = world_.clock.time + 20;
        while (world_.activeSceneName() != scene || !LevelManager::Instance) {
            if (world_.clock.time > end) return false;
            world_.frame(kStep);
        }
        return true;
    }

    // Presses Play (through the bot) and waits until the hand takes input.
    bool play() {
        const double end = world_.clock.time + 5;
        while (!running()) {
            if (world_.clock.time > end) return false;
            frame();
        }
        armProbes();
        return true;
    }

    // Makes the throws, then lets the level settle; `idle` more seconds after the last.
    Outcome run(const game::HeistPlan& plan, double idle = 0.3) {
        bot_.play(plan, false);
        const double limit = world_.clock.time + 10 + 8.0 * plan.size();
        double doneAt = -1;
        while (world_.clock.time < limit) {
            if (over()) {
                // Decided; what the last throw set going still acts for a moment (a
                // slapped guard is stunned a second after his phone is taken).
                Outcome o = outcome();
                const double end = world_.clock.time + kAfterwards;
                while (world_.clock.time < end && world_.activeSceneName() == "Level_" + std::to_string(level_)) {
                    world_.frame(kStep);
                    watch();
                }
                o.acted = acted_;
                return o;
            }
            frame();
            if (bot_.thrown() == static_cast<int>(plan.size()) && bot_.planDone(world_)) {
                if (doneAt < 0) doneAt = world_.clock.time;
                if (world_.clock.time - doneAt >= idle) break;
            } else {
                doneAt = -1;
            }
        }
        return outcome();
    }

    bool running() const { return GameManager::Instance && GameManager::Instance->gameState == GameState::Running; }
    // Decided: won or lost, or caught while the hand was still sliding in (which then
    // opens play on a lost level), or gone from the level altogether.
    bool over() {
        if (GameManager::Instance && GameManager::Instance->gameState == GameState::GameOver) return true;
        if (LevelManager::Instance && LevelManager::Instance->isCatched) return true;
        return world_.activeSceneName() != "Level_" + std::to_string(level_);
    }
    const std::set<std::string>& acted() const { return acted_; }

    Outcome outcome() {
        Outcome o;
        o.over = over();
        o.caught = LevelManager::Instance && LevelManager::Instance->isCatched;
        auto gm = GameManager::Instance;
        o.won = o.over && !o.caught && gm && gm->gameState == GameState::GameOver &&
                (gm->currentLevel != level_ || gm->currentRound != round_);
        o.thrown = bot_.thrown();
        if (auto level = LevelManager::Instance) {
            if (level->currentCondition)
                for (auto& e : level->currentCondition->listTargetItem) o.openTargets += e.numNeed;
            o.typeGame = level->typeGame == TypeGame::Run ? "run" : level->typeGame == TypeGame::Poke ? "poke" : "thief";
        }
        for (CharacterControl* g : world_.findComponents<CharacterControl>())
            if (g->stunEffect && g->stunEffect->activeInHierarchy()) ++o.stunned;
        if (auto* h = world_.findComponent<PlayerControl>()) {
            o.hand = h->object().position();
            o.maxRaycast = h->maxRaycast;
        } else if (auto* h2 = world_.findComponent<PlayerControl_2>()) {
            o.hand = h2->object().position();
            o.secondHand = true;
            o.maxRaycast = h2->maxRaycast;
        }
        o.acted = acted_;
        o.after = piecesOf(world_);
        return o;
    }

private:
    void frame() {
        armed_ = !(LevelManager::Instance && LevelManager::Instance->isCatched) && !over();
        if (bot_.wants(world_)) bot_.step(world_);
        world_.frame(kStep);
        watch();
    }

    void armProbes() {
        for (const Piece& p : piecesOf(world_)) {
            if (p.kind != "beam" && p.kind != "pad") continue;
            auto* probe = p.object->addComponent<DeviceProbe>();
            probe->key = p.key;
            probe->acted = &acted_;
            probe->armed = &armed_;
            probe->pad = p.kind == "pad";
        }
        watched_ = piecesOf(world_);
    }

    // The catch point names what it hits in the log; a statue it hits is the one nearest
    // the stretch it swept.
    void heard(const std::string& line) {
        const Piece* nearest = nullptr;
        float best = 1.5f;
        for (const Piece& p : watched_) {
            if (p.kind != "statue" || !p.object || p.object->name != line) continue;
            for (Anchor* a : world_.findComponents<Anchor>()) {
                const Vec3 from = a->prePos, to = a->object().position();
                const Vec3 d = to - from;
                const float t = glm::dot(d, d) > 0 ? std::clamp(glm::dot(p.centre - from, d) / glm::dot(d, d), 0.0f, 1.0f) : 0;
                const float dist = glm::distance(from + d * t, p.centre);
                if (dist < best) {
                    best = dist;
                    nearest = &p;
                }
            }
        }
        if (nearest) acted_.insert(nearest->key);
    }

    // What acts without a trigger: a cracked wall falls, a guard is stunned.
    void watch() {
        for (const Piece& p : watched_) {
            if (!p.object) continue;
            if (p.kind == "cracked wall") {
                auto* body = p.object->getComponent<engine::Rigidbody>();
                if (body && !body->isKinematic) acted_.insert(p.key);
            } else if (p.kind == "guard") {
                auto* g = p.object->getComponent<CharacterControl>();
                if (g && g->stunEffect && g->stunEffect->activeInHierarchy()) acted_.insert(p.key);
            }
        }
    }

    int level_, round_;
    engine::World world_;
    std::filesystem::path dir_;
    game::HeistBot bot_;
    std::set<std::string> acted_;
    std::vector<Piece> watched_;
    bool armed_ = true;
    int sink_ = -1;
};

}  // namespace heist
