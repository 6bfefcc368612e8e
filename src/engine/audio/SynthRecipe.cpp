/*
 * Reads a recipe from JSON and hands it back only when all its checks have passed. FromJson calls
 * Parse, which takes the top-level keys, then the notes, then the tracks, through small helpers
 * that return a checked value or throw RecipeError. The text in where travels down with the calls
 * and grows from the recipe's name to a place such as "chime.notes[2]", so a message points at its
 * key. Order matters in Parse: the sample rate sets the pitch limits of the notes, and the tempo
 * is needed to time the tracks. Step patterns are checked last, by expanding them into a list that
 * is thrown away.
 */
#include "engine/audio/SynthRecipe.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

// Malformed input is reported by throwing this inside the parser only; FromJson turns it into
// an error message, so nothing escapes.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A stream prints up to six significant digits and drops trailing zeros, so a bound of 0.9f reads
// "0.9" in a message and 300.0f reads "300".
std::string Format(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The object test matters beyond its message: contains is false on anything that is not an object,
// so a null entry in "notes" would otherwise pass as a note made of defaults.
void CheckKeys(const nlohmann::json& object, const std::set<std::string>& allowed,
               const std::string& where) {
    if (!object.is_object()) {
        throw RecipeError(where + " must be an object");
    }
    for (const auto& item : object.items()) {
        if (!allowed.contains(item.key())) {
            throw RecipeError(where + " has an unknown key \"" + item.key() + "\"");
        }
    }
}

// Both bounds are inclusive. A missing key returns fallback without a range check, so callers must
// pass a usable default.
float Number(const nlohmann::json& object, const char* key, float fallback, float low, float high,
             const std::string& where) {
    if (!object.contains(key)) {
        return fallback;
    }
    const nlohmann::json& value = object.at(key);
    // NaN stands in for a value of the wrong type; it fails isfinite below, so wrong types and
    // wrong ranges share one error. The size test has to come before the casts, because converting
    // a double beyond float's range is undefined.
    const double number = value.is_number() ? value.get<double>() : std::nan("");
    // Compared as the float it is kept as, so a bound like 0.9 (a float just below 0.9) admits
    // the text "0.9".
    const bool inRange = std::isfinite(number) &&
                         std::fabs(number) <= std::numeric_limits<float>::max() &&
                         static_cast<float>(number) >= low && static_cast<float>(number) <= high;
    if (!inRange) {
        throw RecipeError(where + "." + key + " must be a number from " + Format(low) + " to " +
                          Format(high));
    }
    return static_cast<float>(number);
}

// Reads a pitch given either as a note name or in hertz. Giving both is an error rather than a
// silent choice of one, and high limits the hertz form, which starts at 1.
float Pitch(const nlohmann::json& object, const char* nameKey, const char* hertzKey, float fallback,
            float high, const std::string& where) {
    if (object.contains(nameKey) && object.contains(hertzKey)) {
        throw RecipeError(where + " gives both " + nameKey + " and " + hertzKey);
    }
    if (object.contains(nameKey)) {
        const nlohmann::json& value = object.at(nameKey);
        const std::optional<float> frequency =
            value.is_string() ? SynthSequencer::NoteFrequency(value.get<std::string>())
                              : std::nullopt;
        if (!frequency) {
            throw RecipeError(where + "." + nameKey + " must be a note name like C4, F#3 or Bb2");
        }
        return *frequency;
    }
    return Number(object, hertzKey, fallback, 1.0f, high, where);
}

// Names are matched exactly, in lower case; a track or note without the key gets a square wave.
SynthWave Wave(const nlohmann::json& object, const std::string& where) {
    if (!object.contains("wave")) {
        return SynthWave::Square;
    }
    const nlohmann::json& value = object.at("wave");
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name == "square") {
        return SynthWave::Square;
    }
    if (name == "triangle") {
        return SynthWave::Triangle;
    }
    if (name == "sine") {
        return SynthWave::Sine;
    }
    if (name == "saw") {
        return SynthWave::Saw;
    }
    if (name == "noise") {
        return SynthWave::Noise;
    }
    throw RecipeError(where +
                      ".wave must be \"square\", \"triangle\", \"sine\", \"saw\" or "
                      "\"noise\"");
}

// Shared by notes and tracks; Parse adds the keys that belong to just one of them. A key newly
// read in Instrument must be listed here too, or CheckKeys rejects it first.
const std::set<std::string> kInstrumentKeys{"wave",    "volume",      "duty",    "lowpass",
                                            "attack",  "decay",       "sustain", "release",
                                            "vibrato", "vibratoRate", "echo",    "echoFeedback"};

