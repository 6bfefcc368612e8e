/*
 * A finger lifted inside flips the state through SetIsOn, which updates the tick through Layout
 * before calling onValueChanged, so the handler sees the new state.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(on);
    Notify("value change", onValueChanged, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Layout();
}

void Toggle::PointerUp(Vec2 screen, bool inside) {
    (void)screen;
    if (inside) {
        SetIsOn(!isOn_);
    }
}

void Toggle::Layout() {
    Selectable::Layout();
    if (Graphic* tick = graphic.Get()) {
        tick->SetEnabled(isOn_);
    }
}

}  // namespace engine
