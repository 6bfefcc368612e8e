#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Selectable::Layout() {
    Graphic* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        graphic = Object().GetComponent<Graphic>();
    }
    if (graphic == nullptr) {
        return;
    }
    if (!IsInteractable()) {
        graphic->stateTint = disabledColor;
    } else {
        graphic->stateTint = pressed_ ? pressedColor : normalColor;
    }
}

void Selectable::BeginPress(Vec2 screen) {
    pressed_ = true;
    PointerDown(screen);
    Layout();
}

void Selectable::EndPress(Vec2 screen, bool inside) {
    pressed_ = false;
    PointerUp(screen, inside);
    Layout();
}

void Selectable::LogHandlerFailure(const char* what, const char* message) const {
    GetScene().Logger().Error(std::string("widget '") + Object().name + "' " + what +
                              " handler failed: " + message);
}

}  // namespace engine
