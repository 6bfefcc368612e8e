#include "game/flow/GameOver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/StartMenuReturn.h"
#include "game/run/RunState.h"
#include "game/run/Texts.h"

namespace game {
namespace {

constexpr float kSecondLossWait = 2.0f;

bool RunLost(const engine::Scene& scene) {
    const RunState* run = RunState::WithManager(scene);
    return run != nullptr && run->gameLost;
}

// The countdown ended the run (and no revive has given the time back since).
bool TimeRanOut(const engine::Scene& scene) {
    const GameManager* manager = GameManager::Of(scene);
    return manager != nullptr && manager->UI != nullptr && manager->Run().ended;
}

// Shows the text under key of the scene's table on label, when there is a label.
void SetText(engine::Text* label, const char* key) {
    if (label != nullptr) {
        label->text = Texts::Get(label->GetScene(), key);
    }
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void GameOver::OnEnable() {
    if (done) {
        return;
    }
    // Named once per showing: should the countdown also run out under the menu of a heart loss,
    // the title still names what ended the run.
    const bool timeUp = TimeRanOut(GetScene());
    SetText(title, timeUp ? kTimeUp : kOutOfHearts);
    SetText(offer, timeUp ? kOfferTime : kOfferHearts);
    if (emblem != nullptr) {
        emblem->sprite = timeUp ? timeSprite : heartsSprite;
    }
    if (ReviveUsed()) {
        HideOffer();
        SetText(reviveInfo, kReviveUsed);
        if (reviveInfo != nullptr) {
            SetShown(&reviveInfo->Object(), true);
        }
        return;
    }
    ShowOffer();
}

bool GameOver::ReviveUsed() const {
    // Before this behaviour's first start the flag is not yet this scene life's; the menu's first
    // showing is always the first loss of this one.
    return Started() && !RunState::Of(GetScene()).revivePosibility;
}

void GameOver::ShowOffer() {
    // The rewarded video withdraws the revive button for good when none can be had; the button
    // is shown, waiting or ready, whenever one may still come.
    const bool offered = reviveButton != nullptr && reviveButton->ActiveSelf();
    if (slider != nullptr) {
        SetShown(&slider->Object(), offered);
    }
    SetShown(noThanksButton, true);
    SetText(noThanksLabel, offered ? kNoThanks : kOk);
    if (reviveInfo != nullptr) {
        reviveInfo->text = offered ? "" : Texts::Get(GetScene(), kNoVideo);
        SetShown(&reviveInfo->Object(), !offered);
    }
}

void GameOver::OnStart() {
    timer = startTime;
    RunState::Of(GetScene()).revivePosibility = true;
}

void GameOver::Update() {
    if (!RunLost(GetScene())) {
        return;
    }
    if (!RunState::Of(GetScene()).revivePosibility) {
        if (!done) {
            done = true;
            StartSequence(BackToStartMenu());
        }
        return;
    }
    // The video may come in, or be given up on, while the menu is up.
    ShowOffer();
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
    if (done || !RunState::Of(GetScene()).revivePosibility || !RunLost(GetScene())) {
        return;
    }
    GiveUpRevive();
}

void GameOver::GiveUpRevive() {
    // Marked done first: the next frame still sees the run lost and no revive possible, and must
    // not start the way back a second time under the advert or the loading scene.
    done = true;
    RunState::Of(GetScene()).revivePosibility = false;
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
    SetShown(reviveButton, false);
    SetShown(noThanksButton, false);
    if (slider != nullptr) {
        SetShown(&slider->Object(), false);
    }
}

}  // namespace game
