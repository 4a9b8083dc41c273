/*
 * Builds the primitive shapes as triangle lists centred on the origin. Flat faces go through quad,
 * round sides through lathe over a profile of (radius, y) points, and flat caps through disc.
 * These all end in tri, which computes the face normal, settles the winding and appends three
 * vertices, so callers only need a roughly outward direction and may list corners either way
 * round.
 */
#include "engine/render/MeshData.h"

#include <cmath>

namespace engine {

namespace {

// Indexed by the enum's value, so the order must match PrimitiveShape.
constexpr const char* kNames[kPrimitiveShapeCount] = {"box", "sphere", "capsule", "cylinder", "cone", "plane", "quad"};
constexpr int kSegments = 16;  // around the round shapes
constexpr int kRings = 8;      // pole to pole on a sphere

// Ordered so that (b - a) x (c - a) points outward; in the left-handed frame such a
// triangle looks clockwise from outside, hence glFrontFace(GL_CW) in the renderer.
void tri(MeshData& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& outward) {
    Vec3 n = glm::cross(b - a, c - a);
    // Corners that coincide or lie on one line give a cross product near zero, which normalize
    // would turn into NaN normals.
    if (glm::dot(n, n) < 1e-12f) return;
    n = glm::normalize(n);
    if (glm::dot(n, outward) < 0) {
        // Swapping two corners reverses the winding, and the normal is negated to agree with it.
        std::swap(b, c);
        n = -n;
    }
    m.vertices.push_back({a, n});
    m.vertices.push_back({b, n});
    m.vertices.push_back({c, n});
}

// The corners must run around the edge in order, since the face is split along the diagonal from a
// to c.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward) {
    tri(m, a, b, c, outward);
    tri(m, a, c, d, outward);
}

Vec3 ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// A surface of revolution: profile points (radius, y) from bottom to top.
void lathe(MeshData& m, const std::vector<Vec2>& profile) {
    const float step = 2 * kPi / kSegments;
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = s * step, a1 = (s + 1) * step;
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vec2 p = profile[i], q = profile[i + 1];
            const Vec3 v00 = ring(a0, p.x, p.y), v01 = ring(a1, p.x, p.y);
            const Vec3 v10 = ring(a0, q.x, q.y), v11 = ring(a1, q.x, q.y);
            const float mid = (a0 + a1) / 2;
            // Outward: away from the axis, tilted by the profile's slope.
            const Vec2 d = q - p;
            // A cylinder side has d = (0, 2), which points straight away from the axis. The cone
            // has d = (-0.5, 1), which adds 0.5 upwards for its slope. The tiny y offset keeps
            // normalize from a zero vector if two profile points coincide.
            const Vec3 out = glm::normalize(Vec3(std::cos(mid) * d.y, -d.x, std::sin(mid) * d.y) + Vec3(0, 1e-4f, 0));
            tri(m, v00, v01, v11, out);  // degenerate at a pole: tri() drops it
            tri(m, v00, v11, v10, out);
        }
    }
}

// facing is the sign of the cap's y normal. Both caps list the rim in the same order and leave the
// winding to tri.
void disc(MeshData& m, float radius, float y, float facing) {
    const float step = 2 * kPi / kSegments;
    for (int s = 0; s < kSegments; ++s)
        tri(m, Vec3(0, y, 0), ring(s * step, radius, y), ring((s + 1) * step, radius, y), Vec3(0, facing, 0));
}

// Gives steps + 1 points, both ends included. With radius 0.5 around y = -0.5, going from -pi/2 to
// 0 runs from (0, -1) to (0.5, -0.5).
std::vector<Vec2> arc(float radius, float centreY, float from, float to, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = from + (to - from) * float(i) / float(steps);
        out.push_back({std::cos(t) * radius, centreY + std::sin(t) * radius});
    }
    return out;
}

}  // namespace

// The match is exact, including case, and out keeps its value when no name matches.
bool parsePrimitiveShape(const std::string& name, PrimitiveShape& out) {
    for (int i = 0; i < kPrimitiveShapeCount; ++i)
        if (name == kNames[i]) {
            out = PrimitiveShape(i);
            return true;
        }
    return false;
}

const char* primitiveShapeName(PrimitiveShape s) { return kNames[int(s)]; }

Vec3 MeshData::halfExtents(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder: return {0.5f, 1, 0.5f};
        case PrimitiveShape::Plane: return {0.5f, 0, 0.5f};
        case PrimitiveShape::Quad: return {0.5f, 0.5f, 0};
        default: return {0.5f, 0.5f, 0.5f};
    }
}

MeshData MeshData::build(PrimitiveShape shape) {
    MeshData m;
    const float h = 0.5f;
    switch (shape) {
        case PrimitiveShape::Box: {
            for (int axis = 0; axis < 3; ++axis)
                for (float sgn : {-1.0f, 1.0f}) {
                    Vec3 n(0);
                    n[axis] = sgn;
                    // The two axes that span the face: for axis 1 (y) they are 2 (z) and 0 (x).
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    Vec3 c[4];
                    const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
                    for (int k = 0; k < 4; ++k) {
                        c[k] = n * h;
                        c[k][u] = us[k];
                        c[k][v] = vs[k];
                    }
                    quad(m, c[0], c[1], c[2], c[3], n);
                }
            break;
        }
        case PrimitiveShape::Sphere: lathe(m, arc(h, 0, -kPi / 2, kPi / 2, kRings)); break;
        case PrimitiveShape::Capsule: {
            auto p = arc(h, -h, -kPi / 2, 0, kRings / 2);
            auto top = arc(h, h, 0, kPi / 2, kRings / 2);
            // The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5), so lathe
            // joins them with the straight side and needs no separate cylinder.
            p.insert(p.end(), top.begin(), top.end());
            lathe(m, p);
            break;
        }
        case PrimitiveShape::Cylinder:
            // Two profile points give only the side, open at both ends, so the caps are added as
            // discs.
            lathe(m, {{h, -1}, {h, 1}});
            disc(m, h, 1, 1);
            disc(m, h, -1, -1);
            break;
        case PrimitiveShape::Cone:
            lathe(m, {{h, -h}, {0, h}});
            disc(m, h, -h, -1);
            break;
        case PrimitiveShape::Plane: quad(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0}); break;
        case PrimitiveShape::Quad: quad(m, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1}); break;
    }
    return m;
}

}  // namespace engine
