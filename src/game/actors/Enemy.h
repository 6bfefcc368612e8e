#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class FieldInfo;

/// An enemy. The level generation places each one and records its start field.
class Enemy : public engine::Behaviour {
public:
    /// The field the enemy stands on; set by the level generation, none before.
    FieldInfo* currFieldOfEnemy = nullptr;
    bool dead = false;
};

}  // namespace game
