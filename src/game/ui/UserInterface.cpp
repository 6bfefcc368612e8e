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
#include "game/flow/GameManager.h"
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
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    // -0.4 rounds to a negative zero, which must read "0".
    return whole == 0.0 ? 0.0 : whole;
}

}  // namespace

std::string UserInterface::TimerSeconds(float seconds) {
    // A float's whole part has at most 39 digits, so this always fits.
    std::array<char, 64> digits{};
    const double rounded = RoundHalfToEven(seconds);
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

void UserInterface::OnStart() {
    engine::Scene& scene = GetScene();
    terrain = scene.FindObjectOfType<TheTerrain>();
    player = scene.FindObjectOfType<Player>();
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
        GetScene().Logger().Error("the interface found no terrain: the run has no time");
        return;
    }
    // From the run's level, not from what the level system wrote into the terrain: the two start
    // in creation order, and the level system may not have started yet.
    const LevelSystem* levelSystem = GetScene().FindObjectOfType<LevelSystem>();
    timer = levelSystem != nullptr && levelSystem->IsActiveAndEnabled()
                ? levelSystem->LevelTime(terrain->StartTime)
                : terrain->StartTime;
}

void UserInterface::Update() {
    if (countdownHeld) {
        return;
    }
    if (timerActivated) {
        timer -= GetScene().Clock().DeltaTime();
        if (Timer != nullptr) {
            Timer->text = TimerText(GetScene(), timer);
        }
    }
    // The end test runs while the countdown is stopped too: a level without time ends at once.
    if (timer <= 0.0f && !ended) {
        ended = true;
        RunState::Of(GetScene()).diedThroughTimer = true;
        SetActiveGameOverMenu();
        // The manager plays the die sound, at the end of this frame's updates.
        if (events_ != nullptr) {
            events_->Post({RunEventKind::TimeUp, 0, 0, nullptr});
        }
    }
}

void UserInterface::SetActiveGameOverMenu() {
    timerActivated = false;
    // The countdown may end while its display is still hidden (a level without time, on the start
    // menu); a hidden animator cannot play, and there is nothing to see.
    if (Timer != nullptr && Timer->Object().ActiveInHierarchy()) {
        PlayState(&Timer->Object(), "TimerEnd");
    }
    LoseRun();
}

void UserInterface::LoseRun() {
    engine::Scene& scene = GetScene();
    if (player != nullptr) {
        if (puff) {
            engine::GameObject& smoke = scene.Spawn(puff, player->Object().transform.Position());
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
    if (GameManager* manager = GameManager::Of(GetScene())) {
        manager->gameLost = true;
    }
}

void UserInterface::OnStartGame() {
    if (terrain == nullptr) {
        GetScene().Logger().Error(
            "the interface has no terrain: the task counters stay as they are");
    } else {
        if (RainbowglasTaskText != nullptr) {
            RainbowglasTaskText->text = "0 / " + std::to_string(terrain->rainbowglassesCount);
        }
        if (EnemyKillTaskText != nullptr) {
            EnemyKillTaskText->text = "0 / " + std::to_string(terrain->enemyCount);
        }
    }
    PlayState(RainbowglasTask, "RainbowglasTaskBarAppear");
    PlayState(LifeBar, "LifeBarAppear");
    PlayState(HomeButton, "HomeButtonAppear");
    PlayState(HelpButton, "HelpButtonAppear");
}

void UserInterface::OnSoundOnButtonClick() {
    SetSound(false);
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
    RunState::Of(GetScene()).SetSoundOn(on);
}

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

}  // namespace game
