#pragma once

#include "engine/core/Scene.h"
#include "engine/ui/Rect.h"

namespace game {

/// The object templates the terrain copies into the scene: the field, the eight obstacle kinds,
/// the decorative objects, and the rainbow glass (the enemy is EnemyTemplate's). Sprites are named
/// under the sprites folder (see assets/sprites/CATALOGUE.md); one field is one world unit of the
/// sprites, scaled to fieldDiameter.
class LevelTemplates {
public:
    /// Number of obstacle kinds.
    static constexpr int kObstacleKinds = 8;
    /// Number of decorative-object kinds.
    static constexpr int kDecorationKinds = 6;
    /// Sorting order of a field's own sprite: below everything standing on any field.
    static constexpr int kFieldSpriteOrder = -1000;

    /// A field of side fieldDiameter on a grid of columns columns, copied row by row: FieldInfo,
    /// tag "Feld", its grass sprite (a checkerboard) and the box the field probe hits.
    static engine::Template Field(float fieldDiameter, int columns);
    /// Side of an obstacle's solid box as a share of the field's side.
    static constexpr float kObstacleBox = 0.8f;

    /// Obstacle kind 0 to 7 on fields of side fieldDiameter: tag "Obstacle", its sprite on the
    /// object and a solid box.
    static engine::Template Obstacle(int kind, float fieldDiameter);
    /// Decorative object kind 0 to 5: its sprite on the object.
    static engine::Template Decoration(int kind, float fieldDiameter);
    /// The rainbow glass: a pick-up zone on the object, its sprite on child 0, a shadow.
    static engine::Template RainbowGlass(float fieldDiameter);

    /// The meadow's fence around a grid of rows × columns fields of side fieldDiameter whose
    /// top-left field centre is topLeft: a hedge clump on every field of the ring just outside
    /// the grid, drawn among the rows as the fields' base orders (from startOrderInLayer, 30 a
    /// field) put them, and four solid boxes tagged "Obstacle" filling that ring, so that neither
    /// the hero, the enemies, the dog nor a spit leaves the fields. Built on an object "Fence"
    /// made by the caller.
    static void Fence(engine::GameObject& fence, int rows, int columns, float fieldDiameter,
                      engine::Vec2 topLeft, int startOrderInLayer);
    /// The outer edge of that fence's ring in world units: the meadow as far as it is drawn.
    static engine::Rect FenceOuterEdge(int rows, int columns, float fieldDiameter,
                                       engine::Vec2 topLeft);
};

}  // namespace game
