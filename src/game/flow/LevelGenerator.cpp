/*
 * Builds a level once, on the first frame after the level system reports itself initialised. The
 * grid's fields are cut into square areas that serve as one shared pool: each placement step draws
 * from it, and a field taken by the hero, the dog, an obstacle, a glass or an enemy leaves it. The
 * order matters: the hero's field is the target of the reachability searches, and glasses and
 * enemies are tested against obstacles already standing. At the end, blocked routes are reopened
 * along paths recorded while the grid was empty, and the placed glasses and enemies are counted.
 */
#include "game/flow/LevelGenerator.h"

#include "engine/core/Scene.h"
#include "game/actors/Dog.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/Enemy.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/Player.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"

#include <algorithm>
#include <string>

namespace game {

// Polls every frame until the level system is ready, then does the whole generation within a
// single call. After that `generated` makes each further call return at once.
void LevelGenerator::Update() {
    if (terrain == nullptr || terrain->generated || terrain->levelSystem == nullptr ||
        !terrain->levelSystem->levelInitialized) {
        return;
    }
    // Set before the checks below, so a terrain with bad settings logs its error once instead of
    // on every frame.
    terrain->generated = true;
    if (terrain->width < 1 || terrain->height < 1 || !terrain->feld) {
        GetScene().Logger().Error(
            "the terrain needs a width and height of at least 1 area and a field template");
        return;
    }
    player = GetScene().FindObjectOfType<Player>();
    terrain->BuildGrid();
    // Generation reads field (0, 0) and the last field without asking, so an empty grid has to
    // stop here.
    if (terrain->allFieldInfos.Count() == 0) {
        return;
    }
    GenerateTerrain();
    // The totals come from the flags on the fields, not from the requested numbers, because
    // SpawnItems and SpawnEnemys may place fewer than asked. With 5 glasses wanted and 3 placed, 3
    // is added.
    for (int row = 0; row < terrain->allFieldInfos.Rows(); ++row) {
        for (int column = 0; column < terrain->allFieldInfos.Columns(); ++column) {
            const FieldInfo& field = *terrain->allFieldInfos(row, column);
            if (field.itemOnIt) {
                terrain->rainbowglassesCount += 1;
            }
            if (field.enemyOnIt) {
                terrain->enemyCount += 1;
            }
        }
    }
}

// The terrain must sit on the same object as this behaviour. Without one the pointer stays null
// and Update does nothing.
void LevelGenerator::OnCreate() {
    terrain = Object().GetComponent<TheTerrain>();
    if (terrain == nullptr) {
        GetScene().Logger().Error("the level generator has no terrain on its object: no level");
    }
}

void LevelGenerator::GenerateTerrain() {
    if (Manager() == nullptr) {
        GetScene().Logger().Warning(
            "the level is generated without a game manager: its searches write no messages");
    }
    // Taken while no obstacle stands, so that clearing exactly these fields later is enough to
    // join the two corners again.
    const std::vector<FieldInfo*> corridor = GetPathBetweenTopLeftOfTerrainAndBotRightOfTerrain();
    AreaList areas = CutIntoAreas();
    SpawnPlayer(areas);
    SpawnDog(areas);
    // The dog's way to the hero while nothing stands yet, to open should the obstacles wall it in.
    std::vector<FieldInfo*> dogWay;
    // Read back from the dog, since SpawnDog may have found no field; the dog then has whatever
    // field it had before, possibly none, and with none both dog searches are skipped.
    FieldInfo* dogField = terrain->dog != nullptr ? terrain->dog->currFieldOfDog : nullptr;
    if (dogField != nullptr) {
        FindPath(*dogField, *terrain->playerField, dogWay);
    }
    // Comes after SpawnDog, so the dog may start close to the hero, while obstacles, glasses,
    // decorations and enemies may not.
    RemoveAllFieldsThatAreTooCloseToPlayerField(areas);
    SpawnObstacles(areas);
    SpawnItems(areas);
    SpawnObjs(areas);
    SpawnEnemys(areas);

    const int rows = terrain->allFieldInfos.Rows();
    const int columns = terrain->allFieldInfos.Columns();
    std::vector<FieldInfo*> connection;
    // Clearing obstacles only adds ways, so glasses and enemies that passed the reachability test
    // earlier still pass it afterwards.
    if (!FindPath(*terrain->allFieldInfos(0, 0), *terrain->allFieldInfos(rows - 1, columns - 1),
                  connection)) {
        DeleteObstaclesOfAllFieldsInAList(corridor);
        terrain->corridorOpened = true;
    }
    // A dog the hero cannot reach makes a run that can be neither won nor lost.
    std::vector<FieldInfo*> toDog;
    // Runs after the corridor repair, because the reopened corridor may already have given the
    // hero a way to the dog.
    if (dogField != nullptr && dogField != terrain->playerField &&
        !FindPath(*terrain->playerField, *dogField, toDog)) {
        // The list has to be used here before the next lines move it into the terrain, which
        // leaves `dogWay` without its content.
        DeleteObstaclesOfAllFieldsInAList(dogWay);
        terrain->dogWayOpened = true;
        terrain->openedDogWay = std::move(dogWay);
    }
}

std::vector<FieldInfo*> LevelGenerator::GetPathBetweenTopLeftOfTerrainAndBotRightOfTerrain() {
    FieldInfo& topLeft = *terrain->allFieldInfos(0, 0);
    std::vector<FieldInfo*> corridor;
    FindPath(topLeft,
             *terrain->allFieldInfos(terrain->allFieldInfos.Rows() - 1,
                                     terrain->allFieldInfos.Columns() - 1),
             corridor);
    // A found path leaves out its start field. Without this insertion an obstacle on the top-left
    // corner would survive the clearing and keep the corridor shut.
    corridor.insert(corridor.begin(), &topLeft);
    return corridor;
}

// Areas are listed row by row, so area (a, b) has number a × width + b: with a width of 3, area
// (1, 2) is number 5 and starts at grid row areaSize, column 2 × areaSize. Each field belongs to
// exactly one area.
LevelGenerator::AreaList LevelGenerator::CutIntoAreas() const {
    AreaList areas;
    for (int a = 0; a < terrain->height; ++a) {
        for (int b = 0; b < terrain->width; ++b) {
            Area area;
            area.reserve(TheTerrain::areaSize * TheTerrain::areaSize);
            for (int i = 0; i < TheTerrain::areaSize; ++i) {
                for (int j = 0; j < TheTerrain::areaSize; ++j) {
                    area.push_back(terrain->allFieldInfos(TheTerrain::areaSize * a + i,
                                                          TheTerrain::areaSize * b + j));
                }
            }
            areas.push_back(std::move(area));
        }
    }
    return areas;
}

// Picks the hero's start at the middle of the grid and records it in `playerField`. That happens
// even without a hero, because the later steps dereference it for distances and searches.
void LevelGenerator::SpawnPlayer(AreaList& areas) {
    const int rows = terrain->allFieldInfos.Rows();
    const int columns = terrain->allFieldInfos.Columns();
    const engine::Vec2 topLeft = terrain->allFieldInfos(0, 0)->fieldWorldPos;
    const engine::Vec2 topRight = terrain->allFieldInfos(0, columns - 1)->fieldWorldPos;
    const engine::Vec2 bottomLeft = terrain->allFieldInfos(rows - 1, 0)->fieldWorldPos;
    // Half of the top edge plus half of the left edge, added to the corner, gives the middle
    // between the outermost field centres.
    const engine::Vec2 centre =
        topLeft + (topRight - topLeft) * 0.5f + (bottomLeft - topLeft) * 0.5f;

    FieldInfo* start = FieldProbe::FieldAt(GetScene(), engine::Vec3(centre, 0.0f));
    float z = 0.0f;
    if (start != nullptr) {
        if (player != nullptr) {
            z = player->Object().transform.Position().z;
        }
    } else {
        // The grid's own centre field, so grids of any size work.
        start = terrain->allFieldInfos(rows / 2, columns / 2);
    }
    terrain->playerField = start;
    if (player != nullptr) {
        player->Object().transform.SetPosition({start->fieldWorldPos.x, start->fieldWorldPos.y, z});
        player->currFieldOfPlayer = start;
    } else {
        GetScene().Logger().Warning("the scene has no hero to place on its start field");
    }
    // The area holding the start field is not known here, so all are tried; RemoveFromArea ignores
    // those without it.
    for (Area& area : areas) {
        RemoveFromArea(area, start);
    }
}

// Draws a field with a route to the hero and moves the existing dog there, keeping its z. On
// failure neither the dog nor the pool changes.
void LevelGenerator::SpawnDog(AreaList& areas) {
    if (terrain->dog == nullptr) {
        GetScene().Logger().Warning("the terrain has no dog to place");
        return;
    }
    const auto candidate = DrawCandidate(areas, [&](FieldInfo& field) { return Reachable(field); });
    if (!candidate) {
        GetScene().Logger().Warning(
            "SpawnDog: no free field can reach the hero's start; the dog "
            "keeps its place");
        return;
    }
    FieldInfo& field = *candidate->field;
    engine::Transform& transform = terrain->dog->Object().transform;
    transform.SetPosition({field.fieldWorldPos.x, field.fieldWorldPos.y, transform.Position().z});
    terrain->dog->currFieldOfDog = &field;
    RemoveFromArea(areas[static_cast<std::size_t>(candidate->area)], &field);
}

// Compares path-cost distance as if nothing stood in between. With straight steps costing 10 and a
// `distanceFromPlayer` of 30, a field two steps away (20) is dropped and one three steps away (30)
// stays.
void LevelGenerator::RemoveAllFieldsThatAreTooCloseToPlayerField(AreaList& areas) {
    std::vector<FieldInfo*> tooClose;
    for (const Area& area : areas) {
        for (FieldInfo* field : area) {
            if (FieldSearch::CalculateDistanceCost(*field, *terrain->playerField) <
                terrain->distanceFromPlayer) {
                tooClose.push_back(field);
            }
        }
    }
    // Removal waits until the scan is over, since erasing from an area while iterating over it
    // would invalidate the iterators.
    for (const FieldInfo* field : tooClose) {
        for (Area& area : areas) {
            RemoveFromArea(area, field);
        }
    }
}

// Places the set number in each area, or fewer once the area has no fields left. Routes are not
// checked here; GenerateTerrain repairs them afterwards.
void LevelGenerator::SpawnObstacles(AreaList& areas) {
    if (terrain->countOfObstaclesToSpawnPerArea <= 0) {
        return;
    }
    // ChooseObstacleToSpawn indexes templates 0 to 7 directly, so a shorter list would be read
    // past its end.
    if (terrain->obstaclestoSpawn.size() < 8) {
        GetScene().Logger().Error("SpawnObstacles needs 8 obstacle templates, the terrain has " +
                                  std::to_string(terrain->obstaclestoSpawn.size()) +
                                  "; no obstacle is placed");
        return;
    }
    engine::Random& rng = GetScene().Rng();
    for (Area& area : areas) {
        for (int repeat = 0; repeat < terrain->countOfObstaclesToSpawnPerArea; ++repeat) {
            if (area.empty()) {
                continue;
            }
            const int position = rng.Range(0, static_cast<int>(area.size()));
            FieldInfo& field = *area[static_cast<std::size_t>(position)];
            const engine::Template& chosen = ChooseObstacleToSpawn();
            engine::GameObject& copy = GetScene().Spawn(
                chosen, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, terrain->obstacles);
            field.occupied = true;
            field.obstacleOnField = &copy;
            DrawOrder::SetSpriteOrder(copy, field.orderInLayer);
            // Erasing the field keeps a second obstacle, a glass, a decoration or an enemy from
            // landing on it.
            area.erase(area.begin() + position);
        }
    }
}

const engine::Template& LevelGenerator::ChooseObstacleToSpawn() {
    engine::Random& rng = GetScene().Rng();
    // The upper bound is exclusive, so r is one of 101 values. 0 to 50 (51 values) picks evenly
    // among templates 4, 5 and 6, 17 in 101 each; 51 to 89 (39 values) picks among 1, 2, 3 and 7;
    // 90 to 100 (11 values) gives template 0.
    const int r = rng.Range(0, 101);
    if (r <= 50) {
        static constexpr int kGroup[] = {4, 5, 6};
        return terrain->obstaclestoSpawn[static_cast<std::size_t>(kGroup[rng.Range(0, 3)])];
    }
    if (r <= 89) {
        static constexpr int kGroup[] = {1, 2, 3, 7};
        return terrain->obstaclestoSpawn[static_cast<std::size_t>(kGroup[rng.Range(0, 4)])];
    }
    return terrain->obstaclestoSpawn[0];
}

void LevelGenerator::SpawnItems(AreaList& areas) {
    for (int placed = 0; placed < terrain->countOfRainbowGlassesToSpawn; ++placed) {
        const auto candidate =
            DrawCandidate(areas, [&](FieldInfo& field) { return Reachable(field); });
        // One failure ends the whole step: the obstacles no longer change and the pool only
        // shrinks, so further attempts would fail too.
        if (!candidate) {
            GetScene().Logger().Warning(
                "SpawnItems placed " + std::to_string(placed) + " of " +
                std::to_string(terrain->countOfRainbowGlassesToSpawn) +
                " rainbow glasses: no free field left can reach the hero's start");
            return;
        }
        FieldInfo& field = *candidate->field;
        field.itemOnIt = true;
        engine::GameObject& copy =
            GetScene().Spawn(terrain->itemToSpawn,
                             {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, terrain->items);
        if (engine::GameObject* sprite = copy.Child(0)) {
            DrawOrder::SetSpriteOrder(*sprite, field.orderInLayer);
        }
        RemoveFromArea(areas[static_cast<std::size_t>(candidate->area)], &field);
    }
}

// Decorations leave their field in the pool and do not mark it occupied. Several may therefore
// share a field, with `objOnField` keeping the last one, and an enemy may be placed on a decorated
// field.
void LevelGenerator::SpawnObjs(AreaList& areas) {
    if (terrain->countOfObjsToSpawnPerArea <= 0) {
        return;
    }
    if (terrain->objsToSpawn.empty()) {
        GetScene().Logger().Error("SpawnObjs has no decorative-object template; none is placed");
        return;
    }
    engine::Random& rng = GetScene().Rng();
    for (Area& area : areas) {
        for (int repeat = 0; repeat < terrain->countOfObjsToSpawnPerArea; ++repeat) {
            if (area.empty()) {
                continue;
            }
            FieldInfo& field =
                *area[static_cast<std::size_t>(rng.Range(0, static_cast<int>(area.size())))];
            const engine::Template& chosen = terrain->objsToSpawn[static_cast<std::size_t>(
                rng.Range(0, static_cast<int>(terrain->objsToSpawn.size())))];
            engine::GameObject& copy = GetScene().Spawn(
                chosen, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, terrain->objects);
            field.objOnIt = true;
            field.objOnField = &copy;
            DrawOrder::SetSpriteOrder(copy, field.orderInLayer);
        }
    }
}

void LevelGenerator::SpawnEnemys(AreaList& areas) {
    for (int placed = 0; placed < terrain->countOfEnemysToSpawn; ++placed) {
        // An enemy's field needs both a route to the hero and a distance cost of at least
        // `distanceFromPlayerOfEnemy`; a cost equal to the limit is accepted.
        const auto candidate = DrawCandidate(areas, [&](FieldInfo& field) {
            return Reachable(field) &&
                   FieldSearch::CalculateDistanceCost(field, *terrain->playerField) >=
                       terrain->distanceFromPlayerOfEnemy;
        });
        if (!candidate) {
            GetScene().Logger().Warning(
                "SpawnEnemys placed " + std::to_string(placed) + " of " +
                std::to_string(terrain->countOfEnemysToSpawn) +
                " enemies: no free field left can reach the hero's start from far enough away");
            return;
        }
        FieldInfo& field = *candidate->field;
        engine::GameObject& copy = GetScene().Spawn(
            terrain->enemy, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, terrain->enemys);
        field.enemyOnIt = true;
        if (Enemy* placedEnemy = copy.GetComponent<Enemy>()) {
            placedEnemy->currFieldOfEnemy = &field;
        }
        RemoveFromArea(areas[static_cast<std::size_t>(candidate->area)], &field);
    }
}

// Touches only fields that hold an obstacle object. The flag is cleared in the same call, so the
// next search already finds the field free.
void LevelGenerator::DeleteObstaclesOfAllFieldsInAList(const std::vector<FieldInfo*>& fields) {
    for (FieldInfo* field : fields) {
        if (engine::GameObject* obstacle = field->obstacleOnField.Get()) {
            GetScene().Destroy(*obstacle);
            field->obstacleOnField.Reset();
            field->occupied = false;
        }
    }
}

// Finds a field that `accept` approves, first by random draws, then by trying all that remain. An
// empty result thus means that no field in the pool qualifies. The field stays in the pool; the
// caller removes it, using the returned area number.
std::optional<LevelGenerator::Candidate> LevelGenerator::DrawCandidate(
    AreaList& areas, const std::function<bool(FieldInfo&)>& accept) {
    const bool anyLeft =
        std::any_of(areas.begin(), areas.end(), [](const Area& area) { return !area.empty(); });
    if (!anyLeft) {
        return std::nullopt;
    }
    engine::Random& rng = GetScene().Rng();
    const int areaCount = static_cast<int>(areas.size());
    // Random draws as long as a grid's worth of them; a level whose rules can still be met
    // practically never runs out of them.
    const int drawBound = std::max(terrain->allFieldInfos.Count(), 64);
    for (int draw = 0; draw < drawBound; ++draw) {
        // The area is drawn before the field, so areas have equal chances however full they are: a
        // field in an area with 2 left is likelier than one in an area with 20. An empty area uses
        // up a draw.
        const int areaNumber = rng.Range(0, areaCount);
        Area& area = areas[static_cast<std::size_t>(areaNumber)];
        if (area.empty()) {
            continue;
        }
        FieldInfo& field =
            *area[static_cast<std::size_t>(rng.Range(0, static_cast<int>(area.size())))];
        if (accept(field)) {
            return Candidate{areaNumber, &field};
        }
    }
    // Then every remaining field once, in random order.
    std::vector<Candidate> remaining;
    for (int areaNumber = 0; areaNumber < areaCount; ++areaNumber) {
        for (FieldInfo* field : areas[static_cast<std::size_t>(areaNumber)]) {
            remaining.push_back({areaNumber, field});
        }
    }
    // Fisher-Yates shuffle from the back; the bound i + 1 lets an entry stay in place, which an
    // even shuffle needs.
    for (int i = static_cast<int>(remaining.size()) - 1; i > 0; --i) {
        std::swap(remaining[static_cast<std::size_t>(i)],
                  remaining[static_cast<std::size_t>(rng.Range(0, i + 1))]);
    }
    for (const Candidate& candidate : remaining) {
        if (accept(*candidate.field)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool LevelGenerator::Reachable(FieldInfo& field) {
    std::vector<FieldInfo*> path;
    return FindPath(field, *terrain->playerField, path);
}

// Both branches search the same grid, because Manager returns only a manager that works on this
// terrain. The fallback lets a level be generated without one.
bool LevelGenerator::FindPath(FieldInfo& start, FieldInfo& target, std::vector<FieldInfo*>& path) {
    if (RunManager* manager = Manager()) {
        return manager->FindPath(&start, &target, path);
    }
    return fallbackSearch.FindPath(terrain->allFieldInfos, start, target, path);
}

// Looked up anew on each call. A manager bound to another terrain counts as none, since its
// searches would run on that terrain's grid.
RunManager* LevelGenerator::Manager() const {
    RunManager* manager = RunState::ManagerOf(GetScene());
    return manager != nullptr && manager->Terrain() == terrain ? manager : nullptr;
}

// Does nothing when the field is not in the area, which callers that go through all areas rely on.
void LevelGenerator::RemoveFromArea(Area& area, const FieldInfo* field) {
    const auto it = std::find(area.begin(), area.end(), field);
    if (it != area.end()) {
        area.erase(it);
    }
}

}  // namespace game
