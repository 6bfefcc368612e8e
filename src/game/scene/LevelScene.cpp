/*
 * Sets up a level's objects in a scene and wires them together, without generating the level
 * itself. Layer rules come first, then the camera, the terrain, the fence, the hero, the dog and
 * finally the interface object. The terrain is the hub: it stores the grid numbers and the
 * templates that generation draws on, and the dog and the level system are linked to it as they
 * come into being. Numbers flow one way, from the scene values into public fields of the new
 * components.
 */
#include "game/scene/LevelScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/actors/Dog.h"
#include "game/actors/Player.h"
#include "game/actors/StrikeArea.h"
#include "game/scene/EffectTemplates.h"
#include "game/scene/HeroTemplate.h"
#include "game/scene/PickupTemplates.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelGenerator.h"
#include "game/flow/LevelSystem.h"
#include "game/scene/LevelTemplates.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunEvents.h"
#include "game/scene/DogTemplate.h"
#include "game/scene/EnemyTemplate.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"
#include "game/scene/Layers.h"

namespace game {

// The pointers in the result are filled in as the objects appear and own nothing, so they must not
// be used after the scene destroys those objects.
LevelScene LevelScene::Build(engine::Scene& scene, const SceneValues& values,
                             const SceneSounds* sounds) {
    const SceneValues::TerrainValues& t = values.terrain;
    LevelScene level;
    // Before the first step, so that no pair the game ignores ever becomes a contact.
    Layers::SetUpMatrix(scene.System<engine::PhysicsWorld>());

    // The camera looks down on the grid's centre.
    const float columns = static_cast<float>(TheTerrain::areaSize * t.width);
    const float rows = static_cast<float>(TheTerrain::areaSize * t.height);
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    // Field centres run from index 0 to count - 1, so the middle lies (count - 1) / 2 diameters
    // from the origin: 5 columns of diameter 2 put the camera 4 to the right. Rows grow downward,
    // hence the minus for y.
    cameraObject.transform.localPosition = {
        t.originPosition.x + t.fieldDiameter * (columns - 1.0f) * 0.5f,
        t.originPosition.y - t.fieldDiameter * (rows - 1.0f) * 0.5f, t.originPosition.z - 10.0f};
    level.camera = &cameraObject.AddComponent<engine::Camera>();

    engine::GameObject& terrainObject = scene.CreateObject("Terrain");
    TheTerrain& terrain = terrainObject.AddComponent<TheTerrain>();
    // Next in creation order, so the generation runs where the terrain's own update used to.
    terrainObject.AddComponent<LevelGenerator>();
    // These fields are set after AddComponent has returned, so code that runs at the component's
    // creation cannot rely on them. They have to be complete before the first frame, which builds
    // the grid from them.
    terrain.width = t.width;
    terrain.height = t.height;
    terrain.fieldDiameter = t.fieldDiameter;
    terrain.originPosition = t.originPosition;
    terrain.startOrderInLayer = t.startOrderInLayer;
    terrain.distanceFromPlayer = t.distanceFromPlayer;
    terrain.distanceFromPlayerOfEnemy = t.distanceFromPlayerOfEnemy;
    terrain.countOfObstaclesToSpawnPerArea = t.countOfObstaclesToSpawnPerArea;
    terrain.countOfEnemysToSpawn = t.countOfEnemysToSpawn;
    terrain.countOfObjsToSpawnPerArea = t.countOfObjsToSpawnPerArea;
    terrain.countOfRainbowGlassesToSpawn = t.countOfRainbowGlassesToSpawn;
    terrain.StartTime = t.StartTime;
    terrain.feld = LevelTemplates::Field(t.fieldDiameter, TheTerrain::areaSize * t.width);
    // Five empty parents under the terrain object keep the spawned things grouped by sort.
    terrain.felder = &scene.CreateObject("Felder", &terrainObject);
    terrain.obstacles = &scene.CreateObject("Obstacles", &terrainObject);
    terrain.items = &scene.CreateObject("Items", &terrainObject);
    terrain.objects = &scene.CreateObject("Objects", &terrainObject);
    terrain.enemys = &scene.CreateObject("Enemys", &terrainObject);
    // Templates are appended in rising kind order, so the order of the list follows the kind
    // numbers.
    for (int kind = 0; kind < LevelTemplates::kObstacleKinds; ++kind) {
        terrain.obstaclestoSpawn.push_back(LevelTemplates::Obstacle(kind, t.fieldDiameter));
    }
    for (int kind = 0; kind < LevelTemplates::kDecorationKinds; ++kind) {
        terrain.objsToSpawn.push_back(LevelTemplates::Decoration(kind, t.fieldDiameter));
    }
    // One template serves two users: the glass template here and the game manager's
    // SwordAchievedEffect below.
    const engine::Template swordFlash = EffectTemplates::SwordFlash(t.fieldDiameter, nullptr);
    terrain.itemToSpawn = PickupTemplates::RainbowGlass(t.fieldDiameter, swordFlash);
    // A null sounds pointer is replaced by a default SceneSounds, so it is never dereferenced.
    terrain.enemy = EnemyTemplate::Enemy(values, sounds != nullptr ? *sounds : SceneSounds{});
    level.terrain = &terrain;

    // The fence stands just outside the fields the terrain builds from originPosition.
    engine::GameObject& fence = scene.CreateObject("Fence");
    // The casts give back exact counts, as the floats hold whole numbers. Rows go before columns.
    LevelTemplates::Fence(fence, static_cast<int>(rows), static_cast<int>(columns), t.fieldDiameter,
                          t.originPosition.XY(), t.startOrderInLayer);

    engine::GameObject& hero = scene.Spawn(HeroTemplate::Hero(), {0.0f, 0.0f, 0.0f});
    level.player = hero.GetComponent<Player>();
    // The true includes inactive objects. HeroTemplate leaves both strike zones inactive, so
    // without it the loop would find none and they would miss their puff, cooldown and hit stop.
    for (StrikeArea* strike : hero.GetComponentsInChildren<StrikeArea>(true)) {
        strike->puff = EffectTemplates::Hit(t.fieldDiameter);
        strike->cooldown = values.strikeArea.cooldown;
        strike->hitStop = values.strikeArea.hitStop;
    }

    engine::GameObject& dogObject = scene.Spawn(
        DogTemplate::Dog(t.fieldDiameter, values.dog.fleeZoneRadius), {0.0f, 0.0f, 0.0f});
    level.dog = dogObject.GetComponent<Dog>();
    // The pointer is used unchecked, so the dog template must keep a Dog on its root object.
    level.dog->movingSpeed = values.dog.movingSpeed;
    level.dog->startTime = values.dog.startTime;
    level.dog->heart = EffectTemplates::Heart(t.fieldDiameter);
    terrain.dog = level.dog;

    // The interface object: the game manager finds the terrain on creation, so it comes after.
    engine::GameObject& interface = scene.CreateObject("Interface");
    // What the actors report is handed out here to the interface and the manager, at the start
    // and at the end of every frame's updates.
    interface.AddComponent<RunEvents>();
    interface.AddComponent<RunEventsAfterUpdates>();
    LevelSystem& levelSystem = interface.AddComponent<LevelSystem>();
    levelSystem.level = values.levelSystem.level;
    levelSystem.prestigeLevel = values.levelSystem.prestigeLevel;
    // Terrain and level system point at each other, so both links must be changed together.
    levelSystem.terrain = &terrain;
    terrain.levelSystem = &levelSystem;
    level.levelSystem = &levelSystem;
    GameManager& manager = interface.AddComponent<GameManager>();
    manager.fleeingPathSize = values.gameManager.fleeingPathSize;
    manager.fleeingPathFromMoreThanOneEnemySize =
        values.gameManager.fleeingPathFromMoreThanOneEnemySize;
    manager.bone = PickupTemplates::Bone(t.fieldDiameter, nullptr);
    manager.SwordAchievedEffect = swordFlash;
    level.gameManager = &manager;
    return level;
}

}  // namespace game
