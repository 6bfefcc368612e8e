/*
 * Makes the templates of the two things the hero collects, as functions that furnish an object
 * they are given. The glass extends the level's plain template with its pick-up behaviour; the
 * bone is built here in full, with sprite, shadow, trigger zone, animation and optional sound.
 * What a template needs is captured by value, so it can be applied many times after the call that
 * made it has returned.
 */
#include "game/scene/PickupTemplates.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/OnPlayerCollectingBone.h"
#include "game/actors/OnPlayerEntry.h"
#include "game/scene/EffectSound.h"
#include "game/scene/LevelTemplates.h"
#include "game/scene/Layers.h"

#include <utility>

namespace game {
namespace {

// The bone drops in with a little bounce, then rocks gently while it waits.
std::shared_ptr<const engine::AnimatorController> BoneController() {
    // The tracks address the child by the name "Bone", so renaming that child in the template
    // would leave them without a target. The shadow has no track and stays still on the ground
    // while the bone moves.
    auto controller = std::make_shared<engine::AnimatorController>("Bone");
    auto drop = std::make_shared<engine::AnimationClip>("BoneDrop", 0.45f, false);
    // Offsets are added to the child's resting position and scaled with the root: on fields of
    // side 2 the fall starts 1.2 world units up. The bone lands at 0.2 s, just as its tilt reaches
    // 0, then hops once.
    drop->AddPositionOffset("Bone", {{0.0f, {0.0f, 0.6f, 0.0f}},
                                     {0.2f, {0.0f, 0.0f, 0.0f}},
                                     {0.3f, {0.0f, 0.1f, 0.0f}},
                                     {0.45f, {0.0f, 0.0f, 0.0f}}});
    drop->AddRotationZ("Bone", {{0.0f, -40.0f}, {0.2f, 0.0f}, {0.45f, 0.0f}});
    auto wait = std::make_shared<engine::AnimationClip>("BoneWait", 1.6f, true);
    // The first and last keys of both waiting tracks are equal, so the loop closes without a jerk.
    wait->AddRotationZ("Bone", {{0.0f, 0.0f}, {0.4f, 8.0f}, {1.2f, -8.0f}, {1.6f, 0.0f}});
    wait->AddPositionOffset(
        "Bone",
        {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.8f, {0.0f, 0.05f, 0.0f}}, {1.6f, {0.0f, 0.0f, 0.0f}}});
    controller->AddState("BoneDrop", drop);
    controller->AddState("BoneWait", wait);
    // Exit time 1.0 is the end of the drop clip, so the rocking starts after 0.45 s from the same
    // pose, with no offset and no tilt.
    controller->AddTransition("BoneDrop", "BoneWait").WithExitTime(1.0f);
    return controller;
}

}  // namespace

engine::Template PickupTemplates::RainbowGlass(float fieldDiameter, engine::Template swordEffect) {
    engine::Template glass = LevelTemplates::RainbowGlass(fieldDiameter);
    return [glass, swordEffect](engine::GameObject& root) {
        // The plain glass comes first, then the behaviour is added to the same root, beside the
        // pick-up zone.
        glass(root);
        root.AddComponent<OnPlayerEntry>().SwordAchievedEffect = swordEffect;
    };
}

engine::Template PickupTemplates::Bone(float fieldDiameter,
                                       std::shared_ptr<const engine::AudioClip> dropSound) {
    // Built once per template and shared by every bone made from it.
    auto controller = BoneController();
    return [fieldDiameter, controller, dropSound](engine::GameObject& root) {
        root.name = "Bone";
        root.layer = Layers::kPickup;
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        // Must be created before the shadow: whoever drops the bone sorts its sprite as child 0.
        engine::GameObject& bone = root.GetScene().CreateObject("Bone", &root);
        bone.transform.localPosition = {0.0f, 0.12f, 0.0f};
        bone.AddComponent<engine::SpriteRenderer>("world/bone", 1);
        engine::GameObject& shadow = root.GetScene().CreateObject("Shadow", &root);
        // One above the field's own sprite, -999, so the shadow lies on the grass but under what
        // stands there.
        engine::SpriteRenderer& shade = shadow.AddComponent<engine::SpriteRenderer>(
            "world/shadow", LevelTemplates::kFieldSpriteOrder + 1);
        shade.size = {0.5f, 0.22f};
        engine::CircleCollider2D& zone = root.AddComponent<engine::CircleCollider2D>();
        zone.isTrigger = true;
        zone.radius = 0.4f;
        root.AddComponent<engine::Animator>(controller);
        root.AddComponent<OnPlayerCollectingBone>();
        // Without a clip neither the source nor EffectSound is added, and the bone lands silently.
        if (dropSound) {
            root.AddComponent<engine::AudioSource>(dropSound);
            root.AddComponent<EffectSound>();
        }
    };
}

}  // namespace game
