#pragma once
// The play state shared by every level controller. Not saved: it carries over from
// scene to scene on the game manager.
enum class GameState { Start = 0, Running = 1, Pause = 2, GameOver = 3 };
