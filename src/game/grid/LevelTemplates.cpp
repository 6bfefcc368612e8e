#include "game/grid/LevelTemplates.h"

#include "engine/core/GameObject.h"
#include "game/actors/Enemy.h"
#include "game/grid/FieldInfo.h"

#include <string>

namespace game {

engine::Template LevelTemplates::Field(float fieldDiameter) {
    return [fieldDiameter](engine::GameObject& root) {
        (void)fieldDiameter;  // PENDING-MERGE: sprite and ray target of this size
        root.tag = "Feld";
        root.AddComponent<FieldInfo>();
    };
}

engine::Template LevelTemplates::Obstacle(int kind) {
    return [kind](engine::GameObject& root) {
        // PENDING-MERGE: sprite "obstacle/<kind>" and a static box
        root.name = "Obstacle" + std::to_string(kind);
        root.tag = "Obstacle";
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
