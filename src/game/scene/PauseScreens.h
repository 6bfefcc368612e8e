#pragma once

namespace engine {
class Text;
class Button;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

/// The two screens that pause a run: the home dialog, which asks whether to leave the run for the
/// start menu, and the help screen, which explains the game. Both cover the screen with a dark
/// backdrop that keeps touches from the display beneath and pop open whenever they are shown.
class PauseScreens {
public:
    /// The widgets the game's behaviours are given; all owned by the scene.
    struct Widgets {
        /// `backToHomeMenu`, inactive until the home button.
        engine::GameObject* homeDialog = nullptr;
        engine::Button* yesButton = nullptr;
        engine::Button* noButton = nullptr;
        /// `helpMenu`, inactive until the help button.
        engine::GameObject* helpMenu = nullptr;
        engine::Button* closeHelpButton = nullptr;
        /// The help's line about the keys, which names the player's bound keys.
        engine::Text* helpKeys = nullptr;
        /// The help screen's backdrop: a tap beside the panel closes the screen too.
        engine::Button* helpBackdropButton = nullptr;
    };

    /// Builds both screens, inactive, under the canvas object.
    static Widgets Build(engine::Scene& scene, engine::GameObject& canvas);
};

}  // namespace game
