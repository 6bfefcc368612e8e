#include "game/controls/HeroMotion.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody2D.h"
#include "game/actors/Player.h"
#include "game/actors/RouteWalker.h"
#include "game/run/RunState.h"

#include <algorithm>

namespace game {

engine::Vec2 HeroMotion::PresentPosition(const Player& hero, const engine::RigidBody2D* body) {
    // The same rule as every other walker's.
    return RouteWalker::PresentPosition(hero.Object(), body);
}

void HeroMotion::Step(Player& hero, engine::RigidBody2D* body, engine::Vec2 offset, float maxStep) {
    hero.isMoving = true;
    const engine::Vec2 from = PresentPosition(hero, body);
    // With maxStep 0.05 and an offset of length 0.02 the hero lands exactly on from + offset
    // instead of overshooting it.
    const engine::Vec2 next = engine::MoveTowards(from, from + offset, std::max(maxStep, 0.0f));
    hero.target = next;
    if (body != nullptr && body->IsActiveAndEnabled()) {
        body->MovePosition(next);
    }
}

void HeroMotion::Stop(Player& hero) {
    hero.isMoving = false;
    hero.target = hero.Object().transform.Position().XY();
}

void HeroMotion::StartWalkingSound(engine::AudioSource* source) {
    // With sound off the effects bus starts nothing.
    if (source != nullptr && source->IsActiveAndEnabled() && !source->IsPlaying()) {
        source->Play();
    }
}

void HeroMotion::StopWalkingSound(engine::AudioSource* source) {
    // Not gated by the sound switch: a loop started while it was on must still end.
    if (source != nullptr && source->IsPlaying()) {
        source->Stop();
    }
}

bool HeroMotion::GameStarted(const engine::Scene& scene) {
    const RunState* run = RunState::WithManager(scene);
    return run != nullptr && run->gameStarted;
}

}  // namespace game
