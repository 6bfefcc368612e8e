#include "game/scene/LevelTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RayTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "game/grid/FieldInfo.h"
#include "game/scene/Layers.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game {
namespace {

constexpr const char* kObstacleSprites[LevelTemplates::kObstacleKinds] = {
    "world/obstacle_0_tree",  "world/obstacle_1_crate",   "world/obstacle_2_haybale",
    "world/obstacle_3_stump", "world/obstacle_4_boulder", "world/obstacle_5_stones",
    "world/obstacle_6_bush",  "world/obstacle_7_pot",
};
constexpr const char* kDecorationSprites[LevelTemplates::kDecorationKinds] = {
    "world/decor_daisies", "world/decor_buttercups", "world/decor_tuft",
    "world/decor_pebbles", "world/decor_mushrooms",  "world/decor_clover",
};

engine::GameObject& AddSprite(engine::GameObject& parent, const char* name, const char* sprite,
                              engine::Vec2 offset, int order) {
    engine::GameObject& object = parent.GetScene().CreateObject(name, &parent);
    object.transform.localPosition = {offset.x, offset.y, 0.0f};
    object.AddComponent<engine::SpriteRenderer>(sprite, order);
    return object;
}

}  // namespace

engine::Template LevelTemplates::Field(float fieldDiameter, int columns) {
    // Fields are made row by row, so the count of fields made so far gives the grid cell and
    // with it the grass of a checkerboard.
    auto made = std::make_shared<int>(0);
    return [fieldDiameter, columns, made](engine::GameObject& root) {
        const int number = (*made)++;
        const int row = columns > 0 ? number / columns : 0;
        const int column = columns > 0 ? number % columns : number;
        const char* grass = (row + column) % 2 == 0 ? "world/grass_a" : "world/grass_b";
        if ((row * 7 + column * 3) % 11 == 0) {
            grass = "world/grass_c";
        }
        root.tag = "Feld";
        root.AddComponent<FieldInfo>();
        engine::SpriteRenderer& sprite =
            root.AddComponent<engine::SpriteRenderer>(grass, kFieldSpriteOrder);
        sprite.size = {fieldDiameter, fieldDiameter};
        sprite.isStatic = true;
        engine::RayTarget& target = root.AddComponent<engine::RayTarget>();
        target.size = {fieldDiameter, fieldDiameter};
        // Fields and the grid above them never move once built.
        target.SetStatic(true);
    };
}

engine::Template LevelTemplates::Obstacle(int kind, float fieldDiameter) {
    return [kind, fieldDiameter](engine::GameObject& root) {
        root.name = "Obstacle" + std::to_string(kind);
        root.tag = "Obstacle";
        root.layer = Layers::kObstacle;
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        root.AddComponent<engine::SpriteRenderer>(kObstacleSprites[kind % kObstacleKinds]);
        // A little smaller than the field, so that actors can pass diagonally between two
        // obstacles as the path search lets them.
        engine::BoxCollider2D& box = root.AddComponent<engine::BoxCollider2D>();
        box.size = {kObstacleBox, kObstacleBox};
    };
}

engine::Template LevelTemplates::Decoration(int kind, float fieldDiameter) {
    return [kind, fieldDiameter](engine::GameObject& root) {
        root.name = "Decoration" + std::to_string(kind);
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        root.AddComponent<engine::SpriteRenderer>(kDecorationSprites[kind % kDecorationKinds]);
    };
}

engine::Template LevelTemplates::RainbowGlass(float fieldDiameter) {
    return [fieldDiameter](engine::GameObject& root) {
        root.name = "RainbowGlass";
        root.layer = Layers::kPickup;
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        // The glass hovers over its shadow; child 0 carries the sprite the generation sorts.
        AddSprite(root, "Glass", "world/glass", {0.0f, 0.35f}, 0);
        engine::GameObject& shadow =
            AddSprite(root, "Shadow", "world/shadow", {0.0f, 0.0f}, kFieldSpriteOrder + 1);
        shadow.GetComponent<engine::SpriteRenderer>()->size = {0.45f, 0.22f};
        engine::CircleCollider2D& zone = root.AddComponent<engine::CircleCollider2D>();
        zone.isTrigger = true;
        zone.radius = 0.35f;
    };
}

