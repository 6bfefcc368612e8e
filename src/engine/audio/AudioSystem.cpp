/*
 * Routes sounds to a backend and keeps the per-bus volumes and the shared pool of detached voices.
 * StartDetached adds a voice to detached_ and EndOfFramePhase removes it once its backend reports
 * it finished. Volume and stop calls reach the sources by a scene search, but pool voices through
 * detached_, as no source knows them.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Looked up on each call, so a service that arrives later takes over for new starts.
AudioBackend& AudioSystem::Backend() {
    AudioBackend* service = scene_.Service<AudioBackend>();
    return service != nullptr ? *service : internal_;
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    // NaN is tested first because std::clamp would pass it through; 1.5 becomes 1 and -0.2 becomes
    // 0.
    busVolumes_[Index(bus)] = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    // Inactive sources too: their sounds may still be finishing on the backend.
    for (AudioSource* source : scene_.FindObjectsOfType<AudioSource>(true)) {
        if (source->bus == bus) {
            source->ApplyVolume();
        }
    }
}

void AudioSystem::StopBus(AudioBus bus) {
    for (AudioSource* source : scene_.FindObjectsOfType<AudioSource>(true)) {
        if (source->bus == bus) {
            source->Stop();
        }
    }
    std::erase_if(detached_, [bus](const Detached& shot) {
        if (shot.bus != bus) {
            return false;
        }
        shot.backend->Stop(shot.voice);
        return true;
    });
}

VoiceId AudioSystem::StartDetached(VoiceRequest request, AudioBus bus) {
    if (!BusOpen(bus)) {
        return 0;
    }
    request.loop = false;  // a pool voice must end by itself
    AudioBackend& backend = Backend();
    const VoiceId voice = backend.Start(request);
    if (voice != 0) {
        // The backend is kept with the voice because ids mean something only to the backend that
        // issued them: both backends here count from 1.
        detached_.push_back({&backend, voice, bus});
    }
    return voice;
}

void AudioSystem::StopDetached() {
    for (const Detached& shot : detached_) {
        shot.backend->Stop(shot.voice);
    }
    detached_.clear();
}

int AudioSystem::DetachedPlaying() const {
    int playing = 0;
    for (const Detached& shot : detached_) {
        // Asks the backend, since a voice may have ended after the last pruning.
        playing += shot.backend->IsPlaying(shot.voice) ? 1 : 0;
    }
    return playing;
}

void AudioSystem::EndOfFramePhase() {
    const float seconds = scene_.Clock().UnscaledDeltaTime();
    // The internal backend too: sources that started on it before a service arrived finish there.
    internal_.Advance(seconds);
    if (AudioBackend* service = scene_.Service<AudioBackend>()) {
        service->Advance(seconds);
    }
    // Comes after both Advance calls, so a voice that ends within this frame is dropped now.
    std::erase_if(detached_,
                  [](const Detached& shot) { return !shot.backend->IsPlaying(shot.voice); });
}

}  // namespace engine
