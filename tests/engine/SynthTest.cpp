/*
 * Checks sound synthesis from recipe text to finished samples. Most rendering tests build a
 * SynthRecipe, from JSON or field by field, turn it into samples through the Render helper and
 * then measure the waveform: its length, peak, average or number of zero crossings. The sequencer
 * tests expand step text into timed notes directly, and the recipe tests check which JSON is
 * accepted and what the error text says. Measuring the signal keeps the tests independent of exact
 * sample values; where samples are compared, it is with another render of the same sound.
 */
#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/audio/SynthSequencer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Synth;
using engine::SynthNote;
using engine::SynthRecipe;
using engine::SynthSequencer;
using engine::SynthTrack;
using engine::SynthWave;

// The JSON recipes whose lengths are checked spell out the same 8000, so the two must change
// together for the expected sample counts to hold.
constexpr int kRate = 8000;

// A refused recipe is recorded as a failure but does not stop the test, which carries on with a
// default recipe. Text that is not valid JSON makes parse throw instead.
SynthRecipe Recipe(const char* text) {
    std::string error;
    std::optional<SynthRecipe> recipe = SynthRecipe::FromJson(nlohmann::json::parse(text), error);
    EXPECT_TRUE(recipe.has_value()) << error;
    return recipe.value_or(SynthRecipe{});
}

// Gives an empty vector when rendering fails, so a test that indexes the result should first
// ASSERT its size.
std::vector<float> Render(const SynthRecipe& recipe) {
    std::string error;
    auto clip = Synth::Render(recipe, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip ? clip->Samples() : std::vector<float>{};
}

SynthNote Note(SynthWave wave, float duration, float frequency) {
    SynthNote note;
    note.wave = wave;
    note.duration = duration;
    note.frequency = frequency;
    return note;
}

// Upward zero crossings between two sample indices: the frequency of a clean tone.
int Crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        // Zero counts as the upper side, so a tone whose first sample is exactly 0 has no crossing
        // at its very start. 200 whole cycles can then give 199, which is why the callers allow a
        // small difference.
        count += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
    }
    return count;
}

// The noise sounds from 0 to 0.15 s including its release and the square from 0.05 to 0.35 s, so
// the two overlap. Only the noise draws on the seed.
const char* const kEffect = R"({
    "name": "strike", "sampleRate": 8000, "seed": 7,
    "notes": [
        {"wave": "noise", "start": 0, "duration": 0.1, "frequency": 8000, "slideTo": "C4",
         "lowpass": 2000, "release": 0.05},
        {"wave": "square", "start": 0.05, "duration": 0.2, "pitch": "A4", "duty": 0.25,
         "volume": 0.6, "attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.1}
    ]})";

TEST(SynthTest, SameRecipeRendersTheSameSamplesAndTheSeedMattersForNoise) {
    SynthRecipe recipe = Recipe(kEffect);
    const std::vector<float> first = Render(recipe);
    EXPECT_EQ(Render(recipe), first);
    // Only the seed changes, so a difference in the samples can come from nothing but the noise
    // note.
    recipe.seed = 8;
    EXPECT_NE(Render(recipe), first);
}

