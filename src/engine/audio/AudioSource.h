#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

/// Plays sounds from its object: one main clip (Play, Stop, loop) and any number of overlapping
/// one-shots (PlayOneShot). Sound plays in real time, unaffected by the time scale. Deactivating,
/// disabling or removing the object stops everything it plays. What it plays is heard at its own
/// volume times the volume of its bus (AudioSystem::SetBusVolume).
class AudioSource : public Component {
public:
    AudioSource() = default;
    /// A source for clip at volume (0 to 1), looping or not.
    explicit AudioSource(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                         bool loop = false);

    /// The main clip, played by Play; changing it does not affect what already plays.
    std::shared_ptr<const AudioClip> clip;
    /// Whether Play repeats the main clip until Stop; read when Play is called.
    bool loop = false;
    /// Starts the main clip whenever the source becomes active and enabled (music).
    bool playOnEnable = false;
    /// The bus whose volume this source's sounds follow; set it before the first sound.
    AudioBus bus = AudioBus::kEffects;

    /// Volume 0 to 1 of everything the source plays.
    float Volume() const { return volume_; }
    /// Sets the volume (clamped to 0 to 1); applies at once to what is playing.
    void SetVolume(float volume);
    /// True when muted: sounds keep playing (and IsPlaying says so) but are not heard.
    bool Muted() const { return muted_; }
    /// Mutes or unmutes; applies at once to what is playing.
    void SetMuted(bool muted);

    /// Starts the main clip from its beginning (restarting it if it plays); one-shots go on. A
    /// source without a clip, or one not active and enabled, warns once and plays nothing; on a
    /// closed bus (AudioSystem::SetBusOpen) nothing starts and what plays goes on.
    void Play();
    /// Plays oneShot once at volume × volumeScale, overlapping whatever the source plays; later
    /// one-shots do not cut it. Same rules as Play for a missing clip or an inactive source.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// Plays oneShot once like PlayOneShot, but as a voice of the scene's shared pool (see
    /// AudioSystem::StartDetached): Stop, deactivating or removing this source does not cut it, so
    /// an object that vanishes at once (a projectile on impact) is still heard to the end.
    void PlayOneShotDetached(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops the main clip and every one-shot (not the detached ones).
    void Stop();
    /// True while the main clip or any one-shot plays.
    bool IsPlaying() const;

protected:
    friend class AudioSystem;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    AudioBackend* PrepareBackend();
    bool CanStart(const std::shared_ptr<const AudioClip>& sound, const char* what);
    float EffectiveVolume(float scale);
    void ApplyVolume();

    float volume_ = 1.0f;
    bool muted_ = false;
    AudioBackend* backend_ = nullptr;  // where this source's voices play
    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    bool warnedInactive_ = false;
    bool warnedNoClip_ = false;
};

}  // namespace engine
