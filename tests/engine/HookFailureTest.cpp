// A hook, a system or a delayed call that throws, be it a std::exception or anything else, is
// logged with what ran and whose it was, and the frame goes on.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Behaviour;
using engine::Scene;

// One frame at sixty per second, in seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Throws what it is given from the hook it is told to.
class Thrower : public Behaviour {
public:
    // With no hook named, Maybe matches nothing and raise may stay empty. Such a Thrower serves as
    // a plain counter of updates.
    std::string hook;
    std::function<void()> raise;
    int updates = 0;

    void OnStart() override { Maybe("OnStart"); }
    void Update() override {
        // Counted before the throw, so an update that fails still shows in the count.
        ++updates;
        Maybe("Update");
    }
    void LateUpdate() override { Maybe("LateUpdate"); }
    void OnTriggerEnter(engine::Collider2D&) override { Maybe("OnTriggerEnter"); }

private:
    void Maybe(const char* name) {
        // Compares the text, since hook is a std::string, so each override has to pass its own
        // name exactly.
        if (hook == name) {
            raise();
        }
    }
};

class ThrowingSystem : public engine::SceneSystem {
public:
    explicit ThrowingSystem(Scene&) {}
    std::function<void()> raise;
    void FixedPhase() override {
        // The system exists before a test gives it something to throw, and calling an empty
        // std::function would itself throw.
        if (raise) {
            raise();
        }
    }
};

// One error carries a message that the log can quote. The other is a plain int, which a handler
// for std::exception would let through.
const std::function<void()> kStandard = [] { throw std::runtime_error("no spare hearts"); };
const std::function<void()> kNonStandard = [] { throw 42; };

