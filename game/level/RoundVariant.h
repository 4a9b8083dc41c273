#pragma once
// Which of a level's `count` variants a round plays: they come round again in turn
// (a count of 0 means the round itself, a negative count its size).
#include <cstdlib>

inline int roundVariant(int round, int count) { return count == 0 ? round : round % std::abs(count); }
