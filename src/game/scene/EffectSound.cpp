/*
 * Plays the object's own clip as it starts, and stays silent without a game manager, an audio
 * source or a clip.
 */
#include "game/scene/EffectSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"

namespace game {

void EffectSound::OnStart() {
    const GameManager* manager = GameManager::instance;
    engine::AudioSource* source = Object().GetComponent<engine::AudioSource>();
    if (manager != nullptr && manager->soundOn && source != nullptr && source->clip) {
        source->Play();
    }
}

}  // namespace game
