#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

class Scene;

/// The root of a tree of widgets, laid out for a 1080 × 1920 portrait reference screen and
/// scaled to the real screen: one reference pixel is ScaleFactor() screen pixels, the reference
/// rectangle is centred on the screen. Belongs on a root object with a RectTransform; it owns that
/// object's transform (do not move or scale a canvas object yourself).
class Canvas : public Component {
public:
    /// Size of the reference screen the widgets are laid out for, in reference pixels.
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    /// Canvases draw in increasing order (equal orders: creation order) after the world, and a
    /// later canvas takes touches first.
    int sortingOrder = 0;

    /// Creates a root object with a Canvas and a reference-sized RectTransform.
    static Canvas& Create(Scene& scene, std::string name = "Canvas");
    /// Every enabled canvas on an active object, in drawing order.
    static std::vector<Canvas*> InDrawOrder(Scene& scene);

    /// Screen pixels per reference pixel for the scene's current screen size.
    float ScaleFactor() const;
    /// Fits the canvas object's transform to the current screen size; the frame's input step and
    /// the renderer call it, so a resized window re-lays the widgets out before they are used.
    void Refresh();

protected:
    void OnCreate() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
