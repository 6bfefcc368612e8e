#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <functional>

namespace engine {

/// A horizontal bar with a value from 0 (left) to 1 (right). A finger on an interactable slider
/// sets the value from its position and drags it while it stays down. The fill (a child widget)
/// grows from the left edge to the value; the handle (a child widget) sits at the value.
class Slider : public Selectable {
public:
    /// Called with the new value whenever the value changes, by a finger or by SetValue.
    std::function<void(float)> onValueChanged;
    /// Child widget stretched from the slider's left edge to the value (optional).
    Handle<RectTransform> fillRect;
    /// Child widget placed at the value (optional).
    Handle<RectTransform> handleRect;

    /// The value, from 0 to 1.
    float Value() const { return value_; }
    /// Sets the value, clamped to [0, 1]; onValueChanged runs when it changes.
    void SetValue(float value);
    /// Sets the value, clamped, without calling onValueChanged.
    void SetValueWithoutNotify(float value);

protected:
    void PointerDown(Vec2 screen) override;
    void PointerDrag(Vec2 screen) override;
    void Layout() override;

private:
    void SetFromScreen(Vec2 screen);

    float value_ = 0.0f;
};

}  // namespace engine
