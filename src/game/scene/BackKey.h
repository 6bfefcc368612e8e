#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class JoystickMenu;
class ResetLevelDialog;
class KeysMenu;
class Settings;

/// Escape on a desktop, and a phone's Back button, as a player expects them to act on the pause
/// screens:
/// - over the joystick placement screen it goes back as its back button does, and over the
///   settings panel it closes the panel as its back button does, and over the start menu's
///   question before a level reset it answers no;
/// - during a run, with no screen open over it, the key opens the home dialog, as the home button
///   does (only while that button is shown, so not while the help screen has hidden it);
/// - while the home dialog is open it answers no, and while the help screen is open it closes it;
/// - on the start menu, and while the game-over, continue or level-up menu covers the run, it does
///   nothing: those screens have their own way on, and closing the window quits. (The one text
///   field, the level entry, is on the start menu, so Escape ending its editing does nothing
///   more.)
/// It also tells the interface's key navigation whether the arrow keys pick buttons (on the start
/// menu and every screen over the run) or steer the hero (the run in play).
/// Reaches the dialogs through the game manager's `instance`.
class BackKey : public engine::Behaviour {
public:
    /// Screens that cover the run and keep the key from opening the home dialog (scene
    /// references).
    std::vector<engine::GameObject*> coveringScreens;
    /// The settings panel's and the placement screen's behaviours (scene references).
    Settings* settings = nullptr;
    JoystickMenu* placement = nullptr;
    /// The keys screen's behaviour (scene reference); its own wait for a key takes Escape.
    KeysMenu* keys = nullptr;
    /// The start menu's question before a level reset (scene reference).
    ResetLevelDialog* resetLevel = nullptr;

protected:
    void Update() override;

private:
    bool RunInPlay() const;
};

}  // namespace game