TEST(SynthTest, OutputIsNormalisedToThePeakLevel) {
    // Decibels become amplitude as 10^(dB/20): -6 gives about 0.501 and -12 about 0.251. Two
    // levels show that the setting is followed rather than a fixed peak.
    for (const float peakDb : {-6.0f, -12.0f}) {
        SynthRecipe recipe = Recipe(kEffect);
        recipe.peakDb = peakDb;
        // Loud overlapping notes that would clip without normalising.
        for (int i = 0; i < 6; ++i) {
            recipe.notes.push_back(Note(SynthWave::Saw, 0.3f, 110.0f * static_cast<float>(i + 1)));
        }
        const std::vector<float> samples = Render(recipe);
        float peak = 0.0f;
        for (float s : samples) {
            // The largest absolute value is taken, since the loudest sample may be a negative one.
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_NEAR(peak, std::pow(10.0f, peakDb / 20.0f), 1e-4f) << peakDb;
    }
}

TEST(SynthTest, ClipLastsUntilTheLastNoteHasFadedOrAsLongAsAsked) {
    SynthRecipe recipe = Recipe(kEffect);  // the square ends at 0.05 + 0.2 + 0.1 s
    // 0.35 s at 8000 samples a second is 2800 samples.
    EXPECT_EQ(Render(recipe).size(), static_cast<std::size_t>(std::ceil(0.35 * kRate)));
    // Longer than the notes need: the clip is filled up to 8000 samples, with silence after the
    // square has faded.
    recipe.length = 1.0f;
    const std::vector<float> padded = Render(recipe);
    ASSERT_EQ(padded.size(), static_cast<std::size_t>(kRate));
    EXPECT_EQ(padded.back(), 0.0f);
    // Falls inside the held part of the square, which lasts until 0.25 s, so the clip's own fade
    // has to bring the last sample to zero.
    recipe.length = 0.2f;
    const std::vector<float> cut = Render(recipe);
    ASSERT_EQ(cut.size(), static_cast<std::size_t>(0.2f * kRate));
    EXPECT_EQ(cut.back(), 0.0f);  // faded out, no click at the cut
}

TEST(SynthTest, SineHasItsPitchAndAGlideEndsAtItsTarget) {
    SynthRecipe recipe;
    recipe.name = "tone";
    recipe.sampleRate = kRate;
    // One second at 200 Hz holds 200 cycles of 40 samples each.
    recipe.notes.push_back(Note(SynthWave::Sine, 1.0f, 200.0f));
    std::vector<float> samples = Render(recipe);
    EXPECT_NEAR(Crossings(samples, 0, kRate), 200, 1);

    // A straight glide from 200 to 400 Hz averages 210 Hz over its first tenth of a second and 390
    // Hz over its last, hence about 21 and 39 crossings below.
    recipe.notes[0].endFrequency = 400.0f;
    samples = Render(recipe);
    // Over the first and the last tenth of a second the glide is near 200 and 400 Hz.
    EXPECT_NEAR(Crossings(samples, 0, kRate / 10), 21, 2);
    EXPECT_NEAR(Crossings(samples, kRate * 9 / 10, kRate), 39, 2);
}

TEST(SynthTest, EnvelopeRisesDecaysHoldsAndReleases) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s. With a gate of 1 s, t = 0.2 is
    // halfway through the decay from 1 to 0.5, giving 0.75, and t = 1.2 is halfway through the
    // release from 0.5 to 0, giving 0.25. With a gate of 0.05 s the attack has only reached 0.5,
    // and the release starts from there: 0.2 s later half of it is left, 0.25. Times before the
    // note give 0.
    const engine::SynthEnvelope envelope{0.1f, 0.2f, 0.5f, 0.4f};
    const struct {
        float gate;
        float t;
        float level;
    } cases[] = {
        {1.0f, 0.0f, 0.0f},   {1.0f, 0.05f, 0.5f},   {1.0f, 0.1f, 1.0f}, {1.0f, 0.2f, 0.75f},
        {1.0f, 0.5f, 0.5f},   {1.0f, 1.2f, 0.25f},   {1.0f, 1.4f, 0.0f}, {1.0f, 3.0f, 0.0f},
        {0.05f, 0.05f, 0.5f}, {0.05f, 0.25f, 0.25f},  // released during the attack
        {1.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Synth::EnvelopeLevel(envelope, c.gate, c.t), c.level, 1e-5f)
            << "gate " << c.gate << " t " << c.t;
    }
}

TEST(SynthSequencerTest, NoteNamesHaveEqualTemperedFrequencies) {
    // Each semitone multiplies the frequency by 2^(1/12), counted from A4 at 440 Hz: C4 lies nine
    // semitones lower, at 261.626 Hz. A#4 and Bb4 are two spellings of one pitch.
    const struct {
        const char* name;
        float hertz;
    } cases[] = {{"A4", 440.0f},   {"C4", 261.626f}, {"A#4", 466.164f}, {"Bb4", 466.164f},
                 {"C0", 16.3516f}, {"B9", 15804.3f}, {"E2", 82.4069f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SynthSequencer::NoteFrequency(c.name).has_value()) << c.name;
        // The tolerance is relative, one part in ten thousand, so it is as strict for C0 as for B9
        // and far finer than the six per cent between neighbouring semitones.
        EXPECT_NEAR(*SynthSequencer::NoteFrequency(c.name), c.hertz, c.hertz * 1e-4f) << c.name;
    }
    // A name needs an upper-case letter from A to G, at most one # or b, and a single octave
    // digit; each entry breaks one of these rules.
    for (const char* bad : {"", "C", "H4", "C#", "Cx4", "c4", "C10", "C-1"}) {
        EXPECT_FALSE(SynthSequencer::NoteFrequency(bad).has_value()) << bad;
    }
}

