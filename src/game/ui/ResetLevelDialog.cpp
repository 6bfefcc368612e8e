#include "game/ui/ResetLevelDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"

namespace game {

void ResetLevelDialog::OnResetLevelButtonClick() {
    if (dialog != nullptr) {
        dialog->SetActive(true);
    }
}

void ResetLevelDialog::ResetLevelYes() {
    if (dialog != nullptr) {
        dialog->SetActive(false);
    }
    if (GameManager::Of(GetScene()) != nullptr) {
        GameManager::Of(GetScene())->Destroyyyyy();
    }
    // The level system reads the level once per scene life and the level behind the menu was
    // built for the old one: only a fresh scene shows and plays the reset level. The question is
    // asked on the start menu, before any run, so the reload loses nothing.
    GetScene().LoadScene(0);
}

void ResetLevelDialog::ResetLevelNo() {
    if (dialog != nullptr) {
        dialog->SetActive(false);
    }
}

bool ResetLevelDialog::Asking() const {
    return dialog != nullptr && dialog->ActiveInHierarchy();
}

}  // namespace game
