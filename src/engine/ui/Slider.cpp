/*
 * Turns a finger's horizontal position into a value from 0 to 1 and places the fill and handle to
 * match. Pointer events go through SetValue, which stores the value and lays out the children
 * before calling onValueChanged.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float v) {
    // std::clamp would let NaN through, and NaN never equals value_, so SetValue would notify on
    // every such call.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void Slider::SetValue(float value) {
    const float clamped = Clamp01(value);
    if (clamped == value_) {
        return;
    }
    SetValueWithoutNotify(clamped);
    Notify("value change", onValueChanged, clamped);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp01(value);
    Layout();
}

void Slider::SetFromScreen(Vec2 screen) {
    const auto* rect = Object().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Rect area = rect->ScreenRect();
    if (area.Width() <= 0.0f) {
        return;
    }
    // For an area from x 200 to 600, a touch at 300 gives 0.25.
    SetValue((screen.x - area.min.x) / area.Width());
}

void Slider::PointerDown(Vec2 screen) {
    SetFromScreen(screen);
}

void Slider::PointerDrag(Vec2 screen) {
    SetFromScreen(screen);
}

void Slider::Layout() {
    Selectable::Layout();
    const auto* rect = Object().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Only a direct child qualifies, since its anchor is relative to its parent's rectangle.
    if (RectTransform* fill = fillRect.Get(); fill != nullptr && fill->ParentRect() == rect) {
        fill->anchor = {0.0f, 0.5f};
        fill->pivot = {0.0f, 0.5f};
        fill->size.x = rect->size.x * value_;
        fill->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (RectTransform* knob = handleRect.Get(); knob != nullptr && knob->ParentRect() == rect) {
        knob->anchor = {value_, 0.5f};
        knob->pivot = {0.5f, 0.5f};
        knob->SetAnchoredPosition({0.0f, 0.0f});
    }
}

}  // namespace engine
