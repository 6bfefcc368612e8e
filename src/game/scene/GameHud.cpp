/*
 * Builds the display shown during a run: life bar, help and home buttons, task counters, countdown
 * and goal pointer, all under one full-screen group. Build creates the widgets from back to front,
 * since later siblings draw over earlier ones, and gives most of them an animator for their panel
 * movements. It returns plain pointers through which game code updates them later. The group is
 * returned inactive, and the countdown is switched off separately inside it.
 */
#include "game/scene/GameHud.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/PanelAnimations.h"
#include "game/scene/WidgetKit.h"
#include "game/run/Texts.h"

#include <string>

namespace game {
namespace {

using engine::Vec2;

// Reference-pixel layout from the top edge of the screen.
constexpr float kMargin = 30.0f;
constexpr float kTopButton = 160.0f;
constexpr Vec2 kLifeBar{440.0f, 150.0f};
constexpr float kTaskScale = 1.15f;
constexpr Vec2 kTask{480.0f * kTaskScale, 150.0f * kTaskScale};
// Positions are centres measured from the top edge, with down being negative. The task panel is
// 172.5 high, so its centre lies at -(30 + 150 + 40 + 86.25) = -306.25, leaving 40 below the life
// bar.
constexpr float kTaskY = -(kMargin + kLifeBar.y + 40.0f + kTask.y * 0.5f);
constexpr float kTimerScale = 1.3f;
constexpr Vec2 kTimer{400.0f * kTimerScale, 130.0f * kTimerScale};
// Stacked from the task panel's lower edge with a gap of 24: -306.25 - 86.25 - 24 - 84.5 = -501.
// Changing the life bar or the task scale moves the timer too.
constexpr float kTimerY = kTaskY - kTask.y * 0.5f - 24.0f - kTimer.y * 0.5f;

// A task panel with its icon drawn in and its counter right of the icon (view-box x 140..460).
engine::Text& AddTask(engine::Scene& scene, engine::GameObject& hud, const std::string& name,
                      const std::string& sprite, const std::string& prefix,
                      const std::string& appearState, engine::GameObject*& panel) {
    // Every task panel is placed at this same spot, so two shown together would cover each other.
    // The panel goes out through the reference parameter, the counter label through the return
    // value.
    engine::GameObject& object =
        WidgetKit::Picture(scene, name, &hud, sprite, {0.0f, kTaskY}, kTask, WidgetKit::kTop)
            .Object();
    object.AddComponent<engine::Animator>(PanelAnimations::TaskPanel(prefix, appearState));
    panel = &object;
    // The free area from 140 to 460 has its centre at 300, and the panel's is at 240, so the label
    // sits 60 * 1.15 = 69 right of the middle and is 320 * 1.15 = 368 wide.
    return WidgetKit::Label(scene, name + "Text", &object, "0 / 0",
                            {(300.0f - 240.0f) * kTaskScale, 0.0f},
                            {320.0f * kTaskScale, 130.0f * kTaskScale}, 72.0f);
}

}  // namespace

GameHud::Widgets GameHud::Build(engine::Scene& scene, engine::GameObject& canvas) {
    Widgets w;
    engine::GameObject& hud =
        WidgetKit::Group(scene, "InGameMenu", &canvas, {0.0f, 0.0f}, {1080.0f, 1920.0f}).Object();
    w.root = &hud;
    // Under every panel, so it never covers a counter; placed and turned by GoalPointer.
    w.goalPointer = &WidgetKit::Picture(scene, "GoalPointer", &hud, "ui/goal_pointer", {0.0f, 0.0f},
                                        {120.0f, 120.0f})
                         .Object();

    engine::GameObject& lifeBar =
        WidgetKit::Picture(scene, "LifeBar", &hud, "ui/panel_life",
                           {kMargin + kLifeBar.x * 0.5f, -(kMargin + kLifeBar.y * 0.5f)}, kLifeBar,
                           WidgetKit::kTopLeft)
            .Object();
    lifeBar.AddComponent<engine::Animator>(PanelAnimations::LifeBar());
    w.lifeBar = &lifeBar;
    // Hearts sit at view-box x 92, 220 and 348 across the bar; an empty slot under each shows a
    // lost heart.
    for (int i = 0; i < 3; ++i) {
        // Offsets count from the bar's centre at 220, so the three places come out at -128, 0 and
        // 128.
        const Vec2 at{-128.0f + 128.0f * static_cast<float>(i), 0.0f};
        WidgetKit::Picture(scene, "HeartSlot" + std::to_string(i + 1), &lifeBar, "ui/heart_empty",
                           at, {110.0f, 110.0f});
    }
    // A second loop with the same places puts the full hearts after all the slots, so they draw on
    // top and hiding one uncovers its slot. Only these are handed out in the widgets.
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{-128.0f + 128.0f * static_cast<float>(i), 0.0f};
        w.hearts[static_cast<std::size_t>(i)] =
            &WidgetKit::Picture(scene, "Herzen_" + std::to_string(i + 1), &lifeBar, "ui/heart_full",
                                at, {110.0f, 110.0f})
                 .Object();
    }