TEST(SynthSequencerTest, StepsBecomeTimedNotesAndHoldsLengthenThem) {
    SynthTrack track;
    // Nine steps, since the double space separates like a single one. A dash holds the note before
    // it and a dot is a rest.
    track.steps = "C4 - . E4  - - . - G4";
    track.repeat = 2;
    track.gate = 0.5f;
    std::vector<SynthNote> notes;
    std::string error;
    ASSERT_TRUE(SynthSequencer::Expand(track, 0.25f, notes, error)) << error;
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_FLOAT_EQ(notes[0].start, 0.0f);
    // The gate shortens only the last step a note covers. C4 covers two steps, so it lasts 1 + 0.5
    // steps; E4 covers three and lasts 2 + 0.5.
    EXPECT_FLOAT_EQ(notes[0].duration, 0.25f * 1.5f);
    EXPECT_FLOAT_EQ(notes[1].start, 0.75f);
    EXPECT_FLOAT_EQ(notes[1].duration, 0.25f * 2.5f);
    EXPECT_FLOAT_EQ(notes[2].duration, 0.25f * 0.5f);  // a hold after a rest holds nothing
    // The second pass starts after all nine steps of the first, holds and rests included, at 2.25
    // s.
    EXPECT_FLOAT_EQ(notes[3].start, 9 * 0.25f);
    EXPECT_EQ(SynthSequencer::StepCount(track), 18);

    // C4 is valid and comes before the bad step, yet the list must still hold the six earlier
    // notes: a failed Expand adds nothing. The error counts steps from 1.
    track.steps = "C4 X4";
    EXPECT_FALSE(SynthSequencer::Expand(track, 0.25f, notes, error));
    EXPECT_NE(error.find("step 2 \"X4\""), std::string::npos) << error;
    EXPECT_EQ(notes.size(), 6u);
}

TEST(SynthTest, LoopingTuneLastsItsStepsAndWrapsItsTailToTheStart) {
    const char* const tune = R"({
        "name": "tune", "sampleRate": 8000, "tempo": 120, "stepsPerBeat": 4, "loop": true,
        "tracks": [{"wave": "triangle", "steps": ". . . C4 . . . E4", "repeat": 2,
                    "release": 0.3}]})";
    SynthRecipe recipe = Recipe(tune);
    const std::vector<float> looped = Render(recipe);
    // At 120 beats a minute and 4 steps a beat a step lasts 0.125 s. Eight steps played twice take
    // 2 s, and the last note's 0.3 s release adds nothing to the length of a loop.
    ASSERT_EQ(looped.size(), static_cast<std::size_t>(2 * kRate));  // 16 steps of 1/8 s
    recipe.loop = false;
    const std::vector<float> once = Render(recipe);
    // The first step is silent when played once; looped, the last note's release sounds there.
    const auto energy = [](const std::vector<float>& s) {
        float sum = 0.0f;
        // The first tenth of a second lies within the first step, which is a rest; the first note
        // starts only at 0.375 s.
        for (std::size_t i = 0; i < kRate / 10; ++i) {
            sum += std::fabs(s[i]);
        }
        return sum;
    };
    // Exact zero is expected because no note or release reaches this stretch when the tune is
    // played once.
    EXPECT_EQ(energy(once), 0.0f);
    EXPECT_GT(energy(looped), 1.0f);
}

TEST(SynthTest, PulseWavesOfAnyDutyAreCentredOnZero) {
    // A plain wave between -1 and 1 averages 2 * duty - 1, which is -0.8 at a duty of 0.1, so
    // every duty but 0.5 needs its offset taken out.
    for (const float duty : {0.1f, 0.25f, 0.5f, 0.8f}) {
        SynthRecipe recipe;
        recipe.name = "pulse";
        recipe.sampleRate = kRate;
        recipe.notes.push_back(Note(SynthWave::Square, 1.0f, 200.0f));  // 40 samples a period
        recipe.notes[0].duty = duty;
        const std::vector<float> samples = Render(recipe);
        // Whole periods of the held part, away from the fades.
        double sum = 0.0;
        float peak = 0.0f;
        // Sums 2000 samples from 0.1 s on, exactly 50 periods of 40. A partial period would leave
        // a remainder that has nothing to do with centring.
        for (std::size_t i = kRate / 10; i < kRate / 10 + 40 * 50; ++i) {
            sum += samples[i];
            peak = std::max(peak, std::fabs(samples[i]));
        }
        // The limit scales with the measured peak, half a per cent of it, because normalising
        // changes how loud each duty comes out.
        EXPECT_NEAR(sum / (40 * 50), 0.0, 0.005 * peak) << "duty " << duty;
    }
}

