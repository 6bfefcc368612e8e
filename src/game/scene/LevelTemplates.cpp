#include "game/scene/LevelTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RayTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "game/grid/FieldInfo.h"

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
        engine::RayTarget& target = root.AddComponent<engine::RayTarget>();
        target.size = {fieldDiameter, fieldDiameter};
    };
}

engine::Template LevelTemplates::Obstacle(int kind, float fieldDiameter) {
    return [kind, fieldDiameter](engine::GameObject& root) {
        root.name = "Obstacle" + std::to_string(kind);
        root.tag = "Obstacle";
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

}  // namespace game
