#pragma once

#include "engine/audio/SynthNote.h"
#include "engine/audio/SynthSequencer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Everything needed to synthesise one clip: free notes, step tracks on a tempo, and how to
/// finish the clip. Plain data; read from JSON with FromJson or filled in by code.
///
/// JSON form (every key but "name" optional; unknown keys are errors so typos do not pass):
///   {"name": "chime", "sampleRate": 44100, "peakDb": -6, "length": 0, "loop": false,
///    "seed": 1, "tempo": 120, "stepsPerBeat": 4,
///    "notes": [{"wave": "square", "start": 0, "duration": 0.1, "pitch": "C5" or
///               "frequency": 523.3, "slideTo": "G5" or "endFrequency": 784, "volume": 1,
///               "duty": 0.5, "lowpass": 0, "attack": 0.005, "decay": 0, "sustain": 1,
///               "release": 0.05, "vibrato": 0, "vibratoRate": 5, "echo": 0,
///               "echoFeedback": 0.4}],
///    "tracks": [{"steps": "C4 - E4 . | G4 -" or ["C4 - E4 .", "G4 -"], "repeat": 1,
///                "gate": 0.9, ...instrument keys of a note except start, duration and pitches}]}
struct SynthRecipe {
    /// Longest clip a recipe may describe, in seconds.
    static constexpr float kMaxSeconds = 300.0f;

    std::string name;
    int sampleRate = 44100;
    /// Level of the loudest sample after normalising, in dB below full scale (at most -1).
    float peakDb = -6.0f;
    /// Clip length in seconds; 0 means until the last note has faded (or, for a loop, the end
    /// of the longest track).
    float length = 0.0f;
    /// A loop: sound running past the end is wrapped to the start, so the clip repeats seamlessly.
    bool loop = false;
    /// Seed of the noise; the same recipe always renders the same samples.
    std::uint32_t seed = 1;
    /// Beats per minute and steps per beat of the tracks.
    float tempo = 120.0f;
    int stepsPerBeat = 4;
    std::vector<SynthNote> notes;
    std::vector<SynthTrack> tracks;

    /// Seconds per track step.
    float StepSeconds() const { return 60.0f / tempo / static_cast<float>(stepsPerBeat); }

    /// Reads a recipe; none, with error naming the recipe and the key, for a malformed one.
    static std::optional<SynthRecipe> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace engine
