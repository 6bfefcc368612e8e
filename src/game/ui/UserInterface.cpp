/*
 * Runs the display of a run and its countdown. It registers itself as the scene's RunHud, finds
 * terrain and player on start, sets the run's time and listens to run events, which update hearts
 * and task counters. Each frame it counts down the timer in the shared RunState. Running out of
 * time and losing the last heart both lead to LoseRun, which removes the hero from view and marks
 * the run as lost. The sound and music switches store the choice, swap their pair of buttons and
 * apply it.
 */
#include "game/ui/UserInterface.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/controls/Joystick.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/run/RunEvents.h"
#include "game/ui/BackgroundTrack.h"
#include "game/run/StoredPreferences.h"
#include "game/run/Texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace game {
namespace {

constexpr float kPuffSeconds = 2.0f;

// Nearest whole number, halves to the even neighbour, whatever the floating-point rounding mode.
double RoundHalfToEven(double value) {
    // Floor makes the fraction 0 or more for negative input too, so one rule serves both signs:
    // 2.5 stays at 2, 3.5 goes to 4, and -2.5 starts from -3 and goes to -2.
    double whole = std::floor(value);
    const double fraction = value - whole;
    // The odd test compares with zero rather than one, because fmod keeps the sign: fmod(-3, 2) is
    // -1.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    // -0.4 rounds to a negative zero, which must read "0".
    return whole == 0.0 ? 0.0 : whole;
}

void SetActiveIfThere(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// The first label on the box or below it along children that are themselves active. The box itself
// is still hidden at this point, so the usual active-only search would never find its label.
engine::Text* FirstLabel(engine::GameObject& box) {
    if (auto* text = box.GetComponent<engine::Text>()) {
        return text;
    }
    // Depth first, in child order; an inactive child is skipped together with everything below it.
    for (int i = 0; i < box.ChildCount(); ++i) {
        engine::GameObject* child = box.Child(i);
        if (child->ActiveSelf()) {
            if (engine::Text* text = FirstLabel(*child)) {
                return text;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::string UserInterface::TimerSeconds(float seconds) {
    // A float's whole part has at most 39 digits, so this always fits.
    std::array<char, 64> digits{};
    const double rounded = RoundHalfToEven(seconds);
    // The value is already whole, so a precision of 0 only prints it and the half-to-even choice
    // stands: 12.5 reads "12" and 13.5 reads "14".
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), rounded,
                                            std::chars_format::fixed, 0);
    if (error != std::errc()) {
        return "";
    }
    return std::string(digits.data(), end);
}

std::string UserInterface::TimerText(engine::Scene& scene, float seconds) {
    return Texts::Get(scene, "hud.timer", TimerSeconds(seconds));
}

void UserInterface::OnCreate() {
    GetScene().SetService<RunHud>(this);
}

void UserInterface::OnDestroy() {
    // Withdraws only its own registration; if another interface has taken the service since, that
    // one stays.
    if (GetScene().Service<RunHud>() == this) {
        GetScene().SetService<RunHud>(nullptr);
    }
}

void UserInterface::OnStart() {
    engine::Scene& scene = GetScene();
    terrain = scene.FindObjectOfType<TheTerrain>();
    player = scene.FindObjectOfType<Player>();
    // Needs the terrain found above, whose StartTime is the basis of the run's time.
    TakeLevelTime();
    if (Timer != nullptr) {
        Timer->text = TimerText(GetScene(), startTime);
    }
    events_ = scene.FindObjectOfType<RunEvents>(true);
    if (events_ != nullptr) {
        events_->AddReader([this](const RunEvent& event) { OnRunEvent(event); });
    }
}

void UserInterface::OnRunEvent(const RunEvent& event) {
    switch (event.kind) {
        case RunEventKind::HeartLost:
            ShowHeartLost(event.count);
            break;
        case RunEventKind::GlassTaken:
            ShowCount(RainbowglasTaskText, RainbowglasTask, "RainbowglasTaskBreathe", event);
            break;
        case RunEventKind::EnemyKilled:
            ShowCount(EnemyKillTaskText, EnemyKillTask, "EnemyKillTaskBreathe", event);
            break;
        case RunEventKind::DogFed:
            PlayShownQuietly(DogFeedTask, "DogFeedTaskBreathe");
            break;
        case RunEventKind::TimeUp:
            break;  // the interface's own report
    }
}

// The text is written even while the panel is hidden, so the count is right once it appears; only
// the animation depends on visibility. A count of 3 out of 10 reads "3 / 10".
void UserInterface::ShowCount(engine::Text* text, engine::GameObject* panel, const char* state,
                              const RunEvent& event) {
    if (text != nullptr) {
        text->text = std::to_string(event.count) + " / " + std::to_string(event.total);
    }
    PlayShownQuietly(panel, state);
}

void UserInterface::PlayShownQuietly(engine::GameObject* object, const char* state) {
    // A panel or the life bar may be hidden, or carry no animator in a level without its
    // display: there is nothing to see then, and nothing to warn about.
    if (object != nullptr && object->ActiveInHierarchy()) {
        if (auto* animator = object->GetComponent<engine::Animator>()) {
            animator->Play(state);
        }
    }
}

// Hearts go from the last to the first: 2 left hides Herzen_3, 1 left hides Herzen_2, and 0 loses
// the run and hides Herzen_1. Each call hides one heart only, so every loss needs its own report;
// with 3 or more left just the life bar moves.
void UserInterface::ShowHeartLost(int heartsLeft) {
    PlayShownQuietly(LifeBar, "LifeBarBreathe");
    if (heartsLeft <= 0) {
        LoseRun();
        if (Herzen_1 != nullptr) {
            Herzen_1->SetActive(false);
        }
    } else if (heartsLeft == 1) {
        if (Herzen_2 != nullptr) {
            Herzen_2->SetActive(false);
        }
    } else if (heartsLeft == 2) {
        if (Herzen_3 != nullptr) {
            Herzen_3->SetActive(false);
        }
    }
}

void UserInterface::TakeLevelTime() {
    if (terrain == nullptr) {
        // The run's timer is left as it was in this case.
        GetScene().Logger().Error("the interface found no terrain: the run has no time");
        return;
    }
    // From the run's level, not from what the level system wrote into the terrain: the two start
    // in creation order, and the level system may not have started yet.
    const LevelSystem* levelSystem = GetScene().FindObjectOfType<LevelSystem>();
    // An absent or disabled level system leaves the terrain's StartTime unchanged; otherwise
    // LevelTime works out the run's time from it.
    Run().timer = levelSystem != nullptr && levelSystem->IsActiveAndEnabled()
                      ? levelSystem->LevelTime(terrain->StartTime)
                      : terrain->StartTime;
}

void UserInterface::Update() {
    RunState& run = Run();
    // Leaves before the end test as well, so a held countdown cannot end the run even when the
    // timer stands at zero.
    if (run.countdownHeld) {
        return;
    }
    if (run.timerActivated) {
        // The last step may pass zero: 0.01 left and a frame of 0.016 give -0.006, which still
        // reads "0" and meets the end test below.
        run.timer -= GetScene().Clock().DeltaTime();
        if (Timer != nullptr) {
            Timer->text = TimerText(GetScene(), run.timer);
        }
    }
    // The end test runs while the countdown is stopped too: a level without time ends at once.
    if (run.timer <= 0.0f && !run.ended) {
        // Set before anything else, since the timer stays at or below zero and the test would
        // otherwise succeed again on the next frame.
        run.ended = true;
        run.diedThroughTimer = true;
        SetActiveGameOverMenu();
        // The manager plays the die sound, at the end of this frame's updates.
        if (events_ != nullptr) {
            events_->Post({RunEventKind::TimeUp, 0, 0, nullptr});
        }
    }
}

// Does not open the panel itself, which ShowGameOverMenu does: it stops the countdown, plays the
// timer's end and hands over to LoseRun.
void UserInterface::SetActiveGameOverMenu() {
    Run().timerActivated = false;
    // The countdown may end while its display is still hidden (a level without time, on the start
    // menu); a hidden animator cannot play, and there is nothing to see.
    if (Timer != nullptr && Timer->Object().ActiveInHierarchy()) {
        PlayState(&Timer->Object(), "TimerEnd");
    }
    LoseRun();
}

// Shared by both ways of losing, a timer at zero and no hearts left. Player, puff, camera and
// joystick may each be missing, and the remaining steps still run.
void UserInterface::LoseRun() {
    engine::Scene& scene = GetScene();
    if (player != nullptr) {
        if (puff) {
            engine::GameObject& smoke = scene.Spawn(puff, player->Object().transform.Position());
            // The delayed destroy lets the puff play for kPuffSeconds and then removes it, so no
            // smoke objects pile up.
            scene.Destroy(smoke, kPuffSeconds);
        }
        player->Object().SetActive(false);
    }
    if (engine::Camera* camera = engine::Camera::Main(scene)) {
        if (Joystick* joystick = camera->Object().GetComponent<Joystick>()) {
            if (joystick->outerCircle != nullptr) {
                joystick->outerCircle->SetActive(false);
            }
            if (joystick->innerCircle != nullptr) {
                joystick->innerCircle->SetActive(false);
            }
        }
    }
    // WithManager may give no state, in which case the loss is not recorded.
    if (RunState* run = RunState::WithManager(GetScene())) {
        run->gameLost = true;
    }
}

void UserInterface::OnStartGame() {
    if (terrain == nullptr) {
        GetScene().Logger().Error(
            "the interface has no terrain: the task counters stay as they are");
    } else {
        // Totals are read from the terrain when the game starts, and both counters begin at zero:
        // 12 glasses read "0 / 12".
        if (RainbowglasTaskText != nullptr) {
            RainbowglasTaskText->text = "0 / " + std::to_string(terrain->rainbowglassesCount);
        }
        if (EnemyKillTaskText != nullptr) {
            EnemyKillTaskText->text = "0 / " + std::to_string(terrain->enemyCount);
        }
    }
    // PlayState does not check whether a panel is visible, and a hidden animator cannot play, so
    // these panels have to be active by now.
    PlayState(RainbowglasTask, "RainbowglasTaskBarAppear");
    PlayState(LifeBar, "LifeBarAppear");
    PlayState(HomeButton, "HomeButtonAppear");
    PlayState(HelpButton, "HelpButtonAppear");
}

// The "on" button is the one shown while sound is on, so pressing it switches sound off; the other
// three handlers follow the same pattern.
void UserInterface::OnSoundOnButtonClick() {
    SetSound(false);
    // SetSound changes the stored value, the buttons and the run's flag; stopping the bus also
    // cuts off effects that are already sounding.
    GetScene().System<engine::AudioSystem>().StopBus(engine::AudioBus::kEffects);
}

void UserInterface::OnSoundOffButtonClick() {
    SetSound(true);
}

void UserInterface::OnMusicOnButtonClick() {
    SetMusic(false);
}

void UserInterface::OnMusicOffButtonClick() {
    SetMusic(true);
}

void UserInterface::SetSound(bool on) {
    // No save here: every scene load and leaving the app save it.
    StoredPreferences::SetInt(StoredPreferences::Of(GetScene()), StoredPreferences::kSound,
                              on ? 1 : 0);
    if (SoundOffButton != nullptr) {
        SoundOffButton->SetActive(!on);
    }
    if (SoundOnButton != nullptr) {
        SoundOnButton->SetActive(on);
    }
    // Passes the choice to the run state too, so the current scene follows it without reading the
    // preferences again.
    RunState::Of(GetScene()).SetSoundOn(on);
}

// Music is switched by volume alone: the track is not stopped, so switching it on again does not
// restart it here.
void UserInterface::SetMusic(bool on) {
    StoredPreferences::SetInt(StoredPreferences::Of(GetScene()), StoredPreferences::kMusic,
                              on ? 1 : 0);
    if (MusicOffButton != nullptr) {
        MusicOffButton->SetActive(!on);
    }
    if (MusicOnButton != nullptr) {
        MusicOnButton->SetActive(on);
    }
    if (engine::AudioSource* track =
            BackgroundTrack::PlayerSource(GetScene(), BackGroundTrack.Get())) {
        track->SetVolume(static_cast<float>(on ? musicOn : musicOff));
    }
}

// A missing object is passed over silently, but an object without an animator is logged by name,
// since the scene refers to a panel that cannot play the state.
void UserInterface::PlayState(engine::GameObject* object, const std::string& state) {
    if (object == nullptr) {
        return;
    }
    engine::Animator* animator = object->GetComponent<engine::Animator>();
    if (animator == nullptr) {
        GetScene().Logger().Warning("\"" + object->name + "\" has no animator to play \"" + state +
                                    "\"");
        return;
    }
    animator->Play(state);
}

void UserInterface::ShowLevelNumber(int level) {
    if (prestigeLevelText != nullptr) {
        prestigeLevelText->text = std::to_string(level);
    }
}

void UserInterface::ShowPrestigeBox(int prestigeLevel, int level) {
    // Prestige levels count from 1 and the array from 0, so level 3 shows entry 2. Zero or a level
    // beyond the last box shows nothing.
    if (prestigeLevel < 1 || prestigeLevel > static_cast<int>(PrestigeBox.size())) {
        return;
    }
    engine::GameObject* box = PrestigeBox[static_cast<std::size_t>(prestigeLevel - 1)];
    if (box == nullptr) {
        return;
    }
    // The number is written before the box is activated, so the box never appears with an old one.
    if (engine::Text* label = FirstLabel(*box)) {
        label->text = std::to_string(level);
    }
    box->SetActive(true);
}

// Display only: unlike SetSound it neither stores the choice nor touches the run's flag.
void UserInterface::ShowSoundSwitch(bool on) {
    SetActiveIfThere(SoundOnButton, on);
    SetActiveIfThere(SoundOffButton, !on);
}

// Stores nothing, but unlike its sound counterpart it also sets the track's volume.
void UserInterface::ShowMusicSwitch(bool on) {
    SetActiveIfThere(MusicOnButton, on);
    SetActiveIfThere(MusicOffButton, !on);
    // The surviving player, not this scene's copy, which is about to remove itself.
    if (engine::AudioSource* track =
            BackgroundTrack::PlayerSource(GetScene(), BackGroundTrack.Get())) {
        track->SetVolume(static_cast<float>(on ? musicOn : musicOff));
    }
}

bool UserInterface::ShowGameOverMenu() {
    if (GameOverMenu == nullptr) {
        // The result tells the caller whether there was a menu to show.
        return false;
    }
    GameOverMenu->SetActive(true);
    return true;
}

void UserInterface::HideGameOverMenu() {
    SetActiveIfThere(GameOverMenu, false);
}

void UserInterface::HideContinueMenu() {
    SetActiveIfThere(ContinuMenu, false);
}

// Undoes what ShowHeartLost hid, whatever number of hearts had gone.
void UserInterface::ShowHearts() {
    SetActiveIfThere(Herzen_1, true);
    SetActiveIfThere(Herzen_2, true);
    SetActiveIfThere(Herzen_3, true);
}

// Writes the label at once from the run's timer; Update refreshes it only while the countdown
// runs.
void UserInterface::ShowCountdown() {
    if (Timer != nullptr) {
        Timer->text = TimerText(GetScene(), Run().timer);
    }
}

// Only plays the leaving animation; EnemyTaskComes is what deactivates the panel.
void UserInterface::GlassTaskGoes() {
    PlayIfShown(RainbowglasTask, "RainbowglasTaskDisappear");
}

void UserInterface::EnemyTaskComes(std::optional<int> killed, int placed) {
    SetActiveIfThere(RainbowglasTask, false);
    // With no kill count the label keeps the text it had.
    if (EnemyKillTaskText != nullptr && killed) {
        EnemyKillTaskText->text = std::to_string(*killed) + " / " + std::to_string(placed);
    }
    PlayIfShown(EnemyKillTask, "EnemyKillTaskAppear");
}

void UserInterface::CountdownComes() {
    if (Timer != nullptr) {
        // Activated first, because PlayIfShown passes over a hidden object and the start animation
        // would be lost.
        Timer->Object().SetActive(true);
        PlayIfShown(&Timer->Object(), "TimerStart");
    }
}

void UserInterface::CountdownStops() {
    PlayIfShown(Timer != nullptr ? &Timer->Object() : nullptr, "TimerBreathe");
}

void UserInterface::EnemyTaskGoes() {
    PlayIfShown(EnemyKillTask, "EnemyKillTaskDisappear");
}

// Switches the panel off at once, whereas EnemyTaskGoes leaves it active while it animates.
void UserInterface::HideEnemyTask() {
    SetActiveIfThere(EnemyKillTask, false);
}

void UserInterface::DogTaskComes() {
    if (Timer != nullptr) {
        Timer->Object().SetActive(false);
    }
    PlayIfShown(DogFeedTask, "DogFeedTaskAppear");
}

// Unlike PlayState, a hidden panel is passed over: the task switches may find a panel a level
// never showed.
void UserInterface::PlayIfShown(engine::GameObject* object, const char* state) {
    // Tests the whole hierarchy, so an active panel under a hidden parent is passed over too. A
    // visible one without an animator is logged, which PlayShownQuietly does not do.
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return;
    }
    if (auto* animator = object->GetComponent<engine::Animator>()) {
        animator->Play(state);
    } else {
        GetScene().Logger().Warning("\"" + object->name + "\" has no animator to play \"" + state +
                                    "\"");
    }
}

}  // namespace game
