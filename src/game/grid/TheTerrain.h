#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Vector.h"
#include "game/grid/Array2D.h"

#include <vector>

namespace game {

class Dog;
class FieldInfo;
class LevelGenerator;
class LevelSystem;

/// The level terrain: the grid of fields and the level's parameters. The LevelGenerator on the
/// same object builds the grid once the level system has written this level's parameters, then
/// generates the random level on it (hero's start, dog, free zone, obstacles, rainbow glasses,
/// decorative objects, enemies, the corner-to-corner corridor) and counts the glasses and enemies
/// placed. Both happen in one frame, once per scene load. The terrain keeps only the grid and what
/// the generation reports, so the rooms below the actors can hold it.
///
/// Scene references (parents, templates, the dog, the level system) are plain pointers to objects
/// that live as long as the scene.
class TheTerrain : public engine::Behaviour {
public:
    /// Grid width and height in areas of areaSize × areaSize fields; at least 1.
    int width = 0;
    int height = 0;
    /// Side of one field in world units.
    float fieldDiameter = 0.0f;
    /// World position of field [0, 0].
    engine::Vec3 originPosition;
    /// The field objects, [row, column]; filled by the build.
    Array2D<engine::GameObject*> allFields;
    /// The field records, [row, column]: the grid the whole game uses; filled by the build, its
    /// shape never changes afterwards.
    Array2D<FieldInfo*> allFieldInfos;
    /// The field template; it must carry a FieldInfo.
    engine::Template feld;
    /// Parent of every field object.
    engine::GameObject* felder = nullptr;
    /// Side of an area in fields.
    static constexpr int areaSize = 5;
    /// Given by the scene; nothing reads it.
    engine::Template item;
    /// Given by the scene; nothing reads it.
    int itemCount = 0;
    /// Draw-order base of field [0, 0]; each later field in row-major order adds 30.
    int startOrderInLayer = 0;
    /// Radius, in distance-cost units, of the zone around the hero's start that receives no
    /// obstacle, glass, decorative object or enemy.
    int distanceFromPlayer = 0;
    /// Given by the scene; nothing reads it.
    FieldInfo* spawnFieldOfPlayer = nullptr;
    /// The dog placed by the generation.
    Dog* dog = nullptr;
    /// Given by the scene; nothing reads it.
    int maxDistanceFromPlayerOfDog = 0;
    /// Number of rainbow glasses to place (level table).
    int countOfRainbowGlassesToSpawn = 0;
    /// The rainbow-glass template; its sprite is on its first child.
    engine::Template itemToSpawn;
    /// Given by the scene; nothing reads it.
    int distanceFromPlayerOfItem = 0;
    /// Parent of the placed glasses.
    engine::GameObject* items = nullptr;
    /// Number of enemies to place (level table); also shown as the enemy target.
    int countOfEnemysToSpawn = 0;
    /// The enemy template; it carries an Enemy.
    engine::Template enemy;
    /// Least distance cost between the hero's start field and an enemy's start field.
    int distanceFromPlayerOfEnemy = 0;
    /// Parent of the placed enemies.
    engine::GameObject* enemys = nullptr;
    /// Decorative objects placed per area (level table).
    int countOfObjsToSpawnPerArea = 0;
    /// Decorative-object templates, each with its sprite on the object itself; at least one.
    std::vector<engine::Template> objsToSpawn;
    /// Given by the scene; nothing reads it.
    engine::GameObject* objs = nullptr;
    /// Given by the scene; nothing reads it.
    int distanceOfObjsFromPlayer = 0;
    /// Parent of the placed decorative objects.
    engine::GameObject* objects = nullptr;
    /// Obstacles placed per area (level table).
    int countOfObstaclesToSpawnPerArea = 0;
    /// Obstacle templates, each with its sprite on the object itself; entries 0 to 7 are used.
    std::vector<engine::Template> obstaclestoSpawn;
    /// Parent of the placed obstacles.
    engine::GameObject* obstacles = nullptr;
    /// Given by the scene; nothing reads it.
    int distanceOfObstaclesFromPlayer = 0;
    /// The level system whose `levelInitialized` starts the build.
    LevelSystem* levelSystem = nullptr;
    /// Time limit of a run in seconds (level table).
    float StartTime = 0.0f;
    /// Number of rainbow glasses placed; added to the scene's value by the build.
    int rainbowglassesCount = 0;
    /// Number of enemies placed; added to the scene's value by the build.
    int enemyCount = 0;

    /// True once the grid has been built and the level generated.
    bool Generated() const { return generated; }
    /// True when the generation found the corners cut apart and opened the corridor.
    bool CorridorOpened() const { return corridorOpened; }
    /// True when the obstacles walled the dog in and the generation opened its way to the hero
    /// (the way it had before any obstacle stood).
    bool DogWayOpened() const { return dogWayOpened; }
    /// The fields whose obstacles were removed to open the dog's way (from the dog's field to the
    /// hero's), empty when none had to be.
    const std::vector<FieldInfo*>& OpenedDogWay() const { return openedDogWay; }
    /// The hero's start field chosen by the generation, or null before it.
    FieldInfo* PlayerStartField() const { return playerField; }

private:
    // The generator builds the grid and writes what it placed; the benchmarks time its steps.
    friend class LevelGenerator;
    friend struct TheTerrainInspector;

    /// Spawns the fields under felder, row by row from originPosition, and fills allFields and
    /// allFieldInfos; stops with a message at a field template without a FieldInfo.
    void BuildGrid();

    int depthIndexValueToAd = 0;
    bool generated = false;
    FieldInfo* playerField = nullptr;
    bool corridorOpened = false;
    bool dogWayOpened = false;
    std::vector<FieldInfo*> openedDogWay;
};

}  // namespace game
