#include "game/grid/LevelSystem.h"

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "game/grid/LevelTable.h"
#include "game/grid/TheTerrain.h"

#include <optional>

namespace game {
namespace {

// The stored "currLevel", when the host gave the scene a preference store holding one.
std::optional<int> StoredLevel(engine::Scene& scene) {
    const engine::Preferences* prefs = scene.Service<engine::Preferences>();
    if (prefs == nullptr || !prefs->HasKey("currLevel")) {
        return std::nullopt;
    }
    return prefs->GetInt("currLevel");
}

}  // namespace

void LevelSystem::OnStart() {
    // The interface on this object is taken here once it exists.
    if (const std::optional<int> stored = StoredLevel(GetScene())) {
        level = *stored;
        // The start menu's level text is written here.
    }
    if (level >= 1) {
        prestigeLevel = LevelTable::PrestigeTierOf(level);
    }
    // The start menu's prestige box and the stored sound and music switches are applied here.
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

}  // namespace game
