/*
 * Converts between a widget's anchored position, its transform's local position and its rectangle
 * on screen. The anchored position is not stored: AnchoredPosition subtracts AnchorOffset from the
 * local position and SetAnchoredPosition adds it. Both use the parent's size and pivot at the time
 * of the call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

RectTransform& RectTransform::Create(Scene& scene, std::string name, GameObject* parent,
                                     Vec2 anchoredPosition, Vec2 size, Vec2 anchor) {
    GameObject& object = scene.CreateObject(std::move(name), parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchor = anchor;
    rect.size = size;
    // Comes after the anchor is set, because AnchorOffset reads it to work out the local position.
    rect.SetAnchoredPosition(anchoredPosition);
    return rect;
}

RectTransform* RectTransform::ParentRect() const {
    const GameObject* parent = Object().Parent();
    return parent == nullptr ? nullptr : parent->GetComponent<RectTransform>();
}

Canvas* RectTransform::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>();
}

Vec2 RectTransform::AnchorOffset() const {
    // Local positions are measured from the parent's pivot.
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return {};
    }
    // With a centre-pivoted parent of 1080 by 1920, anchor (0, 1) gives (-540, 960), the top left
    // corner seen from the pivot.
    return {(anchor.x - parent->pivot.x) * parent->size.x,
            (anchor.y - parent->pivot.y) * parent->size.y};
}

Vec2 RectTransform::AnchoredPosition() const {
    return Object().transform.localPosition.XY() - AnchorOffset();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Transform& transform = Object().transform;
    const Vec2 local = p + AnchorOffset();
    transform.localPosition = {local.x, local.y, transform.localPosition.z};
}

Vec3 RectTransform::ScreenPosition() const {
    return Object().transform.Position();
}

void RectTransform::SetScreenPosition(Vec3 p) {
    Object().transform.SetPosition(p);
}

Rect RectTransform::ScreenRect() const {
    const Transform& transform = Object().transform;
    const Vec3 low = transform.TransformPoint({-pivot.x * size.x, -pivot.y * size.y, 0.0f});
    const Vec3 high =
        transform.TransformPoint({(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y, 0.0f});
    // A negative scale swaps the corners; sorting them keeps min below max, as Rect::Contains
    // needs.
    return {{std::min(low.x, high.x), std::min(low.y, high.y)},
            {std::max(low.x, high.x), std::max(low.y, high.y)}};
}

}  // namespace engine
