/*
 * Splits step texts into tokens, turns note names into hertz and lays the notes out in time.
 * StepCount and Expand share Tokens, so they agree on which tokens take up a step. Expand first
 * collects the notes while counting the steps each is held, and sets durations only once those
 * counts are final. Nothing is kept between calls.
 */
#include "engine/audio/SynthSequencer.h"

#include <cmath>
#include <sstream>

namespace engine {
namespace {

// A bar line is dropped only when blanks surround it: "C4|E4" stays one token, which Expand then
// rejects.
std::vector<std::string> Tokens(const std::string& steps) {
    std::vector<std::string> tokens;
    std::istringstream in(steps);
    for (std::string token; in >> token;) {
        if (token != "|") {  // a bar line, only there to help the eye
            tokens.push_back(token);
        }
    }
    return tokens;
}

}  // namespace

std::optional<float> SynthSequencer::NoteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) {
        return std::nullopt;
    }
    // Semitones of the natural notes above C.
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    // The letter check above keeps the index within 0 to 6.
    int semitone = kNatural[letter - 'A'];
    std::size_t at = 1;
    if (name.size() == 3) {
        if (name[1] == '#') {
            ++semitone;
        } else if (name[1] == 'b') {
            --semitone;
        } else {
            return std::nullopt;
        }
        at = 2;
    }
    if (name[at] < '0' || name[at] > '9') {
        return std::nullopt;
    }
    const int octave = name[at] - '0';
    // Semitones from A4, which is 9 above C4: Bb2 gives -24 + 10 - 9 = -23, about 116.5 Hz.
    // Accidentals may cross the octave, so Cb4 comes out as B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0));
}

int SynthSequencer::StepCount(const SynthTrack& track) {
    // A repeat of zero or less counts as no steps, matching the loop in Expand, which then never
    // runs.
    return static_cast<int>(Tokens(track.steps).size()) * (track.repeat > 0 ? track.repeat : 0);
}

bool SynthSequencer::Expand(const SynthTrack& track, float stepSeconds,
                            std::vector<SynthNote>& notes, std::string& error) {
    const std::vector<std::string> tokens = Tokens(track.steps);
    std::vector<SynthNote> expanded;
    std::vector<int> held;  // steps each expanded note lasts
    for (int pass = 0; pass < track.repeat; ++pass) {
        // Reset on each pass, so a "-" that opens the pattern is silent and does not lengthen the
        // last note of the pass before.
        bool holding = false;  // "-" may still lengthen the last note
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::string& token = tokens[i];
            // Counted from the start of the track: with 8 tokens, index 3 of pass 2 is step 19.
            // Multiplying this by the step length avoids the rounding errors a running sum would
            // gather.
            const int step = pass * static_cast<int>(tokens.size()) + static_cast<int>(i);
            if (token == ".") {
                holding = false;
            } else if (token == "-") {
                if (holding) {
                    // holding is true only after a note was pushed, so held is not empty here.
                    ++held.back();
                }
            } else if (std::optional<float> frequency = NoteFrequency(token)) {
                SynthNote note = track.instrument;
                note.start = static_cast<float>(step) * stepSeconds;
                note.frequency = *frequency;
                note.endFrequency = 0.0f;
                expanded.push_back(note);
                held.push_back(1);
                holding = true;
            } else {
                // The position counts from 1 within the pattern and leaves out bar lines.
                error = "step " + std::to_string(i + 1) + " \"" + token +
                        "\" is not a note (like C4, F#3, Bb2), \"-\" or \".\"";
                return false;
            }
        }
    }
    // The gate shortens only the last step, so a held note is one sound, not a stutter.
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        // "C4 - -" is held for 3 steps; with a gate of 0.9 and steps of 0.125 s it lasts 0.125 *
        // 2.9 = 0.3625 s.
        expanded[i].duration = stepSeconds * (static_cast<float>(held[i]) - 1.0f + track.gate);
    }
    notes.insert(notes.end(), expanded.begin(), expanded.end());
    return true;
}

}  // namespace engine
