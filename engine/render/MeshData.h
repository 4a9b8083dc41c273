#pragma once
// The primitive shapes models are assembled from, as flat-shaded triangle lists (each
// face carries its own normal, so the low-poly facets show). Sizes, before the object's
// scale (all centred on the origin):
//   box       1 x 1 x 1
//   sphere    diameter 1
//   capsule   diameter 1, height 2 (along y)
//   cylinder  diameter 1, height 2 (along y)
//   cone      base diameter 1 at y = -0.5, tip at y = 0.5
//   plane     1 x 1 in x and z, facing up (+y)
//   quad      1 x 1 in x and y, facing -z (towards a camera that looks along +z)
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
constexpr int kPrimitiveShapeCount = 7;

// "box", "sphere", ... ; false for an unknown name.
bool parsePrimitiveShape(const std::string& name, PrimitiveShape& out);
const char* primitiveShapeName(PrimitiveShape s);

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

class MeshData {
public:
    std::vector<MeshVertex> vertices;  // a triangle list

    static MeshData build(PrimitiveShape shape);
    // Half extents of the shape's bounds.
    static Vec3 halfExtents(PrimitiveShape shape);
};

}  // namespace engine
