/*
 * Computes sorting orders from a field's base order and from whether something stands higher or
 * lower than a reference point, and writes them to sprites.
 */
#include "game/actors/DrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/grid/FieldInfo.h"

#include <cassert>

namespace game {

int DrawOrder::Shift(const FieldInfo& comparison, float actorY, int startOrderInLayer) {
    // With startOrderInLayer 10, a centre at y 1.0 and an actor at 1.4 give 10; base 20 and
    // default 3 then make 20 + 3 - 10 = 13. At equal height the shift is 0 and the part gets 23.
    return comparison.fieldWorldPos.y < actorY ? startOrderInLayer : 0;
}

void DrawOrder::Apply(const std::vector<engine::SpriteRenderer*>& parts,
                      const std::vector<int>& defaults, const FieldInfo* base,
                      const FieldInfo* comparison, float actorY, int startOrderInLayer) {
    if (base == nullptr || comparison == nullptr) {
        return;
    }
    assert(parts.size() == defaults.size());
    const int shift = Shift(*comparison, actorY, startOrderInLayer);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Computed from the defaults each time, never from the current order, so repeated calls do
        // not add up. The common shift keeps the parts' order among themselves.
        parts[i]->sortingOrder = PartOrder(*base, defaults[i], shift);
    }
}

int DrawOrder::SpitOrder(const FieldInfo& field, float spitY) {
    const engine::GameObject* obstacle = field.obstacleOnField.Get();
    if (!field.occupied || obstacle == nullptr) {
        return field.orderInLayer;
    }
    return obstacle->transform.Position().y < spitY ? field.orderInLayer - 1
                                                    : field.orderInLayer + 1;
}

void DrawOrder::SetSpriteOrder(engine::GameObject& object, int order) {
    if (engine::SpriteRenderer* sprite = object.GetComponent<engine::SpriteRenderer>()) {
        sprite->sortingOrder = order;
    }
}

}  // namespace game
