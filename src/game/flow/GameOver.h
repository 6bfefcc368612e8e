#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

namespace game {

/// The game-over screen's behaviour: the revive countdown and the way back to the start menu.
///
/// It sits on the game-over menu, so it starts (and its countdown begins from `startTime`) when
/// the menu first appears, and acts only while the manager's `gameLost` is set. While a revive is
/// still possible the bar runs from 1 down to 0; when it reaches 0, or the player declines with
/// "No thanks", the game goes back to the start menu at once (through an interstitial when one is
/// due). A loss with the revive already spent hides the offer and goes back 2 s later. The way
/// back is started exactly once.
class GameOver : public engine::Behaviour {
public:
    /// A revive is still possible in this scene life: set on this behaviour's start, cleared when
    /// the revive time is up, the offer is declined, or a revive is chosen. Class-wide: survives
    /// scene loads.
    static bool revivePosibility;

    /// Length of the revive countdown in seconds (scene value, positive).
    float startTime = 0.0f;
    /// The revive countdown bar, 1 at the start and 0 at the end (scene widget).
    engine::Slider* slider = nullptr;
    /// The revive button of the game-over menu (scene object).
    engine::GameObject* reviveButton = nullptr;
    /// The "No thanks" button, which declines the revive at once (scene object).
    engine::GameObject* noThanksButton = nullptr;

    /// "No thanks": does at once what the end of the revive countdown does. Ignored once the way
    /// back has been started or while the run is not lost.
    void OnNoThanksButtonClick();

    /// Seconds of revive time left.
    float TimeLeft() const { return timer; }
    /// True once the way back to the start menu has been started.
    bool Done() const { return done; }

protected:
    /// timer := startTime; a revive is possible again.
    void OnStart() override;
    /// The revive countdown, or the way back once no revive is possible.
    void Update() override;

private:
    /// The revive time is up or declined: hides the offer and goes back to the start at once.
    void GiveUpRevive();
    /// A loss without revive: hides the offer, waits 2 s, then goes back to the start.
    engine::Sequence BackToStartMenu();
    /// Sets object inactive when it is there.
    static void Hide(engine::GameObject* object);
    /// Hides the revive button, the no-thanks button and the bar.
    void HideOffer();

    float timer = 0.0f;
    bool done = false;
};

}  // namespace game
