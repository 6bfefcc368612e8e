#include "game/flow/GameOver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameManager.h"
#include "game/flow/StartMenuReturn.h"

namespace game {
namespace {

constexpr float kSecondLossWait = 2.0f;

bool RunLost() {
    return GameManager::instance != nullptr && GameManager::instance->gameLost;
}

}  // namespace

bool GameOver::revivePosibility = false;

void GameOver::OnStart() {
    timer = startTime;
    revivePosibility = true;
}

void GameOver::Update() {
    if (!RunLost()) {
        return;
    }
    if (!revivePosibility) {
        if (!done) {
            done = true;
            StartSequence(BackToStartMenu());
        }
        return;
    }
    timer -= GetScene().Clock().DeltaTime();
    if (timer > 0.0f) {
        if (slider != nullptr) {
            slider->SetValueWithoutNotify(startTime > 0.0f ? timer / startTime : 0.0f);
        }
        return;
    }
    GiveUpRevive();
}

void GameOver::OnNoThanksButtonClick() {
    if (done || !revivePosibility || !RunLost()) {
        return;
    }
    GiveUpRevive();
}

void GameOver::GiveUpRevive() {
    // Marked done first: the next frame still sees the run lost and no revive possible, and must
    // not start the way back a second time under the advert or the loading scene.
    done = true;
    revivePosibility = false;
    HideOffer();
    ReturnToStartMenu(GetScene());
}

engine::Sequence GameOver::BackToStartMenu() {
    HideOffer();
    co_await engine::Wait(kSecondLossWait);
    ReturnToStartMenu(GetScene());
}

void GameOver::HideOffer() {
    // Each on its own: a missing widget must not keep the others on screen.
    Hide(reviveButton);
    Hide(noThanksButton);
    if (slider != nullptr) {
        Hide(&slider->Object());
    }
}

void GameOver::Hide(engine::GameObject* object) {
    if (object != nullptr) {
        object->SetActive(false);
    }
}

}  // namespace game