// The fallbacks come from a default SynthNote, so a default is changed there and not here. Start,
// duration and pitches keep their defaults: Parse fills them in for a note, and
// SynthSequencer::Expand does so for each note of a track.
SynthNote Instrument(const nlohmann::json& object, float maxHertz, const std::string& where) {
    SynthNote note;
    note.wave = Wave(object, where);
    note.volume = Number(object, "volume", note.volume, 0.0f, 1.0f, where);
    // The range stops short of 0 and 1, where a square wave would stay at one level and have no
    // pitch.
    note.duty = Number(object, "duty", note.duty, 0.01f, 0.99f, where);
    note.lowpass = Number(object, "lowpass", note.lowpass, 0.0f, maxHertz, where);
    note.envelope.attack = Number(object, "attack", note.envelope.attack, 0.0f, 60.0f, where);
    note.envelope.decay = Number(object, "decay", note.envelope.decay, 0.0f, 60.0f, where);
    note.envelope.sustain = Number(object, "sustain", note.envelope.sustain, 0.0f, 1.0f, where);
    note.envelope.release = Number(object, "release", note.envelope.release, 0.0f, 60.0f, where);
    note.vibrato = Number(object, "vibrato", note.vibrato, 0.0f, 100.0f, where);
    note.vibratoRate = Number(object, "vibratoRate", note.vibratoRate, 0.1f, 20.0f, where);
    note.echo = Number(object, "echo", note.echo, 0.0f, 2.0f, where);
    // Staying below 1 makes each echo quieter than the last: 0.4 gives 0.4, 0.16, 0.064 of the
    // note.
    note.echoFeedback = Number(object, "echoFeedback", note.echoFeedback, 0.0f, 0.9f, where);
    return note;
}

// A text of steps, or a list of texts played one after the other (one per section reads well).
std::string Steps(const nlohmann::json& track, const std::string& where) {
    const std::string message = where + ".steps must be a text of steps or a list of them";
    if (!track.contains("steps")) {
        throw RecipeError(message);
    }
    const nlohmann::json& steps = track.at("steps");
    if (steps.is_string()) {
        return steps.get<std::string>();
    }
    if (!steps.is_array()) {
        throw RecipeError(message);
    }
    std::string joined;
    for (const nlohmann::json& part : steps) {
        if (!part.is_string()) {
            throw RecipeError(message);
        }
        // The blank keeps neighbouring parts apart; without it, "C4" and "E4" would fuse into the
        // single token "C4E4". The extra blank at the end is skipped when the text is split.
        joined += part.get<std::string>() + " ";
    }
    return joined;
}

