#pragma once

#include "engine/audio/AudioBackend.h"

#include <deque>
#include <map>
#include <string>

namespace engine {

/// One start recorded by the silent backend.
struct StartedSound {
    std::string clip;  ///< the clip's name
    float volume;      ///< volume at the start, 0 to 1
    bool loop;         ///< a looping voice
    bool oneShot;      ///< started by PlayOneShot
    double startedAt;  ///< the backend's clock at the start, seconds
};

/// A backend without a device (headless runs, tests, --mute, no sound card). It keeps the same
/// state a device would by counting time: a voice that does not loop ends once its clip's length
/// has passed. It also records every start so tests can check which sounds were played.
class SilentAudioBackend : public AudioBackend {
public:
    /// At most this many starts are kept (the oldest are dropped), so a long muted run stays small.
    static constexpr std::size_t kMaxRecords = 4096;

    VoiceId Start(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void StopAll() override;
    void Advance(float realSeconds) override;

    /// Seconds that have passed (while not paused).
    double Clock() const { return clock_; }
    /// Every start kept, oldest first.
    const std::deque<StartedSound>& Started() const { return started_; }
    /// How many kept starts played the named clip.
    int CountStarted(const std::string& clipName) const;
    /// Forgets the kept starts.
    void ClearStarted() { started_.clear(); }
    /// Number of voices playing.
    int PlayingCount() const;
    /// True while some voice plays the named clip.
    bool IsClipPlaying(const std::string& clipName) const;
    /// The volume of a playing voice, or -1 for one that does not play.
    float VoiceVolume(VoiceId voice) const;
    /// The volume of the first playing voice of the named clip, or -1 when none plays it.
    float ClipVolume(const std::string& clipName) const;

protected:
    void ApplyPaused(bool) override {}

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        double endsAt;
    };

    // The tolerance keeps a clip that lasts a whole number of frames from living one frame more
    // through rounding in the summed frame times.
    bool Playing(const Voice& voice) const { return voice.loop || clock_ + 1e-6 < voice.endsAt; }

    std::map<VoiceId, Voice> voices_;
    std::deque<StartedSound> started_;
    VoiceId nextVoice_ = 1;
    double clock_ = 0.0;
};

}  // namespace engine
