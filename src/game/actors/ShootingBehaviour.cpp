#include "game/actors/ShootingBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/actors/Player.h"

namespace game {

void ShootingBehaviour::OnStateEnter(engine::Animator& animator) {
    if (mouthOpen == nullptr) {
        mouthOpen = animator.Object().Child(0);
    }
    if (player == nullptr) {
        // A search by tag finds only active objects; the hero may be hidden right now.
        if (Player* hero = animator.GetScene().FindObjectOfType<Player>(true)) {
            player = &hero->Object();
        }
    }
    timer = startTime;
}

void ShootingBehaviour::OnStateUpdate(engine::Animator& animator) {
    timer -= animator.GetScene().Clock().DeltaTime();
    if (timer > 0.0f) {
        return;
    }
    if (player == nullptr || mouthOpen == nullptr || !spit || !player->ActiveInHierarchy()) {
        return;
    }
    playerPos = player->transform.Position();
    const engine::Vec3 mouth = mouthOpen->transform.Position();
    // The offset keeps the mouth's own depth, so the spit leaves in the plane of the enemy.
    const engine::Vec3 towards(playerPos.x - mouth.x, playerPos.y - mouth.y, mouth.z);
    const float length = towards.Length();
    const engine::Vec3 unit = length > 0.0f ? towards * (1.0f / length) : engine::Vec3{};
    animator.GetScene().Spawn(spit, mouth + unit * spitDistanceFromSpawnPoint);
    timer = kInterval;
}

}  // namespace game
