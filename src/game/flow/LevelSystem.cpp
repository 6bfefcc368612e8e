#include "game/flow/LevelSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/grid/LevelTable.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/ui/BackgroundTrack.h"
#include "game/run/StoredPreferences.h"
#include "game/ui/UserInterface.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {
namespace {

// A stored switch: its value, or 1 (on) when the key is absent.
int StoredSwitch(engine::Scene& scene, std::string_view key) {
    return StoredPreferences::Int(StoredPreferences::Of(scene), key).value_or(1);
}

void SetActive(engine::GameObject* object, bool active) {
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

void LevelSystem::OnStart() {
    UI = Object().GetComponent<UserInterface>();
    if (const std::optional<int> stored = RunState::Of(GetScene()).StoredLevel()) {
        level = *stored;
        if (UI != nullptr && UI->prestigeLevelText != nullptr) {
            UI->prestigeLevelText->text = std::to_string(level);
        }
    }
    if (level >= 1) {
        prestigeLevel = LevelTable::PrestigeTierOf(level);
    }
    ShowPrestigeBox();
    ApplySoundSwitches();
    if (level >= 1 && terrain != nullptr) {
        const LevelParameters parameters = LevelTable::ParametersOf(level);
        if (parameters.countOfObstaclesToSpawnPerArea) {
            terrain->countOfObstaclesToSpawnPerArea = *parameters.countOfObstaclesToSpawnPerArea;
        }
        if (parameters.countOfEnemysToSpawn) {
            terrain->countOfEnemysToSpawn = *parameters.countOfEnemysToSpawn;
        }
        if (parameters.countOfObjsToSpawnPerArea) {
            terrain->countOfObjsToSpawnPerArea = *parameters.countOfObjsToSpawnPerArea;
        }
        if (parameters.countOfRainbowGlassesToSpawn) {
            terrain->countOfRainbowGlassesToSpawn = *parameters.countOfRainbowGlassesToSpawn;
        }
        if (parameters.StartTime) {
            terrain->StartTime = *parameters.StartTime;
        }
    }
    levelInitialized = true;
}

int LevelSystem::PlayedLevel() const {
    return RunState::Of(GetScene()).StoredLevel().value_or(level);
}

float LevelSystem::LevelTime(float sceneTime) const {
    const int played = PlayedLevel();
    if (played >= 1) {
        if (const std::optional<float> limit = LevelTable::ParametersOf(played).StartTime) {
            return *limit;
        }
    }
    return sceneTime;
}

void LevelSystem::ShowPrestigeBox() const {
    if (UI == nullptr || prestigeLevel < 1 ||
        prestigeLevel > static_cast<int>(UI->PrestigeBox.size())) {
        return;
    }
    engine::GameObject* box = UI->PrestigeBox[static_cast<std::size_t>(prestigeLevel - 1)];
    if (box == nullptr) {
        return;
    }
    if (engine::Text* label = FirstLabel(*box)) {
        label->text = std::to_string(level);
    }
    box->SetActive(true);
}

void LevelSystem::ApplySoundSwitches() const {
    // Both keys are read before either switch is applied.
    const int sound = StoredSwitch(GetScene(), StoredPreferences::kSound);
    const int music = StoredSwitch(GetScene(), StoredPreferences::kMusic);
    if (UI == nullptr) {
        return;
    }
    if (sound == 0 || sound == 1) {
        const bool on = sound == 1;
        SetActive(UI->SoundOnButton, on);
        SetActive(UI->SoundOffButton, !on);
        RunState::Of(GetScene()).SetSoundOn(on);
    }
    if (music == 0 || music == 1) {
        const bool on = music == 1;
        SetActive(UI->MusicOnButton, on);
        SetActive(UI->MusicOffButton, !on);
        // The surviving player, not this scene's copy, which is about to remove itself.
        if (engine::AudioSource* track =
                BackgroundTrack::PlayerSource(GetScene(), UI->BackGroundTrack.Get())) {
            track->SetVolume(static_cast<float>(on ? UI->musicOn : UI->musicOff));
        }
    }
}

}  // namespace game
