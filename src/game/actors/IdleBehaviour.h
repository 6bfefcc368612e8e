#pragma once

#include "engine/anim/StateBehaviour.h"

namespace game {

/// The enemy's idle state: it stands for a random 1.25 to 4.25 s, then asks for a patrol by
/// setting "isOnPatrol" (left alone when already true).
class IdleBehaviour : public engine::StateBehaviour {
public:
    /// Shortest and longest idle time in seconds.
    static constexpr float kShortest = 1.25f;
    static constexpr float kLongest = 4.25f;

    /// Seconds left to stand idle.
    float timer = 0.0f;

    void OnStateEnter(engine::Animator& animator) override;
    void OnStateUpdate(engine::Animator& animator) override;
};

}  // namespace game
