/*
 * Renders a SynthRecipe into a mono AudioClip. Synth::Render gathers the recipe's notes and those
 * expanded from its tracks, settles the length, and lets RenderNote add each note and its echoes
 * into one shared buffer. RenderNote runs the oscillator or noise through the glide, vibrato,
 * low-pass filter and envelope. The finished mix is faded at the end unless it loops, then scaled
 * to the wanted peak. The noise comes from seeds in the recipe, so the same recipe gives the same
 * noise again.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/SynthSequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Small, fast and the same everywhere (unlike the standard distributions).
class NoiseGenerator {
public:
    // A state of 0 would stay 0 through the shifts and xors, so that seed is replaced.
    explicit NoiseGenerator(std::uint32_t seed) : state_(seed != 0 ? seed : 0x6D2B79F5u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2 to the power 31 and taking off 1 maps the 32-bit state onto -1 to 1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// The correction that rounds off a jump of the wave at phase 0, a jump of height 2.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(SynthWave wave, double phase, double dt, double duty) {
    switch (wave) {
        case SynthWave::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case SynthWave::Triangle:
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case SynthWave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case SynthWave::Square: {
            // A square jumps up at phase 0 and down at duty, so it takes two corrections of
            // opposite sign; falling is the phase measured from the second jump, wrapped into 0 to
            // 1. With duty 0.25 the mean is -0.5, so the levels become 1.5 and -0.5.
            const double naive = phase < duty ? 1.0 : -1.0;
            double falling = phase - duty;
            if (falling < 0.0) {
                falling += 1.0;
            }
            // A pulse spends unequal time high and low; taking off its mean keeps it centred,
            // so an envelope on a thin pulse does not thump.
            return naive + PolyBlep(phase, dt) - PolyBlep(falling, dt) - (2.0 * duty - 1.0);
        }
        case SynthWave::Noise:
            return 0.0;  // drawn by the caller
    }
    return 0.0;
}

// Adds one note to out and leaves what is already there, so the order of notes does not matter
// beyond rounding. Time runs in samples from the note's start, with the gate at its duration and
// the release after it.
void RenderNote(const SynthNote& note, std::uint32_t seed, int sampleRate, bool loop,
                std::vector<float>& out) {
    const int frames = static_cast<int>(out.size());
    if (frames == 0 || note.volume <= 0.0f) {
        return;
    }
    const double rate = sampleRate;
    const double gate = std::max(0.0f, note.duration);
    // Uses the same minimum release as EnvelopeLevel, so the loop runs until the level has reached
    // 0.
    const double total = gate + std::max(note.envelope.release, Synth::kMinRamp);
    const long first = std::lround(note.start * rate);
    const long count = static_cast<long>(std::ceil(total * rate));
    const double startHz = std::max(1.0f, note.frequency);
    const double endHz = note.endFrequency > 0.0f ? note.endFrequency : startHz;
    // A glide multiplies the frequency by the same factor every sample until the gate.
    const long glideSamples = std::max(1L, static_cast<long>(gate * rate));
    // From 100 to 400 Hz in 4 samples the factor is the fourth root of 4, about 1.414: 100, 141,
    // 200, 283, 400. Without an end frequency the factor is 1.
    const double glideStep = std::pow(endHz / startHz, 1.0 / static_cast<double>(glideSamples));
    // Share of the way the filter moves towards the new value each sample: a 1000 Hz cutoff at
    // 44100 Hz gives about 0.13, and 1 passes the wave through unchanged.
    const double lowpassMix =
        note.lowpass > 0.0f ? 1.0 - std::exp(-2.0 * std::numbers::pi * note.lowpass / rate) : 1.0;
    const bool vibrato = note.vibrato > 0.0f && note.vibratoRate > 0.0f;
    // Vibrato depth is in cents, 1200 to the octave, so 100 swings the pitch a semitone up and
    // down.
    const double vibratoOctaves = note.vibrato / 1200.0;
    const double vibratoStep = 2.0 * std::numbers::pi * note.vibratoRate / rate;
    NoiseGenerator noise(seed);
    double frequency = startHz;
    double phase = 0.0;
    double held = noise.Next();
    double filtered = 0.0;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at >= frames) {
            if (!loop) {
                break;
            }
            // In a loop the tail runs on at the beginning, so the seam does not cut it: with 1000
            // frames, position 1010 lands on 10.
            at %= frames;
        }
        double hertz = frequency;
        if (vibrato) {
            const double sampleIndex = static_cast<double>(i);
            // The depth grows from nothing over kVibratoOnset, so a note begins on its true pitch.
            const double onset = std::min(1.0, sampleIndex / rate / Synth::kVibratoOnset);
            hertz *= std::exp2(vibratoOctaves * onset * std::sin(vibratoStep * sampleIndex));
        }
        const double dt = std::min(hertz / rate, 1.0);
        double value;
        if (note.wave == SynthWave::Noise) {
            value = held;
        } else {
            value = Oscillator(note.wave, phase, dt, note.duty);
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Noise holds one random value per cycle, so the note's frequency sets how fast it
            // changes: 1000 Hz at 44100 Hz draws a new value about every 44 samples.
            held = noise.Next();
        }
        filtered += lowpassMix * (value - filtered);
        const float level = Synth::EnvelopeLevel(note.envelope, static_cast<float>(gate),
                                                 static_cast<float>(static_cast<double>(i) / rate));
        out[static_cast<std::size_t>(at)] += static_cast<float>(filtered) * level * note.volume;
        // Stops after glideSamples steps, so the release keeps the end frequency.
        if (i < glideSamples) {
            frequency *= glideStep;
        }
    }
}

}  // namespace

// Level of the envelope t seconds after the note's start. The minimum attack and release avoid
// clicks and divisions by zero; a decay of 0 goes straight to sustain, because its branch is then
// never entered.
float Synth::EnvelopeLevel(const SynthEnvelope& envelope, float gate, float t) {
    const float attack = std::max(envelope.attack, kMinRamp);
    const float decay = std::max(envelope.decay, 0.0f);
    const float sustain = std::clamp(envelope.sustain, 0.0f, 1.0f);
    const float release = std::max(envelope.release, kMinRamp);
    const auto held = [&](float time) {
        if (time < attack) {
            return time / attack;
        }
        if (time < attack + decay) {
            return 1.0f - (1.0f - sustain) * (time - attack) / decay;
        }
        return sustain;
    };
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < gate) {
        return held(t);
    }
    // The release falls from the level reached at the gate, not from sustain. With an attack of
    // 0.1 s and a gate of 0.05 s it starts at 0.5, so a short note does not jump.
    return held(gate) * std::max(0.0f, 1.0f - (t - gate) / release);
}

// Counts the echoes whose level relative to the note is still at or above kEchoFloor, up to
// kMaxEchoes. Render uses the count both for the length and for drawing, so the two agree.
int Synth::EchoCount(const SynthNote& note) {
    if (!(note.echo > 0.0f) || !(note.echoFeedback > 0.0f)) {
        return 0;
    }
    const float feedback = std::min(note.echoFeedback, 0.9f);
    int count = 0;
    for (float level = feedback; level >= kEchoFloor && count < kMaxEchoes; level *= feedback) {
        ++count;
    }
    return count;
}

std::shared_ptr<AudioClip> Synth::Render(const SynthRecipe& recipe, std::string& error) {
    // The negated test on tempo also rejects NaN.
    if (recipe.sampleRate < 8000 || recipe.sampleRate > 96000 || !(recipe.tempo > 0.0f) ||
        recipe.stepsPerBeat <= 0) {
        error = recipe.name + ": sample rate, tempo or steps per beat out of range";
        return nullptr;
    }
    std::vector<SynthNote> notes = recipe.notes;
    float trackEnd = 0.0f;
    for (const SynthTrack& track : recipe.tracks) {
        std::string trackError;
        if (!SynthSequencer::Expand(track, recipe.StepSeconds(), notes, trackError)) {
            error = recipe.name + ": " + trackError;
            return nullptr;
        }
        trackEnd = std::max(
            trackEnd, static_cast<float>(SynthSequencer::StepCount(track)) * recipe.StepSeconds());
    }
    float soundEnd = 0.0f;
    for (const SynthNote& note : notes) {
        // The end of the last echo, release included: start 1, three echoes 0.25 apart, duration
        // 0.5 and release 0.1 give 2.35 s.
        soundEnd =
            std::max(soundEnd, note.start + static_cast<float>(EchoCount(note)) * note.echo +
                                   note.duration + std::max(note.envelope.release, kMinRamp));
    }
    float seconds = recipe.length;
    if (seconds <= 0.0f) {
        // A loop lasts exactly as long as its longest track, to stay in time; release tails beyond
        // that are folded back by RenderNote.
        seconds = recipe.loop && trackEnd > 0.0f ? trackEnd : soundEnd;
    }
    if (notes.empty() || !(seconds > 0.0f)) {
        error = recipe.name + ": the recipe has no notes";
        return nullptr;
    }
    if (seconds > SynthRecipe::kMaxSeconds) {
        error = recipe.name + ": longer than the longest clip allowed";
        return nullptr;
    }
    std::vector<float> samples(
        static_cast<std::size_t>(std::ceil(seconds * static_cast<float>(recipe.sampleRate))), 0.0f);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Each note gets its own noise stream, so adding a note leaves the others unchanged.
        const std::uint32_t seed = recipe.seed ^ (static_cast<std::uint32_t>(i + 1) * 0x9E3779B9u);
        RenderNote(notes[i], seed, recipe.sampleRate, recipe.loop, samples);
        // Echoes are the same sound again, noise included, each quieter than the last.
        SynthNote echo = notes[i];
        for (int k = EchoCount(notes[i]); k > 0; --k) {
            // Both changes build up from echo to echo: volume 0.8 with feedback 0.5 gives 0.4,
            // 0.2, 0.1. The feedback limit must match the one in EchoCount.
            echo.start += notes[i].echo;
            echo.volume *= std::min(notes[i].echoFeedback, 0.9f);
            RenderNote(echo, seed, recipe.sampleRate, recipe.loop, samples);
        }
    }
    if (!recipe.loop) {
        // A clip cut short by its length must not end on a click.
        const std::size_t ramp =
            std::min(samples.size(),
                     static_cast<std::size_t>(kMinRamp * static_cast<float>(recipe.sampleRate)));
        for (std::size_t i = 0; i < ramp; ++i) {
            // Counts back from the last sample, which becomes 0; with a ramp of 4 the last four
            // factors are 0.75, 0.5, 0.25, 0. A loop is left out, as the fade would be heard at
            // every repeat.
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(ramp);
        }
    }
    float peak = 0.0f;
    for (float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    if (peak > 0.0f) {
        // Decibels to amplitude: -6 gives about 0.5, and anything above -1 is held at -1, about
        // 0.89. Quiet mixes are raised as well as loud ones lowered; a silent one is skipped
        // because its peak would be the divisor.
        const float target = std::pow(10.0f, std::min(recipe.peakDb, -1.0f) / 20.0f);
        for (float& sample : samples) {
            sample *= target / peak;
        }
    }
    return AudioClip::FromSamples(recipe.name, std::move(samples), 1, recipe.sampleRate);
}

}  // namespace engine
