#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class Scene;

/// An orthographic camera looking straight down the z axis from its object's position. Screen
/// points are in pixels with the origin at the bottom left; their z is the depth in front of the
/// camera in world units.
class Camera : public Component {
public:
    /// Half the visible height in world units.
    float orthographicSize = 5.0f;
    /// Drawing priority among cameras; the main camera is the one drawn last (highest depth).
    int depth = 0;

    /// The main camera: the active camera tagged "MainCamera" with the highest depth, else any
    /// active camera with the highest depth; null when there is none.
    static Camera* Main(Scene& scene);

    /// Screen size in pixels from the scene's Screen service (a phone portrait default).
    int PixelWidth() const;
    int PixelHeight() const;
    /// Pixels per world unit at the current screen size.
    float PixelsPerUnit() const;

    /// Projects a world point to screen pixels; z becomes the depth in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    /// Maps screen pixels (z: depth in front of the camera) back to a world point.
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// Visible world rectangle: bottom-left and top-right corners.
    void VisibleWorldRect(Vec2& bottomLeft, Vec2& topRight) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
