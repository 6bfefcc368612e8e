#pragma once

namespace engine {

/// The shape of a synthesiser oscillator.
enum class SynthWave { Square, Triangle, Sine, Saw, Noise };

/// Attack, decay, sustain, release: the loudness over a note. Times in seconds, sustain a level
/// from 0 to 1 held from the end of the decay until the note's duration is over; the release
/// then fades to silence.
struct SynthEnvelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};

/// One note of the synthesiser: a wave from start for duration seconds (plus the release),
/// gliding from frequency to endFrequency over the duration.
struct SynthNote {
    SynthWave wave = SynthWave::Square;
    /// Seconds from the start of the clip.
    float start = 0.0f;
    /// Seconds until the release begins.
    float duration = 0.1f;
    /// Hertz at the start; for noise, how often a new random value is drawn.
    float frequency = 440.0f;
    /// Hertz at the end of the duration (an exponential glide); 0 keeps the frequency.
    float endFrequency = 0.0f;
    /// Loudness from 0 to 1 before the clip is normalised.
    float volume = 1.0f;
    /// Fraction of a square wave's period spent high (0.5 is a plain square; smaller is thinner).
    float duty = 0.5f;
    /// Cut-off of a gentle one-pole low-pass filter in hertz; 0 leaves the wave unfiltered.
    float lowpass = 0.0f;
    /// Depth of a slow pitch wobble in cents either way (0 for none); it grows in over the
    /// note's first Synth::kVibratoOnset seconds, so short notes stay steady.
    float vibrato = 0.0f;
    /// Wobbles per second of the vibrato.
    float vibratoRate = 5.0f;
    /// Seconds from the note to its first echo and between echoes; 0 for no echo.
    float echo = 0.0f;
    /// Loudness of each echo relative to the sound before it (0 to 0.9).
    float echoFeedback = 0.4f;
    SynthEnvelope envelope;
};

}  // namespace engine
