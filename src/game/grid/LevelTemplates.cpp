#include "game/grid/LevelTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RayTarget.h"
#include "game/actors/Enemy.h"
#include "game/grid/FieldInfo.h"

#include <string>

namespace game {

engine::Template LevelTemplates::Field(float fieldDiameter) {
    return [fieldDiameter](engine::GameObject& root) {
        // PENDING-MERGE: sprite
        root.tag = "Feld";
        root.AddComponent<FieldInfo>();
        engine::RayTarget& target = root.AddComponent<engine::RayTarget>();
        target.size = {fieldDiameter, fieldDiameter};
    };
}

engine::Template LevelTemplates::Obstacle(int kind, float fieldDiameter) {
    return [kind, fieldDiameter](engine::GameObject& root) {
        // PENDING-MERGE: sprite
        root.name = "Obstacle" + std::to_string(kind);
        root.tag = "Obstacle";
        // A little smaller than the field, so that actors can pass diagonally between two
        // obstacles as the path search lets them.
        engine::BoxCollider2D& box = root.AddComponent<engine::BoxCollider2D>();
        box.size = {kObstacleBox * fieldDiameter, kObstacleBox * fieldDiameter};
    };
}

engine::Template LevelTemplates::Decoration(int kind) {
    return [kind](engine::GameObject& root) {
        // PENDING-MERGE: sprite "decoration/<kind>"
        root.name = "Decoration" + std::to_string(kind);
    };
}

engine::Template LevelTemplates::RainbowGlass() {
    return [](engine::GameObject& root) {
        root.name = "RainbowGlass";
        root.GetScene().CreateObject("Sprite", &root);  // PENDING-MERGE: sprite "glass/rainbow"
    };
}

engine::Template LevelTemplates::EnemyActor() {
    return [](engine::GameObject& root) {
        root.tag = "Enemy";
        root.AddComponent<Enemy>();
    };
}

}  // namespace game