void LevelTemplates::Fence(engine::GameObject& fence, int rows, int columns, float fieldDiameter,
                           engine::Vec2 topLeft, int startOrderInLayer) {
    engine::Scene& scene = fence.GetScene();
    const float d = fieldDiameter;
    // Centre of the ring cell (row, column); row −1 and column −1 lie outside the top left.
    auto centre = [&](int row, int column) {
        return engine::Vec2{topLeft.x + static_cast<float>(column) * d,
                            topLeft.y - static_cast<float>(row) * d};
    };
    // A clump sorts like something standing on the first or last field of its row: behind the
    // rows below, in front of the rows above. The top hedge is behind everything of row 0.
    auto rowOrder = [&](int row, int column) {
        const int clampedRow = std::clamp(row, 0, rows - 1);
        const int clampedColumn = std::clamp(column, 0, columns - 1);
        const int base = startOrderInLayer + 30 * (clampedRow * columns + clampedColumn);
        if (row < 0) {
            return startOrderInLayer - 30;
        }
        return row >= rows ? base + 30 : base + 15;
    };
    int clumps = 0;
    auto clump = [&](int row, int column) {
        const engine::Vec2 at = centre(row, column);
        // Grass under the hedge, so no gap shows between the clumps.
        engine::GameObject& ground = scene.CreateObject("HedgeGround", &fence);
        ground.transform.localPosition = {at.x, at.y, 0.0f};
        auto& grass =
            ground.AddComponent<engine::SpriteRenderer>("world/grass_b", kFieldSpriteOrder);
        grass.size = {d, d};
        grass.isStatic = true;
        // A clump a little wider and taller than its field, so neighbours grow into one hedge.
        engine::GameObject& object = scene.CreateObject("Hedge", &fence);
        object.transform.localPosition = {at.x, at.y, 0.0f};
        object.transform.localScale = {1.3f * d, 1.2f * d, 1.0f};
        // Two clumps in turn, with a different one now and then, so the hedge does not look
        // stamped.
        const bool flowers = (row * 5 + column * 3) % 7 == 0;
        auto& sprite = object.AddComponent<engine::SpriteRenderer>(
            flowers ? "world/hedge_b" : "world/hedge_a", rowOrder(row, column));
        sprite.flipX = (clumps++ % 2) == 1;
    };
    for (int column = -1; column <= columns; ++column) {
        clump(-1, column);
        clump(rows, column);
    }
    for (int row = 0; row < rows; ++row) {
        clump(row, -1);
        clump(row, columns);
    }

    // The solid ring: one box a field thick along each side, the corners in the top and bottom
    // boxes.
    const float width = static_cast<float>(columns + 2) * d;
    const float height = static_cast<float>(rows) * d;
    const engine::Vec2 middle = {topLeft.x + 0.5f * static_cast<float>(columns - 1) * d,
                                 topLeft.y - 0.5f * static_cast<float>(rows - 1) * d};
    struct Side {
        const char* name;
        engine::Vec2 at;
        engine::Vec2 size;
    };
    const Side sides[] = {
        {"FenceTop", {middle.x, topLeft.y + d}, {width, d}},
        {"FenceBottom", {middle.x, topLeft.y - static_cast<float>(rows) * d}, {width, d}},
        {"FenceLeft", {topLeft.x - d, middle.y}, {d, height}},
        {"FenceRight", {topLeft.x + static_cast<float>(columns) * d, middle.y}, {d, height}},
    };
    for (const Side& side : sides) {
        engine::GameObject& object = scene.CreateObject(side.name, &fence);
        object.tag = "Obstacle";
        object.layer = Layers::kObstacle;
        object.transform.localPosition = {side.at.x, side.at.y, 0.0f};
        engine::BoxCollider2D& box = object.AddComponent<engine::BoxCollider2D>();
        box.size = side.size;
    }
}

engine::Rect LevelTemplates::FenceOuterEdge(int rows, int columns, float fieldDiameter,
                                            engine::Vec2 topLeft) {
    // The ring is one field thick around the field centres, so its outer edge lies one and a half
    // fields beyond the outermost centres.
    const float d = fieldDiameter;
    return {{topLeft.x - 1.5f * d, topLeft.y - (static_cast<float>(rows) + 0.5f) * d},
            {topLeft.x + (static_cast<float>(columns) + 0.5f) * d, topLeft.y + 1.5f * d}};
}

}  // namespace game
