#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <functional>

namespace engine {

/// An on/off switch: a tap (finger down and up over it) flips it. The graphic (a tick) is drawn
/// only while it is on.
class Toggle : public Selectable {
public:
    /// Called with the new state whenever the state changes, by a tap or by SetIsOn.
    std::function<void(bool)> onValueChanged;
    /// Shown while on, hidden while off (its drawing is switched; its object stays active).
    Handle<Graphic> graphic;

    bool IsOn() const { return isOn_; }
    /// Sets the state; onValueChanged runs when it changes.
    void SetIsOn(bool on);
    /// Sets the state without calling onValueChanged (restoring a stored setting).
    void SetIsOnWithoutNotify(bool on);

protected:
    void PointerUp(Vec2 screen, bool inside) override;
    void Layout() override;

private:
    bool isOn_ = true;
};

}  // namespace engine
