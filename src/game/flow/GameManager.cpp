#include "game/flow/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/OnPlayerEntry.h"
#include "game/actors/Player.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameOver.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/pathfinding/NeighbourOrder.h"
#include "game/run/RunState.h"
#include "game/pathfinding/SearchSteps.h"
#include "game/run/RunEvents.h"
#include "game/run/StoredPreferences.h"
#include "game/run/Texts.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace game {
namespace {

constexpr float kGameOverMenuDelay = 0.5f;
constexpr float kReviveDelay = 0.5f;
// One life for each of the three hearts that ActivateEverything shows again.
constexpr int kRevivedLife = 3;

void SetActiveIfThere(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// A signed 32-bit decimal number with an optional sign and blanks around it, or none for any other
// text (empty, a sign alone, letters, a fraction, too large for 32 bits).
// A whole number in text (blanks around it allowed); outOfRange tells a number too large for an
// int from no number at all.
std::optional<int> ParseWholeNumber(std::string_view text, bool& outOfRange) {
    outOfRange = false;
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // A non-blank character exists at this point, so the backward search cannot fail. For "  12 "
    // the first hit is 2 and the last is 3, giving a length of 3 - 2 + 1 = 2 and the text "12".
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // from_chars takes a minus sign but no plus sign; a plus must be followed by a digit.
    if (text.front() == '+') {
        text.remove_prefix(1);
        // Without the digit test "+-5" would pass as -5, because from_chars accepts the minus left
        // over once the plus is gone.
        if (text.empty() || text.front() < '0' || text.front() > '9') {
            return std::nullopt;
        }
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing may succeed on a leading part only: "3.5" yields 3 and stops at the point, so the
    // whole text must have been used up.
    if (error != std::errc() || stop != end) {
        // On overflow from_chars still moves past all the digits. "99999999999" therefore ends at
        // end and counts as too large, while "99999999999x" does not and counts as no number.
        outOfRange = error == std::errc::result_out_of_range && stop == end;
        return std::nullopt;
    }
    return value;
}

}  // namespace

GameManager* GameManager::Of(const engine::Scene& scene) {
    const RunState* run = RunState::Find(scene);
    return run != nullptr ? static_cast<GameManager*>(run->instance) : nullptr;
}

void GameManager::OnCreate() {
    GetScene().Clock().SetTimeScale(1.0f);
    run_ = &RunState::Of(GetScene());
    run_->instance = this;
    terrain = GetScene().FindObjectOfType<TheTerrain>();
    playerScript = GetScene().FindObjectOfType<Player>();
    UI = Object().GetComponent<RunScreens>();
    audioSource = Object().GetComponent<engine::AudioSource>();
    if (RunEvents* events = GetScene().FindObjectOfType<RunEvents>(true)) {
        events->AddReader([this](const RunEvent& event) { OnRunEvent(event); });
    }
}

void GameManager::OnRunEvent(const RunEvent& event) {
    switch (event.kind) {
        case RunEventKind::GlassTaken:
            run_->itemCollected = true;
            break;
        case RunEventKind::EnemyKilled:
            if (event.field != nullptr) {
                fieldOfLastEnemyKilled = event.field;
            }
            break;
        case RunEventKind::DogFed:
            run_->gameWon = true;
            taskCompleted = true;
            break;
        case RunEventKind::TimeUp:
            // Every countdown loss, unlike the once-per-scene die sound of the hearts (rule 3).
            PlayOnce(dieSound);
            break;
        case RunEventKind::HeartLost:
            break;  // the interface's: the hearts and the end of the run
    }
}

void GameManager::OnDestroy() {
    // Found again rather than through run_: as the whole scene goes, the run state may go first.
    RunState* run = RunState::Find(GetScene());
    if (run != nullptr && run->instance == this) {
        run->instance = nullptr;
    }
}

void GameManager::Update() {
    engine::Time& clock = GetScene().Clock();
    if (hitStopEnd_ >= 0.0 && clock.UnscaledNow() >= hitStopEnd_) {
        hitStopEnd_ = -1.0;
        if (clock.TimeScale() == kHitStopScale) {
            clock.SetTimeScale(1.0f);
        }
    }
    // Rule 1: task sound. A request is cleared also when sound is off (the effects bus then starts
    // nothing), so that switching sound on later does not play old requests.
    if (taskCompleted) {
        PlayOnce(taskCompletedSound);
        taskCompleted = false;
    }
    // Rule 2: item sound.
    if (run_->itemCollected) {
        PlayOnce(itemCollectedSound);
        run_->itemCollected = false;
    }
    // Rule 3: die sound, once per scene (a second death after a revive stays silent here).
    if (!dieSoundPlayed && playerScript != nullptr && playerScript->Run().Life <= 0) {
        dieSoundPlayed = true;
        PlayOnce(dieSound);
    }
    CompleteTasksWithNothingPlaced();
    // Rule 4: bone drop, once, when the enemy task is under way and every enemy is dead.
    if (switchToDogFeedingTask && !run_->boneDropped && playerScript != nullptr &&
        playerScript->allEnemysKilled) {
        DropBone();
    }
    // Rule 5: switch to the enemy task, once, when every glass is collected.
    if (!TaskExchangedToEnemyKillTask && playerScript != nullptr &&
        playerScript->allRainbowGlassesCollected) {
        TaskExchangedToEnemyKillTask = true;
        StartSequence(ExchangeTaskToEnemyKillTask());
    }
    // Rule 6: game over, once per loss; a revive clears both flags, so a second loss starts it
    // again.
    if (!gameOverMenuActivated && run_->gameLost) {
        gameOverMenuActivated = true;
        StartSequence(SetActiveGameOverMenu());
    }

    // Rule 7: winning sound, once.
    if (run_->gameWon && !winningSoundPlayed) {
        winningSoundPlayed = true;
        PlayOnce(winningSound);
    }
}

engine::Sequence GameManager::SetActiveGameOverMenu() {
    if (fJSiC != nullptr && fJSiC->ActiveSelf()) {
        fJSiC->SetActive(false);
        SetActiveIfThere(fJSoC, false);
    }
    co_await engine::Wait(kGameOverMenuDelay);
    if (UI == nullptr || !UI->ShowGameOverMenu()) {
        GetScene().Logger().Error("the game manager has no game-over menu to show");
        co_return;
    }
    PlayOnce(gameOverSound);
}

void GameManager::OnReviveButtonClicked() {
    // The button is hidden once the revive is spent or given up; a stray second press (or one
    // during the way back) must not clear a loss that is already being ended.
    if (!run_->revivePosibility || !run_->gameLost) {
        return;
    }
    gameOverMenuActivated = false;
    run_->gameLost = false;
    // Each step on its own: a missing reference skips only what needs it.
    if (GameOver* gameOver = GetScene().FindObjectOfType<GameOver>()) {
        SetActiveIfThere(gameOver->reviveButton, false);
        SetActiveIfThere(gameOver->noThanksButton, false);
        if (gameOver->slider != nullptr) {
            gameOver->slider->Object().SetActive(false);
        }
    }
    run_->revivePosibility = false;
    if (UI == nullptr) {
        GetScene().Logger().Error("the game manager has no interface: the revive shows no menus");
        return;
    }
    UI->HideGameOverMenu();
    run_->countdownHeld = true;
    if (run_->diedThroughTimer) {
        run_->timer = UI->LevelStartTime() * 0.5f;
        run_->ended = false;
        UI->ShowCountdown();
    }
}

void GameManager::OnContinueButtonClick() {
    if (UI != nullptr) {
        UI->HideContinueMenu();
    }
    StartSequence(ActivateEverything());
}

engine::Sequence GameManager::ActivateEverything() {
    co_await engine::Wait(kReviveDelay);
    if (playerScript != nullptr) {
        playerScript->Object().SetActive(true);
        playerScript->Run().Life = kRevivedLife;
    } else {
        GetScene().Logger().Error("the game manager has no hero to revive");
    }
    if (UI != nullptr) {
        UI->ShowHearts();
    }
    ShowChosenJoystick();
    run_->playerRevived = true;
    if (UI != nullptr) {
        run_->countdownHeld = false;
        if (run_->diedThroughTimer) {
            run_->timerActivated = true;
        }
    }
    run_->diedThroughTimer = false;
    PlayOnce(reviveSound);
}

// Brings back the images of whichever stick the player has chosen. Both sticks sit on the main
// camera's object, which is why the camera is looked up first; without one the revive goes on and
// only the joystick is missing.
void GameManager::ShowChosenJoystick() {
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr) {
        GetScene().Logger().Error("no main camera: the revived hero has no joystick");
        return;
    }
    engine::GameObject& holder = camera->Object();
    if (FixedStickChosen()) {
        if (FixedJoyStick* fixed = holder.GetComponent<FixedJoyStick>()) {
            // The knob goes back to the ring's centre before it is shown, so it does not reappear
            // at the push it had when the run was lost.
            if (fixed->innerCircle != nullptr && fixed->outerCircle != nullptr) {
                fixed->innerCircle->transform.SetPosition(fixed->outerCircle->transform.Position());
            }
            SetActiveIfThere(fixed->outerCircle, true);
            SetActiveIfThere(fixed->innerCircle, true);
        }
        return;
    }
    if (Joystick* floating = holder.GetComponent<Joystick>()) {
        SetActiveIfThere(floating->outerCircle, true);
        SetActiveIfThere(floating->innerCircle, true);
    }
}

bool GameManager::FixedStickChosen() const {
    if (settings != nullptr) {
        if (const std::optional<bool> fixed = settings->FixedJoystickChosen()) {
            return *fixed;
        }
    }
    // Without the settings screen: the fixed stick steers exactly while the floating one on the
    // camera is switched off.
    engine::Camera* camera = engine::Camera::Main(GetScene());
    const Joystick* floating =
        camera != nullptr ? camera->Object().GetComponent<Joystick>() : nullptr;
    return floating != nullptr && !floating->Enabled();
}

// Slows the game for a short real time, and Update ends it. It starts only from the normal scale
// of 1, so a pause is not disturbed and a hit during a running stop does not prolong it. A call
// with 0.05 at unscaled time 10.0 ends in the first frame at or after 10.05.
void GameManager::HitStop(float realSeconds) {
    engine::Time& clock = GetScene().Clock();
    if (realSeconds <= 0.0f || clock.TimeScale() != 1.0f) {
        return;
    }
    clock.SetTimeScale(kHitStopScale);
    hitStopEnd_ = clock.UnscaledNow() + realSeconds;
}

void GameManager::CompleteTasksWithNothingPlaced() {
    if (!run_->gameStarted || playerScript == nullptr || terrain == nullptr ||
        !terrain->Generated()) {
        return;
    }
    // The level asked for glasses and the draws placed none: nothing to collect.
    if (terrain->countOfRainbowGlassesToSpawn > 0 && terrain->rainbowglassesCount == 0 &&
        !playerScript->allRainbowGlassesCollected) {
        OnPlayerEntry::ArmHero(*playerScript, SwordAchievedEffect);
    }
    // The same for enemies: no last enemy, so the bone drops on the hero's field.
    if (terrain->countOfEnemysToSpawn > 0 && terrain->enemyCount == 0 &&
        !playerScript->allEnemysKilled) {
        playerScript->allEnemysKilled = true;
    }
}

void GameManager::DropBone() {
    FieldInfo* field = fieldOfLastEnemyKilled;
    if (field == nullptr || field->occupied) {
        field = playerScript->currFieldOfPlayer;
    }
    const engine::Vec2 at =
        field != nullptr ? field->fieldWorldPos : playerScript->Object().transform.Position().XY();
    if (bone) {
        engine::GameObject& copy = GetScene().Spawn(bone, {at.x, at.y, 0.0f});
        if (engine::GameObject* sprite = copy.Child(0); sprite != nullptr && field != nullptr) {
            DrawOrder::SetSpriteOrder(*sprite, field->orderInLayer);
        }
    } else {
        GetScene().Logger().Error("the game manager has no bone to drop: the run cannot be won");
    }
    fieldOfLastEnemyKilled = nullptr;
    run_->boneDropped = true;
    StartSequence(ExchangeTaskToDogFeedTask());
}

engine::Sequence GameManager::ExchangeTaskToEnemyKillTask() {
    co_await engine::Wait(0.2f);
    if (UI != nullptr) {
        UI->GlassTaskGoes();
    }
    taskCompleted = true;
    co_await engine::Wait(0.5f);
    if (UI != nullptr) {
        // Enemies struck during the switch have been counted already: show them, over the number
        // actually placed, which is what the kills are counted against.
        const bool known = playerScript != nullptr && terrain != nullptr;
        UI->EnemyTaskComes(known ? std::optional<int>(run_->countOfEnemysKilled) : std::nullopt,
                           terrain != nullptr ? terrain->enemyCount : 0);
    }
    co_await engine::Wait(1.0f);
    if (UI != nullptr) {
        UI->CountdownComes();
        run_->timerActivated = true;
    }
    switchToDogFeedingTask = true;
}

engine::Sequence GameManager::ExchangeTaskToDogFeedTask() {
    if (UI != nullptr) {
        run_->timerActivated = false;
        UI->CountdownStops();
    }
    co_await engine::Wait(0.2f);
    if (UI != nullptr) {
        UI->EnemyTaskGoes();
    }
    taskCompleted = true;
    co_await engine::Wait(0.5f);
    if (UI != nullptr) {
        UI->HideEnemyTask();
    }
    co_await engine::Wait(0.5f);
    if (UI != nullptr) {
        UI->DogTaskComes();
    }
}

void GameManager::PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (audioSource != nullptr) {
        audioSource->PlayOneShot(clip);
    }
}

