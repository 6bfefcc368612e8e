#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class Input;
class Scene;
class Selectable;

/// Moves a visible focus ring between the widgets of the current screen with the keyboard (and a
/// gamepad, whose buttons arrive as the same keys), so menus need no mouse.
///
/// The widgets that can take the ring are the buttons, toggles and text fields that a tap at
/// their middle would press: interactable, shown and not covered by a dialog drawn over them.
/// Sliders are left to the pointer. Tab goes to the next of them in reading order (top row first,
/// left to right; Shift+Tab back), the arrow keys to the nearest one that way, and Enter or Space
/// presses the one in the ring as a tap would (a text field starts editing). The ring appears with
/// the first of these keys and goes away when a finger goes down, so it never sits over a screen
/// played by touch. While a text field is being edited the keys are the field's.
///
/// WidgetEvents runs it at the end of its Dispatch, after touches and the field's keys.
class KeyNavigation : public SceneSystem {
public:
    explicit KeyNavigation(Scene& scene) : scene_(scene) {}

    /// Whether the arrow keys move the ring. The game turns this off while the arrows steer its
    /// hero; Tab and Enter still work.
    bool arrowsMove = true;

    /// Applies the frame's keys of input. Called by WidgetEvents.
    void ApplyKeys(const Input& input);

    /// The widget in the ring, or null.
    Selectable* Focused() const { return focused_.Get(); }
    /// True while the ring is to be drawn (a widget is in it and the keys were used last).
    bool RingShown() const;
    /// True while the keys were used last (no finger has gone down since), whether or not a
    /// widget is in the ring: what something drawn over the screens asks before taking it.
    bool KeysUsedLast() const { return shown_; }
    /// The screen rectangle (pixels, bottom-left origin) the ring goes around.
    Rect RingRect() const;
    /// Puts widget in the ring and shows it (null: hides it).
    void SetFocus(Selectable* widget);

    /// The widgets that can take the ring now, in reading order.
    std::vector<Selectable*> Candidates() const;

private:
    Selectable* Neighbour(const std::vector<Selectable*>& candidates, int dx, int dy) const;

    Scene& scene_;
    Handle<Selectable> focused_;
    bool shown_ = false;
};

}  // namespace engine
