/*
 * Supplies a box outline from the current size, with zero radius.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

Collider2D::Outline BoxCollider2D::LocalOutline() const {
    return {false, size, 0.0f};
}

}  // namespace engine
