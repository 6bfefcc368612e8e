#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

#include <memory>
#include <string>

namespace engine {

/// The game's own small synthesiser: renders a recipe of notes and step tracks into a mono clip
/// in memory, then scales it so its loudest sample sits at the recipe's peak level. Square and
/// saw waves are band-limited (no harsh aliasing), every note fades in and out over at least a
/// couple of milliseconds (no clicks), pulse waves are centred on zero (no offset), and noise
/// comes from a seeded generator, so the same recipe always gives the same samples. A note's
/// echoes are quieter copies of it, later by its echo delay; a loop wraps them to its start.
class Synth {
public:
    /// Shortest fade in or out of any note, in seconds.
    static constexpr float kMinRamp = 0.002f;
    /// Seconds over which a note's vibrato grows from nothing to its full depth.
    static constexpr float kVibratoOnset = 0.15f;
    /// Echoes quieter than this fraction of their note are left out.
    static constexpr float kEchoFloor = 1.0f / 32.0f;
    /// The most echoes one note gets.
    static constexpr int kMaxEchoes = 8;

    /// The clip of recipe, named after it; null, with error, for a recipe out of range (sample
    /// rate, tempo, length) or one that makes no sound at all.
    static std::shared_ptr<AudioClip> Render(const SynthRecipe& recipe, std::string& error);
    /// Loudness of envelope at t seconds into a note whose release begins at gate seconds.
    static float EnvelopeLevel(const SynthEnvelope& envelope, float gate, float t);
    /// Number of echoes note sounds with (0 when it has no echo delay or feedback).
    static int EchoCount(const SynthNote& note);
};

}  // namespace engine
