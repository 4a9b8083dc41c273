// Proves heist variants by playing them headless with the game's own physics and hand:
// searches throws until a variant is won, and checks that chance does not win it.
//   heist_solver solve LEVEL ROUND [--budget N]     the throws that win, as JSON
//   heist_solver prove LEVEL ROUND [--singles N] [--pairs N] [--idle S] [--devices 0]
//                                                   the recorded solution, careless throws,
//                                                   the level left alone, the pieces on screen
//   heist_solver trace LEVEL ROUND THROWS_JSON      what each first few of those throws leave
// Each prints one JSON line; scripts/heist_proof.py runs them over every variant.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "tools/heist/DeviceAim.h"
#include "tools/heist/HeistTrial.h"

namespace {

using engine::Json;
using game::HeistPlan;
using game::HeistThrow;
using heist::Outcome;
using heist::Piece;
using heist::Trial;
using heist::Vec2;
using heist::Vec3;

constexpr size_t kPlaces = 12;   // where the device throws start from

struct Variant {
    int level = 0, round = 0;
};

// One world at a time: the game's single instances belong to the live one.
Outcome play(const Variant& v, const HeistPlan& plan, double idle = 0.3) {
    Trial trial(v.level, v.round);
    if (!trial.boot() || !trial.play()) {
        Outcome o;
        o.over = true;
        return o;
    }
    return trial.run(plan, idle);
}

// The throws that send the rope through each of these devices from where the given
// throws leave the hand.
std::vector<std::pair<Piece, HeistPlan>> throwsThrough(const Variant& v, const HeistPlan& prefix,
                                                       const std::vector<Piece>& devices) {
    std::vector<std::pair<Piece, HeistPlan>> out;
    Trial trial(v.level, v.round);
    if (!trial.boot() || !trial.play()) return out;
    if (trial.run(prefix).over) return out;
    const std::vector<Piece> now = heist::piecesOf(trial.world());
    for (const Piece& d : devices)
        for (const Piece& p : now)
            if (p.key == d.key && p.object) out.push_back({d, heist::throwsThrough(trial.world(), *p.object)});
    return out;
}

float round1(float x) { return std::round(x * 10) / 10; }
float round2(float x) { return std::round(x * 100) / 100; }

// A throw at a world point from where the hand stands now.
std::optional<HeistThrow> throwAt(const Outcome& at, const Vec3& point) {
    HeistThrow t;
    if (at.secondHand) {
        t.at = Vec3(round2(point.x), round2(point.y), round2(point.z));
        return t;
    }
    const Vec2 d = game::HeistBot::DragFor(point - at.hand);
    if (std::abs(d.x) > heist::kMaxDragPixels || std::abs(d.y) > heist::kMaxDragPixels) return std::nullopt;
    t.drag = {round1(d.x), round1(d.y)};
    return t;
}

// Throws worth trying from a position: at every open target (a wall ahead in a run
// level), at its centre, a little off it and at its top, nearest target first (farthest
// wall).
std::vector<std::vector<HeistThrow>> candidates(const Outcome& at) {
    std::vector<const Piece*> aims;
    for (const Piece& p : at.after) {
        if (p.kind == "target" && at.typeGame == "run") {
            if (p.centre.z < at.hand.z + 1 || glm::distance(p.centre, at.hand) > at.maxRaycast) continue;
        } else if (!(p.kind == "target" || (p.kind == "guard" && at.typeGame == "poke"))) {
            continue;
        }
        aims.push_back(&p);
    }
    std::stable_sort(aims.begin(), aims.end(), [&](const Piece* a, const Piece* b) {
        if (at.typeGame == "run") return a->centre.z > b->centre.z;
        return glm::distance(a->centre, at.hand) < glm::distance(b->centre, at.hand);
    });
    std::vector<std::vector<HeistThrow>> out;
    // A guard's head shows over one who has fallen in front of him.
    const Vec3 offsets[] = {{0, 0, 0}, {0, 0.3f, 0}, {0, -0.3f, 0}, {0.3f, 0, 0}, {-0.3f, 0, 0}, {0, 0.85f, 0}};
    for (const Piece* p : aims) {
        std::vector<HeistThrow> ways;
        for (const Vec3& off : offsets)
            if (auto t = throwAt(at, p->centre + off)) ways.push_back(*t);
        if (!ways.empty()) out.push_back(ways);
    }
    return out;
}

bool progressed(const Outcome& now, const Outcome& before) {
    if (now.over) return false;
    if (now.typeGame == "run") return now.hand.z > before.hand.z + 0.5f;
    return now.openTargets < before.openTargets;
}

struct Search {
    Variant v;
    int budget;
    int trials = 0;

