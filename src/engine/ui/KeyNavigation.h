#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/Rect.h"

#include <cstddef>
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
/// left to right; Shift+Tab back), the arrow keys to the nearest one that way, and Enter or the
/// bound confirm key (KeyBindings; Space unless rebound) presses the one in the ring as a tap
/// would (a text field starts editing); the bound back key counts as Escape. While KeyBindings
/// captures a key to bind, no key acts here. The ring appears with
/// the first of these keys, or with Escape or Back, and goes away when a finger goes down, so it
/// never sits over a screen played by touch; on a screen played by touch the first key only shows
/// where the ring is. While it is shown, Enter presses exactly what it shows: when its widget can
/// no longer be reached the ring moves at once, still shown, to
/// - the twin that took the widget's place (same parent, same rectangle: a sound-on button giving
///   way to its sound-off button), else
/// - the screen's default widget (Selectable::keyDefault: a question's safe answer), else
/// - the widget it stood on last that can be reached again (the button that opened a dialog just
///   closed), else
/// - the first widget in reading order.
/// While a text field is being edited the keys are the field's.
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
    /// True while the ring is to be drawn (a widget that can be reached is in it and the keys were
    /// used last).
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
    /// Widgets the ring stood on before, most recent last; enough to find the way back out of a
    /// dialog opened from a dialog.
    static constexpr std::size_t kHistory = 8;

    Selectable* Neighbour(const std::vector<Selectable*>& candidates, int dx, int dy) const;
    /// Whether a tap at the widget's middle would press it.
    bool Reachable(const Selectable& widget) const;
    /// Where the ring goes when its widget can no longer be reached (see the class comment).
    Selectable* Successor(const std::vector<Selectable*>& candidates) const;
    /// Puts widget in the ring, remembering the one it leaves.
    void MoveTo(Selectable* widget);
    /// Moves a shown ring off a widget that can no longer be reached; false when nothing can be.
    bool Settle();

    Scene& scene_;
    Handle<Selectable> focused_;
    Rect focusedArea_;  // where the widget in the ring was last seen
    std::vector<Handle<Selectable>> history_;
    bool shown_ = false;
};

}  // namespace engine
