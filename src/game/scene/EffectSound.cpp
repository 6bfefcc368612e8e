#include "game/scene/EffectSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"

namespace game {

void EffectSound::OnStart() {
    // With sound off the effects bus starts nothing.
    engine::AudioSource* source = Object().GetComponent<engine::AudioSource>();
    if (GameManager::Of(GetScene()) != nullptr && source != nullptr && source->clip) {
        source->Play();
    }
}

}  // namespace game
