#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

bool SpriteRenderer::DrawnMirrored() const {
    return Object().transform.Mirrored() != flipX;
}

}  // namespace engine
