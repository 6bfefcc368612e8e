#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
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
///
/// The screen says why it is there: its title names what ended the run, and where no revive can
/// be offered a line says so instead of the offer (no video to watch, or the revive of this run
/// already used). The offer follows the revive button, which the rewarded video withdraws when
/// it cannot be had; without it the countdown runs on unseen, with no empty bar left on screen.
class GameOver : public engine::Behaviour {
public:
    // The texts' keys in the scene's text table.
    /// Titles by what ended the run: the hearts, or the countdown.
    static constexpr const char* kOutOfHearts = "gameOver.outOfHearts";
    static constexpr const char* kTimeUp = "gameOver.timeUp";
    /// The offer's question by what ended the run.
    static constexpr const char* kOfferHearts = "gameOver.offerHearts";
    static constexpr const char* kOfferTime = "gameOver.offerTime";
    /// The line in place of the offer when the video cannot be had, and on a loss after the
    /// revive.
    static constexpr const char* kNoVideo = "gameOver.noVideo";
    static constexpr const char* kReviveUsed = "gameOver.reviveUsed";
    /// The no-thanks button's label with an offer to decline, and without one (the line is then
    /// all there is to answer).
    static constexpr const char* kNoThanks = "gameOver.noThanks";
    static constexpr const char* kOk = "gameOver.ok";

    // Whether a revive is still possible in this scene life is `revivePosibility` of the run
    // state: set on this behaviour's start, cleared when the revive time is up, the offer is
    // declined, or a revive is chosen.

    /// Length of the revive countdown in seconds (scene value, positive).
    float startTime = 0.0f;
    /// The revive countdown bar, 1 at the start and 0 at the end (scene widget).
    engine::Slider* slider = nullptr;
    /// The revive button of the game-over menu (scene object).
    engine::GameObject* reviveButton = nullptr;
    /// The "No thanks" button, which declines the revive at once (scene object).
    engine::GameObject* noThanksButton = nullptr;
    /// The menu's title, written each time the menu shows (scene widget; optional).
    engine::Text* title = nullptr;
    /// The revive button's question (scene widget; optional).
    engine::Text* offer = nullptr;
    /// The picture beside the offer, showing the cause: heartsSprite or timeSprite (scene widget
    /// and sprite names; optional).
    engine::Image* emblem = nullptr;
    std::string heartsSprite;
    std::string timeSprite;
    /// The line said when no revive can be offered; its object is shown only then (scene widget;
    /// optional).
    engine::Text* reviveInfo = nullptr;
    /// The no-thanks button's label (scene widget; optional).
    engine::Text* noThanksLabel = nullptr;

    /// "No thanks": does at once what the end of the revive countdown does. Ignored once the way
    /// back has been started or while the run is not lost.
    void OnNoThanksButtonClick();

    /// Seconds of revive time left.
    float TimeLeft() const { return timer; }
    /// True once the way back to the start menu has been started.
    bool Done() const { return done; }

protected:
    /// The menu has just been shown: the title by the cause of the loss, then the offer or the
    /// line saying why there is none, so the first frame drawn is already right.
    void OnEnable() override;
    /// timer := startTime; a revive is possible again.
    void OnStart() override;
    /// The revive countdown, or the way back once no revive is possible.
    void Update() override;

private:
    /// The revive time is up or declined: hides the offer and goes back to the start at once.
    void GiveUpRevive();
    /// A loss without revive: hides the offer, waits 2 s, then goes back to the start.
    engine::Sequence BackToStartMenu();
    /// Hides the revive button, the no-thanks button and the bar.
    void HideOffer();
    /// Shows the offer (bar and "No thanks"), or the line saying why there is none.
    void ShowOffer();
    /// True when the revive of this scene life has been used: the menu is shown for a second
    /// loss.
    bool ReviveUsed() const;

    float timer = 0.0f;
    bool done = false;
};

}  // namespace game
