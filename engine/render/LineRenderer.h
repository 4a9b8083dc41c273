#pragma once
// A line through a few points (two for the aim line), drawn as a flat ribbon that
// faces the camera, in one unlit colour.
//   {"type": "LineRenderer", "positions": [[0, 1.5, 0], [0, 1.5, 5]], "width": 0.04, "color": [1, 1, 1, 1]}
// Points are world positions, or local to the object with "useWorldSpace": false.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions{{0, 0, 0}, {0, 0, 0}};
    float width = 0.05f;
    Vec4 color{1, 1, 1, 1};
    bool useWorldSpace = true;

    ~LineRenderer() override;
    void onEnable() override;
    void onDisable() override;

    template <class F>
    void fields(F& f) {
        f("positions", positions);
        f("width", width);
        f("color", color);
        f("useWorldSpace", useWorldSpace);
    }

    int positionCount() const { return int(positions.size()); }
    void setPositionCount(int n) { positions.resize(size_t(n < 0 ? 0 : n), Vec3(0)); }
    // Out-of-range indices are ignored (and read as the origin).
    void setPosition(int index, const Vec3& p);
    Vec3 getPosition(int index) const;
    // The points in world space.
    std::vector<Vec3> worldPositions() const;
};

}  // namespace engine