TEST(HookFailure, IsLoggedWithItsHookAndOwnerAndTheFrameGoesOn) {
    const struct {
        const char* hook;
        std::function<void()> raise;
        const char* reason;
    } cases[] = {
        {"OnStart", kStandard, "no spare hearts"},
        {"Update", kStandard, "no spare hearts"},
        {"LateUpdate", kNonStandard, "not a std::exception"},
        {"Update", kNonStandard, "not a std::exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hook) + ": " + c.reason);
        Scene scene;
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        Thrower& thrower = scene.CreateObject("hero").AddComponent<Thrower>();
        thrower.hook = c.hook;
        thrower.raise = c.raise;
        // Its hook is left unset, so it does not throw. Its updates show whether the failure next
        // to it cut the frame short.
        Thrower& after = scene.CreateObject("dog").AddComponent<Thrower>();

        scene.Frame(kFrame);
        scene.Frame(kFrame);

        EXPECT_EQ(after.updates, 2);
        // OnStart runs once, so two frames log one line. Update and LateUpdate fail again in the
        // second frame, which shows that a failing hook is still called afterwards. Wrapping the
        // literal in std::string makes this a comparison of text, not of pointers.
        ASSERT_EQ(scene.Logger().Lines().size(), c.hook == std::string("OnStart") ? 1u : 2u);
        const std::string line = scene.Logger().Lines()[0].text;
        EXPECT_NE(line.find(std::string(c.hook) + " of "), std::string::npos) << line;
        EXPECT_NE(line.find("Thrower on 'hero' failed: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST(HookFailure, AFailingSystemIsNamed) {
    for (const auto& raise : {kStandard, kNonStandard}) {
        Scene scene;
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        // Asking the scene for the system is what brings it into being, so this has to come before
        // the frame.
        scene.System<ThrowingSystem>().raise = raise;
        Thrower& after = scene.CreateObject("dog").AddComponent<Thrower>();
        scene.Frame(kFrame);
        EXPECT_EQ(after.updates, 1);
        EXPECT_EQ(scene.Logger().CountContaining("a physics step ("), 1);
        EXPECT_EQ(scene.Logger().CountContaining("ThrowingSystem) failed: "), 1);
    }
}

TEST(HookFailure, ADelayedCallOrSequenceThrowingAnythingIsLogged) {
    Scene scene;
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    Thrower& owner = scene.CreateObject("hero").AddComponent<Thrower>();
    // Lets the owner start and update once before anything is scheduled, which accounts for the
    // first of the three updates expected below.
    scene.Frame(kFrame);
    owner.InvokeAfter(0.0f, [] { throw 7; });
    (void)owner.StartSequence([]() -> engine::Sequence {
        // The throw comes after a suspension, so it happens when the sequence is resumed, not
        // while it is being started. The lambda captures nothing, which matters: it is a temporary
        // that dies before the coroutine resumes, and captures would die with it.
        co_await engine::NextFrame();
        throw 8;
    }());
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    EXPECT_EQ(scene.Logger().CountContaining("a delayed call failed: it threw something that is "
                                             "not a std::exception"),
              1);
    EXPECT_EQ(scene.Logger().CountContaining("a timed sequence ended with an error: it threw "
                                             "something that is not a std::exception"),
              1);
    // Neither error stopped the owner, which updated in all three frames.
    EXPECT_EQ(owner.updates, 3);
}

class ThrowingState : public engine::StateBehaviour {
public:
    // Throws an int from a call the animator makes, not one made by the scene's own run through
    // the hooks.
    void OnStateEnter(engine::Animator&) override { throw 9; }
};

// The facilities that call game code themselves (contacts, animators, widgets) catch anything
// too, and the next frame runs as usual.
TEST(HookFailure, ContactsAnimatorsAndWidgetsCatchAnything) {
    engine::Headless host(0.02f);
    Scene& scene = host.GetScene();
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);

    // Zone and mover are both left at their default position, so the small box lies inside the
    // large trigger from the start and the contact begins without any movement.
    Thrower& zone = scene.CreateObject("zone").AddComponent<Thrower>();
    zone.hook = "OnTriggerEnter";
    zone.raise = kNonStandard;
    auto& box = zone.Object().AddComponent<engine::BoxCollider2D>();
    box.size = {4.0f, 4.0f};
    box.isTrigger = true;
    engine::GameObject& mover = scene.CreateObject("mover");
    mover.AddComponent<engine::RigidBody2D>();
    mover.AddComponent<engine::BoxCollider2D>().size = {0.5f, 0.5f};

    auto controller = std::make_shared<engine::AnimatorController>("throwing");
    // It is the controller's single state, so running the animator enters it and causes the throw.
    controller->AddState("Idle").AddBehaviour<ThrowingState>();
    scene.CreateObject("animated").AddComponent<engine::Animator>(controller);

    engine::Canvas& canvas = engine::Canvas::Create(scene);
    engine::RectTransform& rect = engine::RectTransform::Create(scene, "button", &canvas.Object(),
                                                                {0.0f, 0.0f}, {400.0f, 400.0f});
    rect.Object().AddComponent<engine::Image>();
    // The press at {540, 960} must fall on this button for its error to appear.
    rect.Object().AddComponent<engine::Button>().onPress = [] { throw 10; };

    // The press is queued from within the step, so the step that follows it can deliver it. With
    // the two further steps this makes three updates for the zone.
    host.Step(1, [&] { host.Script().Press({540.0f, 960.0f}); });
    host.Step(2);

    EXPECT_EQ(zone.updates, 3);
    // One line from each of the contact, the animator and the button. An exact count also rules
    // out a failure being logged again in the later steps.
    EXPECT_EQ(scene.Logger().CountContaining("not a std::exception"), 3);
    EXPECT_EQ(scene.Logger().CountContaining("contact callback on \"zone\" failed"), 1);
    EXPECT_EQ(scene.Logger().CountContaining("animator on \"animated\" failed"), 1);
    EXPECT_EQ(scene.Logger().CountContaining("button"), 1);
}

}  // namespace
