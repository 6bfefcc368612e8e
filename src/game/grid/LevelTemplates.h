#pragma once

#include "engine/core/Scene.h"

namespace game {

/// The object templates the terrain copies into the scene: the field, the eight obstacle kinds,
/// the decorative objects, the rainbow glass and the enemy. Sprites are named under the sprites
/// folder ("field/grass", "obstacle/0" to "obstacle/7", "decoration/0" ...).
class LevelTemplates {
public:
    /// Number of obstacle kinds.
    static constexpr int kObstacleKinds = 8;
    /// Number of decorative-object kinds.
    static constexpr int kDecorationKinds = 4;
    /// Sorting order of a field's own sprite: below everything standing on any field.
    static constexpr int kFieldSpriteOrder = -1000;

    /// A field of side fieldDiameter: FieldInfo, tag "Feld", its sprite and the box the field
    /// probe hits.
    static engine::Template Field(float fieldDiameter);
    /// Side of an obstacle's solid box as a share of the field's side.
    static constexpr float kObstacleBox = 0.8f;

    /// Obstacle kind 0 to 7 on fields of side fieldDiameter: tag "Obstacle", its sprite on the
    /// object and a solid box.
    static engine::Template Obstacle(int kind, float fieldDiameter);
    /// Decorative object kind 0 to 3: its sprite on the object.
    static engine::Template Decoration(int kind);
    /// The rainbow glass: a pick-up zone on the object and its sprite on child 0.
    static engine::Template RainbowGlass();
    /// An enemy: tag "Enemy" and the Enemy behaviour.
    static engine::Template EnemyActor();
};

}  // namespace game
