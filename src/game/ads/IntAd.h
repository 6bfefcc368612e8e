#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class UserInterface;

/// The interstitial advert's controller, which also carries the start button's handler.
class IntAd : public engine::Behaviour {
public:
    /// The interface whose screens the start button switches (scene reference).
    UserInterface* UI = nullptr;

    /// Start button: marks the run started on the game manager, hides the start menu, shows the
    /// in-game display, fills the task counters through `UI->OnStartGame()` and logs "NO ad".
    /// A missing manager or interface skips only the steps that need it.
    void OnStartButtonClick();
};

}  // namespace game