TEST(SynthTest, VibratoBendsThePitchBothWaysAroundTheNote) {
    SynthRecipe recipe;
    recipe.name = "vibrato";
    recipe.sampleRate = kRate;
    recipe.notes.push_back(Note(SynthWave::Sine, 2.0f, 200.0f));
    // The unit is a hundredth of a semitone, so the pitch swings between 200 / 2^(1/12) and 200 *
    // 2^(1/12) Hz, about 189 and 212.
    recipe.notes[0].vibrato = 100.0f;  // a semitone either way
    recipe.notes[0].vibratoRate = 1.0f;
    const std::vector<float> samples = Render(recipe);
    // Crest of the wobble at 1.25 s, trough at 1.75 s: about 211 and 189 Hz over a fifth of a
    // second; the average pitch stays where it was.
    EXPECT_NEAR(Crossings(samples, kRate * 23 / 20, kRate * 27 / 20), 42, 1);
    // From 1.65 to 1.85 s, around the trough: about 189 Hz for 0.2 s is 38 crossings.
    EXPECT_NEAR(Crossings(samples, kRate * 33 / 20, kRate * 37 / 20), 38, 1);
    // Two seconds hold two whole wobbles, so the bends cancel and 200 Hz gives 400 crossings.
    EXPECT_NEAR(Crossings(samples, 0, 2 * kRate), 400, 2);

    recipe.notes[0].vibrato = 0.0f;
    // The window around the crest again, now with a steady pitch: 200 Hz for 0.2 s is 40
    // crossings, so the 42 above came from the vibrato.
    EXPECT_NEAR(Crossings(Render(recipe), kRate * 23 / 20, kRate * 27 / 20), 40, 1);
}

TEST(SynthTest, EchoesRepeatUntilQuietAndAtMostEightTimes) {
    // A zero delay or zero feedback means no echo at all. Each echo is the feedback times the one
    // before: at 0.3 the second is 0.09 and counts while the third, 0.027, does not; at 0.5 the
    // fifth, 0.031, still counts and the sixth, 0.016, does not. At 0.9 the eighth is still 0.43,
    // so there it is the cap that ends the row.
    const struct {
        float echo;
        float feedback;
        int count;
    } cases[] = {
        {0.0f, 0.5f, 0}, {0.2f, 0.0f, 0}, {0.2f, 0.3f, 2}, {0.2f, 0.5f, 5}, {0.2f, 0.9f, 8}};
    for (const auto& c : cases) {
        SynthNote note;
        note.echo = c.echo;
        note.echoFeedback = c.feedback;
        EXPECT_EQ(Synth::EchoCount(note), c.count) << c.echo << " " << c.feedback;
    }
}

TEST(SynthTest, AnEchoIsTheSameSoundLaterAndQuieterAndALoopWrapsIt) {
    // The burst lasts 0.15 s with its release and the echoes come 0.25 s apart, so they never
    // overlap and can be compared sample by sample.
    SynthRecipe recipe = Recipe(R"({
        "name": "echo", "sampleRate": 8000, "seed": 4,
        "notes": [{"wave": "noise", "frequency": 3000, "lowpass": 2500, "start": 0.5,
                   "duration": 0.1, "release": 0.05, "echo": 0.25, "echoFeedback": 0.3}]})");
    std::vector<float> samples = Render(recipe);
    // The burst at 0.5 s and two echoes, the last ending at 0.5 + 2 * 0.25 + 0.15 s.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(1.15 * kRate));
    // 1120 samples, 0.01 s less than the full burst.
    const std::size_t burst = static_cast<std::size_t>(0.14 * kRate);  // before the clip's fade
    // 2000 samples: the burst starts at sample 4000 and its echoes at 6000 and 8000.
    const std::size_t delay = kRate / 4;
    for (std::size_t i = 0; i < burst; ++i) {
        const float original = samples[kRate / 2 + i];
        ASSERT_NEAR(samples[kRate / 2 + delay + i], 0.3f * original, 1e-5f) << i;
        ASSERT_NEAR(samples[kRate / 2 + 2 * delay + i], 0.09f * original, 1e-5f) << i;
    }

    // A one-second loop: the second echo, at 1.0 s, sounds at its start.
    const std::vector<float> once = samples;
    recipe.loop = true;
    // Shorter than the 1.15 s of sound, so what lies past sample 8000 is carried round to sample
    // 0.
    recipe.length = 1.0f;
    samples = Render(recipe);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kRate));
    // The ratio is taken inside the first burst, which the wrapped echo does not touch, so it
    // shows only the difference in overall level. That sample must not be zero in the single play.
    const float scale = samples[kRate / 2 + 10] / once[kRate / 2 + 10];  // both are normalised
    for (std::size_t i = 0; i < burst; ++i) {
        ASSERT_NEAR(samples[i], scale * once[kRate / 2 + 2 * delay + i], 1e-5f) << i;
    }
}

