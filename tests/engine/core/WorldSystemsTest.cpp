/*
 * Small systems are installed in a world, and the order in which a frame calls them is read from
 * one string they all append to. Each call adds a phase letter and the system's own letter, so the
 * whole schedule of a frame is compared at once. Lookup of a system that was not installed is
 * tested as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"

namespace {

// Writes its letter into a shared trace at every phase it takes part in.
class Probe : public engine::System {
public:
    Probe(std::string& trace, char letter) : trace_(trace), letter_(letter) {}
    void pollInput() override { trace_ += std::string("i") + letter_; }
    void physicsStep(float) override { trace_ += std::string("p") + letter_; }
    void afterUpdate() override { trace_ += std::string("u") + letter_; }
    void render() override { trace_ += std::string("r") + letter_; }
    void endFrame() override { trace_ += std::string("e") + letter_; }

private:
    // Held by reference, so the string must outlive the world that owns the probes; the test
    // declares it first for that reason.
    std::string& trace_;
    char letter_;
};
// Systems are told apart by type, so each probe needs its own: a second ProbeA replaces the first.
struct ProbeA : Probe {
    using Probe::Probe;
};
struct ProbeB : Probe {
    using Probe::Probe;
};
struct ProbeC : Probe {
    using Probe::Probe;
};
struct NeverInstalled : engine::System {};

TEST(WorldSystems, EachPhaseRunsThemInTheOrderInstalled) {
    std::string trace;
    engine::World world;
    world.installSystem(std::make_unique<ProbeA>(trace, 'a'));
    auto& b = world.installSystem(std::make_unique<ProbeB>(trace, 'b'));
    // Ahead of b: a bot that feeds the input before it is polled.
    world.installSystem(std::make_unique<ProbeC>(trace, 'c'), &b);
    world.frame(0.02);
    // Within each phase the order is a, c, b, because c was put ahead of b. The phases follow as
    // i, p, u, r, e.
    EXPECT_EQ(trace, "iaicibpapcpbuaucubrarcrbeaeceb");

    // One installed over its kind keeps its place.
    trace.clear();
    world.installSystem(std::make_unique<ProbeA>(trace, 'A'));
    world.frame(0.02);
    EXPECT_EQ(trace, "iAicibpApcpbuAucubrArcrbeAeceb");
    EXPECT_EQ(&world.system<ProbeB>(), &b);
}

TEST(WorldSystems, AMissingOneIsAnErrorThatNamesIt) {
    engine::World world;
    try {
        world.system<NeverInstalled>();
        FAIL() << "a missing system was made";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NeverInstalled"), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.findSystem<NeverInstalled>(), nullptr);
}

}  // namespace
