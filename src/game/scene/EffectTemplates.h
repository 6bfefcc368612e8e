#pragma once

#include "engine/core/Scene.h"

namespace game {

/// The short effects of scene 0. Each plays its animation once from its creation and is drawn
/// over every actor of the level; whoever spawns it removes it.
class EffectTemplates {
public:
    /// A puff of smoke that swells, turns and fades within 0.7 s (the hero vanishing); sprite
    /// names the smoke's picture (the enemy's death puff has its own colours).
    static engine::Template Puff(float fieldDiameter, const char* sprite = "world/fx_puff");
};

}  // namespace game
