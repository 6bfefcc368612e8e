#pragma once

#include "engine/core/Scene.h"

namespace engine {
class Camera;
}

namespace game {

class Dog;
class GameManager;
class LevelSystem;
class Player;
class TheTerrain;
struct SceneSounds;
struct SceneValues;

/// The objects of a level: the main camera, the terrain with its parents and templates, the hero,
/// the dog, and the interface object carrying the game manager and the level system, all set up
/// from the scene values. The first frame afterwards builds the grid and generates the level.
struct LevelScene {
    engine::Camera* camera = nullptr;
    TheTerrain* terrain = nullptr;
    LevelSystem* levelSystem = nullptr;
    GameManager* gameManager = nullptr;
    Player* player = nullptr;
    Dog* dog = nullptr;

    /// Creates the objects in scene, from a scene builder or outside a frame; the scene owns them.
    /// Without sounds the enemies and their spit stay silent.
    static LevelScene Build(engine::Scene& scene, const SceneValues& values,
                            const SceneSounds* sounds = nullptr);
};

}  // namespace game