    std::optional<HeistPlan> from(const HeistPlan& prefix, const Outcome& at, int depth) {
        if (depth > 12) return std::nullopt;
        for (const auto& ways : candidates(at))
            for (const HeistThrow& t : ways) {
                if (trials >= budget) return std::nullopt;
                HeistPlan plan = prefix;
                plan.push_back(t);
                const Outcome o = play(v, plan);
                ++trials;
                if (o.won) return plan;
                if (!progressed(o, at)) continue;
                if (auto found = from(plan, o, depth + 1)) return found;
                break;  // this target led nowhere from here; try the next one
            }
        return std::nullopt;
    }
};

Json planJson(const HeistPlan& plan) {
    Json a = Json::array();
    for (const HeistThrow& t : plan) a.push_back(t.toJson());
    return a;
}

int solve(const Variant& v, int budget) {
    Json out = {{"level", v.level}, {"round", v.round}};
    const Outcome start = play(v, {});
    Search s{v, budget};
    if (auto plan = s.from({}, start, 0)) {
        out["throws"] = planJson(*plan);
    } else {
        out["fault"] = "no solution within " + std::to_string(budget) + " tries";
    }
    out["tries"] = s.trials;
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

// A careless throw: a press anywhere on the level, a drag of 30 to 450 pixels any way.
HeistThrow careless(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(40, 680), y(200, 1080), len(30, 450), dir(0, 2 * 3.14159265f);
    HeistThrow t;
    t.press = {round1(x(rng)), round1(y(rng))};
    const float l = len(rng), a = dir(rng);
    t.drag = {round1(l * std::cos(a)), round1(l * std::sin(a))};
    return t;
}

Json offScreen(Trial& trial) {
    Json out = Json::array();
    auto* cam = engine::Camera::main(trial.world());
    if (!cam) return {"no camera"};
    auto& screen = trial.world().system<engine::Screen>();
    const Vec2 saved = screen.size;
    for (const Vec2 size : {Vec2{720, 1280}, Vec2{1080, 2520}, Vec2{1536, 2048}}) {
        screen.size = size;
        for (const Piece& p : heist::piecesOf(trial.world())) {
            const Vec3 s = cam->worldToScreenPoint(p.centre);
            if (s.z <= 0 || s.x < 0 || s.x > size.x || s.y < 0 || s.y > size.y)
                out.push_back(p.key + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        }
    }
    screen.size = saved;
    return out;
}

int prove(const Variant& v, int singles, int pairs, double idle, bool aimAtDevices) {
    Json out = {{"level", v.level}, {"round", v.round}};
    Outcome before;
    Json devices = Json::array();
    std::optional<HeistPlan> recorded;
    {
        // Left alone: the pieces at the start, then nothing decided after Play.
        Trial start(v.level, v.round);
        if (!start.boot()) {
            out["fault"] = "the level never showed";
            std::printf("%s\n", out.dump().c_str());
            return 0;
        }
        int variant = 0;
        if (auto gm = GameManager::Instance; gm && LevelManager::Instance)
            variant = LevelManager::VariantIndex(gm->currentRound, LevelManager::Instance->maxLoop);
        out["variant"] = variant;
        if (LevelManager::Instance && LevelManager::Instance->currentCondition)
            out["title"] = LevelManager::Instance->currentCondition->nameCondition;
        out["offscreen"] = offScreen(start);
        recorded = game::HeistSolutions::Recorded(start.world().content(), "Level_" + std::to_string(v.level), variant);
        if (!start.play()) {
            out["fault"] = "play never started";
            std::printf("%s\n", out.dump().c_str());
            return 0;
        }
        before = start.outcome();
        for (const Piece& p : before.after)
            if (p.kind != "target") devices.push_back(p.key);
        out["devices"] = devices;
        Json pieces = Json::array();
        for (const Piece& p : before.after) pieces.push_back({p.kind, p.centre.x, p.centre.y, p.centre.z});
        out["pieces"] = pieces;
        out["targets"] = before.openTargets;
        out["type"] = before.typeGame;
        const Outcome alone = start.run({}, idle);
        out["idle"] = {{"decided", alone.over}, {"stunned", alone.stunned},
                       {"taken", before.openTargets - alone.openTargets}, {"scene", start.world().activeSceneName()}};
    }

    std::set<std::string> acted;
    if (recorded) {
        const Outcome o = play(v, *recorded);
        acted.insert(o.acted.begin(), o.acted.end());
        out["solution"] = {{"throws", recorded->size()}, {"won", o.won}, {"caught", o.caught}};
    }
    std::mt19937 rng(static_cast<unsigned>(v.level * 1000 + v.round));
    int wins = 0;
    for (int i = 0; i < singles; ++i) {
        const Outcome o = play(v, {careless(rng)});
        wins += o.won;
        acted.insert(o.acted.begin(), o.acted.end());
    }
    out["singles"] = {{"tried", singles}, {"wins", wins}};
    wins = 0;
    for (int i = 0; i < pairs; ++i) {
        const HeistThrow a = careless(rng), b = careless(rng);
        const Outcome o = play(v, {a, b});
        wins += o.won;
        acted.insert(o.acted.begin(), o.acted.end());
    }
    out["pairs"] = {{"tried", pairs}, {"wins", wins}};
    // A throw through each device that nothing has set off yet, from the start and from
    // the places that throws at the targets lead to.
    std::vector<std::pair<HeistPlan, Outcome>> places;
    if (aimAtDevices) places.push_back({{}, before});
    for (size_t i = 0; i < places.size() && places.size() < kPlaces; ++i) {
        const auto [prefix, from] = places[i];
        for (const auto& ways : candidates(from)) {
            HeistPlan plan = prefix;
            plan.push_back(ways.front());
            const Outcome o = play(v, plan);
            acted.insert(o.acted.begin(), o.acted.end());
            if (progressed(o, from) && places.size() < kPlaces) places.push_back({plan, o});
        }
    }
    auto silentNow = [&] {
        std::vector<Piece> out;
        for (const Piece& p : before.after)
            if (p.kind != "target" && p.kind != "pad" && !acted.count(p.key)) out.push_back(p);
        return out;
    };
    for (const auto& [prefix, from] : places) {
        const std::vector<Piece> silent = silentNow();
        if (silent.empty()) break;
        for (auto [device, throws] : throwsThrough(v, prefix, silent)) {
            // Then straight at it as the eye sees it: what the finger covers on a guard.
            for (const Vec3 off : {Vec3{0, 0, 0}, Vec3{0, 0.4f, 0}, Vec3{0, -0.4f, 0}, Vec3{0.8f, 0, 0},
                                   Vec3{-0.8f, 0, 0}, Vec3{0, 0.9f, 0}})
                if (auto t = throwAt(from, device.centre + off)) throws.push_back(*t);
            for (const HeistThrow& t : throws) {
                if (acted.count(device.key)) break;
                HeistPlan plan = prefix;
                plan.push_back(t);
                const Outcome o = play(v, plan);
                acted.insert(o.acted.begin(), o.acted.end());
                // A guard behind a fence: the fence stops the throw at him.
                if (device.kind == "guard" && o.caught) acted.insert(device.key);
            }
        }
    }
    Json silent = Json::array();
    for (const auto& d : devices)
        if (!acted.count(d.get<std::string>())) silent.push_back(d);
    out["silent"] = silent;
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

// Plays the given throws one more each time and tells what every prefix leaves.
int trace(const Variant& v, const std::string& text) {
    const Json j = Json::parse(text);
    HeistPlan plan;
    for (size_t i = 0; i < j.size(); ++i) plan.push_back(HeistThrow::fromJson(j[i], "throw " + std::to_string(i)));
    for (size_t n = 0; n <= plan.size(); ++n) {
        const Outcome o = play(v, HeistPlan(plan.begin(), plan.begin() + n));
        Json left = Json::array();
        for (const Piece& p : o.after) left.push_back(p.key + " at " + std::to_string(p.centre.y));
        std::printf("%s\n", Json({{"throws", n}, {"won", o.won}, {"caught", o.caught}, {"open", o.openTargets},
                                    {"hand", {o.hand.x, o.hand.y, o.hand.z}}, {"pieces", left}})
                                  .dump()
                                  .c_str());
    }
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: heist_solver solve LEVEL ROUND [--budget N]\n"
                 "       heist_solver prove LEVEL ROUND [--singles N] [--pairs N] [--idle SECONDS] [--devices 0]\n"
                 "       heist_solver trace LEVEL ROUND THROWS_JSON\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string mode = argv[1];
    Variant v;
    char* end = nullptr;
    v.level = static_cast<int>(std::strtol(argv[2], &end, 10));
    if (*end || v.level < 1) return usage();
    v.round = static_cast<int>(std::strtol(argv[3], &end, 10));
    if (*end || v.round < 0) return usage();
    int budget = 400, singles = 300, pairs = 100, devices = 1;
    double idle = 30;
    for (int i = 4; mode != "trace" && i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const double n = std::strtod(argv[i + 1], &end);
        if (*end || n < 0) return usage();
        if (opt == "--budget") budget = static_cast<int>(n);
        else if (opt == "--singles") singles = static_cast<int>(n);
        else if (opt == "--pairs") pairs = static_cast<int>(n);
        else if (opt == "--idle") idle = n;
        else if (opt == "--devices") devices = static_cast<int>(n);
        else return usage();
    }
    if (mode != "trace" && argc % 2) return usage();
    engine::Log::setStderrLevel(engine::LogLevel::Error);
    if (mode == "solve") return solve(v, budget);
    if (mode == "trace") return trace(v, argv[4]);
    if (mode == "prove") return prove(v, singles, pairs, idle, devices != 0);
    return usage();
}
