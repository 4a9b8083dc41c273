#pragma once
// A perspective camera at its object's pose, looking along the object's forward (+z).
// The main camera is the enabled one in an active object with the highest depth (the
// first of them on a tie), so an overlay view such as the shop's preview can take over.
//   {"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.75, 0.88, 0.97, 1]}
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

struct ScreenRay {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees, at `narrowestAspect` or wider
    // On a screen narrower than this (width / height) the view opens up vertically, so
    // that what is seen from side to side stays as at this shape; 0: never.
    float narrowestAspect = 9.0f / 16.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 500;
    Vec4 backgroundColor{0.78f, 0.89f, 0.97f, 1};
    int depth = 0;
    // A passing jolt added to the view, not to the pose (camera shake); not saved.
    Vec3 shake{0};

    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

    template <class F>
    void fields(F& f) {
        f("fieldOfView", fieldOfView);
        f("narrowestAspect", narrowestAspect);
        f("nearClipPlane", nearClipPlane);
        f("farClipPlane", farClipPlane);
        f("backgroundColor", backgroundColor);
        f("depth", depth);
    }

    static Camera* main(const World& world);

    // The vertical field of view on a screen of this aspect, degrees.
    float verticalFieldOfView(float aspect) const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Screen pixels of the world's Screen (x right, y up); z is the distance along the
    // view direction (negative behind the camera).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The ray from the camera through a screen point in pixels (y up).
    ScreenRay screenPointToRay(const Vec2& pixel) const;
};

}  // namespace engine
