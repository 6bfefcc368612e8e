#include "game/grid/TheTerrain.h"

#include "engine/core/Scene.h"
#include "game/actors/Dog.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/Enemy.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/FieldInfo.h"

#include <algorithm>
#include <string>

namespace game {

void TheTerrain::Update() {
    if (generated || levelSystem == nullptr || !levelSystem->levelInitialized) {
        return;
    }
    generated = true;
    if (width < 1 || height < 1 || !feld) {
        GetScene().Logger().Error(
            "the terrain needs a width and height of at least 1 area and a field template");
        return;
    }
    BuildGrid();
    if (allFieldInfos.Count() == 0) {
        return;
    }
    GenerateTerrain();
    for (int row = 0; row < allFieldInfos.Rows(); ++row) {
        for (int column = 0; column < allFieldInfos.Columns(); ++column) {
            const FieldInfo& field = *allFieldInfos(row, column);
            if (field.itemOnIt) {
                rainbowglassesCount += 1;
            }
            if (field.enemyOnIt) {
                enemyCount += 1;
            }
        }
    }
}

void TheTerrain::BuildGrid() {
    const int rows = areaSize * height;
    const int columns = areaSize * width;
    Array2D<engine::GameObject*> fields(rows, columns, nullptr);
    Array2D<FieldInfo*> infos(rows, columns, nullptr);
    player = GetScene().FindObjectOfType<Player>();
    depthIndexValueToAd = startOrderInLayer;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Each product is formed in single precision before it meets the origin.
            const float across = fieldDiameter * static_cast<float>(column);
            const float down = fieldDiameter * static_cast<float>(row);
            const engine::Vec3 point{originPosition.x + across, originPosition.y - down,
                                     originPosition.z};
            engine::GameObject& copy = GetScene().Spawn(feld, point, felder);
            fields(row, column) = &copy;
            FieldInfo* info = copy.GetComponent<FieldInfo>();
            if (info == nullptr) {
                GetScene().Logger().Error("the field template carries no FieldInfo");
                return;
            }
            info->widthIndex = column;
            info->heightIndex = row;
            info->fieldWorldPos = copy.transform.Position().XY();
            info->orderInLayer = depthIndexValueToAd;
            depthIndexValueToAd += 30;
        }
    }
    allFields = std::move(fields);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            infos(row, column) = allFields(row, column)->GetComponent<FieldInfo>();
        }
    }
    allFieldInfos = std::move(infos);
}

void TheTerrain::GenerateTerrain() {
    if (Manager() == nullptr) {
        GetScene().Logger().Warning(
            "the level is generated without a game manager: its searches write no messages");
    }
    const std::vector<FieldInfo*> corridor = GetPathBetweenTopLeftOfTerrainAndBotRightOfTerrain();
    AreaList areas = CutIntoAreas();
    SpawnPlayer(areas);
    SpawnDog(areas);
    // The dog's way to the hero while nothing stands yet, to open should the obstacles wall it in.
    std::vector<FieldInfo*> dogWay;
    FieldInfo* dogField = dog != nullptr ? dog->currFieldOfDog : nullptr;
    if (dogField != nullptr) {
        FindPath(*dogField, *playerField, dogWay);
    }
    RemoveAllFieldsThatAreTooCloseToPlayerField(areas);
    SpawnObstacles(areas);
    SpawnItems(areas);
    SpawnObjs(areas);
    SpawnEnemys(areas);

    const int rows = allFieldInfos.Rows();
    const int columns = allFieldInfos.Columns();
    std::vector<FieldInfo*> connection;
    if (!FindPath(*allFieldInfos(0, 0), *allFieldInfos(rows - 1, columns - 1), connection)) {
        DeleteObstaclesOfAllFieldsInAList(corridor);
        corridorOpened = true;
    }
    // A dog the hero cannot reach makes a run that can be neither won nor lost.
    std::vector<FieldInfo*> toDog;
    if (dogField != nullptr && dogField != playerField &&
        !FindPath(*playerField, *dogField, toDog)) {
        DeleteObstaclesOfAllFieldsInAList(dogWay);
        dogWayOpened = true;
        openedDogWay = std::move(dogWay);
    }
}

std::vector<FieldInfo*> TheTerrain::GetPathBetweenTopLeftOfTerrainAndBotRightOfTerrain() {
    FieldInfo& topLeft = *allFieldInfos(0, 0);
    std::vector<FieldInfo*> corridor;
    FindPath(topLeft, *allFieldInfos(allFieldInfos.Rows() - 1, allFieldInfos.Columns() - 1),
             corridor);
    corridor.insert(corridor.begin(), &topLeft);
    return corridor;
}

