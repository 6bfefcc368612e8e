#include "game/actors/DrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/grid/FieldInfo.h"

namespace game {

int DrawOrder::Shift(const FieldInfo& comparison, float actorY, int startOrderInLayer) {
    return comparison.fieldWorldPos.y < actorY ? startOrderInLayer : 0;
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
