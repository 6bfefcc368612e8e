/*
 * Imitates playback by comparing a clock with the time at which each voice should end. Start files
 * a voice and a separate record of the start, Advance moves the clock and removes what has ended,
 * and the queries look only at voices that pass Playing. The records stay when voices stop or end.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId SilentAudioBackend::Start(const VoiceRequest& request) {
    if (!request.clip) {
        return 0;
    }
    const float volume = std::clamp(request.volume, 0.0f, 1.0f);
    const VoiceId id = nextVoice_++;
    // The end is fixed at the start: a 0.5 s clip started at clock 2.0 ends at 2.5. For a looping
    // voice it is stored but Playing ignores it.
    voices_[id] = {request.clip, volume, request.loop, clock_ + request.clip->Length()};
    started_.push_back({request.clip->Name(), volume, request.loop, request.oneShot, clock_});
    // One record is added per start, so dropping one is enough to keep the limit.
    if (started_.size() > kMaxRecords) {
        started_.pop_front();
    }
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    // Being in the map is not enough: a clip of zero length stays there until the next Advance but
    // does not play.
    return it != voices_.end() && Playing(it->second);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void SilentAudioBackend::StopAll() {
    voices_.clear();
}

void SilentAudioBackend::Advance(float realSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times; a NaN
    // would spoil the clock for good.
    if (Paused() || !(realSeconds > 0.0f)) {
        return;
    }
    clock_ += realSeconds;
    std::erase_if(voices_, [this](const auto& entry) { return !Playing(entry.second); });
}

int SilentAudioBackend::CountStarted(const std::string& clipName) const {
    return static_cast<int>(
        std::count_if(started_.begin(), started_.end(),
                      [&](const StartedSound& s) { return s.clip == clipName; }));
}

int SilentAudioBackend::PlayingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(),
                      [this](const auto& entry) { return Playing(entry.second); }));
}

bool SilentAudioBackend::IsClipPlaying(const std::string& clipName) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const auto& entry) {
        return Playing(entry.second) && entry.second.clip->Name() == clipName;
    });
}

// -1 lies outside the volume range, so a voice playing at volume 0 can be told from one that does
// not play.
float SilentAudioBackend::VoiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Playing(it->second) ? it->second.volume : -1.0f;
}

}  // namespace engine

namespace engine {

float SilentAudioBackend::ClipVolume(const std::string& clipName) const {
    // The map is ordered by id and ids only grow, so the voice found is the one started earliest.
    for (const auto& [id, voice] : voices_) {
        if (Playing(voice) && voice.clip->Name() == clipName) {
            return voice.volume;
        }
    }
    return -1.0f;
}

}  // namespace engine
