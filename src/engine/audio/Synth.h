#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

#include <memory>
#include <string>

namespace engine {

/// The game's own small synthesiser: renders a recipe of notes and step tracks into a mono clip
/// in memory, then scales it so its loudest sample sits at the recipe's peak level. Square and
/// saw waves are band-limited (no harsh aliasing), every note fades in and out over at least a
/// couple of milliseconds (no clicks), and noise comes from a seeded generator, so the same
/// recipe always gives the same samples.
class Synth {
public:
    /// Shortest fade in or out of any note, in seconds.
    static constexpr float kMinRamp = 0.002f;

    /// The clip of recipe, named after it; null, with error, for a recipe out of range (sample
    /// rate, tempo, length) or one that makes no sound at all.
    static std::shared_ptr<AudioClip> Render(const SynthRecipe& recipe, std::string& error);
    /// Loudness of envelope at t seconds into a note whose release begins at gate seconds.
    static float EnvelopeLevel(const SynthEnvelope& envelope, float gate, float t);
};

}  // namespace engine
