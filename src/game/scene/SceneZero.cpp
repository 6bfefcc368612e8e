#include "game/scene/SceneZero.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/actors/Dog.h"
#include "game/actors/DogFleeingArea.h"
#include "game/actors/Player.h"
#include "game/ads/BannerAd.h"
#include "game/actors/StrikeArea.h"
#include "game/ads/IntAd.h"
#include "game/ads/RewardedAdObj.h"
#include "game/ads/IntAdTimer.h"
#include "game/controls/CameraFollow.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/controls/JoystickMenu.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameOver.h"
#include "game/flow/LevelUp.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/scene/BackKey.h"
#include "game/scene/EffectTemplates.h"
#include "game/scene/LevelTemplates.h"
#include "game/scene/PickupTemplates.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"
#include "game/scene/WidgetKit.h"
#include "game/ui/KeysMenu.h"
#include "game/ui/Settings.h"
#include "game/ui/GoalPointer.h"
#include "game/ui/ResetLevelDialog.h"
#include "game/ui/UserInterface.h"

#include <functional>
#include <string>
#include <utility>

namespace game {
namespace {

using engine::Vec2;

constexpr Vec2 kRing{256.0f, 256.0f};
constexpr Vec2 kKnob{136.0f, 136.0f};

// The camera's object carries both joysticks, the floating one first, and the follow.
void SetUpCamera(const SceneValues& values, SceneZero::Objects& o) {
    engine::Camera& camera = *o.level.camera;
    camera.orthographicSize = values.camera.orthographicSize;
    engine::GameObject& object = camera.Object();
    engine::GameObject& hero = o.level.player->Object();

    Joystick& floating = object.AddComponent<Joystick>();
    floating.player = &hero;
    floating.speed = values.joystick.speed;
    floating.innerCircle = o.floatingKnob;
    floating.outerCircle = o.floatingRing;
    o.joystick = &floating;

    FixedJoyStick& fixed = object.AddComponent<FixedJoyStick>();
    fixed.player = &hero;
    fixed.speed = values.fixedJoystick.speed;
    fixed.distanceCost = values.fixedJoystick.distanceCost;
    fixed.goBackSpeed = values.fixedJoystick.goBackSpeed;
    fixed.innerCircle = o.fixedKnob;
    fixed.outerCircle = o.fixedRing;
    o.fixedJoyStick = &fixed;
    // The stick's control is its ring: holding it steers, letting go anywhere releases it.
    engine::Button& control = *o.fixedRing->GetComponent<engine::Button>();
    control.onPress = [&fixed] { fixed.OnButtonDown(); };
    control.onRelease = [&fixed] { fixed.OnButtonUp(); };

    CameraFollow& follow = object.AddComponent<CameraFollow>();
    follow.followSpeed = values.camera.followSpeed;
    follow.player = &hero;
    const SceneValues::TerrainValues& t = values.terrain;
    follow.meadowBounds = LevelTemplates::FenceOuterEdge(TheTerrain::areaSize * t.height,
                                                         TheTerrain::areaSize * t.width,
                                                         t.fieldDiameter, t.originPosition.XY());
    o.cameraFollow = &follow;
}

// The four joystick images: ring and knob of each stick, placed by the sticks in screen pixels.
// They belong to the run, so they live in the in-game display and show with it: a chosen fixed
// stick would otherwise peek out between the start menu's buttons.
void BuildJoystickImages(engine::Scene& scene, engine::GameObject& hud, SceneZero::Objects& o) {
    // The fixed stick waits hidden until the settings screen chooses it.
    o.fixedRing =
        &WidgetKit::SpriteButton(scene, "fJSoC", &hud, "ui/joystick_ring", {0.0f, 0.0f}, kRing)
             .Object();
    o.fixedKnob =
        &WidgetKit::Picture(scene, "fJSiC", &hud, "ui/joystick_knob", {0.0f, 0.0f}, kKnob).Object();
    o.fixedRing->SetActive(false);
    o.fixedKnob->SetActive(false);
    // The floating stick's images stay active; the stick shows them under a finger.
    o.floatingRing =
        &WidgetKit::Picture(scene, "OuterCircle", &hud, "ui/joystick_ring", {0.0f, 0.0f}, kRing)
             .Object();
    o.floatingKnob =
        &WidgetKit::Picture(scene, "InnerCircle", &hud, "ui/joystick_knob", {0.0f, 0.0f}, kKnob)
             .Object();
    for (engine::GameObject* image : {o.floatingRing, o.floatingKnob}) {
        image->GetComponent<engine::Image>()->SetEnabled(false);
    }
}

// The level's own sounds: the strike, the dog's yip, and the templates that bring a sound along.
void GiveLevelSounds(const SceneValues& values, const SceneSounds& sounds, LevelScene& level) {
    engine::GameObject& hero = level.player->Object();
    if (auto* steps = hero.GetComponent<engine::AudioSource>()) {
        steps->clip = sounds.walking;
    }
    for (StrikeArea* strike : hero.GetComponentsInChildren<StrikeArea>(true)) {
        strike->strikeClip = sounds.strike;
        strike->onDyingClips = sounds.enemyDying;
    }
    // The zone takes its source only in its creation hook, which a scene build runs after this.
    for (DogFleeingArea* zone : level.dog->Object().GetComponentsInChildren<DogFleeingArea>(true)) {
        if (auto* yip = zone->Object().GetComponent<engine::AudioSource>()) {
            yip->clip = sounds.dogYip;
        }
    }
    const float side = values.terrain.fieldDiameter;
    const engine::Template swordFlash = EffectTemplates::SwordFlash(side, sounds.swordArmed);
    level.terrain->itemToSpawn = PickupTemplates::RainbowGlass(side, swordFlash);
    level.gameManager->SwordAchievedEffect = swordFlash;
    level.gameManager->bone = PickupTemplates::Bone(side, sounds.boneDrop);
}

// Calls handler whenever button is clicked.
void OnClick(engine::Button* button, std::function<void()> handler) {
    button->onClick = std::move(handler);
}

// The interface object: the level system and the manager (from LevelScene), then the interface,
// the start button's controller, the keys and the shared audio source. The level system was added
// before the interface, so its start, which writes the level's time, runs first.
void SetUpInterface(const SceneValues& values, const SceneSounds& sounds, SceneZero::Objects& o) {
    engine::GameObject& object = o.level.gameManager->Object();
    UserInterface& ui = object.AddComponent<UserInterface>();
    o.ui = &ui;
    ui.prestigeLevelText = o.startMenu.prestigeLevelText;
    ui.StartMenu = o.startMenu.root;
    ui.InGameMenu = o.hud.root;
    ui.GameOverMenu = o.ends.gameOverMenu;
    ui.LevelUpMenu = o.ends.levelUpMenu;
    ui.LifeBar = o.hud.lifeBar;
    ui.Herzen_1 = o.hud.hearts[0];
    ui.Herzen_2 = o.hud.hearts[1];
    ui.Herzen_3 = o.hud.hearts[2];
    ui.RainbowglasTask = o.hud.rainbowglasTask;
    ui.RainbowglasTaskText = o.hud.rainbowglasTaskText;
    ui.EnemyKillTask = o.hud.enemyKillTask;
    ui.EnemyKillTaskText = o.hud.enemyKillTaskText;
    ui.DogFeedTask = o.hud.dogFeedTask;
    ui.DogFeedTaskText = o.hud.dogFeedTaskText;
    ui.Timer = o.hud.timer;
    ui.startTime = values.userInterface.startTime;
    ui.puff = EffectTemplates::Puff(values.terrain.fieldDiameter);
    ui.PrestigeBox.assign(o.startMenu.prestigeBoxes.begin(), o.startMenu.prestigeBoxes.end());
    ui.SoundOnButton = &o.startMenu.soundOnButton->Object();
    ui.SoundOffButton = &o.startMenu.soundOffButton->Object();
    ui.MusicOnButton = &o.startMenu.musicOnButton->Object();
    ui.MusicOffButton = &o.startMenu.musicOffButton->Object();
    ui.HomeButton = &o.hud.homeButton->Object();
    ui.HelpButton = &o.hud.helpButton->Object();
    ui.ContinuMenu = o.ends.continuMenu;
    ui.reviveButton = &o.ends.reviveButton->Object();
    ui.sliderImage = o.ends.sliderImage;
    ui.musicOn = values.userInterface.musicOn;
    ui.musicOff = values.userInterface.musicOff;

    IntAd& intAd = object.AddComponent<IntAd>();
    intAd.UI = &ui;
    intAd.adUnitId = values.ads.interstitialAdUnitId;
    o.intAd = &intAd;

    BannerAd& banner = object.AddComponent<BannerAd>();
    banner.UI = &ui;
    banner.adUnitId = values.ads.bannerAdUnitId;
    const StartMenu::Widgets& menu = o.startMenu;
    banner.bottomRows = {
        {&menu.settingsButton->Object(), &menu.soundOnButton->Object(),
         &menu.soundOffButton->Object(), &menu.musicOnButton->Object(),
         &menu.musicOffButton->Object()},
        {&menu.levelSetter->Object(), &menu.setLevelButton->Object(),
         &menu.resetLevelButton->Object()},
        {&menu.startButton->Object()},
        {menu.prestigeLevelText->Object().Parent()},
    };
    o.bannerAd = &banner;

    BackKey& keys = object.AddComponent<BackKey>();
    keys.coveringScreens = {o.ends.gameOverMenu, o.ends.continuMenu, o.ends.levelUpMenu};
    ResetLevelDialog& reset = o.startMenu.root->AddComponent<ResetLevelDialog>();
    reset.dialog = o.startMenu.resetLevelMenu;
    keys.resetLevel = &reset;

    o.audioSource = &object.AddComponent<engine::AudioSource>();

    GameManager& manager = *o.level.gameManager;
    manager.fJSoC = o.fixedRing;
    manager.fJSiC = o.fixedKnob;
    manager.backToHomeMenu = o.pause.homeDialog;
    manager.helpButton = &o.hud.helpButton->Object();
    manager.helpMenu = o.pause.helpMenu;
    manager.BackToHomeMenuButton = &o.hud.homeButton->Object();
    manager.levelSetter = o.startMenu.levelSetter;
    manager.dieSound = sounds.die;
    manager.itemCollectedSound = sounds.itemCollected;
    manager.taskCompletedSound = sounds.taskCompleted;
    manager.winningSound = sounds.winning;
}

// The game-over screen's countdown and the level-up step sit on their menus: each starts when its
// menu first shows, and its way back to the start menu ends with the scene.
void SetUpEndScreens(const SceneValues& values, const SceneSounds& sounds, SceneZero::Objects& o) {
    GameOver& gameOver = o.ends.gameOverMenu->AddComponent<GameOver>();
    gameOver.startTime = values.gameOver.startTime;
    gameOver.slider = o.ends.slider;
    gameOver.reviveButton = &o.ends.reviveButton->Object();
    gameOver.noThanksButton = &o.ends.noThanksButton->Object();
    gameOver.title = o.ends.gameOverTitle;
    gameOver.offer = o.ends.offer;
    gameOver.emblem = o.ends.emblem;
    gameOver.heartsSprite = EndScreens::kHeartsEmblem;
    gameOver.timeSprite = EndScreens::kTimeEmblem;
    gameOver.reviveInfo = o.ends.reviveInfo;
    gameOver.noThanksLabel = o.ends.noThanksLabel;
    o.gameOver = &gameOver;

    LevelUp& levelUp = o.ends.levelUpMenu->AddComponent<LevelUp>();
    levelUp.PrestigePreview.assign(o.ends.prestigePreviews.begin(), o.ends.prestigePreviews.end());
    levelUp.player = &o.level.player->Object();
    levelUp.fJSiC = o.fixedKnob;
    levelUp.fJSoC = o.fixedRing;
    levelUp.newLevelText = o.ends.newLevelText;
    levelUp.levelUpSound = sounds.levelUp;
    o.levelUp = &levelUp;

    // The video is asked for as the scene starts, so it is usually there by the first loss.
    RewardedAdObj& rewarded = o.canvas->Object().AddComponent<RewardedAdObj>();
    rewarded.rewardedAdUnitSetting = values.ads.rewardedAdUnitId;
    rewarded.rewardedAdInfoText = o.ends.rewardedAdInfoText;
    o.rewardedAd = &rewarded;

    GameManager& manager = *o.level.gameManager;
    manager.gameOverSound = sounds.gameOver;
    manager.reviveSound = sounds.revive;
}

// The settings on the interface object (active at load, so the stored choices apply in every
// scene), the placement behaviour on its screen, the music object and the sound and music
// switches; each handler on its widget.
void SetUpSettings(const SceneValues& values, SceneZero::Objects& o) {
    SettingsScreens::Widgets& w = o.settingsScreens;
    engine::GameObject& object = o.level.gameManager->Object();
    Settings& settings = object.AddComponent<Settings>();
    o.settings = &settings;
    o.level.gameManager->settings = &settings;
    settings.settingsMenu = w.settingsMenu;
    settings.fixCamera = w.fixCamera;
    settings.fixJoystick = w.fixJoystick;
    settings.infoBoxText = w.infoBoxText;
    settings.startMenu = o.startMenu.root;
    settings.joystickMenu = w.joystickMenu;
    settings.fJSiC = o.fixedKnob;
    settings.fJSoC = o.fixedRing;
    settings.changeFJSPositionButton = &w.changePositionButton->Object();
    settings.musicVolume = w.musicVolume;
    settings.effectsVolume = w.effectsVolume;
    settings.joystickSize = w.joystickSize;
    settings.joystickOpacity = w.joystickOpacity;
    settings.leftHanded = w.leftHanded;
    settings.joystickSizeMin = values.settings.joystickSizeMin;
    settings.joystickSizeMax = values.settings.joystickSizeMax;
    settings.joystickOpacityMin = values.settings.joystickOpacityMin;

    JoystickMenu& placement = w.joystickMenu->AddComponent<JoystickMenu>();
    o.joystickMenu = &placement;
    settings.placement = &placement;
    placement.innerCirlce = &w.circle->Object();
    placement.joystickMenu = w.joystickMenu;
    placement.startMenu = o.startMenu.root;
    placement.fJSiC = o.fixedKnob;
    placement.fJSoC = o.fixedRing;

    o.ui->BackGroundTrack = w.musicTrack;
    KeysMenu& keysMenu = object.AddComponent<KeysMenu>();
    keysMenu.keysMenu = w.keysMenu;
    keysMenu.settingsMenu = w.settingsMenu;
    keysMenu.keyLabels = w.keyLabels;
    keysMenu.hint = w.keysHint;
    keysMenu.helpKeys = o.pause.helpKeys;

    if (BackKey* keys = object.GetComponent<BackKey>()) {
        keys->settings = &settings;
        keys->placement = &placement;
        keys->keys = &keysMenu;
    }

    Settings* s = &settings;
    OnClick(o.startMenu.settingsButton, [s] { s->OnSettingsMenuButtonClick(); });
    OnClick(w.closeButton, [s] { s->OnSettingsMenuButtonClick(); });
    w.fixCamera->onValueChanged = [s](bool) { s->OnFixCameraButtonClick(); };
    w.fixJoystick->onValueChanged = [s](bool) { s->OnFixJoystickButtonClick(); };
    w.leftHanded->onValueChanged = [s](bool) { s->OnLeftHandedButtonClick(); };
    OnClick(w.fixCameraInfoButton, [s] { s->OnFixCameraInfoButtonClick(); });
    OnClick(w.fixJoystickInfoButton, [s] { s->OnFixJoyStickInfoButtonClick(); });
    OnClick(w.leftHandedInfoButton, [s] { s->OnLeftHandedInfoButtonClick(); });
    OnClick(w.infoBoxButton, [s] { s->DeselectInfoText(); });
    OnClick(w.changePositionButton, [s] { s->OnChangeJoystickPositionButtonClick(); });
    OnClick(w.languageButton, [s] { s->OnLanguageButtonClick(); });

    KeysMenu* k = &keysMenu;
    OnClick(w.keysButton, [k] { k->OnKeysButtonClick(); });
    OnClick(w.keysBackButton, [k] { k->OnKeysBackButtonClick(); });
    OnClick(w.defaultKeysButton, [k] { k->OnDefaultKeysButtonClick(); });
    for (std::size_t i = 0; i < engine::kKeyActionCount; ++i) {
        const auto action = static_cast<engine::KeyAction>(i);
        OnClick(w.keyButtons[i], [k, action] { k->OnKeyButtonClick(action); });
    }
    w.musicVolume->onValueChanged = [s](float) { s->OnMusicVolumeChanged(); };
    w.effectsVolume->onValueChanged = [s](float) { s->OnEffectsVolumeChanged(); };
    w.joystickSize->onValueChanged = [s](float) { s->OnJoystickSizeChanged(); };
    w.joystickOpacity->onValueChanged = [s](float) { s->OnJoystickOpacityChanged(); };

    JoystickMenu* p = &placement;
    w.circle->onPress = [p] { p->DOWN(); };
    w.circle->onRelease = [p] { p->UP(); };
    OnClick(w.saveButton, [p] { p->SaveJoystickPosition(); });
    OnClick(w.resetButton, [p] { p->BackToDefaultValue(); });
    OnClick(w.backButton, [p] { p->Back(); });

    UserInterface* ui = o.ui;
    OnClick(o.startMenu.soundOnButton, [ui] { ui->OnSoundOnButtonClick(); });
    OnClick(o.startMenu.soundOffButton, [ui] { ui->OnSoundOffButtonClick(); });
    OnClick(o.startMenu.musicOnButton, [ui] { ui->OnMusicOnButtonClick(); });
    OnClick(o.startMenu.musicOffButton, [ui] { ui->OnMusicOffButtonClick(); });
}

// Each public handler on its widget.
void BindHandlers(SceneZero::Objects& o) {
    GameManager* manager = o.level.gameManager;
    IntAd* intAd = o.intAd;
    OnClick(o.startMenu.startButton, [intAd] { intAd->OnStartButtonClick(); });
    OnClick(o.hud.homeButton, [manager] { manager->OnHomeButtonClick(); });
    OnClick(o.hud.helpButton, [manager] { manager->OnHelpButtonClick(); });
    OnClick(o.pause.yesButton, [manager] { manager->BackToHomeMenuYes(); });
    OnClick(o.pause.noButton, [manager] { manager->BackToHomeMenuNo(); });
    OnClick(o.pause.closeHelpButton, [manager] { manager->OnHelpButtonDeselect(); });
    OnClick(o.pause.helpBackdropButton, [manager] { manager->OnHelpButtonDeselect(); });
    OnClick(o.startMenu.setLevelButton, [manager] { manager->SetLevel(); });
    // The reset asks first; its "yes" calls the manager's reset.
    ResetLevelDialog* reset = o.startMenu.root->GetComponent<ResetLevelDialog>();
    OnClick(o.startMenu.resetLevelButton, [reset] { reset->OnResetLevelButtonClick(); });
    OnClick(o.startMenu.resetYesButton, [reset] { reset->ResetLevelYes(); });
    OnClick(o.startMenu.resetNoButton, [reset] { reset->ResetLevelNo(); });
    // Return in the level field sets the level as the button does.
    o.startMenu.levelSetter->onSubmit = [manager](const std::string&) { manager->SetLevel(); };
    GameOver* gameOver = o.gameOver;
    OnClick(o.ends.noThanksButton, [gameOver] { gameOver->OnNoThanksButtonClick(); });
    OnClick(o.ends.continueButton, [manager] { manager->OnContinueButtonClick(); });
    // The revive button is available only while a video is ready to show; the press spends the
    // revive and shows the video, whose outcome decides the rest.
    o.ends.reviveButton->interactable = false;
    RewardedAdObj* rewarded = o.rewardedAd;
    OnClick(o.ends.reviveButton, [manager, rewarded] {
        if (!rewarded->VideoReady()) {
            return;
        }
        manager->OnReviveButtonClicked();
        rewarded->ShowRewardedAd();
    });
}

}  // namespace

SceneZero::Objects SceneZero::Build(engine::Scene& scene, const SceneValues& values,
                                    const SceneSounds& sounds) {
    Objects o;
    // Before anything of the run is made. A revive belongs to the run it happened in: should
    // every enemy have died during the reviving break, nothing would clear the flag, and the new
    // run's enemies would take a break on their first frame. So does the cause of a loss: a run
    // lost to the countdown and not revived would otherwise make the next run's revive after a
    // heart loss start a countdown of half the time, hidden in the dog task and running before
    // the enemy task.
    RunState::Of(scene).BeginRun();
    o.level = LevelScene::Build(scene, values, &sounds);
    GiveLevelSounds(values, sounds, o.level);

    // Widgets in drawing order: the in-game display, the joysticks over it, the start menu and
    // the screens that end a run with their messages, then the dialogs that pause the game: one
    // opened over a message left by the end of a run must hide it, not sit under it.
    o.canvas = &engine::Canvas::Create(scene, "Canvas");
    engine::GameObject& canvas = o.canvas->Object();
    o.hud = GameHud::Build(scene, canvas);
    BuildJoystickImages(scene, *o.hud.root, o);
    o.startMenu = StartMenu::Build(scene, canvas, values.levelSystem.level);
    o.ends = EndScreens::Build(scene, canvas);
    o.pause = PauseScreens::Build(scene, canvas);
    o.settingsScreens = SettingsScreens::Build(scene, canvas, *o.startMenu.root, sounds);

    IntAdTimer& timer = scene.CreateObject("IntAdTimer").AddComponent<IntAdTimer>();
    timer.startTime = values.ads.intAdInterval;
    o.intAdTimer = &timer;

    SetUpCamera(values, o);
    SetUpInterface(values, sounds, o);
    SetUpEndScreens(values, sounds, o);
    SetUpSettings(values, o);
    GoalPointer& pointer = o.hud.root->AddComponent<GoalPointer>();
    pointer.pointer = o.hud.goalPointer;
    pointer.shown = values.goalPointer.shown != 0;
    pointer.keepClearOf = {o.hud.lifeBar,
                           o.hud.rainbowglasTask,
                           o.hud.enemyKillTask,
                           o.hud.dogFeedTask,
                           &o.hud.timer->Object(),
                           &o.hud.homeButton->Object(),
                           &o.hud.helpButton->Object(),
                           o.fixedRing};
    BindHandlers(o);
    return o;
}

}  // namespace game
