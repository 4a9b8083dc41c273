#pragma once
// Multi-point paths walked at constant speed: straight segments or a Catmull-Rom
// curve through the points.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };
// Full3D orients freely; SideScroller2D keeps motion in the x-y plane for orientation.
enum class PathMode { Full3D, SideScroller2D };

class Path {
public:
    // `points` includes the start; `resolution` is the number of samples per segment.
    Path(std::vector<Vec3> points, PathType type, int resolution = 10);
    // Point at fraction `t` (0 to 1) of the path's length; beyond either end the path
    // goes on straight along its end segment.
    Vec3 at(float t) const;
    float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    const std::vector<Vec3>& points() const { return points_; }

private:
    Vec3 evaluate(int segment, float u) const;
    std::vector<Vec3> points_;
    PathType type_;
    int resolution_;
    std::vector<float> cumulative_;  // arc length at each sample
};

}  // namespace engine
