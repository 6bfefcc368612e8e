// The real scene 0 as its builder makes it: what exists at load, and what the first frames do.
#include "support/SceneZeroFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/Dog.h"
#include "game/actors/Player.h"
#include "game/controls/CameraFollow.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/scene/DogTemplate.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include <utility>

namespace {

using scene_test::SceneZeroFixture;

// Checks the state of scene 0 right after loading and over its first frames: the grid and where
// actors stand, menus, widget references, stored level, camera, panel animations and touch sizes.
// Each test loads the scene itself, steps the host at least once, then finds objects by type and
// reads their public state. Stored preferences have to be written before Load. The fatal ASSERT
// checks guard pointers and indexes used further on, while the EXPECT checks let a test carry on
// and report several failures at once.
class SceneZeroBuildTest : public SceneZeroFixture {};

TEST_F(SceneZeroBuildTest, TheFirstFrameBuildsTheGridAndPlacesHeroAndDogOnFreeFields) {
    Load();
    game::TheTerrain* terrain = Scene().FindObjectOfType<game::TheTerrain>();
    ASSERT_NE(terrain, nullptr);
    // Loading alone leaves the terrain without its grid; the first step generates it. Fields can
    // therefore be examined only after that step, and the actors' field pointers are read below
    // for the same reason.
    EXPECT_FALSE(terrain->Generated());
    host.Step();
    ASSERT_TRUE(terrain->Generated());
    // 15 times 25 makes 375 fields, so a missing or doubled row or column shows in the total.
    EXPECT_EQ(terrain->allFieldInfos.Count(), 15 * 25);

    game::Player* hero = Scene().FindObjectOfType<game::Player>();
    game::Dog* dog = Scene().FindObjectOfType<game::Dog>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(dog, nullptr);
    ASSERT_NE(hero->currFieldOfPlayer, nullptr);
    ASSERT_NE(dog->currFieldOfDog, nullptr);
    // Compares the pointers, so this fails when both actors were given the very same field of the
    // grid.
    EXPECT_NE(hero->currFieldOfPlayer, dog->currFieldOfDog);
    // Each stands on its own field, which holds no obstacle.
    for (const auto& [object, field] : {std::pair{&hero->Object(), hero->currFieldOfPlayer},
                                        std::pair{&dog->Object(), dog->currFieldOfDog}}) {
        // Only x and y are compared with the field below; the depth z is left open.
        const engine::Vec3 at = object->transform.Position();
        EXPECT_NEAR(at.x, field->fieldWorldPos.x, 1e-4f) << object->name;
        EXPECT_NEAR(at.y, field->fieldWorldPos.y, 1e-4f) << object->name;
        EXPECT_FALSE(field->obstacleOnField.Get()) << object->name;
    }
    // The dog is made of its parts, with the heart's spawn point as child 3.
    EXPECT_EQ(dog->Object().Child(game::DogTemplate::kHeartPoint)->name, "HeartPoint");
    EXPECT_TRUE(dog->Object().GetComponent<engine::Animator>()->HasParameter("flee"));

    // The hero stands still and keeps its field over further frames; the dog too (it has no
    // behaviour yet but its place).
    const engine::Vec3 heroAt = hero->Object().transform.Position();
    // Both positions are copies taken before the steps, so later movement cannot change the values
    // compared against.
    const engine::Vec3 dogAt = dog->Object().transform.Position();
    // Thirty frames let a small drift add up: 0.00001 a frame would come to 0.0003, above the
    // tolerance of 0.0001.
    host.Step(30);
    EXPECT_NEAR((hero->Object().transform.Position() - heroAt).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR((dog->Object().transform.Position() - dogAt).Length(), 0.0f, 1e-4f);
}

TEST_F(SceneZeroBuildTest, TheStartMenuShowsAndEverythingElseWaits) {
    Load();
    host.Step();
    auto* ui = Scene().FindObjectOfType<game::UserInterface>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->StartMenu, nullptr);
    EXPECT_TRUE(ui->StartMenu->ActiveInHierarchy());
    // The hidden menus have two owners: four belong to the interface, and the home and help
    // dialogs to the game manager.
    for (engine::GameObject* hidden :
         {ui->InGameMenu, ui->GameOverMenu, ui->ContinuMenu, ui->LevelUpMenu,
          game::GameManager::Of(Scene())->backToHomeMenu,
          game::GameManager::Of(Scene())->helpMenu}) {
        // The null check has to come first, since the next line dereferences the pointer even for
        // its failure message.
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->ActiveInHierarchy()) << hidden->name;
    }
    // Every widget reference of the interface and the manager is set.
    ASSERT_EQ(ui->PrestigeBox.size(), 17u);
    // The size of 17 asserted just before keeps this loop from passing on an empty vector without
    // checking anything.
    for (engine::GameObject* box : ui->PrestigeBox) {
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->GetComponentInChildren<engine::Text>(true), nullptr);
    }
    // The widgets have different pointer types, from which a bare braced list could not deduce one
    // element type. Naming const void* converts them all, which is enough for a null check.
    for (const void* widget :
         std::initializer_list<const void*>{ui->prestigeLevelText,
                                            ui->LifeBar,
                                            ui->Herzen_1,
                                            ui->Herzen_2,
                                            ui->Herzen_3,
                                            ui->RainbowglasTask,
                                            ui->RainbowglasTaskText,
                                            ui->EnemyKillTask,
                                            ui->EnemyKillTaskText,
                                            ui->DogFeedTask,
                                            ui->DogFeedTaskText,
                                            ui->Timer,
                                            ui->SoundOnButton,
                                            ui->SoundOffButton,
                                            ui->MusicOnButton,
                                            ui->MusicOffButton,
                                            ui->HomeButton,
                                            ui->HelpButton,
                                            ui->reviveButton,
                                            ui->sliderImage,
                                            game::GameManager::Of(Scene())->fJSoC,
                                            game::GameManager::Of(Scene())->fJSiC,
                                            game::GameManager::Of(Scene())->helpButton,
                                            game::GameManager::Of(Scene())->BackToHomeMenuButton,
                                            game::GameManager::Of(Scene())->levelSetter,
                                            game::GameManager::Of(Scene())->audioSource}) {
        EXPECT_NE(widget, nullptr);
    }
    EXPECT_TRUE(game::GameManager::Of(Scene())->dieSound);
    EXPECT_TRUE(game::GameManager::Of(Scene())->winningSound);
    EXPECT_TRUE(ui->puff);
    // The countdown shows the interface's time, and the level's time is taken.
    EXPECT_EQ(ui->Timer->text, "Timer: 120");
    // The float comparison allows four units in the last place, about 0.00003 at 120, so even one
    // frame's time taken off the countdown would fail here.
    EXPECT_FLOAT_EQ(ui->Run().timer, 120.0f);
    EXPECT_FALSE(game::GameManager::Of(Scene())->Run().gameStarted);
}

