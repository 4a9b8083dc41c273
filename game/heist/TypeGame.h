#pragma once
// The kind of heist level: collect the listed items, poke (the title is the mission),
// or run to the goal line.
enum class TypeGame { Thief = 0, Poke = 1, Run = 2 };
