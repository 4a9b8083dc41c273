#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace {

// Who ran, by object name, in the order they ran.
std::vector<std::string> ran;

struct OrderLeader : engine::Component {
    void update() override { ran.push_back(object().name); }
    void lateUpdate() override { ran.push_back(object().name); }
};
struct OrderFollower : engine::Component {
    void update() override { ran.push_back(object().name); }
};
struct OrderBystander : engine::Component {
    void update() override { ran.push_back(object().name); }
};
// Makes a leader during its first update, while the list it stands on is being visited.
struct OrderSpawner : engine::Component {
    bool made = false;
    void update() override {
        ran.push_back(object().name);
        if (made) return;
        made = true;
        world().createObject("late leader").addComponent<OrderLeader>();
    }
};

}  // namespace

REGISTER_COMPONENT(OrderLeader) {}
REGISTER_COMPONENT(OrderFollower) { t.runsAfter<OrderLeader>("reads what the leader settles each frame"); }
REGISTER_COMPONENT(OrderBystander) {}
REGISTER_COMPONENT(OrderSpawner) {}

namespace {

// Objects named after their component: "L", "F" or "B" and a number, made in that order.
void make(engine::World& world, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
        engine::Object& o = world.createObject(n);
        if (n[0] == 'L') o.addComponent<OrderLeader>();
        if (n[0] == 'F') o.addComponent<OrderFollower>();
        if (n[0] == 'B') o.addComponent<OrderBystander>();
    }
}

std::vector<std::string> oneFrame(engine::World& world) {
    ran.clear();
    world.frame(1.0 / 60.0);
    return ran;
}

}  // namespace

TEST(RunOrder, ATypeThatRunsAfterAnotherDoesSoWhereverItsObjectsStand) {
    struct Case {
        std::vector<std::string> made;
        std::vector<std::string> runs;
    };
    // Late hooks: only the leaders have one, in the order they were made.
    const Case cases[] = {
        {{"L1", "F1"}, {"L1", "F1", "L1"}},
        {{"F1", "L1"}, {"L1", "F1", "L1"}},
        {{"F1", "B1", "L1"}, {"L1", "F1", "B1", "L1"}},
        {{"B1", "F1", "F2", "L1", "B2"}, {"B1", "L1", "F1", "F2", "B2", "L1"}},
        {{"F1", "L1", "F2", "L2"}, {"L1", "L2", "F1", "F2", "L1", "L2"}},
        {{"B1", "B2"}, {"B1", "B2"}},
    };
    for (const Case& c : cases) {
        engine::World world;
        make(world, c.made);
        EXPECT_EQ(oneFrame(world), c.runs) << testing::PrintToString(c.made);
    }
}

TEST(RunOrder, ALeaderMadeDuringAnUpdateGoesAheadOfTheFollowersFromTheNextFrame) {
    engine::World world;
    make(world, {"F1"});
    world.createObject("spawner").addComponent<OrderSpawner>();
    make(world, {"F2"});
    EXPECT_EQ(oneFrame(world), (std::vector<std::string>{"F1", "spawner", "F2"}))
        << "the list being visited does not move: each runs once";
    EXPECT_EQ(oneFrame(world), (std::vector<std::string>{"late leader", "F1", "spawner", "F2", "late leader"}));
    EXPECT_EQ(world.hookOrder(engine::kUpdateList),
              (std::vector<std::string>{"OrderLeader", "OrderFollower", "OrderSpawner", "OrderFollower"}));
}

TEST(RunOrder, LeadersAndFollowersComeAndGoWithoutDisturbingTheOthers) {
    engine::World world;
    make(world, {"F1", "B1", "L1", "F2"});
    world.destroy(*world.find("L1"));
    oneFrame(world);
    make(world, {"L2"});
    EXPECT_EQ(oneFrame(world), (std::vector<std::string>{"L2", "F1", "B1", "F2", "L2"}));
    // The ones behind a component put in ahead of them moved down the list: each still
    // leaves it from its own place.
    world.destroy(*world.find("F1"));
    oneFrame(world);
    EXPECT_EQ(oneFrame(world), (std::vector<std::string>{"L2", "B1", "F2", "L2"}));
}
