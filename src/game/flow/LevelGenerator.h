#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "game/pathfinding/FieldSearch.h"

#include <functional>
#include <optional>
#include <vector>

namespace game {

class FieldInfo;
class RunManager;
class Player;
class TheTerrain;

/// The random level, generated on the TheTerrain of its object: in the first frame in which the
/// terrain's level system reports the level initialised it builds the terrain's grid, places the
/// hero's start, the dog, the free zone, obstacles, rainbow glasses, decorative objects and
/// enemies, opens the corner-to-corner corridor and the dog's way when they are cut, and counts
/// the glasses and enemies placed into the terrain. Once per scene load; nothing before or after.
///
/// It stands above the actors it places and the manager whose searches it uses, so the terrain
/// itself stays plain grid data. It updates right after the terrain's creation, as the terrain's
/// own update did, so it must be added to the terrain's object right after the TheTerrain.
class LevelGenerator : public engine::Behaviour {
public:
    /// The terrain on this object, found on creation.
    TheTerrain* terrain = nullptr;

protected:
    void OnCreate() override;
    /// Builds and generates in the first frame the level is initialised.
    void Update() override;

private:
    friend struct TheTerrainInspector;  // benchmarks time GenerateTerrain alone

    /// Fields still free for placing, one list per area of areaSize × areaSize fields.
    using Area = std::vector<FieldInfo*>;
    using AreaList = std::vector<Area>;

    void GenerateTerrain();
    std::vector<FieldInfo*> GetPathBetweenTopLeftOfTerrainAndBotRightOfTerrain();
    AreaList CutIntoAreas() const;
    void SpawnPlayer(AreaList& areas);
    void SpawnDog(AreaList& areas);
    void RemoveAllFieldsThatAreTooCloseToPlayerField(AreaList& areas);
    void SpawnObstacles(AreaList& areas);
    const engine::Template& ChooseObstacleToSpawn();
    void SpawnItems(AreaList& areas);
    void SpawnObjs(AreaList& areas);
    void SpawnEnemys(AreaList& areas);
    void DeleteObstaclesOfAllFieldsInAList(const std::vector<FieldInfo*>& fields);

    /// A field drawn from an area, with the area it was drawn from.
    struct Candidate {
        int area;
        FieldInfo* field;
    };
    /// Draws an area number, then a position in it, until accept passes; after a bounded number
    /// of draws tries each remaining field once in random order. None when no field passes.
    std::optional<Candidate> DrawCandidate(AreaList& areas,
                                           const std::function<bool(FieldInfo&)>& accept);
    /// FindPath of the game manager from field to the hero's start succeeds.
    bool Reachable(FieldInfo& field);
    bool FindPath(FieldInfo& start, FieldInfo& target, std::vector<FieldInfo*>& path);
    /// The scene's game manager when it searches this terrain's grid.
    RunManager* Manager() const;
    static void RemoveFromArea(Area& area, const FieldInfo* field);

    /// The scene's hero, found when the grid is built.
    Player* player = nullptr;
    FieldSearch fallbackSearch;  // only when the scene has no game manager
};

}  // namespace game
