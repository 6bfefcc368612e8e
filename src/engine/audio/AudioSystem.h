#pragma once

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/SceneSystem.h"

#include <array>
#include <vector>

namespace engine {

class AudioBackend;
class Scene;

/// Connects audio sources to the backend: the host's AudioBackend service when there is one,
/// otherwise a silent backend of its own. Lets the frame's real time pass on the backends at the
/// end of every frame (sound does not slow down with the time scale). Holds the volume of each bus,
/// which lasts across scene loads as the scene does.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : scene_(scene) {}

    /// The backend sources play on now.
    AudioBackend& Backend();
    /// The silent backend used while the host gives none.
    SilentAudioBackend& InternalBackend() { return internal_; }

    /// The volume (0 to 1) every sound of bus is multiplied by; 1 until set.
    float BusVolume(AudioBus bus) const { return busVolumes_[Index(bus)]; }
    /// Sets the bus volume (clamped to 0 to 1; NaN counts as 1) and applies it at once to what the
    /// sources of bus play. A voice of the shared pool keeps the volume it started with: it is
    /// short and ends by itself.
    void SetBusVolume(AudioBus bus, float volume);
    /// Stops everything of bus: what its sources play and its voices of the shared pool (the
    /// sound switched off).
    void StopBus(AudioBus bus);
    /// True while sounds of bus may start; every bus is open until closed.
    bool BusOpen(AudioBus bus) const { return busOpen_[Index(bus)]; }
    /// Opens or closes bus: while it is closed no sound of it starts (Play and the one-shots of
    /// its sources, and its voices of the shared pool, start nothing and warn nothing), so one
    /// switch mutes a whole kind of sound without every caller asking first. Closing stops
    /// nothing: what plays goes on to its end (StopBus cuts it). Takes effect at the next start.
    void SetBusOpen(AudioBus bus, bool open) { busOpen_[Index(bus)] = open; }

    /// Starts request (never looping) on the current backend as a voice of the shared pool: no
    /// object owns it, so it plays to its end whatever happens to the source that asked for it;
    /// only StopDetached, StopBus of its bus or the backend's StopAll stop it. Returns the voice,
    /// or 0 when it could not start.
    VoiceId StartDetached(VoiceRequest request, AudioBus bus = AudioBus::kEffects);
    /// Stops every voice of the shared pool.
    void StopDetached();
    /// Number of voices of the shared pool still playing.
    int DetachedPlaying() const;

    /// Frame step 8, after drawing: lets the frame's real time pass on the backend
    /// and forgets the pool's finished voices.
    void EndOfFramePhase() override;

private:
    struct Detached {
        AudioBackend* backend;
        VoiceId voice;
        AudioBus bus;
    };

    static std::size_t Index(AudioBus bus) { return bus == AudioBus::kMusic ? 1 : 0; }

    Scene& scene_;
    std::array<float, 2> busVolumes_{1.0f, 1.0f};
    std::array<bool, 2> busOpen_{true, true};
    SilentAudioBackend internal_;
    std::vector<Detached> detached_;  // pruned of finished voices at the end of every frame
};

}  // namespace engine
