#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A widget that takes touches: the base of Button, Toggle, Slider and InputField. The scene's
/// WidgetEvents routes each touch to the topmost widget under it; the widget keeps that touch
/// until the finger lifts, wherever it moves.
class Selectable : public Component {
public:
    /// Whether touches do anything; a widget that is not interactable still keeps touches from
    /// the widgets underneath.
    bool interactable = true;
    /// Where the key navigation's ring goes first when it has to find a new widget, as a dialog
    /// opens over the one it was on: the safe answer of a question, so a reflex Enter does no harm.
    bool keyDefault = false;
    /// Tints of targetGraphic in the widget's states.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    /// The graphic that shows the state; when unset, the first Graphic on this object.
    Handle<Graphic> targetGraphic;

    /// True while a finger that went down on this widget is still down.
    bool IsPressed() const { return pressed_; }
    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    /// Every Selectable of scene from its creation to its removal, in creation order, whether
    /// active or not; the widget layout takes the ones on active objects.
    static const std::vector<Selectable*>& AllIn(Scene& scene);

protected:
    /// A finger went down on the widget (screen pixels).
    virtual void PointerDown(Vec2 screen) { (void)screen; }
    /// The finger that went down on the widget is at screen (every frame while it stays down).
    virtual void PointerDrag(Vec2 screen) { (void)screen; }
    /// That finger lifted, over the widget (inside) or elsewhere; also sent, not inside, when the
    /// widget stops being interactable while held.
    virtual void PointerUp(Vec2 screen, bool inside) {
        (void)screen;
        (void)inside;
    }
    /// Brings the widget's looks up to date with its state; runs before input and drawing.
    virtual void Layout();

    /// Subclasses that override these must call them: they keep AllIn up to date.
    void OnCreate() override;
    void OnDestroy() override;

    /// Calls a handler; an exception from it is logged and goes no further.
    template <class F, class... Args>
    void Notify(const char* what, const F& handler, Args&&... args) {
        if (!handler) {
            return;
        }
        try {
            handler(std::forward<Args>(args)...);
        } catch (const std::exception& e) {
            LogHandlerFailure(what, e.what());
        } catch (...) {
            LogHandlerFailure(what, "it threw something that is not a std::exception");
        }
    }

private:
    friend class WidgetEvents;
    friend class KeyNavigation;
    void LogHandlerFailure(const char* what, const char* message) const;
    void BeginPress(Vec2 screen);
    void EndPress(Vec2 screen, bool inside);

    bool pressed_ = false;
};

}  // namespace engine
