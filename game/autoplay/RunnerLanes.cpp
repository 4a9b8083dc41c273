#include "game/autoplay/RunnerLanes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

constexpr int kLanes = int(2 * RunnerLanes::kHalfWidth / RunnerLanes::kLane) + 1;
using Grid = std::array<std::array<float, kLanes>, RunnerLanes::kRows>;

float laneX(int j) { return -RunnerLanes::kHalfWidth + float(j) * RunnerLanes::kLane; }

}  // namespace

RunnerLanes::Way RunnerLanes::way(float x, float z) const {
    // Which cells are taken: row i stands at z + (i + 1) * kRow.
    std::array<std::array<bool, kLanes>, kRows> blocked{};
    for (const Keepout& k : keepouts) {
        const bool within = x > k.x0 - margin && x < k.x1 + margin && z > k.z0 - margin && z < k.z1 + margin;
        const float m = within ? 0 : margin;
        const int i0 = std::max(0, int(std::ceil((k.z0 - m - z) / kRow)) - 1);
        const int i1 = std::min(kRows - 1, int(std::floor((k.z1 + m - z) / kRow)) - 1);
        const int j0 = std::max(0, int(std::ceil((k.x0 - m + kHalfWidth) / kLane)));
        const int j1 = std::min(kLanes - 1, int(std::floor((k.x1 + m + kHalfWidth) / kLane)));
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) blocked[i][j] = true;
    }
    // Cost of the best way on from each cell: a thousand for every row short of the
    // horizon it gets stuck, about one for every lane moved over (less the sooner: a turn
    // left to the last moment leaves no room for the steering to catch up), a little for
    // being off the middle.
    constexpr float kStuck = 1000.0f;
    Grid cost{};
    for (int i = kRows - 1; i >= 0; --i)
        for (int j = 0; j < kLanes; ++j) {
            if (blocked[i][j]) {
                cost[i][j] = kStuck * float(kRows - i);
                continue;
            }
            float best = 0;
            if (i + 1 < kRows) {
                const float turn = 1 + 0.02f * float(i);
                best = cost[i + 1][j];
                if (j > 0) best = std::min(best, cost[i + 1][j - 1] + turn);
                if (j + 1 < kLanes) best = std::min(best, cost[i + 1][j + 1] + turn);
            }
            cost[i][j] = best + 0.02f * std::fabs(laneX(j));
        }
    // The first step of it from the runner's lane; straight on wins a tie.
    const int j = std::clamp(int(std::lround((x + kHalfWidth) / kLane)), 0, kLanes - 1);
    int next = j;
    for (int d : {-1, 1})
        if (j + d >= 0 && j + d < kLanes && cost[0][j + d] + 1 < cost[0][next] + (next != j ? 1 : 0)) next = j + d;
    // A way that meets a keepout costs a thousand a row; every way without one costs less.
    return {laneX(next), cost[0][next] < kStuck};
}

}  // namespace game
