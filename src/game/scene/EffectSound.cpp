#include "game/scene/EffectSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/run/RunState.h"

namespace game {

void EffectSound::OnStart() {
    // With sound off the effects bus starts nothing.
    engine::AudioSource* source = Object().GetComponent<engine::AudioSource>();
    if (RunState::ManagerOf(GetScene()) != nullptr && source != nullptr && source->clip) {
        source->Play();
    }
}

}  // namespace game