// Throws at the first problem found. The name is read even before the key check, because the later
// messages begin with it. Step texts are only joined here, so a returned recipe may still hold a
// bad token until FromJson expands its tracks.
SynthRecipe Parse(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw RecipeError("a recipe must be an object");
    }
    SynthRecipe recipe;
    if (!json.contains("name") || !json.at("name").is_string() ||
        json.at("name").get<std::string>().empty()) {
        throw RecipeError("a recipe needs a \"name\"");
    }
    recipe.name = json.at("name").get<std::string>();
    // A reference into recipe, so the name must not be changed while messages are still being
    // built from it.
    const std::string& where = recipe.name;
    CheckKeys(json,
              {"name", "sampleRate", "peakDb", "length", "loop", "seed", "tempo", "stepsPerBeat",
               "notes", "tracks"},
              where);
    // A float holds whole numbers of this size exactly, so the cast changes only fractions, which
    // it cuts off: 22050.5 becomes 22050.
    recipe.sampleRate =
        static_cast<int>(Number(json, "sampleRate", 44100.0f, 8000.0f, 96000.0f, where));
    recipe.peakDb = Number(json, "peakDb", recipe.peakDb, -60.0f, -1.0f, where);
    recipe.length = Number(json, "length", 0.0f, 0.0f, SynthRecipe::kMaxSeconds, where);
    if (json.contains("loop")) {
        if (!json.at("loop").is_boolean()) {
            throw RecipeError(where + ".loop must be true or false");
        }
        recipe.loop = json.at("loop").get<bool>();
    }
    if (json.contains("seed")) {
        // Not read through Number, since a float cannot hold every 32-bit whole number: 16777217
        // would turn into 16777216. Negative values and ones written with a fraction, even 1.0,
        // are refused, and the upper limit is tested before the value is narrowed.
        if (!json.at("seed").is_number_unsigned() ||
            json.at("seed").get<std::uint64_t>() > 0xFFFFFFFFull) {
            throw RecipeError(where + ".seed must be a whole number from 0 to 4294967295");
        }
        recipe.seed = static_cast<std::uint32_t>(json.at("seed").get<std::uint64_t>());
    }
    recipe.tempo = Number(json, "tempo", recipe.tempo, 20.0f, 400.0f, where);
    recipe.stepsPerBeat = static_cast<int>(Number(json, "stepsPerBeat", 4.0f, 1.0f, 16.0f, where));
    // Both limits follow the recipe's own rate: at 44100, tones may reach 22050 Hz and noise 44100
    // Hz.
    const float nyquist = static_cast<float>(recipe.sampleRate) / 2.0f;
    const float maxHertz = static_cast<float>(recipe.sampleRate);

    if (json.contains("notes")) {
        if (!json.at("notes").is_array()) {
            throw RecipeError(where + ".notes must be a list");
        }
        int index = 0;
        for (const nlohmann::json& item : json.at("notes")) {
            // Counts from 0, so the first note is reported as notes[0].
            const std::string at = where + ".notes[" + std::to_string(index++) + "]";
            std::set<std::string> keys = kInstrumentKeys;
            keys.insert({"start", "duration", "pitch", "frequency", "slideTo", "endFrequency"});
            CheckKeys(item, keys, at);
            // Has to come before the pitches are read, as the wave decides their upper limit.
            SynthNote note = Instrument(item, maxHertz, at);
            // Noise may change value as often as every sample; a tone must stay below Nyquist.
            const float high = note.wave == SynthWave::Noise ? maxHertz : nyquist;
            note.start = Number(item, "start", 0.0f, 0.0f, SynthRecipe::kMaxSeconds, at);
            note.duration = Number(item, "duration", note.duration, 0.0f, 60.0f, at);
            note.frequency = Pitch(item, "pitch", "frequency", note.frequency, high, at);
            // Zero means no glide. A written endFrequency starts at 1 Hz, so a steady note is had
            // by leaving both keys out.
            note.endFrequency = item.contains("slideTo") || item.contains("endFrequency")
                                    ? Pitch(item, "slideTo", "endFrequency", 0.0f, high, at)
                                    : 0.0f;
            recipe.notes.push_back(note);
        }
    }
    if (json.contains("tracks")) {
        if (!json.at("tracks").is_array()) {
            throw RecipeError(where + ".tracks must be a list");
        }
        int index = 0;
        for (const nlohmann::json& item : json.at("tracks")) {
            const std::string at = where + ".tracks[" + std::to_string(index++) + "]";
            std::set<std::string> keys = kInstrumentKeys;
            keys.insert({"steps", "repeat", "gate"});
            CheckKeys(item, keys, at);
            SynthTrack track;
            track.instrument = Instrument(item, maxHertz, at);
            track.steps = Steps(item, at);
            track.repeat = static_cast<int>(Number(item, "repeat", 1.0f, 1.0f, 1000.0f, at));
            // The lower limit keeps durations above zero: a note of one step sounds for at least a
            // twentieth of it.
            track.gate = Number(item, "gate", track.gate, 0.05f, 1.0f, at);
            recipe.tracks.push_back(track);
        }
    }
    // Bound what a recipe can ask for before anything is rendered.
    float end = recipe.length;
    // The last echo starts echo count times echo seconds after the note and then needs the full
    // duration and release. A note at 1 s lasting 0.5 s with a release of 0.2 s and 3 echoes 0.25
    // s apart ends at 2.45 s.
    for (const SynthNote& note : recipe.notes) {
        end = std::max(end, note.start + static_cast<float>(Synth::EchoCount(note)) * note.echo +
                                note.duration + note.envelope.release);
    }
    // At tempo 120 with 4 steps per beat a step is 0.125 s, so 64 steps take 8 s. The ranges
    // checked above keep StepSeconds from dividing by zero.
    for (const SynthTrack& track : recipe.tracks) {
        end = std::max(end,
                       static_cast<float>(SynthSequencer::StepCount(track)) * recipe.StepSeconds());
    }
    if (end > SynthRecipe::kMaxSeconds) {
        throw RecipeError(where + " would last " + Format(end) + " s; at most " +
                          Format(SynthRecipe::kMaxSeconds) + " s are allowed");
    }
    return recipe;
}

}  // namespace

// On success error is left as it was, so callers should test the returned optional and not the
// text.
std::optional<SynthRecipe> SynthRecipe::FromJson(const nlohmann::json& json, std::string& error) {
    try {
        SynthRecipe recipe = Parse(json);
        // Check the step patterns now, so a bad token is reported with the recipe's name.
        std::vector<SynthNote> scratch;
        // Expand leaves the track unchanged and the recipe keeps its step text; only the verdict
        // and trackError are used here.
        for (std::size_t i = 0; i < recipe.tracks.size(); ++i) {
            std::string trackError;
            if (!SynthSequencer::Expand(recipe.tracks[i], recipe.StepSeconds(), scratch,
                                        trackError)) {
                error = recipe.name + ".tracks[" + std::to_string(i) + "]: " + trackError;
                return std::nullopt;
            }
        }
        return recipe;
    } catch (const RecipeError& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        // Exceptions from the JSON library do not know the recipe's name, hence the general
        // prefix.
        error = std::string("malformed recipe: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace engine
