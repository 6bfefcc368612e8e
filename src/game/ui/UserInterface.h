#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Player;
class RunEvents;
class TheTerrain;
struct RunEvent;

/// The screens and the heads-up display: start menu, in-game display (task panels, life bar with
/// three hearts, countdown, home and help buttons), game-over, continue and level-up menus, and
/// the sound and music buttons. It runs the run's countdown and ends the run when it reaches zero,
/// and shows what the actors report through the scene's RunEvents (hearts lost, the last one
/// ending the run too; glasses taken; enemies killed; the dog fed).
///
/// It sits on the interface object with GameManager, LevelSystem and an AudioSource, and reaches
/// the manager through `GameManager::Of`. Widget and screen references are plain pointers set
/// by the scene to objects that live as long as the scene; most of them are switched by other
/// behaviours.
///
/// The countdown takes the level's time at start from the level the run plays (LevelSystem::
/// LevelTime), whichever of the two behaviours starts first.
class UserInterface : public engine::Behaviour, public RunHud, public RunScreens {
public:
    /// The level terrain, found on start: the start texts' counts and the level's time.
    TheTerrain* terrain = nullptr;
    /// The hero, found on start.
    Player* player = nullptr;
    /// Level number on the start menu.
    engine::Text* prestigeLevelText = nullptr;
    /// The start menu: active at load, hidden by the start button.
    engine::GameObject* StartMenu = nullptr;
    /// The in-game display: inactive at load, shown by the start button.
    engine::GameObject* InGameMenu = nullptr;
    /// The game-over menu.
    engine::GameObject* GameOverMenu = nullptr;
    /// The level-up menu, shown by the dog when fed.
    engine::GameObject* LevelUpMenu = nullptr;
    /// The life bar, with an animator ("LifeBarAppear", "LifeBarBreathe").
    engine::GameObject* LifeBar = nullptr;
    /// The three hearts of the life bar, hidden one by one by hits.
    engine::GameObject* Herzen_3 = nullptr;
    engine::GameObject* Herzen_2 = nullptr;
    engine::GameObject* Herzen_1 = nullptr;
    /// Glass task panel (with an animator) and its counter.
    engine::GameObject* RainbowglasTask = nullptr;
    engine::Text* RainbowglasTaskText = nullptr;
    /// Enemy task panel (with an animator) and its counter.
    engine::GameObject* EnemyKillTask = nullptr;
    engine::Text* EnemyKillTaskText = nullptr;
    /// Dog task panel (with an animator) and its counter.
    engine::GameObject* DogFeedTask = nullptr;
    engine::Text* DogFeedTaskText = nullptr;
    /// The countdown display; its object carries an animator ("TimerStart", "TimerEnd", ...).
    engine::Text* Timer = nullptr;
    /// Seconds shown on start and halved by a revive after a countdown loss (scene value).
    float startTime = 0.0f;
    /// Smoke shown for 2 s where the hero vanishes when the run is lost (scene template).
    engine::Template puff;
    /// The prestige tier boxes of the start menu, entry tier − 1 (17 in all).
    std::vector<engine::GameObject*> PrestigeBox;
    /// The buttons shown while sound is on and off, and while music is on and off.
    engine::GameObject* SoundOnButton = nullptr;
    engine::GameObject* SoundOffButton = nullptr;
    engine::GameObject* MusicOnButton = nullptr;
    engine::GameObject* MusicOffButton = nullptr;
    /// This scene's music object, carrying the music's audio source. Held by handle: after the
    /// first load this scene's copy removes itself in the first frame, and only the surviving
    /// player (BackgroundTrack) is then given volumes.
    engine::Handle<engine::GameObject> BackGroundTrack;
    /// The in-game home and help buttons, each with an animator.
    engine::GameObject* HomeButton = nullptr;
    engine::GameObject* HelpButton = nullptr;
    /// The continue menu shown after a rewarded video.
    engine::GameObject* ContinuMenu = nullptr;
    /// The revive button of the game-over menu.
    engine::GameObject* reviveButton = nullptr;
    /// Picture of the revive countdown bar.
    engine::Image* sliderImage = nullptr;
    /// Music volumes for music on and off (the int's value as a volume: 1 full, 0 silent).
    int musicOn = 0;
    int musicOff = 0;

    /// Start button (through IntAd): writes "0 / " and the placed glass and enemy counts into the
    /// task counters, then plays the appear states of the glass panel, the life bar and the home
    /// and help buttons. Needs the terrain, so only after start.
    void OnStartGame();