TheTerrain::AreaList TheTerrain::CutIntoAreas() const {
    AreaList areas;
    for (int a = 0; a < height; ++a) {
        for (int b = 0; b < width; ++b) {
            Area area;
            area.reserve(areaSize * areaSize);
            for (int i = 0; i < areaSize; ++i) {
                for (int j = 0; j < areaSize; ++j) {
                    area.push_back(allFieldInfos(areaSize * a + i, areaSize * b + j));
                }
            }
            areas.push_back(std::move(area));
        }
    }
    return areas;
}

void TheTerrain::SpawnPlayer(AreaList& areas) {
    const int rows = allFieldInfos.Rows();
    const int columns = allFieldInfos.Columns();
    const engine::Vec2 topLeft = allFieldInfos(0, 0)->fieldWorldPos;
    const engine::Vec2 topRight = allFieldInfos(0, columns - 1)->fieldWorldPos;
    const engine::Vec2 bottomLeft = allFieldInfos(rows - 1, 0)->fieldWorldPos;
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
        start = allFieldInfos(rows / 2, columns / 2);
    }
    playerField = start;
    if (player != nullptr) {
        player->Object().transform.SetPosition({start->fieldWorldPos.x, start->fieldWorldPos.y, z});
        player->currFieldOfPlayer = start;
    } else {
        GetScene().Logger().Warning("the scene has no hero to place on its start field");
    }
    for (Area& area : areas) {
        RemoveFromArea(area, start);
    }
}

