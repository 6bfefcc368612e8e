/*
 * Builds the templates of the short effects. Each public method makes its animator controller once
 * and returns a function that captures it, so copies share the clips but get an Animator of their
 * own. That function scales the root to one field, hangs the sprites under it and adds the
 * Animator. The tracks find the sprites by child name, so the names used in a controller and in
 * its template must stay the same.
 */
#include "game/scene/EffectTemplates.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/EffectSound.h"

#include <memory>
#include <utility>

namespace game {
namespace {

// Far above the draw-order base of any field, so effects cover the actors.
constexpr int kEffectOrder = 100000000;

std::shared_ptr<const engine::AnimatorController> PuffController() {
    auto controller = std::make_shared<engine::AnimatorController>("Puff");
    auto clip = std::make_shared<engine::AnimationClip>("Puff", 0.7f, false);
    // The smoke triples from 0.4 to 1.2 in the first 0.25 s, then drifts on to 1.5. It starts to
    // fade only at 0.3 s, so the burst itself is seen at full strength.
    clip->AddScale(
        "Smoke",
        {{0.0f, {0.4f, 0.4f, 1.0f}}, {0.25f, {1.2f, 1.2f, 1.0f}}, {0.7f, {1.5f, 1.5f, 1.0f}}});
    clip->AddAlpha("Smoke", {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.7f, 0.0f}});
    clip->AddRotationZ("Smoke", {{0.0f, 0.0f}, {0.7f, 40.0f}});
    controller->AddState("Puff", clip);
    return controller;
}

std::shared_ptr<const engine::AnimatorController> SwordFlashController() {
    auto controller = std::make_shared<engine::AnimatorController>("SwordFlash");
    auto clip = std::make_shared<engine::AnimationClip>("SwordFlash", 0.6f, false);
    // The star shoots up to 1.3, falls back to 0.9 at 0.3 s, and grows again to 1.4 while it
    // fades, so it seems to dissolve outwards.
    clip->AddScale("Flash", {{0.0f, {0.2f, 0.2f, 1.0f}},
                             {0.12f, {1.3f, 1.3f, 1.0f}},
                             {0.3f, {0.9f, 0.9f, 1.0f}},
                             {0.6f, {1.4f, 1.4f, 1.0f}}});
    clip->AddRotationZ("Flash", {{0.0f, 0.0f}, {0.6f, 90.0f}});
    clip->AddAlpha("Flash", {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.6f, 0.0f}});
    controller->AddState("SwordFlash", clip);
    return controller;
}

// The flash holds its full size for a moment (the blow seems to stop at the hit), then goes; the
// smoke follows it.
std::shared_ptr<const engine::AnimatorController> HitController() {
    auto controller = std::make_shared<engine::AnimatorController>("Hit");
    auto clip = std::make_shared<engine::AnimationClip>("Hit", 0.7f, false);
    // Equal keys at 0 and 0.09 s make the hold; the flash then shrinks and fades together, and is
    // gone at 0.2 s.
    clip->AddScale(
        "Flash",
        {{0.0f, {1.1f, 1.1f, 1.0f}}, {0.09f, {1.1f, 1.1f, 1.0f}}, {0.2f, {0.3f, 0.3f, 1.0f}}});
    clip->AddAlpha("Flash", {{0.0f, 1.0f}, {0.09f, 1.0f}, {0.2f, 0.0f}});
    clip->AddScale("Smoke", {{0.0f, {0.2f, 0.2f, 1.0f}},
                             {0.09f, {0.3f, 0.3f, 1.0f}},
                             {0.3f, {1.1f, 1.1f, 1.0f}},
                             {0.7f, {1.4f, 1.4f, 1.0f}}});
    // Hidden until 0.08 s, then opaque at 0.12 s while the flash is still fading, so there is no
    // empty moment between the two. Without the second zero key the smoke would already show
    // during the hold.
    clip->AddAlpha("Smoke", {{0.0f, 0.0f}, {0.08f, 0.0f}, {0.12f, 1.0f}, {0.7f, 0.0f}});
    clip->AddRotationZ("Smoke", {{0.0f, 0.0f}, {0.7f, -40.0f}});
    controller->AddState("Hit", clip);
    return controller;
}

