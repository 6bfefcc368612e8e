/*
 * Plays voices on SDL_mixer channels. Start gets the converted clip from ChunkFor and a channel
 * from FreeChannel, then records the voice in two tables: voices_ leads from voice to channel,
 * owners_ from channel to the voice last started there. Channels are reused, so Stop, IsPlaying
 * and SetVolume go through ChannelOf, which accepts a voice only where both tables agree. Advance
 * clears out finished voices and converted clips that are no longer needed.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;  // ~23 ms of latency at 44.1 kHz

bool mixerOpen = false;

// ALSA prints each of its failures to standard error itself, several lines for one missing
// device, before SDL reports the failure that the one warning names. While the mixer is open (or
// being opened) ALSA is kept quiet; the library is looked up only if SDL has loaded it.
#if !defined(__EMSCRIPTEN__)  // a browser has no ALSA, and no dlopen
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietenAlsa([[maybe_unused]] bool quiet) {
#if !defined(__EMSCRIPTEN__)
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    // A library without this symbol is left as it is and goes on printing.
    if (void* found = dlsym(alsa, "snd_lib_error_set_handler")) {
        const auto set = reinterpret_cast<SetErrorHandler>(found);
        set(quiet ? IgnoreAlsaError : nullptr);  // null puts ALSA's own printer back
    }
    dlclose(alsa);  // drops only the reference taken here
#endif
}

// Rounds to the nearest mixer step: 0.5 gives 64, and 0.3 gives 38.4, so 38.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(Log& log) {
    assert(!mixerOpen && "only one MixerAudioBackend at a time");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("no audio (") + SDL_GetError() + "); sounds are silent");
        return nullptr;
    }
    // Must follow SDL_InitSubSystem, because RTLD_NOLOAD finds ALSA only after SDL has loaded it,
    // and precede Mix_OpenAudio, whose failures it silences.
    QuietenAlsa(true);
    if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kChunkFrames) != 0) {
        log.Warning(std::string("no audio device (") + Mix_GetError() + "); sounds are silent");
        // Undone by hand, as no backend exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        QuietenAlsa(false);
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another rate or channel count than asked for; clips are
    // converted to what it reports here.
    Mix_QuerySpec(&rate, &format, &channels);
    mixerOpen = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(log, rate, format, channels));
}

MixerAudioBackend::MixerAudioBackend(Log& log, int rate, std::uint16_t format, int channels)
    : log_(log), rate_(rate), format_(format), deviceChannels_(channels) {
    // Sized by the count the mixer grants, so that an index into owners_ is always a valid
    // channel. 0 marks a channel without a voice, as ids start at 1.
    owners_.assign(Mix_AllocateChannels(kInitialChannels), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    // Halting comes first because the channels read sample data held in cache_; the chunks are
    // then freed while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& entry : cache_) {
        Mix_FreeChunk(entry.second->chunk);  // frees the chunk only; pcm is ours
    }
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    QuietenAlsa(false);
    mixerOpen = false;
}

// Returns the clip's chunk, converting it on first use. The cache holds the clip weakly, so it
// does not keep it alive. After a failure nothing is cached, and the next start of that clip tries
// again.
Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = cache_.find(clip->Id());
    if (it != cache_.end()) {
        return it->second->chunk;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(),
                           format_, static_cast<Uint8>(deviceChannels_), rate_);
    if (stream == nullptr) {
        log_.Error("cannot convert sound \"" + clip->Name() + "\": " + SDL_GetError());
        return nullptr;
    }
    auto cached = std::make_unique<CachedClip>();
    cached->clip = clip;
    const auto& samples = clip->Samples();
    bool ok = SDL_AudioStreamPut(stream, samples.data(),
                                 static_cast<int>(samples.size() * sizeof(float))) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        // After the flush the whole result is available, so its size is known before reading. One
        // second of mono sound on a 44100 Hz stereo 16-bit device takes about 44100 × 2 × 2 =
        // 176400 bytes.
        cached->pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got =
            SDL_AudioStreamGet(stream, cached->pcm.data(), static_cast<int>(cached->pcm.size()));
        ok = got > 0;
        cached->pcm.resize(ok ? static_cast<std::size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (ok) {
        // The chunk borrows the bytes without copying them, so pcm must not be resized or released
        // from here until the chunk is freed.
        cached->chunk =
            Mix_QuickLoad_RAW(cached->pcm.data(), static_cast<Uint32>(cached->pcm.size()));
    }
    // Catches a failed conversion as well, since chunk is still null then.
    if (cached->chunk == nullptr) {
        log_.Error("cannot prepare sound \"" + clip->Name() + "\" for the device");
        return nullptr;
    }
    Mix_Chunk* chunk = cached->chunk;
    cache_[clip->Id()] = std::move(cached);
    return chunk;
}

// Returns the lowest idle channel, or grows the mixer when all are busy; -1 means none can be had.
// Paused channels count as playing, so a paused voice keeps its place.
int MixerAudioBackend::FreeChannel() {
    for (std::size_t channel = 0; channel < owners_.size(); ++channel) {
        if (Mix_Playing(static_cast<int>(channel)) == 0) {
            return static_cast<int>(channel);
        }
    }
    const int have = static_cast<int>(owners_.size());
    if (have >= kMaxChannels) {
        return -1;
    }
    // Doubles up to the limit: 32, 64, 128, 256. Growing from 32 to 64 makes channel 32 the first
    // new one, which is why the old count is returned.
    const int now = Mix_AllocateChannels(std::min(kMaxChannels, have * 2));
    owners_.resize(static_cast<std::size_t>(now), 0);
    return now > have ? have : -1;
}

VoiceId MixerAudioBackend::Start(const VoiceRequest& request) {
    if (!request.clip || request.clip->FrameCount() == 0) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(request.clip);
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        // Warns once in the backend's life, as a crowded scene could otherwise fill the log.
        if (!warnedFull_) {
            warnedFull_ = true;
            log_.Warning("all " + std::to_string(owners_.size()) +
                         " sound channels are busy; a sound was dropped");
        }
        return 0;
    }
    // Volume first, so the first buffer of the sound already plays at the right level.
    Mix_Volume(channel, MixerVolume(request.volume));
    // The mixer counts extra repeats: -1 repeats until halted, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        log_.Error("cannot play sound \"" + request.clip->Name() + "\": " + Mix_GetError());
        return 0;
    }
    // Pausing reached just the channels playing at that moment, so a voice started during a pause
    // has to be paused itself.
    if (Paused()) {
        Mix_Pause(channel);
    }
    const VoiceId id = nextVoice_++;
    // Replaces the finished voice that had this channel, which makes its old id stale.
    owners_[static_cast<std::size_t>(channel)] = id;
    voices_[id] = channel;
    return id;
}

// Returns the channel voice still owns, or -1. If voice 5 ended on channel 2 and voice 9 started
// there, owners_[2] is 9, so a late Stop(5) or SetVolume(5) leaves voice 9 alone.
int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || owners_[static_cast<std::size_t>(it->second)] != voice) {
        return -1;
    }
    return it->second;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        owners_[static_cast<std::size_t>(channel)] = 0;
    }
    // Erased even when the channel has passed to another voice; an unknown id does nothing.
    voices_.erase(voice);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

void MixerAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(owners_.begin(), owners_.end(), 0);
    voices_.clear();
}

void MixerAudioBackend::ApplyPaused(bool paused) {
    if (paused) {
        // Paused channels still count as playing for Mix_Playing, so Advance does not drop their
        // voices.
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

bool MixerAudioBackend::ChunkInUse(const Mix_Chunk* chunk) const {
    for (std::size_t channel = 0; channel < owners_.size(); ++channel) {
        const int c = static_cast<int>(channel);
        // Both tests are needed: Mix_GetChunk goes on returning the last chunk of a channel that
        // has finished.
        if (Mix_Playing(c) != 0 && Mix_GetChunk(c) == chunk) {
            return true;
        }
    }
    return false;
}

void MixerAudioBackend::Advance(float realSeconds) {
    (void)realSeconds;  // the device keeps its own time
    // Drops voices whose channel has gone to another voice or fallen idle. Callers may keep such
    // ids, as ChannelOf answers -1 for them.
    std::erase_if(voices_, [this](const auto& entry) {
        return owners_[static_cast<std::size_t>(entry.second)] != entry.first ||
               Mix_Playing(entry.second) == 0;
    });
    // A clip nobody holds any more is freed once no channel still plays it.
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A sound whose clip was released in mid-play continues from the converted copy; freeing
        // the chunk now would cut it off, so it waits for a later frame.
        if (it->second->clip.expired() && !ChunkInUse(it->second->chunk)) {
            Mix_FreeChunk(it->second->chunk);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
