// Cost of the animation phase for a level's worth of animated actors and widgets.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Keeps an actor in its state for 2 seconds of scene time after entry, about 120 frames at the
// 1/60 s used below, then raises the flag on which the Idle to Patrol transition waits.
class Idle : public engine::StateBehaviour {
public:
    float timer = 0.0f;
    void OnStateEnter(engine::Animator&) override { timer = 2.0f; }
    void OnStateUpdate(engine::Animator& animator) override {
        timer -= animator.GetScene().Clock().DeltaTime();
        // The timer stays below zero once it has run out, so the flag is tested first and set only
        // once.
        if (timer <= 0.0f && !animator.GetBool("isOnPatrol")) {
            animator.SetBool("isOnPatrol", true);
        }
    }
};

std::shared_ptr<const engine::AnimatorController> MakeController() {
    auto walk = std::make_shared<engine::AnimationClip>("walk", 0.5f, true);
    // In each of the three curves the first and last keys are equal, so the pose at 0.5 s meets
    // the one at 0 s and a repeat shows no jump. The paths have to match the object tree built in
    // AnimationPhase: body under the actor, arm and head under body.
    walk->AddPositionOffset("body", {{0.0f, {0, 0, 0}}, {0.25f, {0, 0.05f, 0}}, {0.5f, {0, 0, 0}}});
    walk->AddRotationZ("body/arm", {{0.0f, -10.0f}, {0.25f, 10.0f}, {0.5f, -10.0f}});
    walk->AddScale("body/head", {{0.0f, {1, 1, 1}}, {0.25f, {1.05f, 0.95f, 1}}, {0.5f, {1, 1, 1}}});
    auto controller = std::make_shared<engine::AnimatorController>("enemy");
    for (const char* parameter : {"isOnPatrol", "isChasing", "isFleeing", "isShooting"}) {
        controller->AddBool(parameter);
    }
    controller->AddState("Idle").AddBehaviour<Idle>();
    for (const char* state : {"Patrol", "Chase", "Flee", "Shoot"}) {
        controller->AddState(state, walk);
    }
    controller->AddTransition("Idle", "Patrol").When("isOnPatrol");
    controller->AddTransition("Patrol", "Idle").When("isOnPatrol", false);
    // These three flags stay false here, so the transitions cost their tests but are not taken.
    controller->AddAnyStateTransition("Chase").When("isChasing");
    controller->AddAnyStateTransition("Flee").When("isFleeing");
    controller->AddAnyStateTransition("Shoot").When("isShooting");
    controller->AddTransition("Chase", "Idle").When("isChasing", false);
    controller->AddTransition("Flee", "Idle").When("isFleeing", false);
    controller->AddTransition("Shoot", "Idle").When("isShooting", false);
    return controller;
}

void AnimationPhase(benchmark::State& state) {
    engine::Scene scene;
    auto controller = MakeController();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& enemy = scene.CreateObject("enemy");
        engine::GameObject& body = scene.CreateObject("body", &enemy);
        scene.CreateObject("arm", &body);
        scene.CreateObject("head", &body);
        enemy.AddComponent<engine::Animator>(controller);
    }
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
    }
    // Counts one item per actor and frame, which makes the rates for 50 and 400 actors comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimationPhase)->Arg(50)->Arg(400);

}  // namespace