TEST_F(SceneZeroBuildTest, TheLevelSystemStartsBeforeTheInterfaceSoTheLevelsTimeLimitApplies) {
    // Level 110 has a time limit of 90 s.
    prefs.SetInt("currLevel", 110);
    // The level is already in the preferences at this point, so both the load and the first step
    // see 110.
    Load();
    host.Step();
    auto* ui = Scene().FindObjectOfType<game::UserInterface>();
    EXPECT_EQ(Scene().FindObjectOfType<game::LevelSystem>()->level, 110);
    // With no level stored, the start menu test finds 120 here. Reading 90 after a single step
    // shows that the level's limit reached the interface in time and was not overwritten by the
    // usual value.
    EXPECT_FLOAT_EQ(ui->Run().timer, 90.0f);
}

TEST_F(SceneZeroBuildTest, TheCameraCarriesBothJoysticksAndFollowsTheHero) {
    Load();
    host.Step(2);
    engine::Camera* camera = engine::Camera::Main(Scene());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Object().tag, "MainCamera");
    // Compared with the fixture's own values and not a literal, so a changed camera size in the
    // settings needs no change here.
    EXPECT_FLOAT_EQ(camera->orthographicSize, values.camera.orthographicSize);
    auto* floating = camera->Object().GetComponent<game::Joystick>();
    auto* fixed = camera->Object().GetComponent<game::FixedJoyStick>();
    auto* follow = camera->Object().GetComponent<game::CameraFollow>();
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(follow, nullptr);
    // The floating stick is the one in use; the fixed one's images wait hidden.
    EXPECT_TRUE(floating->Enabled());
    // The two sticks are hidden in different ways: the fixed one's circle objects are inactive
    // themselves, while the floating one's outer circle only has its Image component switched off.
    EXPECT_FALSE(fixed->outerCircle->ActiveSelf());
    EXPECT_FALSE(fixed->innerCircle->ActiveSelf());
    EXPECT_FALSE(floating->outerCircle->GetComponent<engine::Image>()->Enabled());
    // No stored camera option: the camera is centred on the hero.
    EXPECT_TRUE(follow->fixedCamera);
    const engine::Vec3 hero =
        Scene().FindObjectOfType<game::Player>()->Object().transform.Position();
    // Matching centres need a hero standing well inside the meadow. Close to an edge the view
    // stops at the hedge, as SceneZeroCameraTest checks, and the camera would no longer be centred
    // on the hero.
    const engine::Vec3 eye = camera->Object().transform.Position();
    EXPECT_NEAR(eye.x, hero.x, 1e-4f);
    EXPECT_NEAR(eye.y, hero.y, 1e-4f);
    // A portrait phone sees a part of the 25 × 15 level around the hero.
    engine::Vec2 low;
    engine::Vec2 high;
    // Fills low and high with the bottom-left and top-right corners of the view in world
    // coordinates.
    camera->VisibleWorldRect(low, high);
    EXPECT_GT(high.x - low.x, 5.0f);
    // The bound is strict and concerns the width alone: a view 25 wide would already fail, while
    // the height is not checked.
    EXPECT_LT(high.x - low.x, 25.0f);
}