std::shared_ptr<const engine::AnimatorController> HeartController() {
    auto controller = std::make_shared<engine::AnimatorController>("Heart");
    auto clip = std::make_shared<engine::AnimationClip>("Heart", 1.2f, false);
    // The size swings past 1.0 and back, 1.25, 0.95, 1.1, before it settles, which gives the pop.
    clip->AddScale("Heart", {{0.0f, {0.2f, 0.2f, 1.0f}},
                             {0.15f, {1.25f, 1.25f, 1.0f}},
                             {0.3f, {0.95f, 0.95f, 1.0f}},
                             {0.45f, {1.1f, 1.1f, 1.0f}},
                             {1.2f, {1.0f, 1.0f, 1.0f}}});
    // Offsets count in fields, since the root is scaled: the heart climbs 0.1 while it pops and
    // the other 0.45 after 0.45 s. The fade starts at 0.8 s, during the climb.
    clip->AddPositionOffset(
        "Heart",
        {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.45f, {0.0f, 0.1f, 0.0f}}, {1.2f, {0.0f, 0.55f, 0.0f}}});
    clip->AddAlpha("Heart", {{0.0f, 1.0f}, {0.8f, 1.0f}, {1.2f, 0.0f}});
    controller->AddState("Heart", clip);
    return controller;
}

// The name must be the one the effect's clip uses for this sprite; the offset is a fraction of a
// field from the root.
engine::GameObject& AddEffectSprite(engine::GameObject& root, const char* name, const char* sprite,
                                    engine::Vec2 offset) {
    engine::GameObject& object = root.GetScene().CreateObject(name, &root);
    object.transform.localPosition = {offset.x, offset.y, 0.0f};
    object.AddComponent<engine::SpriteRenderer>(sprite, kEffectOrder);
    return object;
}

}  // namespace

// The template holds a share of the sound, so the clip stays loaded for as long as the template
// exists.
engine::Template EffectTemplates::SwordFlash(float fieldDiameter,
                                             std::shared_ptr<const engine::AudioClip> sound) {
    auto controller = SwordFlashController();
    return [fieldDiameter, controller, sound](engine::GameObject& root) {
        root.name = "SwordFlash";
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        AddEffectSprite(root, "Flash", "world/fx_sword_flash", {0.0f, 0.0f});
        root.AddComponent<engine::Animator>(controller);
        // EffectSound plays the source on its own object, so the two are added together; with a
        // null sound the effect gets neither and is only seen.
        if (sound) {
            root.AddComponent<engine::AudioSource>(sound);
            root.AddComponent<EffectSound>();
        }
    };
}

// Needs both children, "Smoke" and "Flash", because the one clip drives the two of them on a
// common timeline.
engine::Template EffectTemplates::Hit(float fieldDiameter) {
    auto controller = HitController();
    return [fieldDiameter, controller](engine::GameObject& root) {
        root.name = "Hit";
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        // Both at the enemy's body, a little above its feet.
        AddEffectSprite(root, "Smoke", "world/fx_enemy_puff", {0.0f, 0.3f});
        AddEffectSprite(root, "Flash", "world/fx_hit", {0.0f, 0.35f});
        root.AddComponent<engine::Animator>(controller);
    };
}

// The root and its child are both named "Heart"; the sprite is on the child, and moving that child
// leaves the root at the spot where the effect was spawned.
engine::Template EffectTemplates::Heart(float fieldDiameter) {
    auto controller = HeartController();
    return [fieldDiameter, controller](engine::GameObject& root) {
        root.name = "Heart";
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        AddEffectSprite(root, "Heart", "world/fx_heart", {0.0f, 0.0f});
        root.AddComponent<engine::Animator>(controller);
    };
}

// Only the pointer to the sprite name is captured, not the text, so the string must outlive the
// template; a string literal does.
engine::Template EffectTemplates::Puff(float fieldDiameter, const char* sprite) {
    auto controller = PuffController();
    return [fieldDiameter, controller, sprite](engine::GameObject& root) {
        root.name = "Puff";
        root.transform.localScale = {fieldDiameter, fieldDiameter, 1.0f};
        // The smoke billows around the hero's body, a little above its feet.
        engine::GameObject& smoke = root.GetScene().CreateObject("Smoke", &root);
        smoke.transform.localPosition = {0.0f, 0.35f, 0.0f};
        smoke.AddComponent<engine::SpriteRenderer>(sprite, kEffectOrder);
        root.AddComponent<engine::Animator>(controller);
    };
}

}  // namespace game
