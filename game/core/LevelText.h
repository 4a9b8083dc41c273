#pragma once
// The level as analytics reports it: round, "_", level (round 0, level 3 gives "0_3").
#include <string>

inline std::string LevelText(int round, int level) { return std::to_string(round) + "_" + std::to_string(level); }
