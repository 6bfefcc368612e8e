/*
 * Checks in which order and in which frame the scene calls the hooks of its behaviours. Behaviours
 * append a labelled entry to one shared journal, and the tests compare the whole journal with the
 * expected sequence, so a missing, extra or misplaced call fails. Many tests run one frame first
 * and clear the journal, to leave the create and start entries out of the comparison. Changes to
 * the scene in mid-frame are made from a Recorder's one-time onUpdate action.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Handle;
using engine::Scene;

// The journal records calls and not times, so the expectations depend on the number of frames and
// not on this length.
constexpr float kFrame = 1.0f / 60.0f;

// Records every hook it receives into a shared journal.
class Recorder : public Behaviour {
public:
    // Keeps only a reference to the journal, which must outlive the behaviour because OnDisable
    // and OnDestroy still write to it.
    Recorder(std::vector<std::string>& journal, std::string label, int order = 0)
        : journal_(journal), label_(std::move(label)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void OnCreate() override { journal_.push_back(label_ + ".create"); }
    void OnStart() override { journal_.push_back(label_ + ".start"); }
    void Update() override {
        journal_.push_back(label_ + ".update");
        if (onUpdate) {
            // The action is moved out and the member cleared before the call, so it runs once and
            // may itself set a new one. Clearing is needed because a moved-from std::function is
            // not guaranteed to be empty.
            auto action = std::move(onUpdate);
            onUpdate = nullptr;
            action(*this);
        }
    }
    void LateUpdate() override { journal_.push_back(label_ + ".late"); }
    void OnDisable() override { journal_.push_back(label_ + ".disable"); }
    void OnDestroy() override { journal_.push_back(label_ + ".destroy"); }

    // Optional action for one update. It runs after this recorder's own update entry, so whatever
    // it causes is listed behind that entry.
    std::function<void(Recorder&)> onUpdate;

private:
    std::vector<std::string>& journal_;
    std::string label_;
    int order_;
};

class SceneFrameTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    Scene scene;

    // Creates one object per recorder and names it after the label, which makes it findable by
    // that label.
    Recorder& Add(const std::string& label, int order = 0) {
        return scene.CreateObject(label).AddComponent<Recorder>(journal, label, order);
    }
};

TEST_F(SceneFrameTest, StartRunsBeforeTheFirstUpdateAndLateUpdateAfterEveryUpdate) {
    Add("a");
    Add("b");
    scene.Frame(kFrame);
    // Entries are grouped by phase and not by object: all starts come before the first update, and
    // all updates before the first late update.
    const std::vector<std::string> expected{"a.create", "b.create", "a.start", "b.start",
                                            "a.update", "b.update", "a.late",  "b.late"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneFrameTest, ExecutionOrderRunsLowerFirstThenCreationOrder) {
    Add("hero", 0);
    Add("joystick", -10);
    Add("camera", 0);
    scene.Frame(kFrame);
    journal.clear();
    scene.Frame(kFrame);
    // The joystick was added second but has the lower order, so it goes first. Hero and camera
    // share order 0 and keep the order in which they were created. The late phase follows the same
    // rule.
    const std::vector<std::string> expected{"joystick.update", "hero.update", "camera.update",
                                            "joystick.late",   "hero.late",   "camera.late"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneFrameTest, ObjectSpawnedDuringUpdateStartsOnTheNextFrame) {
    Recorder& spawner = Add("spawner");
    spawner.onUpdate = [&](Recorder&) {
        scene.Spawn([&](GameObject& root) { root.AddComponent<Recorder>(journal, "child"); },
                    {1, 2, 0});
    };
    scene.Frame(kFrame);
    // The child is created within the spawner's update, yet gets no start, update or late update
    // in this frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"spawner.create", "spawner.start", "spawner.update",
                                        "child.create", "spawner.late"}));
    journal.clear();
    scene.Frame(kFrame);
    // The child's start comes ahead of every update of the frame, so even the spawner, which runs
    // before it, meets a started child.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.start", "spawner.update", "child.update",
                                                 "spawner.late", "child.late"}));
}

TEST_F(SceneFrameTest, RemovalTakesEffectAtTheEndOfTheFrame) {
    Recorder& victim = Add("victim");
    Recorder& killer = Add("killer");
    // Handles are used because they turn null when their target is gone, while a plain reference
    // would dangle. One follows the object, the other its behaviour.
    Handle<GameObject> handle(victim.Object());
    Handle<Recorder> behaviourHandle(victim);
    victim.Object().tag = "Enemy";
    scene.Frame(kFrame);
    killer.onUpdate = [&](Recorder&) {
        // The victim was added first, so it has already had its update in this frame when the
        // killer removes it.
        scene.Destroy(victim.Object());
        // Inactive and unfindable at once, but still alive until the frame ends.
        EXPECT_FALSE(victim.Object().ActiveInHierarchy());
        EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
        EXPECT_NE(handle.Get(), nullptr);
    };
    journal.clear();
    scene.Frame(kFrame);
    // The disable entry appears at the moment of removal, the victim gets no late update, and the
    // destroy entry comes after the killer's late update, at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"victim.update", "killer.update", "victim.disable",
                                                 "killer.late", "victim.destroy"}));
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(behaviourHandle.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 1);
}

// --- Visiting only the hooks a behaviour has -------------------------------------------------

// Behaviours with one hook each, or none, in every way a type can come by them.
class UpdateOnly : public Behaviour {
public:
    UpdateOnly(std::vector<std::string>& journal, std::string label, int order)
        : journal_(journal), label_(std::move(label)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Update() override { journal_.push_back(label_ + ".update"); }

protected:
    // Protected so that InheritsUpdate can write to the same journal from its own hook.
    std::vector<std::string>& journal_;
    std::string label_;
    int order_;
};

// Leaves ExecutionOrder alone and so runs at the default order, which the test below expects to
// fall between -5 and 3.
class LateOnly : public Behaviour {
public:
    LateOnly(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void LateUpdate() override { journal_.push_back(label_ + ".late"); }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

// Inherits its Update from UpdateOnly and adds a LateUpdate.
class InheritsUpdate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
    void LateUpdate() override { journal_.push_back(label_ + ".late"); }
};

// Its override is private: it must still run.
class PrivateUpdate : public Behaviour {
public:
    explicit PrivateUpdate(std::vector<std::string>& journal) : journal_(journal) {}

private:
    // C++ checks access against the type through which a call is made, so a call through Behaviour
    // reaches this override although it is private here.
    void Update() override { journal_.push_back("private.update"); }
    std::vector<std::string>& journal_;
};

// Only reacts to its start; never visited by the update phases.
class StartOnly : public Behaviour {
public:
    explicit StartOnly(std::vector<std::string>& journal) : journal_(journal) {}
    void OnStart() override { journal_.push_back("still.start"); }

private:
    std::vector<std::string>& journal_;
};

TEST_F(SceneFrameTest, EachPhaseVisitsTheBehavioursWithItsHookInOrder) {
    scene.CreateObject("still").AddComponent<StartOnly>(journal);
    scene.CreateObject("late").AddComponent<LateOnly>(journal, "late");
    scene.CreateObject("b").AddComponent<UpdateOnly>(journal, "b", 0);
    scene.CreateObject("c").AddComponent<InheritsUpdate>(journal, "c", -5);
    scene.CreateObject("private").AddComponent<PrivateUpdate>(journal);
    Add("all", 3);
    scene.Frame(kFrame);
    journal.clear();
    scene.Frame(kFrame);
    // c leads with order -5, then b and private in creation order, and the recorder with order 3
    // comes last. The late phase lists only the three types with that hook. StartOnly had its
    // single entry in the first frame, which was cleared.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.update", "b.update", "private.update",
                                                 "all.update", "c.late", "late.late", "all.late"}));

    // Disabled, inactive and removed behaviours drop out of both phases, and come back.
    GameObject* late = scene.Find("late");
    // Three different ways to drop out: an inactive object, a disabled behaviour on an active
    // object, and a removed object. All take effect before the next frame's first phase.
    scene.Find("c")->SetActive(false);
    late->GetComponent<LateOnly>()->SetEnabled(false);
    scene.Destroy(*scene.Find("b"));
    journal.clear();
    scene.Frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"private.update", "all.update", "all.late"}));
    // The second argument makes the search include inactive objects; c was switched off above.
    scene.Find("c", true)->SetActive(true);
    late->GetComponent<LateOnly>()->SetEnabled(true);
    journal.clear();
    scene.Frame(kFrame);
    // Those that return take their old places by order and creation, not the end of the list. The
    // removed b stays away.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.update", "private.update", "all.update",
                                                 "c.late", "late.late", "all.late"}));
}

}  // namespace
