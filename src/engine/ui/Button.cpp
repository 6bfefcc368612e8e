/*
 * Passes touches on as named notifications through Notify; where the finger is does not matter.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::PointerDown(Vec2 screen) {
    (void)screen;
    Notify("press", onPress);
}

void Button::PointerUp(Vec2 screen, bool inside) {
    (void)screen;
    Notify("release", onRelease);
    if (inside) {
        Notify("click", onClick);
    }
}

}  // namespace engine
