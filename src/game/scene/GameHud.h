#pragma once

#include <array>

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace game {

/// The in-game display, shown by the start button: the life bar with three hearts (top left), the
/// home and help buttons (top right), the three task panels with their counters (top centre, one
/// shown at a time) and the countdown below them. Panels, life bar and buttons carry animators
/// (see PanelAnimations) and stay invisible until their appear states play; the countdown's object
/// starts inactive and is shown by the switch to the enemy task. Under them all lies the arrow that
/// points toward the next goal off screen.
class GameHud {
public:
    /// The widgets the game's behaviours are given; all owned by the scene.
    struct Widgets {
        /// `InGameMenu`, inactive until the start button.
        engine::GameObject* root = nullptr;
        engine::GameObject* lifeBar = nullptr;
        /// `Herzen_1` (left) to `Herzen_3` (right) at indices 0 to 2.
        std::array<engine::GameObject*, 3> hearts{};
        engine::GameObject* rainbowglasTask = nullptr;
        engine::Text* rainbowglasTaskText = nullptr;
        engine::GameObject* enemyKillTask = nullptr;
        engine::Text* enemyKillTaskText = nullptr;
        engine::GameObject* dogFeedTask = nullptr;
        engine::Text* dogFeedTaskText = nullptr;
        /// The countdown label; its object carries the panel picture and the animator.
        engine::Text* timer = nullptr;
        engine::Button* homeButton = nullptr;
        engine::Button* helpButton = nullptr;
        /// The arrow toward the next goal off screen (GoalPointer), under the panels.
        engine::GameObject* goalPointer = nullptr;
    };

    /// Builds the display, inactive, under the canvas object.
    static Widgets Build(engine::Scene& scene, engine::GameObject& canvas);
};

}  // namespace game
