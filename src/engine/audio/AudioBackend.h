#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

class Log;

/// Why every voice is held: each reason holds and lets go on its own, and the voices go on only
/// once no reason holds them (an advert that closes while the app is in the background stays
/// silent).
enum class PauseReason : std::uint8_t {
    /// The app is in the background or its window is minimised.
    Background = 1,
    /// A full-screen advert is up.
    Advert = 2,
};

/// Names one playing sound of a backend; 0 names none.
using VoiceId = std::uint64_t;

/// What to start: a clip at a volume, once or looping. oneShot says it came from PlayOneShot
/// (only recorded, for tests).
struct VoiceRequest {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool oneShot = false;
};

/// Where sounds go: a device (MixerAudioBackend) or nowhere (SilentAudioBackend), behind one
/// interface so that audio sources behave the same either way. A host-owned service handed to
/// the scene with scene.SetService<AudioBackend>(...); it must outlive the scene. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts a voice; returns its id, or 0 when it cannot be played (no clip, no free channel).
    /// The voice plays on even when every other holder of its clip lets go.
    virtual VoiceId Start(const VoiceRequest& request) = 0;
    /// Stops a voice; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// True while the voice plays (a looping voice until stopped, another until its clip ends).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Changes the volume (0 to 1, clamped) of a playing voice.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// Stops every voice.
    virtual void StopAll() = 0;
    /// Holds every voice where it is (the app went to the background) or lets them go on.
    virtual void SetPaused(bool paused) = 0;
    /// True while paused.
    virtual bool Paused() const = 0;
    /// Holds every voice for reason, or lets go of that reason; SetPaused follows whether any
    /// reason is left.
    void Pause(PauseReason reason, bool paused) {
        const auto bit = static_cast<std::uint8_t>(reason);
        pauseReasons_ =
            static_cast<std::uint8_t>(paused ? (pauseReasons_ | bit) : (pauseReasons_ & ~bit));
        SetPaused(pauseReasons_ != 0);
    }
    /// True while reason holds the voices.
    bool PausedFor(PauseReason reason) const {
        return (pauseReasons_ & static_cast<std::uint8_t>(reason)) != 0;
    }
    /// Lets realSeconds pass: the silent backend ends finished voices; a device backend tidies up.
    /// Called once a frame by the AudioSystem.
    virtual void Advance(float realSeconds) = 0;

    /// The backend for the app: silent when mute, otherwise the mixer on the default device, or
    /// silent with one warning in log when no device can be opened.
    static std::unique_ptr<AudioBackend> Create(bool mute, Log& log);

private:
    std::uint8_t pauseReasons_ = 0;
};

}  // namespace engine