    /// Sound button shown while the sound is on: turns it off. Stores "Sound" 0 (saved at the next
    /// save), swaps the buttons, turns the run state's switch off and stops every effect playing
    /// now, so no loop (the hero's steps) goes on with the sound off.
    void OnSoundOnButtonClick();
    /// Sound button shown while the sound is off: turns it on ("Sound" 1, buttons, the run state's
    /// switch).
    void OnSoundOffButtonClick();
    /// Music button shown while the music is on: "Music" 0, swaps the buttons and gives the
    /// surviving music player the volume `musicOff`; the track plays on.
    void OnMusicOnButtonClick();
    /// Music button shown while the music is off: "Music" 1, buttons, volume `musicOn`.
    void OnMusicOffButtonClick();

    /// The countdown's seconds as shown: rounded to the nearest whole number, halves to the even
    /// one (44.5 reads 44, 45.5 reads 46), in plain decimal.
    static std::string TimerSeconds(float seconds);
    /// The countdown's text for seconds in the scene's language ("Timer: 44" in English).
    static std::string TimerText(engine::Scene& scene, float seconds);

    /// The run state that holds the countdown this interface runs and shows (`timer`,
    /// `timerActivated`, `countdownHeld`, `ended`).
    RunState& Run() const { return RunState::Of(GetScene()); }

    /// `DogFeedTaskText`, for the dog.
    engine::Text* DogFeedCounter() const override { return DogFeedTaskText; }
    /// `LevelUpMenu`, for the dog.
    engine::GameObject* LevelUpMenuObject() const override { return LevelUpMenu; }

    // The run's screens, switched by the manager and the level system (RunScreens).
    void ShowLevelNumber(int level) override;
    void ShowPrestigeBox(int prestigeLevel, int level) override;
    void ShowSoundSwitch(bool on) override;
    void ShowMusicSwitch(bool on) override;
    bool ShowGameOverMenu() override;
    void HideGameOverMenu() override;
    void HideContinueMenu() override;
    void ShowHearts() override;
    float LevelStartTime() const override { return startTime; }
    void ShowCountdown() override;
    void GlassTaskGoes() override;
    void EnemyTaskComes(std::optional<int> killed, int placed) override;
    void CountdownComes() override;
    void CountdownStops() override;
    void EnemyTaskGoes() override;
    void HideEnemyTask() override;
    void DogTaskComes() override;

protected:
    /// Becomes the scene's RunHud, which the dog writes on.
    void OnCreate() override;
    /// Leaves the scene's RunHud when it is the one there.
    void OnDestroy() override;
    /// Finds the terrain and the hero, takes the level's time, writes startTime into `Timer` and
    /// starts reading the scene's RunEvents (a scene without them shows no lost hearts).
    void OnStart() override;
    /// The countdown: counts down while `timerActivated` and ends the run once at 0 or below,
    /// also while stopped, reporting the end to the run events (the manager's die sound).
    void Update() override;

private:
    /// Plays state on the animator of object when the object is shown; warns of a missing one.
    void PlayIfShown(engine::GameObject* object, const char* state);
    /// The countdown's end of the run: stops the countdown, plays "TimerEnd", then LoseRun.
    void SetActiveGameOverMenu();
    /// The run is lost, however: puffs the hero away, hides the floating joystick and marks the
    /// run lost on the manager.
    void LoseRun();
    /// What the actors report: a lost heart, a glass taken, an enemy killed, the dog fed.
    void OnRunEvent(const RunEvent& event);
    /// The life bar breathes and the heart goes; the last one loses the run.
    void ShowHeartLost(int heartsLeft);
    /// A task counter reads "count / total" and its panel breathes.
    void ShowCount(engine::Text* text, engine::GameObject* panel, const char* state,
                   const RunEvent& event);
    /// Plays state on the animator of object when it is shown and has one; silent otherwise.
    void PlayShownQuietly(engine::GameObject* object, const char* state);
    /// timer := the terrain's StartTime.
    void TakeLevelTime();
    /// The sound switch: the stored key, the two buttons and the run state's switch.
    void SetSound(bool on);
    /// The music switch: the stored key, the two buttons and the surviving player's volume.
    void SetMusic(bool on);
    /// Plays state on the animator of object, when both are there.
    void PlayState(engine::GameObject* object, const std::string& state);

    /// The scene's run events, found on start; none in a scene without them.
    RunEvents* events_ = nullptr;
};

}  // namespace game
