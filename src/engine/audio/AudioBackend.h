#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

class Log;

/// Names one playing sound of a backend; 0 names none.
using VoiceId = std::uint64_t;

/// Why the sound stands still. Each reason is held and let go on its own, so ending one (the app
/// is back in front) does not end another (an advert still shows).
enum class PauseReason : unsigned { kBackground = 1u << 0, kAdvert = 1u << 1 };

/// Where a source's sounds belong: each bus has its own volume (a music and an effects slider).
enum class AudioBus { kEffects, kMusic };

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
    /// Holds every voice where it is while at least one reason is held; paused false lets that
    /// reason go, and the voices go on once no reason is left.
    void SetPaused(PauseReason reason, bool paused);
    /// True while any reason holds the sound.
    bool Paused() const { return pauseReasons_ != 0; }
    /// True while reason holds the sound.
    bool PausedFor(PauseReason reason) const {
        return (pauseReasons_ & static_cast<unsigned>(reason)) != 0;
    }
    /// Lets realSeconds pass: the silent backend ends finished voices; a device backend tidies up.
    /// Called once a frame by the AudioSystem.
    virtual void Advance(float realSeconds) = 0;

    /// The backend for the app: silent when mute, otherwise the mixer on the default device, or
    /// silent with one warning in log when no device can be opened.
    static std::unique_ptr<AudioBackend> Create(bool mute, Log& log);

protected:
    /// Holds or releases every voice; called only when Paused() changes.
    virtual void ApplyPaused(bool paused) = 0;

private:
    unsigned pauseReasons_ = 0;
};

}  // namespace engine
