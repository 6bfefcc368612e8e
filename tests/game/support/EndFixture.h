#pragma once

#include "engine/ads/LocalAdService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/IntAdTimer.h"
#include "game/ads/RewardedAdObj.h"
#include "game/controls/FixedJoyStick.h"
#include "game/flow/GameOver.h"
#include "game/flow/LevelUp.h"
#include "FlowFixture.h"

#include <array>
#include <string>

namespace testsupport {

/// The end screens of a flow scene; refilled by every load of the scene.
struct EndScene {
    game::GameOver* gameOver = nullptr;
    game::LevelUp* levelUp = nullptr;
    engine::Slider* slider = nullptr;
    game::FixedJoyStick* fixed = nullptr;
    std::array<engine::GameObject*, 3> hearts{};
    game::RewardedAdObj* rewarded = nullptr;
    engine::Text* info = nullptr;
    /// The game-over menu's title, emblem, line in place of the offer and no-thanks label.
    engine::Text* title = nullptr;
    engine::Text* offer = nullptr;
    engine::Image* emblem = nullptr;
    engine::Text* reviveInfo = nullptr;
    engine::Text* noThanksLabel = nullptr;
};

/// The house advertising service, answering at once; a base of EndFixture so that it outlives
/// the fixture's scene, whose adverts tell it when they go.
struct EndAdverts {
    engine::LocalAdService ads{Settings()};
    static engine::LocalAdSettings Settings() {
        engine::LocalAdSettings settings;
        settings.latencySeconds = 0.0;
        return settings;
    }
};

/// A flow scene with the hearts, the fixed joystick (ring and knob, not gliding back), the
/// game-over menu carrying GameOver with its bar and buttons, the continue menu and the level-up
/// menu carrying LevelUp with 17 previews, and the rewarded video on the house advertising service.
/// Menus start hidden; reviveSeconds is the revive time.
class EndFixture : public EndAdverts, public FlowFixture {
public:
    float reviveSeconds = 10.0f;
    /// Runs after the end screens are built, before OnCreate.
    std::function<void(FlowScene&, EndScene&)> adjustEnd;
    EndScene e;

    EndFixture() {
        adjust = [this](FlowScene& scene) { BuildEnd(scene); };
        ads.Attach(GetScene());
    }

    /// How many times scene 0 has been built.
    int Loads() { return GetScene().LoadCount(); }