void TheTerrain::SpawnDog(AreaList& areas) {
    if (dog == nullptr) {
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
    engine::Transform& transform = dog->Object().transform;
    transform.SetPosition({field.fieldWorldPos.x, field.fieldWorldPos.y, transform.Position().z});
    dog->currFieldOfDog = &field;
    RemoveFromArea(areas[static_cast<std::size_t>(candidate->area)], &field);
}

void TheTerrain::RemoveAllFieldsThatAreTooCloseToPlayerField(AreaList& areas) {
    std::vector<FieldInfo*> tooClose;
    for (const Area& area : areas) {
        for (FieldInfo* field : area) {
            if (FieldSearch::CalculateDistanceCost(*field, *playerField) < distanceFromPlayer) {
                tooClose.push_back(field);
            }
        }
    }
    for (const FieldInfo* field : tooClose) {
        for (Area& area : areas) {
            RemoveFromArea(area, field);
        }
    }
}

void TheTerrain::SpawnObstacles(AreaList& areas) {
    if (countOfObstaclesToSpawnPerArea <= 0) {
        return;
    }
    if (obstaclestoSpawn.size() < 8) {
        GetScene().Logger().Error("SpawnObstacles needs 8 obstacle templates, the terrain has " +
                                  std::to_string(obstaclestoSpawn.size()) +
                                  "; no obstacle is placed");
        return;
    }
    engine::Random& rng = GetScene().Rng();
    for (Area& area : areas) {
        for (int repeat = 0; repeat < countOfObstaclesToSpawnPerArea; ++repeat) {
            if (area.empty()) {
                continue;
            }
            const int position = rng.Range(0, static_cast<int>(area.size()));
            FieldInfo& field = *area[static_cast<std::size_t>(position)];
            const engine::Template& chosen = ChooseObstacleToSpawn();
            engine::GameObject& copy = GetScene().Spawn(
                chosen, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, obstacles);
            field.occupied = true;
            field.obstacleOnField = &copy;
            DrawOrder::SetSpriteOrder(copy, field.orderInLayer);
            area.erase(area.begin() + position);
        }
    }
}

const engine::Template& TheTerrain::ChooseObstacleToSpawn() {
    engine::Random& rng = GetScene().Rng();
    const int r = rng.Range(0, 101);
    if (r <= 50) {
        static constexpr int kGroup[] = {4, 5, 6};
        return obstaclestoSpawn[static_cast<std::size_t>(kGroup[rng.Range(0, 3)])];
    }
    if (r <= 89) {
        static constexpr int kGroup[] = {1, 2, 3, 7};
        return obstaclestoSpawn[static_cast<std::size_t>(kGroup[rng.Range(0, 4)])];
    }
    return obstaclestoSpawn[0];
}

void TheTerrain::SpawnItems(AreaList& areas) {
    for (int placed = 0; placed < countOfRainbowGlassesToSpawn; ++placed) {
        const auto candidate =
            DrawCandidate(areas, [&](FieldInfo& field) { return Reachable(field); });
        if (!candidate) {
            GetScene().Logger().Warning(
                "SpawnItems placed " + std::to_string(placed) + " of " +
                std::to_string(countOfRainbowGlassesToSpawn) +
                " rainbow glasses: no free field left can reach the hero's start");
            return;
        }
        FieldInfo& field = *candidate->field;
        field.itemOnIt = true;
        engine::GameObject& copy = GetScene().Spawn(
            itemToSpawn, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, items);
        if (engine::GameObject* sprite = copy.Child(0)) {
            DrawOrder::SetSpriteOrder(*sprite, field.orderInLayer);
        }
        RemoveFromArea(areas[static_cast<std::size_t>(candidate->area)], &field);
    }
}

void TheTerrain::SpawnObjs(AreaList& areas) {
    if (countOfObjsToSpawnPerArea <= 0) {
        return;
    }
    if (objsToSpawn.empty()) {
        GetScene().Logger().Error("SpawnObjs has no decorative-object template; none is placed");
        return;
    }
    engine::Random& rng = GetScene().Rng();
    for (Area& area : areas) {
        for (int repeat = 0; repeat < countOfObjsToSpawnPerArea; ++repeat) {
            if (area.empty()) {
                continue;
            }
            FieldInfo& field =
                *area[static_cast<std::size_t>(rng.Range(0, static_cast<int>(area.size())))];
            const engine::Template& chosen = objsToSpawn[static_cast<std::size_t>(
                rng.Range(0, static_cast<int>(objsToSpawn.size())))];
            engine::GameObject& copy = GetScene().Spawn(
                chosen, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, objects);
            field.objOnIt = true;
            field.objOnField = &copy;
            DrawOrder::SetSpriteOrder(copy, field.orderInLayer);
        }
    }
}

void TheTerrain::SpawnEnemys(AreaList& areas) {
    for (int placed = 0; placed < countOfEnemysToSpawn; ++placed) {
        const auto candidate = DrawCandidate(areas, [&](FieldInfo& field) {
            return Reachable(field) && FieldSearch::CalculateDistanceCost(field, *playerField) >=
                                           distanceFromPlayerOfEnemy;
        });
        if (!candidate) {
            GetScene().Logger().Warning(
                "SpawnEnemys placed " + std::to_string(placed) + " of " +
                std::to_string(countOfEnemysToSpawn) +
                " enemies: no free field left can reach the hero's start from far enough away");
            return;
        }
        FieldInfo& field = *candidate->field;
        engine::GameObject& copy =
            GetScene().Spawn(enemy, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, enemys);
        field.enemyOnIt = true;
        if (Enemy* placedEnemy = copy.GetComponent<Enemy>()) {
            placedEnemy->currFieldOfEnemy = &field;
        }
        RemoveFromArea(areas[static_cast<std::size_t>(candidate->area)], &field);
    }
}

void TheTerrain::DeleteObstaclesOfAllFieldsInAList(const std::vector<FieldInfo*>& fields) {
    for (FieldInfo* field : fields) {
        if (engine::GameObject* obstacle = field->obstacleOnField.Get()) {
            GetScene().Destroy(*obstacle);
            field->obstacleOnField.Reset();
            field->occupied = false;
        }
    }
}

std::optional<TheTerrain::Candidate> TheTerrain::DrawCandidate(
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
    const int drawBound = std::max(allFieldInfos.Count(), 64);
    for (int draw = 0; draw < drawBound; ++draw) {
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

bool TheTerrain::Reachable(FieldInfo& field) {
    std::vector<FieldInfo*> path;
    return FindPath(field, *playerField, path);
}

bool TheTerrain::FindPath(FieldInfo& start, FieldInfo& target, std::vector<FieldInfo*>& path) {
    if (GameManager* manager = Manager()) {
        return manager->FindPath(&start, &target, path);
    }
    return fallbackSearch.FindPath(allFieldInfos, start, target, path);
}

GameManager* TheTerrain::Manager() const {
    GameManager* manager = GameManager::instance;
    return manager != nullptr && manager->terrain == this ? manager : nullptr;
}

void TheTerrain::RemoveFromArea(Area& area, const FieldInfo* field) {
    const auto it = std::find(area.begin(), area.end(), field);
    if (it != area.end()) {
        area.erase(it);
    }
}

}  // namespace game
