/*
 * Merges the pause reasons into one on/off signal and picks the backend.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

void AudioBackend::SetPaused(PauseReason reason, bool paused) {
    const bool wasPaused = Paused();
    const auto bit = static_cast<unsigned>(reason);
    pauseReasons_ = paused ? (pauseReasons_ | bit) : (pauseReasons_ & ~bit);
    // Only a change of the combined state is passed on: bits going 0, 1, 3, 2, 0 call ApplyPaused
    // twice, at the first step and the last.
    if (Paused() != wasPaused) {
        ApplyPaused(Paused());
    }
}

std::unique_ptr<AudioBackend> AudioBackend::Create(bool mute, Log& log) {
    if (!mute) {
        if (std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(log)) {
            return mixer;
        }
    }
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
