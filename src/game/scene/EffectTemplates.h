#pragma once

#include "engine/core/Scene.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

/// The short effects of scene 0. Each plays its animation once from its creation and is drawn
/// over every actor of the level; whoever spawns it removes it.
class EffectTemplates {
public:
    /// A puff of smoke that swells, turns and fades within 0.7 s (the hero vanishing); sprite
    /// names the smoke's picture (the enemy's death puff has its own colours).
    static engine::Template Puff(float fieldDiameter, const char* sprite = "world/fx_puff");
    /// The sword appearing in the hand: a bright star that bursts and fades within 0.6 s, with
    /// sound (when sound is on; null for none).
    static engine::Template SwordFlash(float fieldDiameter,
                                       std::shared_ptr<const engine::AudioClip> sound);
    /// A struck enemy: a white flash held for an instant at the blow, then smoke that billows
    /// away, within 0.7 s.
    static engine::Template Hit(float fieldDiameter);
    /// A heart that pops up over the fed dog, rises and fades within 1.2 s.
    static engine::Template Heart(float fieldDiameter);
};

}  // namespace game
