#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

namespace game {

class Player;
class RunEvents;
class TheTerrain;

/// A rainbow glass: the hero walking into its trigger zone picks it up. Each pick-up counts and is
/// reported to the run events (the manager plays the item sound, the interface writes
/// "count / placed" into the glass task and lets its panel breathe); the pick-up that completes
/// the count arms the hero. The glass then removes
/// itself. Only the hero's root collider (tag "Player") picks anything up.
class OnPlayerEntry : public engine::Behaviour {
public:
    /// Flash shown at the hand of the shown body when the hero is armed (scene template).
    engine::Template SwordAchievedEffect;
    /// The run events and the terrain (whose `rainbowglassesCount` is the number placed), taken on
    /// start.
    RunEvents* events = nullptr;
    TheTerrain* terrain = nullptr;

    /// Arms hero: shows the sword and switches on the strike zone in both bodies (left first),
    /// spawns effect for 3 s at the sword of the shown body, and marks every glass collected.
    /// Also used when a level has no glass to collect.
    static void ArmHero(Player& hero, const engine::Template& effect);

protected:
    void OnStart() override;
    /// The pick-up, for the hero's collider.
    void OnTriggerEnter(engine::Collider2D& other) override;

private:
    void TakeReferences();
};

}  // namespace game
