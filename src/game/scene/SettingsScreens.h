#pragma once

#include "engine/input/KeyBindings.h"

#include <array>

namespace engine {
class Button;
class GameObject;
class Scene;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

struct SceneSounds;

/// The settings panel and the keys screen (over the start menu, as its children) and the
/// joystick placement screen, all hidden at load, and the scene's music object. Build makes the
/// widgets; SceneZero hands them to their behaviours.
class SettingsScreens {
public:
    struct Widgets {
        /// The settings panel, `settingsMenu`.
        engine::GameObject* settingsMenu = nullptr;
        engine::Button* closeButton = nullptr;
        engine::Toggle* fixCamera = nullptr;
        engine::Button* fixCameraInfoButton = nullptr;
        engine::Toggle* fixJoystick = nullptr;
        engine::Button* fixJoystickInfoButton = nullptr;
        /// `changeFJSPositionButton`: shown only while the fixed joystick is chosen.
        engine::Button* changePositionButton = nullptr;
        engine::Text* infoBoxText = nullptr;
        /// A tap on the info box empties it.
        engine::Button* infoBoxButton = nullptr;
        engine::Slider* musicVolume = nullptr;
        engine::Slider* effectsVolume = nullptr;
        engine::Slider* joystickSize = nullptr;
        engine::Slider* joystickOpacity = nullptr;
        engine::Toggle* leftHanded = nullptr;
        engine::Button* leftHandedInfoButton = nullptr;
        /// The language row's button, naming the language shown; a press moves to the next.
        engine::Button* languageButton = nullptr;
        /// Opens the keys screen.
        engine::Button* keysButton = nullptr;

        /// The keys screen, `keysMenu` (over the start menu, as its child): a row per action
        /// (in engine::KeyAction order) whose button shows its key and, pressed, waits for a new
        /// one; a hint line; the default keys; the way back to the settings.
        engine::GameObject* keysMenu = nullptr;
        std::array<engine::Button*, engine::kKeyActionCount> keyButtons{};
        std::array<engine::Text*, engine::kKeyActionCount> keyLabels{};
        engine::Text* keysHint = nullptr;
        engine::Button* defaultKeysButton = nullptr;
        engine::Button* keysBackButton = nullptr;

        /// The placement screen, `joystickMenu`, and its widgets.
        engine::GameObject* joystickMenu = nullptr;
        /// The dragged circle, `innerCirlce`; its press and release start and end the drag.
        engine::Button* circle = nullptr;
        engine::Button* saveButton = nullptr;
        engine::Button* resetButton = nullptr;
        engine::Button* backButton = nullptr;

        /// The music object: a root of its own with the looping track on the music bus and the
        /// music player, which keeps the first such object of the program alive.
        engine::GameObject* musicTrack = nullptr;
    };

    /// Builds the settings panel under startMenu, the placement screen at the end of canvas and
    /// the music object.
    static Widgets Build(engine::Scene& scene, engine::GameObject& canvas,
                         engine::GameObject& startMenu, const SceneSounds& sounds);
};

}  // namespace game
