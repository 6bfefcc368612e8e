#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

/// The question the start menu's reset button asks before the level goes back to 1. "Yes" resets
/// the stored level through the game manager's `Destroyyyyy` and starts the start menu afresh,
/// so the level text, the prestige box and the level built behind the menu are those of level 1
/// at once, and the next win is the win of level 1. "No" (or Escape) closes the question and
/// leaves everything as it was.
class ResetLevelDialog : public engine::Behaviour {
public:
    /// The question itself, over the whole start menu; hidden at load (scene reference).
    engine::GameObject* dialog = nullptr;

    /// Handler of the start menu's reset button: shows the question.
    void OnResetLevelButtonClick();
    /// Resets the stored level to 1 (when one is stored) and loads the scene again.
    void ResetLevelYes();
    /// Closes the question; nothing is stored.
    void ResetLevelNo();
    /// True while the question is on the screen.
    bool Asking() const;
};

}  // namespace game
