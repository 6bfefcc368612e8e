#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Scene.h"

namespace engine {

AudioBackend& AudioSystem::Backend() {
    AudioBackend* service = scene_.Service<AudioBackend>();
    return service != nullptr ? *service : internal_;
}

void AudioSystem::EndOfFramePhase() {
    const float seconds = scene_.Clock().UnscaledDeltaTime();
    // The internal backend too: sources that started on it before a service arrived finish there.
    internal_.Advance(seconds);
    if (AudioBackend* service = scene_.Service<AudioBackend>()) {
        service->Advance(seconds);
    }
}

}  // namespace engine
