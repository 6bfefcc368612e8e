#include "game/flow/GameManager.h"

#include "engine/core/Scene.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace game {

GameManager* GameManager::instance = nullptr;

void GameManager::OnCreate() {
    GetScene().Clock().SetTimeScale(1.0f);
    instance = this;
    terrain = GetScene().FindObjectOfType<TheTerrain>();
}

void GameManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

const FieldSearch::Grid* GameManager::Grid() const {
    if (terrain == nullptr || terrain->allFieldInfos.Count() == 0) {
        return nullptr;
    }
    return &terrain->allFieldInfos;
}

bool GameManager::FindPath(FieldInfo* start, FieldInfo* target,
                           std::vector<FieldInfo*>& finalPath) {
    const FieldSearch::Grid* grid = Grid();
    if (grid != nullptr && start != nullptr && target != nullptr &&
        search_.FindPath(*grid, *start, *target, finalPath)) {
        GetScene().Logger().Debug("final path found");
        return true;
    }
    GetScene().Logger().Debug("Final Path not found");
    return false;
}

std::vector<FieldInfo*> GameManager::FindFleeingPath(FieldInfo* a_startFieldOfFleeingObject,
                                                     FieldInfo* b_currFieldOfObjectToBeFledFrom) {
    std::vector<FieldInfo*> result;
    const FieldSearch::Grid* grid = Grid();
    if (grid != nullptr && a_startFieldOfFleeingObject != nullptr &&
        b_currFieldOfObjectToBeFledFrom != nullptr) {
        result = search_.FindFleeingPath(*grid, *a_startFieldOfFleeingObject,
                                         *b_currFieldOfObjectToBeFledFrom, fleeingPathSize);
    }
    GetScene().Logger().Debug(std::to_string(result.size()));
    return result;
}

std::vector<FieldInfo*> GameManager::FindFleeingPath(
    FieldInfo* a_startFieldOfFleeingObject,
    const std::vector<FieldInfo*>& listWithCurrFieldsOfEnemysToFleeFrom) {
    std::vector<FieldInfo*> result;
    const FieldSearch::Grid* grid = Grid();
    const bool threatsKnown = std::find(listWithCurrFieldsOfEnemysToFleeFrom.begin(),
                                        listWithCurrFieldsOfEnemysToFleeFrom.end(),
                                        nullptr) == listWithCurrFieldsOfEnemysToFleeFrom.end();
    if (grid != nullptr && a_startFieldOfFleeingObject != nullptr && threatsKnown) {
        result = search_.FindFleeingPath(*grid, *a_startFieldOfFleeingObject,
                                         listWithCurrFieldsOfEnemysToFleeFrom,
                                         fleeingPathFromMoreThanOneEnemySize);
    }
    GetScene().Logger().Debug(std::to_string(result.size()));
    return result;
}

int GameManager::CalculateDistanceCost(const FieldInfo* a, const FieldInfo* b) const {
    assert(a != nullptr && b != nullptr);
    return FieldSearch::CalculateDistanceCost(*a, *b);
}

template <class Visit>
void GameManager::ForEachNeighbour(const FieldInfo& field, Visit visit) const {
    const FieldSearch::Grid* grid = Grid();
    if (grid == nullptr) {
        return;
    }
    const int w = field.widthIndex;
    const int h = field.heightIndex;
    const int rows = grid->Rows();
    const int columns = grid->Columns();
    if (w < columns - 1) {
        visit((*grid)(h, w + 1));
    }
    if (w >= 1) {
        visit((*grid)(h, w - 1));
    }
    if (h < rows - 1 && w < columns - 1) {
        visit((*grid)(h + 1, w + 1));
    }
    if (w >= 1 && h < rows - 1) {
        visit((*grid)(h + 1, w - 1));
    }
    if (h >= 1 && w < columns - 1) {
        visit((*grid)(h - 1, w + 1));
    }
    if (h >= 1 && w >= 1) {
        visit((*grid)(h - 1, w - 1));
    }
    if (h < rows - 1) {
        visit((*grid)(h + 1, w));
    }
    if (h >= 1) {
        visit((*grid)(h - 1, w));
    }
}

void GameManager::EvaluateNeighborsOfFieldToCheck(FieldInfo* fieldToSearch,
                                                  std::vector<FieldInfo*>& openList,
                                                  std::unordered_set<FieldInfo*>& closedList,
                                                  FieldInfo* target) {
    assert(fieldToSearch != nullptr && target != nullptr);
    ForEachNeighbour(*fieldToSearch, [&](FieldInfo* n) {
        if (n->occupied || closedList.count(n) != 0) {
            return;
        }
        const int tentative = fieldToSearch->gCost + CalculateDistanceCost(fieldToSearch, n);
        if (tentative >= n->gCost) {
            return;
        }
        n->hCost = CalculateDistanceCost(n, target);
        n->gCost = tentative;
        n->parent = fieldToSearch;
        if (std::find(openList.begin(), openList.end(), n) == openList.end()) {
            openList.push_back(n);
        }
    });
}

void GameManager::EvaluateNeighboursOfFieldToEvaluate(
    FieldInfo* fieldToSearch, std::vector<FieldInfo*>& openList,
    std::unordered_set<FieldInfo*>& closedList,
    const std::vector<FieldInfo*>& listWithFieldsToBeFledFrom) {
    assert(fieldToSearch != nullptr);
    ForEachNeighbour(*fieldToSearch, [&](FieldInfo* n) {
        if (n->occupied || closedList.count(n) != 0) {
            return;
        }
        const int tentative = fieldToSearch->gCost + CalculateDistanceCost(fieldToSearch, n);
        if (tentative >= n->gCost) {
            return;
        }
        int sum = 0;
        for (const FieldInfo* threat : listWithFieldsToBeFledFrom) {
            sum += CalculateDistanceCost(n, threat);
        }
        n->hCost = sum - tentative;
        n->parent = fieldToSearch;
        n->gCost = tentative;
        if (std::find(openList.begin(), openList.end(), n) == openList.end()) {
            openList.push_back(n);
        }
    });
}

FieldInfo* GameManager::SearchFieldWithLowestFAndNearestTargetInOpenList(
    const std::vector<FieldInfo*>& list) const {
    assert(!list.empty());
    FieldInfo* best = list.front();
    for (FieldInfo* e : list) {
        if (e->hCost + e->gCost < best->hCost + best->gCost) {
            best = e;
        }
    }
    return best;
}

FieldInfo* GameManager::SearchFieldWithHighestH(const std::vector<FieldInfo*>& list) const {
    assert(!list.empty());
    FieldInfo* best = list.front();
    for (FieldInfo* e : list) {
        if (e->hCost > best->hCost) {
            best = e;
        }
    }
    return best;
}

std::vector<FieldInfo*>& GameManager::CreateFinalPath(std::vector<FieldInfo*>& finalPath,
                                                      FieldInfo* startField,
                                                      FieldInfo* targetField) const {
    finalPath.clear();
    for (FieldInfo* field = targetField; field != startField; field = field->parent) {
        assert(field != nullptr);
        finalPath.push_back(field);
    }
    std::reverse(finalPath.begin(), finalPath.end());
    return finalPath;
}

std::vector<FieldInfo*>& GameManager::CreateFleeingPath(std::vector<FieldInfo*>& finalPath,
                                                        FieldInfo* startField,
                                                        FieldInfo* lastField) const {
    return CreateFinalPath(finalPath, startField, lastField);
}

}  // namespace game
