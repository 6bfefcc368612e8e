/*
 * Prepares the level at scene start: a stored level number replaces the scene's own, LevelTable
 * turns the number into a prestige tier and terrain parameters, and levelInitialized is raised at
 * the end. The interface is optional, so the steps that show something check UI first. PlayedLevel
 * and LevelTime ask the run state before falling back to the level field, so they give the right
 * answer even before OnStart has run.
 */
#include "game/flow/LevelSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/grid/LevelTable.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/run/StoredPreferences.h"
#include "game/run/RunServices.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {
namespace {

// A stored switch: its value, or 1 (on) when the key is absent.
int StoredSwitch(engine::Scene& scene, std::string_view key) {
    return StoredPreferences::Int(StoredPreferences::Of(scene), key).value_or(1);
}

}  // namespace

void LevelSystem::OnStart() {
    UI = Object().GetComponent<RunScreens>();
    if (const std::optional<int> stored = RunState::Of(GetScene()).StoredLevel()) {
        level = *stored;
        if (UI != nullptr) {
            UI->ShowLevelNumber(level);
        }
    }
    // A level below 1 skips both table lookups, so prestigeLevel and the terrain keep their scene
    // values.
    if (level >= 1) {
        prestigeLevel = LevelTable::PrestigeTierOf(level);
    }
    ShowPrestigeBox();
    ApplySoundSwitches();
    if (level >= 1 && terrain != nullptr) {
        const LevelParameters parameters = LevelTable::ParametersOf(level);
        // Each parameter is optional, and an empty one leaves the terrain's own value in place.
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
    // Stays last, because the terrain build waits for this flag and must not read counts before
    // they are written. It is raised even when no parameters applied.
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
    if (UI != nullptr) {
        UI->ShowPrestigeBox(prestigeLevel, level);
    }
}

void LevelSystem::ApplySoundSwitches() const {
    // Both keys are read before either switch is applied.
    const int sound = StoredSwitch(GetScene(), StoredPreferences::kSound);
    const int music = StoredSwitch(GetScene(), StoredPreferences::kMusic);
    if (UI == nullptr) {
        return;
    }
    // An absent key arrives here as 1. A stored number other than 0 or 1, such as 2, changes
    // neither the switch nor the run state.
    if (sound == 0 || sound == 1) {
        const bool on = sound == 1;
        UI->ShowSoundSwitch(on);
        RunState::Of(GetScene()).SetSoundOn(on);
    }
    if (music == 0 || music == 1) {
        const bool on = music == 1;
        UI->ShowMusicSwitch(on);
    }
}

}  // namespace game