// Pauses or resumes the game together with one dialog. While it is open the button of the other
// dialog is hidden, so home and help cannot be opened over each other. Resuming always sets the
// scale to 1, so a hit stop that was cut short by the pause does not continue.
void GameManager::SetPause(bool paused, engine::GameObject* dialog,
                           engine::GameObject* otherButton) {
    GetScene().Clock().SetTimeScale(paused ? 0.0f : 1.0f);
    if (dialog != nullptr) {
        dialog->SetActive(paused);
    }
    if (otherButton != nullptr) {
        otherButton->SetActive(!paused);
    }
}

void GameManager::OnHomeButtonClick() {
    SetPause(true, backToHomeMenu, helpButton);
}

void GameManager::BackToHomeMenuYes() {
    GetScene().LoadScene(0);
}

void GameManager::BackToHomeMenuNo() {
    SetPause(false, backToHomeMenu, helpButton);
}

void GameManager::OnHelpButtonClick() {
    SetPause(true, helpMenu, BackToHomeMenuButton);
}

void GameManager::OnHelpButtonDeselect() {
    SetPause(false, helpMenu, BackToHomeMenuButton);
}

void GameManager::Destroyyyyy() {
    engine::Preferences* prefs = PreferenceStore();
    // A level stored as a float counts as none, as on a first launch: nothing is stored.
    if (StoredPreferences::Int(prefs, StoredPreferences::kCurrLevel).has_value()) {
        prefs->SetInt(std::string(StoredPreferences::kCurrLevel), 1);
    }
}

