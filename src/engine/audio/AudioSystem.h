#pragma once

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/SceneSystem.h"

#include <vector>

namespace engine {

class AudioBackend;
class Scene;

/// Connects audio sources to the backend: the host's AudioBackend service when there is one,
/// otherwise a silent backend of its own. Lets the frame's real time pass on the backends at the
/// end of every frame (sound does not slow down with the time scale).
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : scene_(scene) {}

    /// The backend sources play on now.
    AudioBackend& Backend();
    /// The silent backend used while the host gives none.
    SilentAudioBackend& InternalBackend() { return internal_; }

    /// Starts request (never looping) on the current backend as a voice of the shared pool: no
    /// object owns it, so it plays to its end whatever happens to the source that asked for it;
    /// only StopDetached or the backend's StopAll stop it. Returns the voice, or 0 when it could
    /// not start.
    VoiceId StartDetached(VoiceRequest request);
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
    };

    Scene& scene_;
    SilentAudioBackend internal_;
    std::vector<Detached> detached_;  // pruned of finished voices at the end of every frame
};

}  // namespace engine
