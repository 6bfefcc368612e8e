/*
 * Runs every frame to decide who gets the arrow keys, then hands a back press to one open screen.
 * Update tests the screens in a fixed order and returns at the first that is shown, so one press
 * acts on one screen at most. Nothing is remembered between frames: what is open is read afresh
 * from the scene objects.
 */
#include "game/scene/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/WidgetEvents.h"
#include "game/controls/JoystickMenu.h"
#include "game/flow/GameManager.h"
#include "game/run/RunState.h"
#include "game/ui/KeysMenu.h"
#include "game/ui/ResetLevelDialog.h"
#include "game/ui/Settings.h"

namespace game {
namespace {

// Null counts as hidden, so references left unset in the scene need no check of their own.
bool Shown(const engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace

// Without a game manager this is false, which leaves the arrows to the buttons.
bool BackKey::RunInPlay() const {
    if ((placement != nullptr && Shown(placement->joystickMenu)) ||
        (settings != nullptr && Shown(settings->settingsMenu))) {
        return false;
    }
    const GameManager* manager = GameManager::Of(GetScene());
    if (manager == nullptr || !RunState::Of(GetScene()).gameStarted ||
        Shown(manager->backToHomeMenu) || Shown(manager->helpMenu)) {
        return false;
    }
    for (const engine::GameObject* screen : coveringScreens) {
        if (Shown(screen)) {
            return false;
        }
    }
    return true;
}

void BackKey::Update() {
    engine::Scene& scene = GetScene();
    // The arrows steer the hero while the run is in play and pick buttons on every screen over it.
    scene.System<engine::KeyNavigation>().arrowsMove = !RunInPlay();
    const engine::Input* input = scene.Service<engine::Input>();
    const engine::KeyBindings& bindings = scene.System<engine::KeyBindings>();
    // The arrows' mode is set before this return, so it stays current even without input or during
    // a capture. While a key is being captured for a binding, the press must not also close a
    // screen.
    if (input == nullptr || bindings.capturing) {
        return;
    }
    // The bound back key (Backspace unless rebound) deletes a letter while a field is typed in.
    const engine::WidgetEvents* widgets = scene.FindSystem<engine::WidgetEvents>();
    const bool typing = widgets != nullptr && widgets->Focused() != nullptr;
    // Escape and Back work whatever the binding is, and also during typing; only the bound key is
    // held back then.
    if (!(input->GetKeyDown(engine::Key::Escape) || input->GetKeyDown(engine::Key::Back) ||
          (!typing && bindings.Pressed(*input, engine::KeyAction::Back)))) {
        return;
    }
    if (placement != nullptr && Shown(placement->joystickMenu)) {
        placement->Back();
        return;
    }
    // Tested before the settings panel: with both shown, the press leaves the keys screen and the
    // panel waits for the next one.
    if (keys != nullptr && Shown(keys->keysMenu)) {
        keys->OnKeysBackButtonClick();
        return;
    }
    if (settings != nullptr && Shown(settings->settingsMenu)) {
        settings->OnSettingsMenuButtonClick();
        return;
    }
    if (resetLevel != nullptr && resetLevel->Asking()) {
        resetLevel->ResetLevelNo();
        return;
    }
    GameManager* manager = GameManager::Of(GetScene());
    if (manager == nullptr) {
        return;
    }
    if (Shown(manager->backToHomeMenu)) {
        manager->BackToHomeMenuNo();
        return;
    }
    if (Shown(manager->helpMenu)) {
        manager->OnHelpButtonDeselect();
        return;
    }
    if (!RunState::Of(GetScene()).gameStarted) {
        return;
    }
    // The same list makes RunInPlay false, so a screen added to it both blocks the home dialog and
    // gets the arrow keys.
    for (const engine::GameObject* screen : coveringScreens) {
        if (Shown(screen)) {
            return;
        }
    }
    if (Shown(manager->BackToHomeMenuButton)) {
        manager->OnHomeButtonClick();
    }
}

}  // namespace game
