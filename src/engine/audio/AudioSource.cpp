/*
 * Plays one main clip and overlapping one-shots for a game object, keeping the backend's voice ids
 * so that the sounds can be stopped or made louder and quieter later. A start first passes
 * CanStart, then PrepareBackend settles which backend to use; the ids kept here are valid only for
 * backend_. Detached one-shots go to the AudioSystem instead and are not remembered.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <utility>

namespace engine {

AudioSource::AudioSource(std::shared_ptr<const AudioClip> mainClip, float volume, bool looping)
    : clip(std::move(mainClip)), loop(looping), volume_(std::clamp(volume, 0.0f, 1.0f)) {}

void AudioSource::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// Multiplies the source's volume, the shot's scale and the bus volume, clamping only the product:
// 0.5 × 1.5 × 0.8 gives 0.6, so a scale above 1 can lift a quiet source.
float AudioSource::EffectiveVolume(float scale) {
    if (muted_) {
        return 0.0f;
    }
    const float busVolume = GetScene().System<AudioSystem>().BusVolume(bus);
    return std::clamp(volume_ * scale * busVolume, 0.0f, 1.0f);
}

void AudioSource::ApplyVolume() {
    if (backend_ == nullptr) {
        return;
    }
    if (main_ != 0) {
        backend_->SetVolume(main_, EffectiveVolume(1.0f));
    }
    for (const OneShot& shot : oneShots_) {
        backend_->SetVolume(shot.voice, EffectiveVolume(shot.scale));
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

AudioBackend* AudioSource::PrepareBackend() {
    AudioBackend& current = GetScene().System<AudioSystem>().Backend();
    // While old voices sound, new ones start on the old backend too, because one source cannot
    // hold ids from two backends.
    if (backend_ != nullptr && backend_ != &current) {
        // The host changed backends: what still plays on the old one is left to finish there.
        if (!IsPlaying()) {
            // The ids mean nothing to the new backend and could name another source's voice there,
            // so they are dropped before the switch.
            main_ = 0;
            oneShots_.clear();
            backend_ = &current;
        }
        return backend_;
    }
    backend_ = &current;
    // Finished one-shots are forgotten here, so the list stays as short as what overlaps.
    std::erase_if(oneShots_,
                  [this](const OneShot& shot) { return !backend_->IsPlaying(shot.voice); });
    return backend_;
}

// The bus is checked first, so a switched-off bus neither warns nor uses up the one-time warnings
// below.
bool AudioSource::CanStart(const std::shared_ptr<const AudioClip>& sound, const char* what) {
    if (!GetScene().System<AudioSystem>().BusOpen(bus)) {
        return false;  // the bus's switch is off: not a fault, nothing to warn of
    }
    if (!IsActiveAndEnabled()) {
        if (!warnedInactive_) {
            warnedInactive_ = true;
            GetScene().Logger().Warning("audio source on \"" + Object().name +
                                        "\" is not active; " + what + " plays nothing");
        }
        return false;
    }
    if (!sound || sound->FrameCount() == 0) {
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            GetScene().Logger().Warning("audio source on \"" + Object().name + "\": " + what +
                                        " has no clip (or an empty one)");
        }
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanStart(clip, "Play")) {
        return;
    }
    AudioBackend* backend = PrepareBackend();
    if (main_ != 0) {
        backend->Stop(main_);
    }
    // A failed start returns 0, which reads as no main voice.
    main_ = backend->Start({clip, EffectiveVolume(1.0f), loop, false});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!CanStart(oneShot, "PlayOneShot")) {
        return;
    }
    const float scale = std::max(volumeScale, 0.0f);
    AudioBackend* backend = PrepareBackend();
    const VoiceId voice = backend->Start({std::move(oneShot), EffectiveVolume(scale), false, true});
    if (voice != 0) {
        oneShots_.push_back({voice, scale});
    }
}

void AudioSource::PlayOneShotDetached(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!CanStart(oneShot, "PlayOneShotDetached")) {
        return;
    }
    // A negative scale becomes silence.
    const float scale = std::max(volumeScale, 0.0f);
    // The volume is fixed at this moment: later calls to Stop, SetVolume or SetMuted on this
    // source do not reach the sound, so it survives the source being disabled.
    GetScene().System<AudioSystem>().StartDetached(
        {std::move(oneShot), EffectiveVolume(scale), false, true}, bus);
}

void AudioSource::Stop() {
    // No backend has been used yet, so there are no voices to stop.
    if (backend_ == nullptr) {
        return;
    }
    if (main_ != 0) {
        backend_->Stop(main_);
        main_ = 0;
    }
    for (const OneShot& shot : oneShots_) {
        backend_->Stop(shot.voice);
    }
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    if (backend_ == nullptr) {
        return false;
    }
    if (main_ != 0 && backend_->IsPlaying(main_)) {
        return true;
    }
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const OneShot& shot) { return backend_->IsPlaying(shot.voice); });
}

}  // namespace engine
