#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class InputField;
class Preferences;
}  // namespace engine

namespace game {

class FieldInfo;
class Player;
struct RunEvent;
class TheTerrain;

/// The one shared game-state object of the scene, reached through `instance` of the run state
/// (GameManager::Of). It reads and writes the run's flags on the RunState, turns the requests other
/// behaviours raise into sounds on its next frame, carries the handlers of the pause dialogs and of
/// the two level-entry tools, and the grid searches.
///
/// It sits on the interface object with UserInterface, LevelSystem and an AudioSource; all of its
/// sounds play as one-shots through that source, on the effects bus that the sound switch closes.
/// Scene references are plain pointers to objects that live as long as the scene; the bone, which
/// is spawned and picked up during a run, is a template.
///
/// The searches work on the terrain's grid (`terrain->allFieldInfos`) and keep their working values
/// in the fields, so they must never interleave; each runs to its end within the call.
class GameManager : public engine::Behaviour, public RunManager {
public:
    /// The manager of the current scene (`instance` of its RunState), or null while there is none.
    static GameManager* Of(const engine::Scene& scene);

    /// The run state this manager reads and writes the run's flags on (`gameStarted`, `gameWon`,
    /// `gameLost`, `boneDropped`, `itemCollected`); there from the manager's creation on.
    RunState& Run() const { return *run_; }

    /// The level terrain, found on creation; the searches use its grid.
    TheTerrain* terrain = nullptr;
    /// The hero (the scene's first Player), found on creation; its life and task flags are read
    /// every frame.
    Player* playerScript = nullptr;
    /// The field of the enemy whose death completed the count; set by that enemy, cleared when the
    /// bone drops.
    FieldInfo* fieldOfLastEnemyKilled = nullptr;
    /// The bone the last enemy drops (scene template); its sprite is on its child 0.
    engine::Template bone;
    /// The sword's flash when a level without glasses arms the hero at the start (scene
    /// template).
    engine::Template SwordAchievedEffect;
    /// The interface on this manager's object, found on creation.
    RunScreens* UI = nullptr;
    /// The game-over sequence has been started; cleared by a revive.
    bool gameOverMenuActivated = false;
    /// Outer and inner circle of the fixed joystick (scene objects).
    engine::GameObject* fJSoC = nullptr;
    engine::GameObject* fJSiC = nullptr;
    /// The dialog asking whether to leave the run for the start menu (scene object).
    engine::GameObject* backToHomeMenu = nullptr;
    /// The in-game help button (scene object); hidden while the home dialog is open.
    engine::GameObject* helpButton = nullptr;
    /// The help screen (scene object).
    engine::GameObject* helpMenu = nullptr;
    /// The in-game home button (scene object); hidden while the help screen is open.
    engine::GameObject* BackToHomeMenuButton = nullptr;
    /// Several-threat flight: stop at this distance cost from the start (scene value).
    int fleeingPathFromMoreThanOneEnemySize = 0;
    /// One-threat flight: stop at this distance cost from the threat (scene value).
    int fleeingPathSize = 0;
    /// Path cost of a straight step.
    static constexpr int moveStraightCost = FieldSearch::kMoveStraightCost;
    /// Path cost of a diagonal step.
    static constexpr int moveDiagonalCost = FieldSearch::kMoveDiagonalCost;
    /// Played once per scene when the hero's life first reaches 0; the countdown's end plays it too
    /// (scene clip).
    std::shared_ptr<const engine::AudioClip> dieSound;
    /// The audio source on this manager's object, found on creation; the countdown uses it too.
    engine::AudioSource* audioSource = nullptr;
    /// Sound of a collected glass or bone (scene clip).
    std::shared_ptr<const engine::AudioClip> itemCollectedSound;
    /// Request to play the task-completed sound; raised by the task switches and by the dog when
    /// fed. Cleared on the next frame, played or not.
    bool taskCompleted = false;
    /// Sound of a completed task (scene clip).
    std::shared_ptr<const engine::AudioClip> taskCompletedSound;
    /// Sound of a won run (scene clip).
    std::shared_ptr<const engine::AudioClip> winningSound;
    /// The level-entry field read by SetLevel (scene widget).
    engine::InputField* levelSetter = nullptr;
    /// The settings screen (scene reference); the revive reads its joystick choice.
    RunSettings* settings = nullptr;
    /// Played when the game-over menu appears, and when the revived hero is back (scene clips).
    std::shared_ptr<const engine::AudioClip> gameOverSound;
    std::shared_ptr<const engine::AudioClip> reviveSound;

