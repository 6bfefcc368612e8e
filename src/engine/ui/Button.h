#pragma once

#include "engine/ui/Selectable.h"

#include <functional>

namespace engine {

/// A push button. Handlers run at the start of the frame, when the frame's touches are applied,
/// in this order: onPress when a finger goes down on it; onRelease when that finger lifts
/// (anywhere); onClick right after onRelease when it lifts over the button.
class Button : public Selectable {
public:
    std::function<void()> onPress;
    std::function<void()> onRelease;
    std::function<void()> onClick;

protected:
    void PointerDown(Vec2 screen) override;
    void PointerUp(Vec2 screen, bool inside) override;
};

}  // namespace engine
