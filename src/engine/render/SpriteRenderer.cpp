#include "engine/render/SpriteRenderer.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"

namespace engine {

// The renderer draws from the set every frame instead of scanning the scene.
void SpriteRenderer::OnEnable() {
    ActiveSet<SpriteRenderer>::Add(*this);
}

void SpriteRenderer::OnDisable() {
    ActiveSet<SpriteRenderer>::Remove(*this);
}

bool SpriteRenderer::DrawnMirrored() const {
    return Object().transform.Mirrored() != flipX;
}

}  // namespace engine
