/*
 * Turns a list of points into a curve sampled by distance. The constructor walks the segments once
 * and stores the running length at each sample; at() searches that table for the wanted distance
 * and interpolates between samples, so equal steps of t cover nearly equal distances even where
 * the points are unevenly spaced.
 */
#include "engine/core/tween/Path.h"

#include <algorithm>

namespace engine {

Path::Path(std::vector<Vec3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), resolution_(std::max(1, resolution)) {
    // With fewer than two points the table stays empty and length() is 0; at() returns before it
    // needs either.
    if (points_.size() < 2) return;
    const int segments = int(points_.size()) - 1;
    const int samplesPerSegment = type_ == PathType::Linear ? 1 : resolution_;
    cumulative_.push_back(0);
    Vec3 prev = points_[0];
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= samplesPerSegment; ++k) {
            const Vec3 p = evaluate(s, float(k) / float(samplesPerSegment));
            cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
            prev = p;
        }
}

Vec3 Path::evaluate(int s, float u) const {
    const Vec3& p1 = points_[s];
    const Vec3& p2 = points_[s + 1];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
    // An end segment has no outer neighbour, so its own end point stands in for it.
    const Vec3& p0 = s > 0 ? points_[s - 1] : p1;
    const Vec3& p3 = s + 2 < int(points_.size()) ? points_[s + 2] : p2;
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

namespace {
// Unit direction from a to b, or nothing when they coincide.
Vec3 direction(const Vec3& a, const Vec3& b) {
    const float d = glm::length(b - a);
    return d > 1e-6f ? (b - a) / d : Vec3{0};
}
}  // namespace

Vec3 Path::at(float t) const {
    if (points_.empty()) return Vec3{0};
    if (points_.size() == 1) return points_.front();
    // Overshooting curves carry on straight past the ends, along the end segments (a
    // Catmull-Rom end leaves along the same line).
    if (t <= 0) return points_[0] + direction(points_[1], points_[0]) * (-t * length());
    const size_t n = points_.size();
    if (t >= 1) return points_[n - 1] + direction(points_[n - 2], points_[n - 1]) * ((t - 1) * length());
    const int samplesPerSegment = type_ == PathType::Linear ? 1 : resolution_;
    const float target = t * length();
    if (length() <= 0) return points_.back();
    // With linear points at x = 0, 1 and 4 the table is 0, 1, 4 and t = 0.5 gives target 2: i is
    // 2, f is 1/3 and sampleIndex 1.33, so segment 1 at u = 0.33, which is x = 2.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    const size_t i = std::min<size_t>(std::max<ptrdiff_t>(1, it - cumulative_.begin()), cumulative_.size() - 1);
    const float a = cumulative_[i - 1], b = cumulative_[i];
    const float f = b > a ? (target - a) / (b - a) : 0;
    const float sampleIndex = float(i - 1) + f;
    // Rounding may bring sampleIndex up to the last sample, one segment too far; the cap keeps
    // points_[s + 1] in range.
    const int segment = std::min(int(sampleIndex) / samplesPerSegment, int(points_.size()) - 2);
    const float u = (sampleIndex - float(segment * samplesPerSegment)) / float(samplesPerSegment);
    return evaluate(segment, std::clamp(u, 0.0f, 1.0f));
}

}  // namespace engine