    /// Revive button (together with the rewarded video's show): clears the loss so the revive
    /// countdown stops, spends the revive, hides the game-over menu and its offer, holds the run's
    /// countdown until the hero is back, and after a countdown loss sets it to half the
    /// interface's startTime. Ignored while no revive is possible.
    void OnReviveButtonClicked();
    /// Continue button: hides the continue menu; 0.5 s later the hero is back with three hearts,
    /// the chosen joystick shows again and the countdown runs on if it ran or ended the run.
    void OnContinueButtonClick();

    /// Home button: pauses (time scale 0), opens the home dialog and hides the help button.
    void OnHomeButtonClick();
    /// Home dialog, yes: loads scene 0 at the end of the frame; the new manager resets the time
    /// scale.
    void BackToHomeMenuYes();
    /// Home dialog, no: resumes (time scale 1), closes the dialog and shows the help button.
    void BackToHomeMenuNo();
    /// Help button: pauses (time scale 0), opens the help screen and hides the home button.
    void OnHelpButtonClick();
    /// Help screen closed: resumes (time scale 1), closes it and shows the home button.
    void OnHelpButtonDeselect();
    /// Level tool: sets a stored "currLevel" back to 1; stores nothing when there is none. No save,
    /// no reload.
    void Destroyyyyy();
    /// Level tool: reads `levelSetter`'s text as a whole number (32-bit, optional sign, blanks
    /// around allowed). Anything else stops here (nothing stored, no reload). A value above 0 is
    /// stored as "currLevel" (no save); then scene 0 is loaded at the end of the frame.
    void SetLevel();

    /// Searches a shortest route from start to target. On success fills finalPath (first step
    /// first, ending with target, without start), logs "final path found" and returns true;
    /// otherwise logs "Final Path not found", returns false and leaves finalPath as it was (also
    /// when a field is null or the terrain has no grid).
    bool FindPath(FieldInfo* start, FieldInfo* target, std::vector<FieldInfo*>& finalPath) override;
    /// A new route away from one threat, ending at the first expanded field at least
    /// `fleeingPathSize` from it (or where the reachable fields ran out); logs its length. Empty
    /// when either field is null.
    std::vector<FieldInfo*> FindFleeingPath(FieldInfo* a_startFieldOfFleeingObject,
                                            FieldInfo* b_currFieldOfObjectToBeFledFrom) override;
    /// A new route away from every threat field (in list order, duplicates counting twice),
    /// ending at the first expanded field at least `fleeingPathFromMoreThanOneEnemySize` from the
    /// start; logs its length. Empty when the start or any threat is null.
    std::vector<FieldInfo*> FindFleeingPath(
        FieldInfo* a_startFieldOfFleeingObject,
        const std::vector<FieldInfo*>& listWithCurrFieldsOfEnemysToFleeFrom) override;

    /// 10 × |dx − dy| + 14 × min(dx, dy) for the column and row differences of a and b.
    int CalculateDistanceCost(const FieldInfo* a, const FieldInfo* b) const;

    // The single steps of the plain open-list search (SearchSteps, on the terrain's grid), public
    // for callers that compose a search of their own. They read and write the fields' values as
    // they stand: such a caller first sets every field's gCost to the largest int and its parent
    // to none. FindPath and FindFleeingPath do not need them. Without a grid the evaluations do
    // nothing.

    /// Updates each free, unexpanded neighbour of fieldToSearch that the route through it improves
    /// (hCost = distance to target), appending new ones to openList.
    void EvaluateNeighborsOfFieldToCheck(FieldInfo* fieldToSearch,
                                         std::vector<FieldInfo*>& openList,
                                         std::unordered_set<FieldInfo*>& closedList,
                                         FieldInfo* target);
    /// As EvaluateNeighborsOfFieldToCheck with hCost = the summed distance to every field of
    /// listWithFieldsToBeFledFrom less the route's cost.
    void EvaluateNeighboursOfFieldToEvaluate(
        FieldInfo* fieldToSearch, std::vector<FieldInfo*>& openList,
        std::unordered_set<FieldInfo*>& closedList,
        const std::vector<FieldInfo*>& listWithFieldsToBeFledFrom);
    /// The first field of the non-empty list with the lowest gCost + hCost.
    FieldInfo* SearchFieldWithLowestFAndNearestTargetInOpenList(
        const std::vector<FieldInfo*>& list) const;
    /// The first field of the non-empty list with the highest hCost.
    FieldInfo* SearchFieldWithHighestH(const std::vector<FieldInfo*>& list) const;
    /// Refills finalPath with the parents from targetField back to startField (exclusive),
    /// reversed; returns finalPath.
    std::vector<FieldInfo*>& CreateFinalPath(std::vector<FieldInfo*>& finalPath,
                                             FieldInfo* startField, FieldInfo* targetField) const;
    /// As CreateFinalPath, ending at lastField.
    std::vector<FieldInfo*>& CreateFleeingPath(std::vector<FieldInfo*>& finalPath,
                                               FieldInfo* startField, FieldInfo* lastField) const;