    w.helpButton =
        &WidgetKit::SpriteButton(scene, "HelpButton", &hud, "ui/btn_help",
                                 {-(kMargin + kTopButton * 0.5f), -(kMargin + kTopButton * 0.5f)},
                                 {kTopButton, kTopButton}, WidgetKit::kTopRight);
    w.helpButton->Object().AddComponent<engine::Animator>(
        PanelAnimations::PopButton("HelpButtonAppear", 0.1f));
    // One button and one margin further left than help: the centres are at -300 and -110, which
    // leaves a gap of 30 between the two.
    w.homeButton = &WidgetKit::SpriteButton(
        scene, "HomeButton", &hud, "ui/btn_home",
        {-(2.0f * kMargin + kTopButton * 1.5f), -(kMargin + kTopButton * 0.5f)},
        {kTopButton, kTopButton}, WidgetKit::kTopRight);
    w.homeButton->Object().AddComponent<engine::Animator>(
        PanelAnimations::PopButton("HomeButtonAppear", 0.05f));

    w.rainbowglasTaskText =
        &AddTask(scene, hud, "RainbowglasTask", "ui/panel_task_glass", "RainbowglasTask",
                 "RainbowglasTaskBarAppear", w.rainbowglasTask);
    w.enemyKillTaskText = &AddTask(scene, hud, "EnemyKillTask", "ui/panel_task_enemy",
                                   "EnemyKillTask", "EnemyKillTaskAppear", w.enemyKillTask);
    w.dogFeedTaskText = &AddTask(scene, hud, "DogFeedTask", "ui/panel_task_dog", "DogFeedTask",
                                 "DogFeedTaskAppear", w.dogFeedTask);
    // One dog to feed; the dog writes "1 / 1" when it gets the bone.
    w.dogFeedTaskText->text = "0 / 1";

    // The countdown's label shares its object with the panel picture; its text keeps right of
    // the clock (view-box x 124..380 of 400).
    engine::RectTransform& timerRect =
        WidgetKit::Group(scene, "Timer", &hud, {0.0f, kTimerY}, kTimer, WidgetKit::kTop);
    engine::GameObject& timerObject = timerRect.Object();
    engine::Image& timerPanel = timerObject.AddComponent<engine::Image>("ui/panel_timer");
    timerPanel.preserveAspect = true;
    // The panel is only a picture, so it must not catch touches meant for what lies beneath.
    timerPanel.raycastTarget = false;
    w.timer = &WidgetKit::AddLabel(timerObject, Texts::Get(scene, "hud.timer", "0"), 52.0f);
    w.timer->wrap = false;
    // The margins are scaled like the panel: 161.2 on the left and 26 on the right leave 332.8 of
    // the 520 width for the text, which stays on one line because wrapping is off.
    w.timer->marginLeft = 124.0f * kTimerScale;
    w.timer->marginRight = 20.0f * kTimerScale;
    timerObject.AddComponent<engine::Animator>(PanelAnimations::Timer());
    // Switched off by itself, so that showing the display does not bring up the countdown as well.
    timerObject.SetActive(false);

    hud.SetActive(false);
    return w;
}

}  // namespace game
