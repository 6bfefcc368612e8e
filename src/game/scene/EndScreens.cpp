#include "game/scene/EndScreens.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scene/PanelAnimations.h"
#include "game/scene/WidgetKit.h"
#include "game/run/Texts.h"

#include <cstdio>
#include <string>

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kPanel{900.0f, 640.0f};
constexpr Vec2 kGameOverPanel{900.0f, 820.0f};
constexpr Vec2 kRibbon{900.0f, 220.0f};
constexpr Vec2 kWideButton{512.0f * 1.2f, 192.0f * 1.2f};

// A screen: backdrop, dialog panel popping open and a ribbon with the title over the panel.
engine::GameObject& Screen(engine::Scene& scene, engine::GameObject& canvas,
                           const std::string& name, const std::string& title,
                           engine::GameObject*& panel, Vec2 panelSize = kPanel,
                           engine::Text** titleLabel = nullptr) {
    engine::GameObject& screen =
        WidgetKit::Group(scene, name, &canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f}).Object();
    WidgetKit::Backdrop(scene, "Backdrop", &screen, 0.6f);
    panel = &WidgetKit::Panel(scene, "Panel", &screen, "ui/panel_dialog", {0.0f, 0.0f}, panelSize,
                              60.0f)
                 .Object();
    panel->AddComponent<engine::Animator>(PanelAnimations::Dialog());
    engine::GameObject& ribbon = WidgetKit::Picture(scene, "Ribbon", panel, "ui/panel_ribbon",
                                                    {0.0f, panelSize.y * 0.5f + 20.0f}, kRibbon)
                                     .Object();
    engine::Text& label =
        WidgetKit::Label(scene, "Title", &ribbon, title, {0.0f, 0.0f}, {660.0f, 120.0f}, 84.0f);
    if (titleLabel != nullptr) {
        *titleLabel = &label;
    }
    return screen;
}

std::string SpriteOfTier(int tier) {
    char name[32];
    std::snprintf(name, sizeof name, "ui/prestige_%02d", tier);
    return name;
}

}  // namespace

