// A hook, a system or a delayed call that throws, be it a std::exception or anything else, is
// logged with what ran and whose it was, and the frame goes on.
#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Behaviour;
using engine::Scene;

constexpr float kFrame = 1.0f / 60.0f;

// Throws what it is given from the hook it is told to.
class Thrower : public Behaviour {
public:
    std::string hook;
    std::function<void()> raise;
    int updates = 0;

    void OnStart() override { Maybe("OnStart"); }
    void Update() override {
        ++updates;
        Maybe("Update");
    }
    void LateUpdate() override { Maybe("LateUpdate"); }

private:
    void Maybe(const char* name) {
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
        if (raise) {
            raise();
        }
    }
};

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
        Thrower& after = scene.CreateObject("dog").AddComponent<Thrower>();

        scene.Frame(kFrame);
        scene.Frame(kFrame);

        EXPECT_EQ(after.updates, 2);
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
    scene.Frame(kFrame);
    owner.InvokeAfter(0.0f, [] { throw 7; });
    (void)owner.StartSequence([]() -> engine::Sequence {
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
    EXPECT_EQ(owner.updates, 3);
}

}  // namespace
