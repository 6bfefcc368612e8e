#include "game/actors/EnemySound.h"

#include "engine/audio/AudioSource.h"

namespace game {

void EnemySound::StartMoving(engine::AudioSource* source) {
    // With sound off the effects bus starts nothing.
    if (source != nullptr && source->IsActiveAndEnabled() && !source->IsPlaying()) {
        source->Play();
    }
}

void EnemySound::StopMoving(engine::AudioSource* source) {
    if (source != nullptr && source->IsPlaying()) {
        source->Stop();
    }
}

}  // namespace game
