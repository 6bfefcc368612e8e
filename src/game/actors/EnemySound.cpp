/*
 * Guards play and stop so that states can ask every frame: a source already playing is left alone
 * rather than started again, and a silent one is not stopped.
 */
#include "game/actors/EnemySound.h"

#include "engine/audio/AudioSource.h"
#include "game/flow/GameManager.h"

namespace game {

void EnemySound::StartMoving(engine::AudioSource* source) {
    if (source != nullptr && source->IsActiveAndEnabled() && !source->IsPlaying() && SoundOn()) {
        source->Play();
    }
}

void EnemySound::StopMoving(engine::AudioSource* source) {
    if (source != nullptr && source->IsPlaying()) {
        source->Stop();
    }
}

bool EnemySound::SoundOn() {
    return GameManager::instance == nullptr || GameManager::instance->soundOn;
}

}  // namespace game