TEST(SynthSequencerTest, BarLinesTakeNoTimeAndStepsMayComeInSections) {
    SynthTrack track;
    // Two bar lines among six marks leave four steps, so E4 is the third step and starts at 2 *
    // 0.25 = 0.5 s.
    track.steps = "C4 - | E4 . |";
    std::vector<SynthNote> notes;
    std::string error;
    ASSERT_TRUE(SynthSequencer::Expand(track, 0.25f, notes, error)) << error;
    EXPECT_EQ(SynthSequencer::StepCount(track), 4);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_FLOAT_EQ(notes[1].start, 0.5f);

    // A list of sections reads as one run of steps, so rendering it must match the joined text
    // sample for sample.
    const SynthRecipe sections =
        Recipe(R"({"name": "s", "tracks": [{"steps": ["C4 - | E4 .", "G4 - - ."]}]})");
    ASSERT_EQ(sections.tracks.size(), 1u);
    EXPECT_EQ(SynthSequencer::StepCount(sections.tracks[0]), 8);
    const SynthRecipe joined =
        Recipe(R"({"name": "s", "tracks": [{"steps": "C4 - E4 . G4 - - ."}]})");
    EXPECT_EQ(Render(sections), Render(joined));
}

TEST(SynthTest, RecipeWithoutNotesIsRefused) {
    SynthRecipe recipe;
    recipe.name = "empty";
    std::string error;
    // A refusal is a null clip plus an error text, not an exception or a silent clip.
    EXPECT_EQ(Synth::Render(recipe, error), nullptr);
    EXPECT_NE(error.find("empty"), std::string::npos);
}

