#pragma once

#include "game/grid/FieldInfo.h"

#include <vector>

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// The draw-order rules shared by every moving actor: each sprite part is drawn at its field's
/// base order plus the part's order in the template, shifted back by the terrain's
/// startOrderInLayer while the actor stands higher in the world than its comparison field's
/// centre.
///
/// Two actors on one field get parts of the same orders; each actor's template makes its root an
/// engine::SortingGroup, so that its parts draw together: between actors first this order (field
/// and shift), then the feet, the lower in front.
class DrawOrder {
public:
    /// startOrderInLayer when the comparison field's centre lies lower than actorY, else 0.
    static int Shift(const FieldInfo& comparison, float actorY, int startOrderInLayer);
    /// The sorting order of a part with default order defaultOrder.
    static int PartOrder(const FieldInfo& base, int defaultOrder, int shift) {
        return base.orderInLayer + defaultOrder - shift;
    }
    /// Sorts an actor's parts: parts[i] gets base's order + defaults[i] − the shift that
    /// comparison and actorY give. Nothing happens when base or comparison is null (before the
    /// grid exists). parts and defaults have the same length.
    static void Apply(const std::vector<engine::SpriteRenderer*>& parts,
                      const std::vector<int>& defaults, const FieldInfo* base,
                      const FieldInfo* comparison, float actorY, int startOrderInLayer);
    /// The sorting order of a spit at height spitY over field: behind (−1) an obstacle standing
    /// lower than the spit, in front (+1) of one at the spit's height or higher, the field's own
    /// order over a free field (or one whose obstacle is gone).
    static int SpitOrder(const FieldInfo& field, float spitY);
    /// Sets the sorting order of object's own sprite; nothing when it has none.
    static void SetSpriteOrder(engine::GameObject& object, int order);
};

}  // namespace game
