#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

#include <cstdint>

namespace game {

/// One square field of the level grid: its place, what the generation put on it, the path
/// searches' working values and the draw-order base of what stands on it. The grid of
/// `TheTerrain` owns the field objects; actors and searches hold plain pointers to them.
class FieldInfo : public engine::Behaviour {
public:
    /// A field filled in place by the terrain build (the usual way).
    FieldInfo() = default;
    /// A field at world (xPos, yPos) on row x and column y; also usable without a scene object
    /// (tools, tests and benchmarks keep free-standing grids of these).
    FieldInfo(float xPos, float yPos, int x, int y);

    /// World position of the field's centre, in world units.
    engine::Vec2 fieldWorldPos;
    /// An obstacle stands here; the path searches never enter the field.
    bool occupied = false;
    /// Column of the field (second grid index).
    int widthIndex = 0;
    /// Row of the field (first grid index).
    int heightIndex = 0;
    /// Path search: estimate from here to the search's target; never reset, so it keeps the value
    /// of the last search that improved this field. 64 bits: the flight from several threats sums
    /// one distance per threat.
    std::int64_t hCost = 0;
    /// Path search: cost of the best route found so far from the start. Written only on the fields
    /// a search reaches; for the others the latest search counts it as the largest int (see
    /// FieldSearch::GCostOf).
    int gCost = 0;
    /// Path search: the field the best route arrives from; valid like `gCost`, otherwise none.
    FieldInfo* parent = nullptr;
    /// The obstacle standing here, or null.
    engine::Handle<engine::GameObject> obstacleOnField;
    /// Nothing sets or reads it.
    bool personOnIt = false;
    /// The generation placed a rainbow glass here (never cleared on pick-up).
    bool itemOnIt = false;
    /// The generation placed an enemy here (never moved when the enemy walks away).
    bool enemyOnIt = false;
    /// The generation placed a decorative object here.
    bool objOnIt = false;
    /// The decorative object placed here last, or null.
    engine::Handle<engine::GameObject> objOnField;
    /// Draw-order base of the field: the sorting order of what stands on it.
    int orderInLayer = 0;
    /// Nothing sets or reads it.
    bool check = false;

    /// `gCost` + `hCost`.
    std::int64_t fCost() const { return gCost + hCost; }
};

}  // namespace game