void GameManager::SetLevel() {
    if (levelSetter == nullptr) {
        GetScene().Logger().Warning("the level entry has no text field; nothing is set");
        return;
    }
    bool outOfRange = false;
    const std::optional<int> value = ParseWholeNumber(levelSetter->text, outOfRange);
    if (!value) {
        GetScene().Logger().Info(
            "level entry \"" + levelSetter->text + "\" " +
            (outOfRange ? "is too large for a level" : "is not a whole number") +
            "; nothing is set");
        // The player sees why too: the entry gives way to the reason in the field's hint.
        if (engine::Text* hint = levelSetter->placeholder.Get()) {
            hint->text =
                Texts::Get(GetScene(), outOfRange ? "menu.levelTooLarge" : "menu.levelNotNumber");
            levelSetter->text.clear();
        }
        return;
    }
    if (*value <= 0) {
        GetScene().Logger().Info("level entry \"" + levelSetter->text +
                                 "\" is below level 1; the stored level stays");
    } else {
        // Also over a level stored as a float, which no reader takes.
        StoredPreferences::SetInt(PreferenceStore(), StoredPreferences::kCurrLevel, *value);
    }
    GetScene().LoadScene(0);
}

engine::Preferences* GameManager::PreferenceStore() {
    engine::Preferences* prefs = GetScene().Service<engine::Preferences>();
    // The flag limits the warning to one for each manager, however often the level tools are used.
    if (prefs == nullptr && !warnedNoPreferences_) {
        warnedNoPreferences_ = true;
        GetScene().Logger().Warning("no preference store: the level tools store nothing");
    }
    return prefs;
}

