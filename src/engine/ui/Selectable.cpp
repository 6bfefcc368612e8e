/*
 * Keeps each scene's widgets in one list sorted by creation index, and wraps the pointer hooks in
 * the pressed state and the tint that shows it. OnCreate and OnDestroy maintain the list that
 * AllIn hands out by reference, so it can change while a caller walks it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"

#include <algorithm>

namespace engine {
namespace {

// The widget layout runs every frame; this list spares it a scan of every component.
class SelectableList : public SceneSystem {
public:
    explicit SelectableList(Scene&) {}
    std::vector<Selectable*> members;
};

}  // namespace

const std::vector<Selectable*>& Selectable::AllIn(Scene& scene) {
    return scene.System<SelectableList>().members;
}

void Selectable::OnCreate() {
    std::vector<Selectable*>& members = GetScene().System<SelectableList>().members;
    // A binary search finds the slot: with indices 3 and 7 listed, a widget of index 5 goes
    // between them.
    const auto at = std::upper_bound(members.begin(), members.end(), this,
                                     [](const Selectable* a, const Selectable* b) {
                                         return a->CreationIndex() < b->CreationIndex();
                                     });
    members.insert(at, this);
}

void Selectable::OnDestroy() {
    std::erase(GetScene().System<SelectableList>().members, this);
}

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
    // pressed_ is already set, so a Layout run from inside the hook, as by a Slider, uses the
    // pressed tint.
    PointerDown(screen);
    Layout();
}

void Selectable::EndPress(Vec2 screen, bool inside) {
    pressed_ = false;
    PointerUp(screen, inside);
    // The hook may have changed interactable, so the tint is worked out again.
    Layout();
}

void Selectable::LogHandlerFailure(const char* what, const char* message) const {
    GetScene().Logger().Error(std::string("widget '") + Object().name + "' " + what +
                              " handler failed: " + message);
}

}  // namespace engine
