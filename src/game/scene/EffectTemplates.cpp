#include "game/scene/EffectTemplates.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

#include <memory>

namespace game {
namespace {

// Far above the draw-order base of any field, so effects cover the actors.
constexpr int kEffectOrder = 100000000;

std::shared_ptr<const engine::AnimatorController> PuffController() {
    auto controller = std::make_shared<engine::AnimatorController>("Puff");
    auto clip = std::make_shared<engine::AnimationClip>("Puff", 0.7f, false);
    clip->AddScale(
        "Smoke",
        {{0.0f, {0.4f, 0.4f, 1.0f}}, {0.25f, {1.2f, 1.2f, 1.0f}}, {0.7f, {1.5f, 1.5f, 1.0f}}});
    clip->AddAlpha("Smoke", {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.7f, 0.0f}});
    clip->AddRotationZ("Smoke", {{0.0f, 0.0f}, {0.7f, 40.0f}});
    controller->AddState("Puff", clip);
    return controller;
}

}  // namespace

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