// Gives null while the terrain is missing or has no fields; the searches below take that as "no
// path".
const FieldSearch::Grid* GameManager::Grid() const {
    if (terrain == nullptr || terrain->allFieldInfos.Count() == 0) {
        return nullptr;
    }
    return &terrain->allFieldInfos;
}

// The search runs only with a grid and both ends present. If one is missing, finalPath is left as
// the caller passed it, so go by the returned value and not by the list.
bool GameManager::FindPath(FieldInfo* start, FieldInfo* target,
                           std::vector<FieldInfo*>& finalPath) {
    const FieldSearch::Grid* grid = Grid();
    if (grid != nullptr && start != nullptr && target != nullptr &&
        search_.FindPath(*grid, *start, *target, finalPath)) {
        GetScene().Logger().Debug("final path found");
        return true;
    }
    GetScene().Logger().Debug("Final Path not found");
    return false;
}

// Flees from a single threat with fleeingPathSize as the size handed to the search. A missing grid
// or field gives an empty path, so callers need no separate failure signal.
std::vector<FieldInfo*> GameManager::FindFleeingPath(FieldInfo* a_startFieldOfFleeingObject,
                                                     FieldInfo* b_currFieldOfObjectToBeFledFrom) {
    std::vector<FieldInfo*> result;
    const FieldSearch::Grid* grid = Grid();
    if (grid != nullptr && a_startFieldOfFleeingObject != nullptr &&
        b_currFieldOfObjectToBeFledFrom != nullptr) {
        result = search_.FindFleeingPath(*grid, *a_startFieldOfFleeingObject,
                                         *b_currFieldOfObjectToBeFledFrom, fleeingPathSize);
    }
    GetScene().Logger().Debug(std::to_string(result.size()));
    return result;
}

