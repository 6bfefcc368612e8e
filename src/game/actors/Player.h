#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class FieldInfo;

/// The hero.
class Player : public engine::Behaviour {
public:
    /// The hero's current field.
    FieldInfo* currFieldOfPlayer = nullptr;
};

}  // namespace game