    /// The weight of a blow: the game all but stops for realSeconds of real time, then runs on.
    /// Only from full speed, so it never starts inside a pause; a pause opened meanwhile keeps
    /// its own time scale when the hit-stop ends.
    void HitStop(float realSeconds) override;
    /// `terrain`.
    TheTerrain* Terrain() const override { return terrain; }
    /// Time scale during a hit-stop.
    static constexpr float kHitStopScale = 0.05f;

protected:
    /// Time scale 1, `instance`, then the terrain, the hero, the interface and the audio source;
    /// starts reading the scene's RunEvents.
    void OnCreate() override;
    void OnDestroy() override;
    /// The end of a hit-stop, then the every-frame rules, in order: task sound, item sound, die
    /// sound, bone drop, switch to the enemy task, game over, winning sound. A task with nothing
    /// placed for it counts as done before the bone drop.
    void Update() override;

private:
    /// What the actors report: a glass taken asks for the item sound, the last enemy's death
    /// leaves its field for the bone, the dog fed wins the run and asks for the task sound, the
    /// countdown's end plays the die sound.
    void OnRunEvent(const RunEvent& event);
    /// Hides the fixed joystick, then 0.5 s later shows the game-over menu.
    engine::Sequence SetActiveGameOverMenu();
    /// 0.5 s after continue: hero, hearts, joystick, the enemies' revive reaction, countdown.
    engine::Sequence ActivateEverything();
    /// Shows the joystick the settings chose; the fixed one with its knob centred on its ring.
    void ShowChosenJoystick();
    /// True when the fixed joystick is the one in use.
    bool FixedStickChosen() const;
    /// Glass task done, enemy task begins: the glass panel goes, the enemy panel comes with the
    /// kills so far, and 1.7 s after the start the countdown runs and the bone may drop.
    engine::Sequence ExchangeTaskToEnemyKillTask();
    /// Enemy task done, dog task begins: the countdown stops, the enemy panel and the countdown go
    /// and the dog panel comes, 1.2 s in all.
    engine::Sequence ExchangeTaskToDogFeedTask();
    /// A level whose rules could not be met may have placed no glass or no enemy of those it
    /// asked for: that task is then done from the start of the run, so the run can still be won.
    void CompleteTasksWithNothingPlaced();
    /// Drops the bone on the field of the last enemy killed, or on the hero's field when that one
    /// is unknown or holds an obstacle (the enemy died in its margin), and starts the switch.
    void DropBone();
    /// Plays clip once through audioSource, overlapping what it plays.
    void PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip);
    /// Sets the time scale, shows or hides the dialog and the button of the other dialog.
    void SetPause(bool paused, engine::GameObject* dialog, engine::GameObject* otherButton);
    /// The scene's preference store; null (reported once) when the host gave none.
    engine::Preferences* PreferenceStore();

    const FieldSearch::Grid* Grid() const;

    /// The switch to the enemy task has been started.
    bool TaskExchangedToEnemyKillTask = false;
    /// The die sound has been played in this scene.
    bool dieSoundPlayed = false;
    /// The winning sound has been played.
    bool winningSoundPlayed = false;
    /// The enemy task is under way, so the bone may drop.
    bool switchToDogFeedingTask = false;
    /// A missing preference store has been reported.
    bool warnedNoPreferences_ = false;
    /// Real time (the clock's unscaled seconds) at which the hit-stop ends; negative for none.
    double hitStopEnd_ = -1.0;

    FieldSearch search_;
    /// The run state, taken on creation; it outlives every manager.
    RunState* run_ = nullptr;
};

}  // namespace game
