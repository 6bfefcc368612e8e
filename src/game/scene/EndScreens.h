#pragma once

#include <array>

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Slider;
class Text;
}  // namespace engine

namespace game {

/// The screens that end a run or hold it up: the game-over menu with its revive button and revive
/// countdown bar, the continue menu shown after a revive video, and the level-up menu with one
/// preview box per prestige tier. All start inactive.
class EndScreens {
public:
    /// Number of prestige tiers, one preview each.
    static constexpr int kTiers = 17;
    /// The game-over menu's emblem after a loss of hearts and after the countdown's end.
    static constexpr const char* kHeartsEmblem = "ui/end_broken_heart";
    static constexpr const char* kTimeEmblem = "ui/icon_clock";

    /// The widgets the game's behaviours are given; all owned by the scene.
    struct Widgets {
        /// `GameOverMenu` and its title.
        engine::GameObject* gameOverMenu = nullptr;
        engine::Text* gameOverTitle = nullptr;
        /// The picture of the loss's cause beside the offer.
        engine::Image* emblem = nullptr;
        /// `reviveButton`.
        engine::Button* reviveButton = nullptr;
        /// The question on the revive button, asked by the loss's cause.
        engine::Text* offer = nullptr;
        /// The revive countdown bar (value 1 down to 0, not touchable) and its fill picture,
        /// `sliderImage`.
        engine::Slider* slider = nullptr;
        engine::Image* sliderImage = nullptr;
        /// Declines the revive at once; its label.
        engine::Button* noThanksButton = nullptr;
        engine::Text* noThanksLabel = nullptr;
        /// Why no revive is offered, in the offer's place; inactive until there is no offer.
        engine::Text* reviveInfo = nullptr;
        /// `ContinuMenu` and its button.
        engine::GameObject* continuMenu = nullptr;
        engine::Button* continueButton = nullptr;
        /// `LevelUpMenu` and `PrestigePreview`, entry tier − 1, all previews inactive.
        engine::GameObject* levelUpMenu = nullptr;
        std::array<engine::GameObject*, kTiers> prestigePreviews{};
        /// The new level's number on the level-up menu.
        engine::Text* newLevelText = nullptr;
        /// The rewarded video's outcome messages, over the level once the game-over menu is gone;
        /// empty until there is something to say.
        engine::Text* rewardedAdInfoText = nullptr;
    };

    /// Builds the three screens, inactive, under the canvas object.
    static Widgets Build(engine::Scene& scene, engine::GameObject& canvas);
};

}  // namespace game
