#pragma once

#include "engine/audio/SynthNote.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One voice of a tune in steps: a pattern of tokens separated by blanks, each one step long. A
/// note name ("C4", "F#3", "Bb5") starts a note, "-" holds the previous note one step longer,
/// "." is a rest; "|" is a bar line that takes no time. The pattern plays repeat times in a row.
struct SynthTrack {
    /// Wave, volume, envelope, duty and filter of every note (start, duration and pitches unused).
    SynthNote instrument;
    std::string steps;
    int repeat = 1;
    /// Fraction of its steps a note sounds before its release (below 1 separates repeated notes).
    float gate = 0.9f;
};

/// Turns step patterns into timed notes: the small sequencer behind the looping tunes.
class SynthSequencer {
public:
    /// Hertz of a note name in equal temperament with A4 = 440 Hz ("C4" is middle C), or none for
    /// anything else. Octaves 0 to 9, sharps '#' and flats 'b'.
    static std::optional<float> NoteFrequency(std::string_view name);
    /// Number of steps of a track (tokens × repeat).
    static int StepCount(const SynthTrack& track);
    /// The notes of track with steps of stepSeconds, appended to notes. False, with error naming
    /// the token, for a token that is not a note, "-" or "." (nothing is appended then).
    static bool Expand(const SynthTrack& track, float stepSeconds, std::vector<SynthNote>& notes,
                       std::string& error);
};

}  // namespace engine
