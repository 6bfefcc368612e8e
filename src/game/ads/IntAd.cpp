#include "game/ads/IntAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/ui/UserInterface.h"

namespace game {

void IntAd::OnStartButtonClick() {
    if (GameManager* manager = GameManager::instance) {
        manager->gameStarted = true;
    }
    if (UI != nullptr) {
        if (UI->StartMenu != nullptr) {
            UI->StartMenu->SetActive(false);
        }
        if (UI->InGameMenu != nullptr) {
            UI->InGameMenu->SetActive(true);
        }
        UI->OnStartGame();
    } else {
        GetScene().Logger().Error("the start button's advert controller has no interface");
    }
    GetScene().Logger().Debug("NO ad");
}

}  // namespace game
