#include "engine/audio/AudioBackend.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioBackend::Create(bool mute, Log& log) {
    if (!mute) {
        if (std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::Open(log)) {
            return mixer;
        }
    }
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
