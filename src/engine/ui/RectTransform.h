#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

#include <string>

namespace engine {

class Canvas;
class GameObject;
class Scene;

/// The rectangle of a widget object. Sizes and positions relative to the parent are in reference
/// pixels of the 1080 × 1920 canvas; the object's transform holds the position, so its world
/// position (Transform::Position) is the widget's screen position in pixels, bottom-left origin,
/// once the object sits under a Canvas. Scale from the transform (an animator's scale track)
/// scales the drawn rectangle about the pivot.
class RectTransform : public Component {
public:
    /// Point of the parent's rectangle (0..1 from its bottom left) that the anchored position is
    /// measured from.
    Vec2 anchor{0.5f, 0.5f};
    /// Point of this rectangle (0..1 from its bottom left) that sits at the position.
    Vec2 pivot{0.5f, 0.5f};
    /// Width and height in reference pixels, before scale.
    Vec2 size{100.0f, 100.0f};

    /// Creates a widget object under parent (which should carry a RectTransform, such as a
    /// canvas) with its pivot anchoredPosition reference pixels from anchor.
    static RectTransform& Create(Scene& scene, std::string name, GameObject* parent,
                                 Vec2 anchoredPosition, Vec2 size, Vec2 anchor = {0.5f, 0.5f});

    /// Position of the pivot relative to the anchor point, in reference pixels. Computed from the
    /// parent's rectangle as it is now; resizing the parent later does not move this widget.
    Vec2 AnchoredPosition() const;
    /// Moves the pivot to p reference pixels from the anchor point (depth unchanged).
    void SetAnchoredPosition(Vec2 p);

    /// The pivot's screen position in pixels (bottom-left origin); z is the object's depth.
    Vec3 ScreenPosition() const;
    /// Moves the widget so that its pivot is at screen pixels p (z: depth).
    void SetScreenPosition(Vec3 p);
    /// The drawn rectangle in screen pixels, scale included.
    Rect ScreenRect() const;
    /// True when a screen point (pixels, bottom-left origin) lies on the rectangle.
    bool ContainsScreenPoint(Vec2 screen) const { return ScreenRect().Contains(screen); }

    /// The parent object's RectTransform, or null.
    RectTransform* ParentRect() const;
    /// The canvas this widget is drawn on, or null when it is not under one.
    Canvas* GetCanvas() const;

private:
    Vec2 AnchorOffset() const;
};

}  // namespace engine
