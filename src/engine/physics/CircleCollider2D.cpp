/*
 * Supplies a circle outline from the current radius; size stays default.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

Collider2D::Outline CircleCollider2D::LocalOutline() const {
    return {true, {}, radius};
}

}  // namespace engine
