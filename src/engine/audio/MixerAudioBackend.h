#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {

class Log;

/// The backend on the sound device through SDL_mixer: each voice plays on a mixer channel (more
/// channels are allocated when all are busy, up to kMaxChannels), volume maps linearly onto the
/// mixer's 0 to 128. Clips are converted once to the device format and cached while they live.
/// Only one may exist at a time, as the mixer is global; main thread only.
class MixerAudioBackend : public AudioBackend {
public:
    /// Channels allocated at the start.
    static constexpr int kInitialChannels = 32;
    /// The most channels ever allocated; beyond that a start fails with a warning.
    static constexpr int kMaxChannels = 256;

    /// Opens the default device; null, with one warning in log, when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(Log& log);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    VoiceId Start(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void StopAll() override;
    void Advance(float realSeconds) override;

    /// Device sample rate in frames per second.
    int DeviceRate() const { return rate_; }
    /// Number of clips converted for the device and kept.
    int CachedClipCount() const { return static_cast<int>(cache_.size()); }
    /// Number of mixer channels allocated now.
    int ChannelCount() const { return static_cast<int>(owners_.size()); }

protected:
    void ApplyPaused(bool paused) override;

private:
    struct CachedClip {
        std::weak_ptr<const AudioClip> clip;
        std::vector<std::uint8_t> pcm;  // in the device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    MixerAudioBackend(Log& log, int rate, std::uint16_t format, int channels);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel();
    int ChannelOf(VoiceId voice) const;
    bool ChunkInUse(const Mix_Chunk* chunk) const;

    Log& log_;
    int rate_;
    std::uint16_t format_;
    int deviceChannels_;
    std::map<std::uint64_t, std::unique_ptr<CachedClip>> cache_;
    std::map<VoiceId, int> voices_;
    std::vector<VoiceId> owners_;  // per mixer channel: the voice last started on it
    VoiceId nextVoice_ = 1;
    bool warnedFull_ = false;
};

}  // namespace engine
