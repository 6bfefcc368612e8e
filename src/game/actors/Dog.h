#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class FieldInfo;

/// The dog companion. The level generation places it and records its field.
class Dog : public engine::Behaviour {
public:
    /// The field the dog stands on; set by the level generation, none before.
    FieldInfo* currFieldOfDog = nullptr;
};

}  // namespace game