TEST_F(SceneZeroBuildTest, EveryPanelHasTheStatesTheGamePlaysOnIt) {
    Load();
    host.Step();
    auto* ui = Scene().FindObjectOfType<game::UserInterface>();
    const struct {
        engine::GameObject* object;
        // A vector, because the rows list between one and three states.
        std::vector<const char*> states;
    } panels[] = {
        {ui->RainbowglasTask,
         {"RainbowglasTaskBarAppear", "RainbowglasTaskBreathe", "RainbowglasTaskDisappear"}},
        {ui->EnemyKillTask,
         {"EnemyKillTaskAppear", "EnemyKillTaskBreathe", "EnemyKillTaskDisappear"}},
        {ui->DogFeedTask, {"DogFeedTaskAppear", "DogFeedTaskBreathe"}},
        {&ui->Timer->Object(), {"TimerStart", "TimerBreathe", "TimerEnd"}},
        {ui->LifeBar, {"LifeBarAppear", "LifeBarBreathe"}},
        {ui->HomeButton, {"HomeButtonAppear"}},
        {ui->HelpButton, {"HelpButtonAppear"}},
    };
    for (const auto& panel : panels) {
        const auto* animator = panel.object->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << panel.object->name;
        for (const char* state : panel.states) {
            const int index = animator->Controller()->StateIndex(state);
            // The index must be valid before State is asked for it below, so a missing name ends
            // the test here.
            ASSERT_GE(index, 0) << state;
            // Short: each is over well within a second.
            const auto& clip = animator->Controller()->State(index).Clip();
            // A state may exist without a clip, and the length checks dereference it.
            ASSERT_TRUE(clip) << state;
            EXPECT_GT(clip->Length(), 0.1f) << state;
            EXPECT_LT(clip->Length(), 1.0f) << state;
            // This holds for the Breathe states as well: each plays once and ends, so it has to be
            // played again to repeat.
            EXPECT_FALSE(clip->Loop()) << state;
        }
    }
}

TEST_F(SceneZeroBuildTest, EveryButtonIsLargeEnoughForAFinger) {
    Load();
    host.Step();
    for (engine::Button* button : Scene().FindObjectsOfType<engine::Button>(true)) {
        // The size is in the layout's reference pixels, not those of the screen; SceneZeroEndTest
        // scales between the two. Both sides count: a button of 300 by 100 fails on its height.
        const engine::Vec2 size = button->Object().GetComponent<engine::RectTransform>()->size;
        EXPECT_GE(size.x, 120.0f) << button->Object().name;
        EXPECT_GE(size.y, 120.0f) << button->Object().name;
    }
    // Switches and bars too: at least a fingertip high (a bar is long anyway).
    for (engine::Toggle* toggle : Scene().FindObjectsOfType<engine::Toggle>(true)) {
        // Only the height is checked, so a switch narrower than 120 passes.
        EXPECT_GE(toggle->Object().GetComponent<engine::RectTransform>()->size.y, 120.0f)
            << toggle->Object().name;
    }
    for (engine::Slider* slider : Scene().FindObjectsOfType<engine::Slider>(true)) {
        // A slider that takes no input merely displays a value and may be thinner than a
        // fingertip.
        if (slider->IsInteractable()) {
            EXPECT_GE(slider->Object().GetComponent<engine::RectTransform>()->size.y, 120.0f)
                << slider->Object().name;
        }
    }
}

}  // namespace
