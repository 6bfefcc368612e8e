#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Gives an effect or a pick-up its own short sound: on its first frame the audio source on the
/// same object plays its clip once, unless the game's sound is switched off.
class EffectSound : public engine::Behaviour {
protected:
    void OnStart() override;
};

}  // namespace game
