#pragma once

#include <array>

namespace engine {
class Button;
class GameObject;
class InputField;
class Scene;
class Text;
}  // namespace engine

namespace game {

/// The start menu, shown over the freshly generated level until the start button is pressed: the
/// title, the prestige tier's box with the level on its plaque, the level plaque, the big start
/// button, the settings, sound and music buttons, the level-entry field with its set and reset
/// buttons, and the question the reset asks.
class StartMenu {
public:
    /// Number of prestige tiers, one box each.
    static constexpr int kTiers = 17;

    /// The widgets the game's behaviours are given; all owned by the scene.
    struct Widgets {
        engine::GameObject* root = nullptr;
        engine::Button* startButton = nullptr;
        engine::Button* settingsButton = nullptr;
        /// The level number on the plaque.
        engine::Text* prestigeLevelText = nullptr;
        /// Box of tier t at index t − 1, each with its level label as child 0; all inactive.
        std::array<engine::GameObject*, kTiers> prestigeBoxes{};
        /// Buttons shown while sound (music) is on and while it is off; the off ones inactive.
        engine::Button* soundOnButton = nullptr;
        engine::Button* soundOffButton = nullptr;
        engine::Button* musicOnButton = nullptr;
        engine::Button* musicOffButton = nullptr;
        /// The level-entry field (digits and a leading minus) and its two buttons.
        engine::InputField* levelSetter = nullptr;
        engine::Button* setLevelButton = nullptr;
        engine::Button* resetLevelButton = nullptr;
        /// The reset's question, "Start again from level 1?", hidden at load, and its answers.
        engine::GameObject* resetLevelMenu = nullptr;
        engine::Button* resetYesButton = nullptr;
        engine::Button* resetNoButton = nullptr;
    };

    /// Builds the menu, active, under the canvas object; level is the scene's level number, shown
    /// on the plaque and in every box until the level system writes the stored one.
    static Widgets Build(engine::Scene& scene, engine::GameObject& canvas, int level);
};

}  // namespace game
