#include "game/autoplay/RunnerLanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {

namespace {

constexpr int kLanes = int(2 * RunnerLanes::kHalfWidth / RunnerLanes::kLane) + 1;
// One row of costs, lane j at j + 1.
using Row = std::array<float, kLanes + 2>;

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
    // being off the middle. The bot asks this several times a frame, so only the row
    // below is kept, with a lane of infinity either side in place of the edge tests.
    constexpr float kStuck = 1000.0f;
    static const std::array<float, kLanes> offMiddle = [] {
        std::array<float, kLanes> a{};
        for (int j = 0; j < kLanes; ++j) a[j] = 0.02f * std::fabs(laneX(j));
        return a;
    }();
    // Past the horizon nothing costs: the last row's best is 0.
    constexpr float kNone = std::numeric_limits<float>::infinity();
    Row a, b;
    a.fill(0);
    a.front() = a.back() = kNone;
    b.front() = b.back() = kNone;
    Row* below = &a;
    Row* row = &b;
    for (int i = kRows - 1; i >= 0; --i) {
        const float stuck = kStuck * float(kRows - i);
        const float turn = 1 + 0.02f * float(i);
        const std::array<bool, kLanes>& taken = blocked[i];
        const Row& in = *below;
        Row& out = *row;
        int j = 0;
#if defined(__SSE2__)
        // Four lanes at a time; minps(a, b) is a < b ? a : b, as in the lane-by-lane loop.
        const __m128 turns = _mm_set1_ps(turn), stucks = _mm_set1_ps(stuck);
        for (; j + 4 <= kLanes; j += 4) {
            const __m128 left = _mm_add_ps(_mm_loadu_ps(&in[j]), turns);
            const __m128 right = _mm_add_ps(_mm_loadu_ps(&in[j + 2]), turns);
            const __m128 best = _mm_min_ps(right, _mm_min_ps(left, _mm_loadu_ps(&in[j + 1])));
            const __m128 onward = _mm_add_ps(best, _mm_loadu_ps(&offMiddle[j]));
            int bytes;
            std::memcpy(&bytes, &taken[j], sizeof bytes);
            const __m128i zero = _mm_setzero_si128();
            const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
            const __m128 mask = _mm_castsi128_ps(_mm_cmpgt_epi32(wide, zero));
            _mm_storeu_ps(&out[j + 1], _mm_or_ps(_mm_and_ps(mask, stucks), _mm_andnot_ps(mask, onward)));
        }
#endif
        for (; j < kLanes; ++j) {
            float best = in[j + 1];
            const float left = in[j] + turn, right = in[j + 2] + turn;
            best = left < best ? left : best;
            best = right < best ? right : best;
            out[j + 1] = taken[j] ? stuck : best + offMiddle[j];
        }
        std::swap(row, below);
    }
    const Row& first = *below;
    // The first step of it from the runner's lane; straight on wins a tie.
    const int j = std::clamp(int(std::lround((x + kHalfWidth) / kLane)), 0, kLanes - 1);
    int next = j;
    for (int d : {-1, 1})
        if (j + d >= 0 && j + d < kLanes && first[j + d + 1] + 1 < first[next + 1] + (next != j ? 1 : 0)) next = j + d;
    // A way that meets a keepout costs a thousand a row; every way without one costs less.
    return {laneX(next), first[next + 1] < kStuck};
}

}  // namespace game
