#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// The bone the last enemy drops: the hero walking into its trigger zone takes it. The sword in
/// both hands gives way to the bone (so the bone shows whichever way the hero faces), the bone on
/// the ground removes itself and the hero is marked as carrying it; the hero then asks for the
/// item sound itself. Only the hero's root collider (tag "Player") takes it, and only once.
class OnPlayerCollectingBone : public engine::Behaviour {
public:
    /// The bone has been taken; a second contact in the same frame finds it set.
    bool done = false;

protected:
    void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace game