std::vector<FieldInfo*> GameManager::FindFleeingPath(
    FieldInfo* a_startFieldOfFleeingObject,
    const std::vector<FieldInfo*>& listWithCurrFieldsOfEnemysToFleeFrom) {
    std::vector<FieldInfo*> result;
    const FieldSearch::Grid* grid = Grid();
    // One null threat cancels the whole search: the result is then empty instead of a path that
    // ignores an enemy whose field is unknown.
    const bool threatsKnown = std::find(listWithCurrFieldsOfEnemysToFleeFrom.begin(),
                                        listWithCurrFieldsOfEnemysToFleeFrom.end(),
                                        nullptr) == listWithCurrFieldsOfEnemysToFleeFrom.end();
    if (grid != nullptr && a_startFieldOfFleeingObject != nullptr && threatsKnown) {
        result = search_.FindFleeingPath(*grid, *a_startFieldOfFleeingObject,
                                         listWithCurrFieldsOfEnemysToFleeFrom,
                                         fleeingPathFromMoreThanOneEnemySize);
    }
    GetScene().Logger().Debug(std::to_string(result.size()));
    return result;
}

int GameManager::CalculateDistanceCost(const FieldInfo* a, const FieldInfo* b) const {
    assert(a != nullptr && b != nullptr);
    return FieldSearch::CalculateDistanceCost(*a, *b);
}

void GameManager::EvaluateNeighborsOfFieldToCheck(FieldInfo* fieldToSearch,
                                                  std::vector<FieldInfo*>& openList,
                                                  std::unordered_set<FieldInfo*>& closedList,
                                                  FieldInfo* target) {
    if (const FieldSearch::Grid* grid = Grid()) {
        SearchSteps::EvaluateNeighborsOfFieldToCheck(*grid, fieldToSearch, openList, closedList,
                                                     target);
    }
}

void GameManager::EvaluateNeighboursOfFieldToEvaluate(
    FieldInfo* fieldToSearch, std::vector<FieldInfo*>& openList,
    std::unordered_set<FieldInfo*>& closedList,
    const std::vector<FieldInfo*>& listWithFieldsToBeFledFrom) {
    if (const FieldSearch::Grid* grid = Grid()) {
        SearchSteps::EvaluateNeighboursOfFieldToEvaluate(*grid, fieldToSearch, openList, closedList,
                                                         listWithFieldsToBeFledFrom);
    }
}

FieldInfo* GameManager::SearchFieldWithLowestFAndNearestTargetInOpenList(
    const std::vector<FieldInfo*>& list) const {
    return SearchSteps::SearchFieldWithLowestFAndNearestTargetInOpenList(list);
}

FieldInfo* GameManager::SearchFieldWithHighestH(const std::vector<FieldInfo*>& list) const {
    return SearchSteps::SearchFieldWithHighestH(list);
}

std::vector<FieldInfo*>& GameManager::CreateFinalPath(std::vector<FieldInfo*>& finalPath,
                                                      FieldInfo* startField,
                                                      FieldInfo* targetField) const {
    return SearchSteps::CreateFinalPath(finalPath, startField, targetField);
}

std::vector<FieldInfo*>& GameManager::CreateFleeingPath(std::vector<FieldInfo*>& finalPath,
                                                        FieldInfo* startField,
                                                        FieldInfo* lastField) const {
    return SearchSteps::CreateFinalPath(finalPath, startField, lastField);
}

}  // namespace game
