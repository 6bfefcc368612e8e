#pragma once

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/SceneSystem.h"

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

    /// Frame step 8, after drawing: lets the frame's real time pass on the backend.
    void EndOfFramePhase() override;

private:
    Scene& scene_;
    SilentAudioBackend internal_;
};

}  // namespace engine