    /// The revive button as the scene binds it: usable only while a video is ready.
    void PressRevive() {
        if (!e.rewarded->VideoReady()) {
            return;
        }
        s.manager->OnReviveButtonClicked();
        e.rewarded->ShowRewardedAd();
    }
    /// True when the revive button can be pressed.
    bool ReviveUsable() {
        engine::GameObject* button = e.gameOver->reviveButton;
        return button != nullptr && button->ActiveInHierarchy() &&
               button->GetComponent<engine::Button>()->interactable;
    }

private:
    void BuildEnd(FlowScene& built) {
        e = EndScene{};
        engine::Scene& scene = built.manager->GetScene();
        game::UserInterface& ui = *built.ui;
        for (int i = 0; i < 3; ++i) {
            e.hearts[static_cast<std::size_t>(i)] =
                &scene.CreateObject("Herzen_" + std::to_string(i + 1), ui.InGameMenu);
        }
        ui.Herzen_1 = e.hearts[0];
        ui.Herzen_2 = e.hearts[1];
        ui.Herzen_3 = e.hearts[2];

        engine::GameObject& camera = built.level.camera->Object();
        e.fixed = &camera.AddComponent<game::FixedJoyStick>();
        e.fixed->player = &built.level.player->Object();
        e.fixed->speed = 3.0f;
        e.fixed->distanceCost = 9.0f;
        e.fixed->goBackSpeed = 0.0f;
        e.fixed->outerCircle = &scene.CreateObject("fJSoC");
        e.fixed->innerCircle = &scene.CreateObject("fJSiC");
        e.fixed->outerCircle->SetActive(false);
        e.fixed->innerCircle->SetActive(false);
        built.manager->fJSoC = e.fixed->outerCircle;
        built.manager->fJSiC = e.fixed->innerCircle;

        engine::GameObject& gameOverMenu = scene.CreateObject("GameOverMenu");
        ui.GameOverMenu = &gameOverMenu;
        e.gameOver = &gameOverMenu.AddComponent<game::GameOver>();
        e.gameOver->startTime = reviveSeconds;
        e.slider = &scene.CreateObject("slider", &gameOverMenu).AddComponent<engine::Slider>();
        e.slider->SetValueWithoutNotify(1.0f);
        e.gameOver->slider = e.slider;
        e.gameOver->reviveButton = &scene.CreateObject("reviveButton", &gameOverMenu);
        e.gameOver->reviveButton->AddComponent<engine::Button>().interactable = false;
        ui.sliderImage = &e.slider->Object().AddComponent<engine::Image>();
        e.gameOver->noThanksButton = &scene.CreateObject("NoThanksButton", &gameOverMenu);
        e.noThanksLabel = &scene.CreateObject("Text", e.gameOver->noThanksButton)
                               .AddComponent<engine::Text>("No thanks");
        e.gameOver->noThanksLabel = e.noThanksLabel;
        e.title = &scene.CreateObject("Title", &gameOverMenu).AddComponent<engine::Text>("");
        e.gameOver->title = e.title;
        e.offer =
            &scene.CreateObject("Offer", e.gameOver->reviveButton).AddComponent<engine::Text>("");
        e.gameOver->offer = e.offer;
        e.emblem = &scene.CreateObject("Emblem", &gameOverMenu).AddComponent<engine::Image>();
        e.gameOver->emblem = e.emblem;
        e.gameOver->heartsSprite = "hearts";
        e.gameOver->timeSprite = "clock";
        e.reviveInfo =
            &scene.CreateObject("ReviveInfo", &gameOverMenu).AddComponent<engine::Text>("");
        e.reviveInfo->Object().SetActive(false);
        e.gameOver->reviveInfo = e.reviveInfo;
        ui.reviveButton = e.gameOver->reviveButton;
        gameOverMenu.SetActive(false);

        ui.ContinuMenu = &scene.CreateObject("ContinuMenu");
        ui.ContinuMenu->SetActive(false);

        engine::GameObject& levelUpMenu = scene.CreateObject("LevelUpMenu");
        ui.LevelUpMenu = &levelUpMenu;
        e.levelUp = &levelUpMenu.AddComponent<game::LevelUp>();
        for (int tier = 1; tier <= 17; ++tier) {
            engine::GameObject& preview =
                scene.CreateObject("PrestigePreview" + std::to_string(tier), &levelUpMenu);
            preview.SetActive(false);
            e.levelUp->PrestigePreview.push_back(&preview);
        }
        e.levelUp->player = &built.level.player->Object();
        e.levelUp->fJSiC = e.fixed->innerCircle;
        e.levelUp->fJSoC = e.fixed->outerCircle;
        e.levelUp->levelUpSound = TestClip("levelUp");
        levelUpMenu.SetActive(false);

        // The interstitial between runs, with a timer that raises timeForAd only when told to.
        built.intAd->adUnitId = "house/interstitial";
        scene.CreateObject("IntAdTimer").AddComponent<game::IntAdTimer>().startTime = 1.0e6f;

        e.rewarded = &scene.CreateObject("RewardedAd").AddComponent<game::RewardedAdObj>();
        e.rewarded->rewardedAdUnitSetting = "test-revive";
        e.info = &scene.CreateObject("RewardedAdInfoText").AddComponent<engine::Text>("");
        e.rewarded->rewardedAdInfoText = e.info;

        built.manager->gameOverSound = TestClip("gameOver");
        built.manager->reviveSound = TestClip("revive");
        if (adjustEnd) {
            adjustEnd(built, e);
        }
    }
};

}  // namespace testsupport
