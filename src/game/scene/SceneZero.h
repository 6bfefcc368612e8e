#pragma once

#include "game/scene/LevelScene.h"
#include "game/scene/EndScreens.h"
#include "game/scene/GameHud.h"
#include "game/scene/PauseScreens.h"
#include "game/scene/SettingsScreens.h"
#include "game/scene/StartMenu.h"

namespace engine {
class AudioSource;
class Canvas;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class BannerAd;
class CameraFollow;
class FixedJoyStick;
class GameOver;
class LevelUp;
class RewardedAdObj;
class IntAd;
class IntAdTimer;
class Joystick;
class JoystickMenu;
class Settings;
class UserInterface;
struct SceneSounds;
struct SceneValues;

/// Scene 0, the whole game, built in one go: the level (main camera, terrain with its parents and
/// templates, hero, dog, the interface object with the game manager and the level system, see
/// LevelScene), the camera's joysticks and follow, and the interface: every widget of the start
/// menu, the in-game display, the pause screens and the end screens, each handler bound to its
/// widget. The floating joystick is the one in use; the fixed joystick's images stay hidden.
class SceneZero {
public:
    /// What the build made; the scene owns all of it.
    struct Objects {
        LevelScene level;
        Joystick* joystick = nullptr;
        FixedJoyStick* fixedJoyStick = nullptr;
        CameraFollow* cameraFollow = nullptr;
        /// On the interface object, next to the manager and the level system.
        UserInterface* ui = nullptr;
        IntAd* intAd = nullptr;
        /// On the game-over and the level-up menu.
        GameOver* gameOver = nullptr;
        LevelUp* levelUp = nullptr;
        /// On the canvas, for the scene life.
        RewardedAdObj* rewardedAd = nullptr;
        BannerAd* bannerAd = nullptr;
        /// The timer made by this build; after the first build it removes itself at the end of
        /// the frame and the run state's `intAdTimer` stays the first one.
        IntAdTimer* intAdTimer = nullptr;
        /// The audio source of the interface object, shared by the manager and the countdown.
        engine::AudioSource* audioSource = nullptr;
        engine::Canvas* canvas = nullptr;
        /// Ring (`fJSoC`, taking the stick's touches) and knob (`fJSiC`) of the fixed joystick,
        /// and ring and knob of the floating one.
        engine::GameObject* fixedRing = nullptr;
        engine::GameObject* fixedKnob = nullptr;
        engine::GameObject* floatingRing = nullptr;
        engine::GameObject* floatingKnob = nullptr;
        StartMenu::Widgets startMenu;
        GameHud::Widgets hud;
        PauseScreens::Widgets pause;
        EndScreens::Widgets ends;
        /// The settings panel, the placement screen and the music object, with their behaviours:
        /// the settings on the interface object, the placement on its screen.
        SettingsScreens::Widgets settingsScreens;
        Settings* settings = nullptr;
        JoystickMenu* joystickMenu = nullptr;
    };

    /// Builds the scene from a scene builder (or outside a frame) into an empty scene.
    static Objects Build(engine::Scene& scene, const SceneValues& values,
                         const SceneSounds& sounds);
};

}  // namespace game
