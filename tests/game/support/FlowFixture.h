#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/ads/IntAd.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/scene/LevelScene.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/ui/UserInterface.h"
#include "LevelFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

/// Names of the manager's four clips, as the silent backend records them.
inline constexpr const char* kTaskSound = "taskCompleted";
inline constexpr const char* kItemSound = "itemCollected";
inline constexpr const char* kDieSound = "die";
inline constexpr const char* kWinningSound = "winning";

/// A short silent clip with a name the silent backend records.
inline std::shared_ptr<const engine::AudioClip> TestClip(const std::string& name) {
    return engine::AudioClip::FromSamples(name, std::vector<float>(800, 0.0f), 1, 8000);
}

/// An animator whose controller has an idle default state and the named states.
inline engine::Animator& AddStates(engine::GameObject& object,
                                   std::initializer_list<const char*> states) {
    auto controller = std::make_shared<engine::AnimatorController>(object.name);
    controller->AddState("Idle");
    for (const char* state : states) {
        controller->AddState(state);
    }
    return object.AddComponent<engine::Animator>(std::move(controller));
}

/// The objects of a flow scene that tests look at; refilled by every load of the scene.
struct FlowScene {
    game::LevelScene level;
    game::GameManager* manager = nullptr;
    game::UserInterface* ui = nullptr;
    game::IntAd* intAd = nullptr;
    game::Joystick* joystick = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::InputField* levelSetter = nullptr;
};

/// A small game scene 0: the level objects (camera, terrain, hero, dog, interface object with
/// level system and manager), an audio source and UserInterface on the interface object, a few
/// widgets with the animator states the flow plays, the floating joystick's two circles on the
/// camera, and the start button's IntAd. Scene values can be changed before Load; every reload
/// of scene 0 builds it again from them.
class FlowFixture {
public:
    // The services outlive the host's scene, whose objects may still use them while going.
    engine::SilentAudioBackend audioBackend;
    std::optional<engine::Preferences> prefs;
    engine::Headless host;
    game::SceneValues values = EmptyLevelValues();
    /// The interface's startTime.
    float startTime = 120.0f;
    /// Runs at the end of each build, before OnCreate, to change the scene.
    std::function<void(FlowScene&)> adjust;
    FlowScene s;

    FlowFixture() {
        values.terrain.width = 1;
        values.terrain.height = 1;
        values.terrain.StartTime = 120.0f;
        engine::Scene& scene = GetScene();
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        scene.SetService<engine::AudioBackend>(&audioBackend);
    }

    engine::Scene& GetScene() { return host.GetScene(); }

    /// Gives the scene a fresh, empty preference store (a first launch).
    engine::Preferences& UsePreferences() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string path = ::testing::TempDir() + "flow-" + std::to_string(::getpid()) + "-" +
                                 test->test_suite_name() + "-" + test->name() + ".json";
        std::remove(path.c_str());
        prefs.emplace(engine::Preferences::Open(path));
        GetScene().SetService<engine::Preferences>(&*prefs);
        return *prefs;
    }

    /// Builds scene 0 (OnCreate has run; no frame yet).
    void Load() {
        engine::Scene& scene = GetScene();
        scene.RegisterSceneBuilder(0, [this](engine::Scene& sc) { Build(sc); });
        ASSERT_TRUE(scene.LoadSceneNow(0));
    }
    /// Builds scene 0 and runs its first frame (starts, grid and level).
    void Start() {
        Load();
        host.Step();
    }

    engine::GameObject& Named(const std::string& name) {
        engine::GameObject* object = GetScene().Find(name, true);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    engine::Animator& AnimatorOf(const std::string& name) {
        return *Named(name).GetComponent<engine::Animator>();
    }
    int Played(const char* clip) const { return audioBackend.CountStarted(clip); }
    int Logged(const char* text) { return GetScene().Logger().CountContaining(text); }

private:
    void Build(engine::Scene& scene) {
        game::RunState::Of(scene).BeginRun();  // as the game's own scene 0 does
        s = FlowScene{};
        s.level = game::LevelScene::Build(scene, values);
        s.manager = s.level.gameManager;
        engine::GameObject& interface = s.manager->Object();
        s.audio = &interface.AddComponent<engine::AudioSource>();
        s.ui = &interface.AddComponent<game::UserInterface>();

        game::GameManager& m = *s.manager;
        m.taskCompletedSound = TestClip(kTaskSound);
        m.itemCollectedSound = TestClip(kItemSound);
        m.dieSound = TestClip(kDieSound);
        m.winningSound = TestClip(kWinningSound);

        game::UserInterface& ui = *s.ui;
        ui.startTime = startTime;
        ui.puff = [](engine::GameObject& root) { root.name = "Puff"; };
        ui.StartMenu = &scene.CreateObject("StartMenu");
        ui.InGameMenu = &scene.CreateObject("InGameMenu");
        ui.InGameMenu->SetActive(false);
        engine::GameObject* hud = ui.InGameMenu;
        ui.RainbowglasTask = &scene.CreateObject("RainbowglasTask", hud);
        AddStates(*ui.RainbowglasTask, {"RainbowglasTaskBarAppear"});
        ui.RainbowglasTaskText = &scene.CreateObject("RainbowglasTaskText", ui.RainbowglasTask)
                                      .AddComponent<engine::Text>("");
        ui.EnemyKillTask = &scene.CreateObject("EnemyKillTask", hud);
        AddStates(*ui.EnemyKillTask, {"EnemyKillTaskAppear"});
        ui.EnemyKillTaskText = &scene.CreateObject("EnemyKillTaskText", ui.EnemyKillTask)
                                    .AddComponent<engine::Text>("");
        ui.LifeBar = &scene.CreateObject("LifeBar", hud);
        AddStates(*ui.LifeBar, {"LifeBarAppear"});
        ui.HomeButton = &scene.CreateObject("HomeButton", hud);
        AddStates(*ui.HomeButton, {"HomeButtonAppear"});
        ui.HelpButton = &scene.CreateObject("HelpButton", hud);
        AddStates(*ui.HelpButton, {"HelpButtonAppear"});
        engine::GameObject& timer = scene.CreateObject("Timer");
        AddStates(timer, {"TimerStart", "TimerEnd"});
        ui.Timer = &timer.AddComponent<engine::Text>("");

        m.BackToHomeMenuButton = ui.HomeButton;
        m.helpButton = ui.HelpButton;
        m.backToHomeMenu = &scene.CreateObject("BackToHomeMenu", hud);
        m.backToHomeMenu->SetActive(false);
        m.helpMenu = &scene.CreateObject("HelpMenu", hud);
        m.helpMenu->SetActive(false);
        s.levelSetter = &scene.CreateObject("LevelSetter").AddComponent<engine::InputField>();
        m.levelSetter = s.levelSetter;

        engine::GameObject& cameraObject = s.level.camera->Object();
        s.joystick = &cameraObject.AddComponent<game::Joystick>();
        s.joystick->player = &s.level.player->Object();
        s.joystick->outerCircle = &scene.CreateObject("Ring");
        s.joystick->innerCircle = &scene.CreateObject("Knob");

        s.intAd = &scene.CreateObject("Ads").AddComponent<game::IntAd>();
        s.intAd->UI = s.ui;
        if (adjust) {
            adjust(s);
        }
    }
};

}  // namespace testsupport
