// One frame in which every kind of hook has something to do, journalled in the order it ran: the
// numbered frame order written above Scene::Frame.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Behaviour;
using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Scene;
using engine::Sequence;
using engine::StateBehaviour;
using engine::Vec2;

constexpr float kFrame = 0.02f;  // exactly one fixed physics step per frame

using Journal = std::vector<std::string>;

// Journals its hooks as "<object>.<hook>"; onUpdate runs once, inside the next Update.
class Recorder : public Behaviour {
public:
    Journal* journal = nullptr;
    bool recordRemoval = false;
    std::function<void()> onUpdate;

    void OnStart() override { Write("start"); }
    void Update() override {
        Write("update");
        if (onUpdate) {
            auto action = std::move(onUpdate);
            onUpdate = nullptr;
            action();
        }
    }
    void LateUpdate() override { Write("late"); }
    void OnTriggerEnter(Collider2D& other) override { Write("trigger:" + other.Object().name); }
    void OnDisable() override {
        if (recordRemoval) {
            Write("disable");
        }
    }
    void OnDestroy() override {
        if (recordRemoval) {
            Write("destroy");
        }
    }

    // Waits a frame, then journals that it resumed.
    Sequence WaitAFrame() {
        co_await engine::NextFrame();
        Write("sequence");
    }

private:
    void Write(const std::string& hook) {
        if (journal != nullptr) {
            journal->push_back(Object().name + "." + hook);
        }
    }
};

class StateRecorder : public StateBehaviour {
public:
    Journal* journal = nullptr;
    void OnStateEnter(Animator& animator) override { Write(animator, "enter"); }
    void OnStateUpdate(Animator& animator) override { Write(animator, "update"); }

private:
    void Write(Animator& animator, const char* hook) {
        journal->push_back(animator.Object().name + ".state " + hook);
    }
};

TEST(FrameOrder, OneFrameRunsEveryHookInTheNumberedOrder) {
    Journal journal;  // outlives the host, whose teardown still runs hooks
    engine::Headless host(kFrame);
    Scene& scene = host.GetScene();
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    scene.RegisterSceneBuilder(1, [&](Scene&) { journal.push_back("scene 1 built"); });

    const auto recorder = [&](const std::string& name) -> Recorder& {
        auto& r = scene.CreateObject(name).AddComponent<Recorder>();
        r.journal = &journal;
        return r;
    };

    // Set up a frame ahead: a button, a trigger zone, a sequence waiting for the next frame, an
    // animator in its first state, and an object that will be removed.
    engine::Canvas& canvas = engine::Canvas::Create(scene);
    engine::RectTransform& rect = engine::RectTransform::Create(scene, "button", &canvas.Object(),
                                                                {0.0f, 0.0f}, {400.0f, 400.0f});
    rect.Object().AddComponent<engine::Image>();
    rect.Object().AddComponent<engine::Button>().onPress = [&] {
        journal.push_back("button.press");
    };
    Recorder& zone = recorder("zone");
    auto& zoneBox = zone.Object().AddComponent<BoxCollider2D>();
    zoneBox.size = {4.0f, 4.0f};
    zoneBox.isTrigger = true;
    Recorder& waiter = recorder("waiter");
    Recorder& doomed = recorder("doomed");
    doomed.recordRemoval = true;
    auto controller = std::make_shared<AnimatorController>("journal");
    controller->AddState("Idle").AddBehaviour<StateRecorder>(
        [&](StateRecorder& s) { s.journal = &journal; });
    scene.CreateObject("animated").AddComponent<Animator>(controller);
    host.Step();
    (void)waiter.StartSequence(waiter.WaitAFrame());
    journal.clear();

    // Between the frames: a newcomer that starts in the frame, a body entering the zone, a finger
    // on the button; during its Update the newcomer removes one object and asks for scene 1.
    Recorder& newcomer = recorder("newcomer");
    newcomer.onUpdate = [&] {
        scene.Destroy(doomed.Object());
        scene.LoadScene(1);
    };
    GameObject& mover = scene.CreateObject("mover");
    mover.AddComponent<engine::RigidBody2D>();
    mover.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    host.Script().Press({540.0f, 960.0f});

    // Step 1 is the host's; Scene::Frame runs the rest, with a draw between the late updates and
    // the removals.
    host.GetInput().BeginFrame();
    scene.System<engine::WidgetEvents>().Dispatch();
    scene.Frame(kFrame, [&] { journal.push_back("draw"); });

    const Journal expected{
        "button.press",           // 1. input and widget events
        "newcomer.start",         // 2. start hooks
        "zone.trigger:mover",     // 3. the physics step and its contacts
        "zone.update",            // 4. updates, in creation order
        "waiter.update",          //
        "doomed.update",          //
        "newcomer.update",        //    (asks for the removal and the load)
        "doomed.disable",         //    a removed object goes inactive at once
        "waiter.sequence",        // 5. sequences
        "animated.state update",  // 6. animators
        "zone.late",              // 7. late updates (doomed is inactive)
        "waiter.late",            //
        "newcomer.late",          //
        "draw",                   // 8. drawing
        "doomed.destroy",         // 9. removals
        "scene 1 built",          // 10. scene load
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(scene.CurrentSceneNumber(), 1);
}

}  // namespace