EndScreens::Widgets EndScreens::Build(engine::Scene& scene, engine::GameObject& canvas) {
    Widgets w;
    engine::GameObject* panel = nullptr;

    // The title is named by the loss when the menu shows.
    engine::GameObject& gameOver =
        Screen(scene, canvas, "GameOverMenu", Texts::Get(scene, "gameOver.title"), panel,
               kGameOverPanel, &w.gameOverTitle);
    w.gameOverMenu = &gameOver;
    // The longest of the titles fits the ribbon with room to spare.
    w.gameOverTitle->fontSize = 78.0f;
    w.emblem = &WidgetKit::Picture(scene, "Emblem", panel, kHeartsEmblem, {-330.0f, 235.0f},
                                   {150.0f, 150.0f});
    w.reviveButton = &WidgetKit::SpriteButton(scene, "reviveButton", panel, "ui/btn_revive",
                                              {0.0f, 50.0f}, kWideButton);
    // The offer belongs to the button: when no video can be had both go, rather than a question
    // left without its answer.
    w.offer = &WidgetKit::Label(scene, "Offer", &w.reviveButton->Object(),
                                Texts::Get(scene, "gameOver.offerHearts"), {70.0f, 185.0f},
                                {620.0f, 150.0f}, 50.0f);
    // The bar is the run of the fill, right of the track's hourglass well (view-box x 88 to 728
    // of 760): the slider lays its fill out over its own rect, so the track is a child reaching
    // out to the left behind it, and hiding the bar hides both.
    engine::GameObject& bar =
        WidgetKit::Group(scene, "slider", panel, {28.0f, -130.0f}, {640.0f, 84.0f}).Object();
    WidgetKit::Picture(scene, "Track", &bar, "ui/end_countdown_track", {-28.0f, 0.0f},
                       {760.0f, 84.0f});
    w.slider = &bar.AddComponent<engine::Slider>();
    w.slider->interactable = false;
    engine::Image& fill = WidgetKit::Panel(scene, "Fill", &bar, "ui/end_countdown_fill",
                                           {0.0f, 0.0f}, {640.0f, 52.0f}, 26.0f);
    w.sliderImage = &fill;
    w.slider->fillRect = fill.Object().GetComponent<engine::RectTransform>();
    w.slider->SetValueWithoutNotify(1.0f);
    // Where no revive can be offered, this says why in the place of the offer and the bar.
    w.reviveInfo =
        &WidgetKit::Label(scene, "ReviveInfo", panel, "", {0.0f, 20.0f}, {780.0f, 300.0f}, 60.0f);
    w.reviveInfo->Object().SetActive(false);
    w.noThanksButton = &WidgetKit::SpriteButton(scene, "NoThanksButton", panel, "ui/btn_wide_grey",
                                                {0.0f, -290.0f}, {400.0f, 150.0f});
    w.noThanksLabel = &WidgetKit::Label(scene, "Text", &w.noThanksButton->Object(),
                                        Texts::Get(scene, "gameOver.noThanks"), {0.0f, 4.0f},
                                        {340.0f, 100.0f}, 54.0f);
    gameOver.SetActive(false);

    engine::GameObject& continu =
        Screen(scene, canvas, "ContinuMenu", Texts::Get(scene, "continue.title"), panel);
    w.continuMenu = &continu;
    WidgetKit::Picture(scene, "Hearts", panel, "ui/end_hearts_restored", {0.0f, 160.0f},
                       {420.0f, 150.0f});
    WidgetKit::Label(scene, "Ready", panel, Texts::Get(scene, "continue.ready"), {0.0f, 20.0f},
                     {780.0f, 100.0f}, 54.0f);
    w.continueButton = &WidgetKit::SpriteButton(scene, "ContinueButton", panel, "ui/btn_continue",
                                                {0.0f, -165.0f}, kWideButton);
    continu.SetActive(false);

    engine::GameObject& levelUp =
        Screen(scene, canvas, "LevelUpMenu", Texts::Get(scene, "levelUp.title"), panel);
    w.levelUpMenu = &levelUp;
    WidgetKit::Label(scene, "Next", panel, Texts::Get(scene, "levelUp.next"), {0.0f, 220.0f},
                     {780.0f, 100.0f}, 56.0f);
    engine::GameObject& badge = WidgetKit::Picture(scene, "LevelBadge", panel, "ui/end_level_badge",
                                                   {-200.0f, -50.0f}, {340.0f, 340.0f})
                                    .Object();
    w.newLevelText =
        &WidgetKit::Label(scene, "NewLevel", &badge, "", {0.0f, 0.0f}, {230.0f, 170.0f}, 52.0f);
    WidgetKit::Picture(scene, "TierGlow", panel, "ui/end_tier_glow", {200.0f, -70.0f},
                       {340.0f, 340.0f});
    for (int tier = 1; tier <= kTiers; ++tier) {
        engine::GameObject& preview =
            WidgetKit::Picture(scene, "PrestigePreview" + std::to_string(tier), panel,
                               SpriteOfTier(tier), {200.0f, -70.0f}, {224.0f, 280.0f})
                .Object();
        // The plaque under the emblem (view-box y 254..308 of 320 from the top) names what it
        // shows; the box is drawn at 7/8 of its view box.
        WidgetKit::Label(scene, "Caption", &preview, Texts::Get(scene, "levelUp.caption"),
                         {0.0f, -106.0f}, {154.0f, 47.0f}, 35.0f);
        preview.SetActive(false);
        w.prestigePreviews[static_cast<std::size_t>(tier - 1)] = &preview;
    }
    levelUp.SetActive(false);

    w.rewardedAdInfoText = &WidgetKit::Label(scene, "RewardedAdInfoText", &canvas, "",
                                             {0.0f, 260.0f}, {960.0f, 140.0f}, 64.0f);
    return w;
}

}  // namespace game