TEST(SynthRecipeTest, MalformedRecipesAreReportedByKey) {
    // Each message is a fragment looked for within the error, and most name the key by its path,
    // such as pat.notes[0].volume. A note's frequency may reach half the sample rate, so 6000 is
    // refused at 8000. The "would last" cases get too long in different ways: 299 + 2 s for a
    // plain note, eight echoes of 2 s after a note ending at 291 s, and 1000 repeats of a
    // one-second step.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"notes": []})", "needs a \"name\""},
        {R"([1, 2])", "must be an object"},
        {R"({"name": "pat", "volume": 1})", "pat has an unknown key \"volume\""},
        {R"({"name": "pat", "notes": [{"duraton": 1}]})", "pat.notes[0] has an unknown key"},
        {R"({"name": "pat", "notes": [{"volume": 2}]})", "pat.notes[0].volume must be a number"},
        {R"({"name": "pat", "notes": [{"volume": 1e300}]})",
         "pat.notes[0].volume must be a number"},
        {R"({"name": "pat", "notes": [{"wave": "organ"}]})", "pat.notes[0].wave must be"},
        {R"({"name": "pat", "notes": [{"pitch": "Q9"}]})", "must be a note name"},
        {R"({"name": "pat", "notes": [{"pitch": "C4", "frequency": 3}]})", "gives both"},
        {R"({"name": "pat", "sampleRate": 8000, "notes": [{"frequency": 6000}]})",
         "frequency must be a number from 1 to 4000"},
        {R"({"name": "pat", "peakDb": 0})", "pat.peakDb must be a number from -60 to -1"},
        {R"({"name": "pat", "seed": -3})", "pat.seed must be a whole number"},
        {R"({"name": "pat", "loop": 1})", "pat.loop must be true or false"},
        {R"({"name": "pat", "notes": [{"start": 299, "duration": 2}]})", "would last"},
        {R"({"name": "pat", "tracks": [{"wave": "sine"}]})", "pat.tracks[0].steps must be"},
        {R"({"name": "pat", "tracks": [{"steps": ["C4", 5]}]})", "pat.tracks[0].steps must be"},
        {R"({"name": "pat", "notes": [{"echoFeedback": 0.95}]})",
         "pat.notes[0].echoFeedback must be a number from 0 to 0.9"},
        {R"({"name": "pat", "tracks": [{"steps": "C4", "vibrato": 101}]})",
         "pat.tracks[0].vibrato must be a number from 0 to 100"},
        {R"({"name": "pat", "notes": [{"start": 290, "duration": 1, "echo": 2,
                                       "echoFeedback": 0.9}]})",
         "would last"},
        {R"({"name": "pat", "tracks": [{"steps": "C4 Z"}]})", "pat.tracks[0]: step 2 \"Z\""},
        {R"({"name": "pat", "tempo": 60, "stepsPerBeat": 1,
            "tracks": [{"steps": "C4", "repeat": 1000}]})",
         "would last"},
    };
    for (const auto& c : cases) {
        // Starts empty for every case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        // Each text is well-formed JSON, because parse throws on bad syntax before FromJson could
        // report anything.
        EXPECT_FALSE(SynthRecipe::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST(SynthRecipeTest, EveryRangeAdmitsTheBoundsItNames) {
    // Bounds such as 0.1 and 0.9 have no exact binary form: 0.1f is slightly above the double 0.1
    // and 0.9f slightly below 0.9. Comparing a parsed double with a float bound would shut out the
    // very limit the error message names.
    for (const char* text : {
             R"({"name": "b", "notes": [{"duty": 0.01}, {"duty": 0.99}]})",
             R"({"name": "b", "notes": [{"vibratoRate": 0.1, "echo": 2, "echoFeedback": 0.9}]})",
             R"({"name": "b", "peakDb": -1, "notes": [{"volume": 1, "sustain": 0}]})",
         }) {
        std::string error;
        EXPECT_TRUE(SynthRecipe::FromJson(nlohmann::json::parse(text), error)) << text << error;
    }
}

TEST(SynthRecipeTest, ReadsEveryKey) {
    // Unknown keys are refused, so the recipe being accepted already shows that every key written
    // here is recognised.
    const SynthRecipe recipe = Recipe(R"({
        "name": "all", "sampleRate": 22050, "peakDb": -9, "length": 2, "loop": true, "seed": 5,
        "tempo": 90, "stepsPerBeat": 2,
        "notes": [{"wave": "saw", "start": 0.5, "duration": 0.25, "frequency": 300,
                   "endFrequency": 150, "volume": 0.5, "duty": 0.3, "lowpass": 1000,
                   "attack": 0.01, "decay": 0.02, "sustain": 0.7, "release": 0.2,
                   "vibrato": 20, "vibratoRate": 6, "echo": 0.3, "echoFeedback": 0.25}],
        "tracks": [{"wave": "sine", "steps": "A4", "repeat": 3, "gate": 0.8, "volume": 0.4}]})");
    EXPECT_EQ(recipe.sampleRate, 22050);
    EXPECT_FLOAT_EQ(recipe.peakDb, -9.0f);
    EXPECT_FLOAT_EQ(recipe.length, 2.0f);
    EXPECT_TRUE(recipe.loop);
    EXPECT_EQ(recipe.seed, 5u);
    // 60 / 90 s for a beat, split into two steps, is a third of a second.
    EXPECT_FLOAT_EQ(recipe.StepSeconds(), 60.0f / 90.0f / 2.0f);
    ASSERT_EQ(recipe.notes.size(), 1u);
    const SynthNote& note = recipe.notes[0];
    EXPECT_EQ(note.wave, SynthWave::Saw);
    EXPECT_FLOAT_EQ(note.start, 0.5f);
    EXPECT_FLOAT_EQ(note.endFrequency, 150.0f);
    EXPECT_FLOAT_EQ(note.duty, 0.3f);
    EXPECT_FLOAT_EQ(note.lowpass, 1000.0f);
    // The four envelope keys sit flat in the note's JSON but are gathered in its envelope.
    EXPECT_FLOAT_EQ(note.envelope.sustain, 0.7f);
    EXPECT_FLOAT_EQ(note.vibrato, 20.0f);
    EXPECT_FLOAT_EQ(note.vibratoRate, 6.0f);
    EXPECT_FLOAT_EQ(note.echo, 0.3f);
    EXPECT_FLOAT_EQ(note.echoFeedback, 0.25f);
    ASSERT_EQ(recipe.tracks.size(), 1u);
    EXPECT_EQ(recipe.tracks[0].repeat, 3);
    EXPECT_FLOAT_EQ(recipe.tracks[0].gate, 0.8f);
    // The sound settings of a track land in its instrument, while repeat and gate stay on the
    // track itself.
    EXPECT_FLOAT_EQ(recipe.tracks[0].instrument.volume, 0.4f);
}

}  // namespace
