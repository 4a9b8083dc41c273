#pragma once
// What a decided level does, whatever its kind. A win credits the level's reward,
// advances and saves the level, changes to "Win" after `delay` and reports the win
// (with the advanced level); a loss changes to "Lose" and reports the level lost.
// The scene change runs on the game manager, so its wait outlives the level; a level
// played without a game manager still ends in its results scene.
namespace engine {
class World;
}

class LevelOutcome {
public:
    static void Win(engine::World& world, float delay);
    static void Lose(engine::World& world, float delay);
};
