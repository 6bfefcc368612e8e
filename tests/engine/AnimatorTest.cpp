/*
 * Checks the Animator's state machine: transitions, hooks, parameters, and what happens on
 * restart, misuse and removal. Tests fill a shared controller first and then add animators to
 * scene objects, while recorders attached to the states write their hooks into one journal as
 * "object:state.hook". FrameJournal clears that journal, runs one frame and returns what the frame
 * wrote, so an expected list covers exactly one frame. The first frame after adding an animator
 * only enters its starting state, which is why many tests spend a frame before they change
 * anything.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorUpdateMode;
using engine::Behaviour;
using engine::GameObject;
using engine::Scene;
using engine::StateBehaviour;

constexpr float kFrame = 0.25f;

// Writes every hook it receives, with the state and object it belongs to, into a journal.
class HookRecorder : public StateBehaviour {
public:
    // Stays null unless the code that configures the state sets it; the recorder then writes
    // nothing and only counts updates.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    int updates = 0;

    void OnStateEnter(Animator& animator) override { Write(animator, "enter"); }
    void OnStateUpdate(Animator& animator) override {
        ++updates;
        Write(animator, "update");
    }
    void OnStateExit(Animator& animator) override { Write(animator, "exit"); }

private:
    void Write(Animator& animator, const char* hook) {
        if (journal != nullptr) {
            journal->push_back(animator.Object().name + ":" + label + "." + hook);
        }
    }
};

// Marks where the scene's own update phases fall relative to the animator hooks.
class PhaseMarker : public Behaviour {
public:
    // Keeps a reference, so the journal must outlive the object this sits on.
    explicit PhaseMarker(std::vector<std::string>& journal) : journal_(journal) {}
    void Update() override { journal_.push_back("Update"); }
    void LateUpdate() override { journal_.push_back("LateUpdate"); }

private:
    std::vector<std::string>& journal_;
};

class AnimatorTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // before the scene, which may still run hooks as it goes
    Scene scene;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("test");

    void SetUp() override {
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
    }

    // Adds a state whose one behaviour records into the journal under the state's name.
    engine::AnimatorState& AddRecordedState(const std::string& name) {
        // The callback configures the recorder made for each animator, so it may run after this
        // function has returned. It therefore copies `name`, and it needs the fixture to stay
        // alive for the journal's address. The state is returned so that a test can go on to give
        // it a clip.
        return controller->AddState(name).AddBehaviour<HookRecorder>([this, name](HookRecorder& r) {
            r.journal = &journal;
            r.label = name;
        });
    }

    // Animators made here share the one controller, so the object name is what tells their journal
    // entries apart.
    Animator& AddAnimator(const std::string& objectName = "enemy") {
        return scene.CreateObject(objectName).AddComponent<Animator>(controller);
    }

    // Clearing comes first, so hooks written between frames are dropped too. Called without using
    // the result, it simply gets past a frame such as the entering one.
    std::vector<std::string> FrameJournal() {
        journal.clear();
        scene.Frame(kFrame);
        return journal;
    }
};

// A frame that enters a state does not update it, and a frame that leaves a state does not update
// that one either: the change shows only exit, then enter. The starting state's name can be read
// before the first frame, although its enter hook has not run yet.
TEST_F(AnimatorTest, TransitionOnParameterExitsTheOldStateBeforeEnteringTheNew) {
    controller->AddBool("isOnPatrol");
    AddRecordedState("Idle");
    AddRecordedState("Patrol");
    controller->AddTransition("Idle", "Patrol").When("isOnPatrol", true);
    controller->AddTransition("Patrol", "Idle").When("isOnPatrol", false);
    Animator& animator = AddAnimator();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Idle.enter"}));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Idle.update"}));

    animator.SetBool("isOnPatrol", true);
    EXPECT_TRUE(animator.GetBool("isOnPatrol"));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Idle.exit", "enemy:Patrol.enter"}));
    EXPECT_EQ(animator.CurrentStateName(), "Patrol");
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Patrol.update"}));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Patrol.update"}));

    animator.SetBool("isOnPatrol", false);
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Patrol.exit", "enemy:Idle.enter"}));
    EXPECT_TRUE(animator.IsInState("Idle"));
}

// The marker is added after the animator on the same object, yet its Update still comes before the
// hooks, so the order follows the frame's phases and not the order of the components.
TEST_F(AnimatorTest, HooksRunAfterUpdateAndBeforeLateUpdateSoAParameterSetInUpdateActsAtOnce) {
    controller->AddBool("go");
    AddRecordedState("A");
    AddRecordedState("B");
    controller->AddTransition("A", "B").When("go");
    GameObject& object = scene.CreateObject("enemy");
    Animator& animator = object.AddComponent<Animator>(controller);
    object.AddComponent<PhaseMarker>(journal);

    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"Update", "enemy:A.enter", "LateUpdate"}));
    animator.SetBool("go", true);
    EXPECT_EQ(FrameJournal(),
              (std::vector<std::string>{"Update", "enemy:A.exit", "enemy:B.enter", "LateUpdate"}));
}

// "p" stays true, so after A to B the condition for B to C holds as well, but that step waits for
// the next frame.
TEST_F(AnimatorTest, TakesAtMostOneTransitionPerFrame) {
    controller->AddBool("p");
    AddRecordedState("A");
    AddRecordedState("B");
    AddRecordedState("C");
    controller->AddTransition("A", "B").When("p");
    controller->AddTransition("B", "C").When("p");
    Animator& animator = AddAnimator();
    FrameJournal();
    animator.SetBool("p", true);
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:A.exit", "enemy:B.enter"}));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:B.exit", "enemy:C.enter"}));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:C.update"}));
}

// A transition that fails one of its conditions does not block the ones added after it.
TEST_F(AnimatorTest, EveryConditionMustHoldAndTransitionsAreTriedInOrder) {
    controller->AddBool("isChasing");
    controller->AddBool("isShooting");
    AddRecordedState("Idle");
    AddRecordedState("Chase");
    AddRecordedState("Shoot");
    controller->AddTransition("Idle", "Shoot").When("isShooting").When("isChasing", false);
    controller->AddTransition("Idle", "Chase").When("isChasing");
    Animator& animator = AddAnimator();
    FrameJournal();

    // Both true: the first transition fails its second condition, the second one is taken.
    animator.SetBool("isShooting", true);
    animator.SetBool("isChasing", true);
    scene.Frame(kFrame);
    EXPECT_EQ(animator.CurrentStateName(), "Chase");
}

// While "hit" stays true, the Hit state is updated and not entered again. Flash allows itself as a
// target, so it exits and enters in every frame in which "flash" is true.
TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsTargetUnlessAllowed) {
    controller->AddBool("hit");
    controller->AddBool("flash");
    AddRecordedState("Idle");
    AddRecordedState("Hit");
    AddRecordedState("Flash");
    controller->AddAnyStateTransition("Hit").When("hit");
    controller->AddAnyStateTransition("Flash").When("flash").AllowSelf();
    Animator& animator = AddAnimator();
    FrameJournal();
    animator.SetBool("hit", true);
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Idle.exit", "enemy:Hit.enter"}));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Hit.update"}));

    // Were "hit" still true, the transition to Hit would be open again as soon as Flash is the
    // current state.
    animator.SetBool("hit", false);
    animator.SetBool("flash", true);
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Hit.exit", "enemy:Flash.enter"}));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Flash.exit", "enemy:Flash.enter"}));
}

// No transition leads into "Breathe" or "Twice", so Play is the way in. With frames of 0.25 s,
// "Breathe" is entered at 0, is still current at 0.25, 0.5 and 0.75, and is left in the frame that
// reaches 1.0, the end of its clip.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToFinish) {
    controller->AddBool("again");
    auto clip = std::make_shared<engine::AnimationClip>("breathe", 1.0f);
    AddRecordedState("Rest");
    AddRecordedState("Breathe").SetClip(clip);
    AddRecordedState("Twice").SetClip(clip);
    controller->AddTransition("Breathe", "Rest").WithExitTime();
    controller->AddTransition("Twice", "Rest").WithExitTime(1.0f).When("again", false);
    Animator& animator = AddAnimator();
    scene.Frame(kFrame);

    animator.Play("Breathe");
    scene.Frame(kFrame);  // enters at time 0
    for (int frame = 1; frame < 4; ++frame) {
        scene.Frame(kFrame);
        EXPECT_EQ(animator.CurrentStateName(), "Breathe") << "frame " << frame;
        EXPECT_FLOAT_EQ(animator.NormalizedTime(), static_cast<float>(frame) * kFrame);
    }
    scene.Frame(kFrame);  // time reaches the clip's length
    EXPECT_EQ(animator.CurrentStateName(), "Rest");

    // An exit time with a condition waits for both.
    animator.SetBool("again", true);
    animator.Play("Twice");
    scene.Frame(kFrame);
    // Eight frames' worth at once is 2 s, twice the clip's length, so from here only the condition
    // holds the state back.
    scene.Frame(kFrame * 8);
    EXPECT_EQ(animator.CurrentStateName(), "Twice");
    EXPECT_GT(animator.NormalizedTime(), 1.0f);
    animator.SetBool("again", false);
    scene.Frame(kFrame);
    EXPECT_EQ(animator.CurrentStateName(), "Rest");
}

// The request is carried out in the next frame. Playing the current state gives a full exit and
// enter and sets its time from 0.25 back to 0.
TEST_F(AnimatorTest, PlayJumpsWithoutConditionsAndRestartsTheCurrentState) {
    AddRecordedState("Idle");
    AddRecordedState("Hit");
    Animator& animator = AddAnimator();
    FrameJournal();
    animator.Play("Hit");
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Idle.exit", "enemy:Hit.enter"}));
    FrameJournal();
    EXPECT_FLOAT_EQ(animator.StateTime(), kFrame);
    animator.Play("Hit");
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Hit.exit", "enemy:Hit.enter"}));
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.0f);
}

// The default state is skipped altogether: Idle gets neither an enter nor an exit.
TEST_F(AnimatorTest, PlayBeforeTheFirstFrameEntersThatStateInsteadOfTheDefault) {
    AddRecordedState("Idle");
    AddRecordedState("Appear");
    Animator& animator = AddAnimator();
    animator.Play("Appear");
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Appear.enter"}));
}

// An unknown name leaves Idle running, as its plain update shows. A Play on an inactive object is
// dropped and not kept for later, so after reactivation the animator enters Idle and not "Hit".
TEST_F(AnimatorTest, PlayingAnUnknownStateOrAnInactiveAnimatorWarnsAndChangesNothing) {
    AddRecordedState("Idle");
    AddRecordedState("Hit");
    Animator& animator = AddAnimator("LifeBar");
    FrameJournal();
    animator.Play("LifeBarBreathe");
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"LifeBar:Idle.update"}));
    EXPECT_EQ(scene.Logger().CountContaining("no state \"LifeBarBreathe\""), 1);

    animator.Object().SetActive(false);
    animator.Play("Hit");
    EXPECT_EQ(scene.Logger().CountContaining("is not active"), 1);
    animator.Object().SetActive(true);
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"LifeBar:Idle.enter"}));
}

// The instances can be fetched before the first frame. With a state name the search covers that
// state only, so "Idle", which has no recorder, gives null. The recorders have no journal here;
// their own counters tell them apart.
TEST_F(AnimatorTest, EachAnimatorHasItsOwnStateBehaviourInstances) {
    controller->AddBool("isOnPatrol");
    controller->AddState("Idle");
    controller->AddState("Patrol").AddBehaviour<HookRecorder>(
        [](HookRecorder& recorder) { recorder.label = "configured on the state"; });
    controller->AddTransition("Idle", "Patrol").When("isOnPatrol");
    Animator& first = AddAnimator("first");
    Animator& second = AddAnimator("second");

    auto* firstPatrol = first.GetBehaviour<HookRecorder>("Patrol");
    auto* secondPatrol = second.GetBehaviour<HookRecorder>();
    ASSERT_NE(firstPatrol, nullptr);
    ASSERT_NE(secondPatrol, nullptr);
    EXPECT_NE(firstPatrol, secondPatrol);
    EXPECT_EQ(first.GetBehaviour<HookRecorder>("Idle"), nullptr);
    EXPECT_EQ(secondPatrol->label, "configured on the state");

    first.SetBool("isOnPatrol", true);
    scene.Frame(kFrame);
    scene.Frame(kFrame);  // first enters Patrol
    second.SetBool("isOnPatrol", true);
    scene.Frame(kFrame);  // first updates, second enters
    scene.Frame(kFrame);
    // Both enter Idle in the first frame. The first animator enters Patrol in the second and
    // updates in the third and fourth; the second enters in the third and updates once.
    EXPECT_EQ(firstPatrol->updates, 2);
    EXPECT_EQ(secondPatrol->updates, 1);
    // Parameters are per animator too.
    first.SetBool("isOnPatrol", false);
    EXPECT_TRUE(second.GetBool("isOnPatrol"));
}

// "walking" is still true after the object comes back, yet the animator does not resume in Walk:
// it enters Idle first and takes the transition one frame later.
TEST_F(AnimatorTest, ReactivationStartsOverInTheDefaultStateWithoutAnExitAndKeepsParameters) {
    controller->AddBool("walking");
    AddRecordedState("Idle");
    AddRecordedState("Walk");
    controller->AddTransition("Idle", "Walk").When("walking");
    Animator& animator = AddAnimator("body");
    animator.SetBool("walking", true);
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    ASSERT_EQ(animator.CurrentStateName(), "Walk");

    animator.Object().SetActive(false);
    EXPECT_EQ(FrameJournal(), std::vector<std::string>{});
    animator.Object().SetActive(true);
    // The name is back to the default state at once, before a frame has run the enter hook.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"body:Idle.enter"}));
    EXPECT_TRUE(animator.GetBool("walking"));
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"body:Idle.exit", "body:Walk.enter"}));
}

// With a single state, it is the hook that shows the restart: an animator that merely went on
// would write an update here, not an enter.
TEST_F(AnimatorTest, DisabledAnimatorDoesNothingAndRestartsWhenEnabled) {
    AddRecordedState("Idle");
    Animator& animator = AddAnimator();
    FrameJournal();
    animator.SetEnabled(false);
    EXPECT_EQ(FrameJournal(), std::vector<std::string>{});
    animator.SetEnabled(true);
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"enemy:Idle.enter"}));
}

// The first frame enters both at time 0. The next two add nothing to the scaled animator, while
// the unscaled one gains 2 * 0.25 * speed 2 = 1.0, which is 4 * kFrame.
TEST_F(AnimatorTest, ScaledAnimatorsFreezeAtTimeScaleZeroUnscaledOnesRunOn) {
    AddRecordedState("Idle");
    Animator& scaled = AddAnimator("scaled");
    Animator& unscaled = AddAnimator("unscaled");
    unscaled.updateMode = AnimatorUpdateMode::Unscaled;
    unscaled.speed = 2.0f;
    scene.Frame(kFrame);
    scene.Clock().SetTimeScale(0.0f);
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(scaled.StateTime(), 0.0f);
    EXPECT_FLOAT_EQ(unscaled.StateTime(), 4 * kFrame);
}

// Setting an unknown parameter does not create it, so it still reads false afterwards. Four uses
// of the name lead to one warning.
TEST_F(AnimatorTest, UnknownParameterWarnsOnceAndReadsFalse) {
    controller->AddBool("known", true);
    controller->AddState("Idle");
    Animator& animator = AddAnimator();
    EXPECT_TRUE(animator.GetBool("known"));
    EXPECT_FALSE(animator.GetBool("isFlying"));
    EXPECT_FALSE(animator.GetBool("isFlying"));
    animator.SetBool("isFlying", true);
    EXPECT_FALSE(animator.GetBool("isFlying"));
    EXPECT_FALSE(animator.HasParameter("isFlying"));
    EXPECT_EQ(scene.Logger().CountContaining("no parameter \"isFlying\""), 1);
}

// The three problems are the second "Idle", the unknown target state and the unknown parameter.
// Two animators share the controller, yet each message appears once.
TEST_F(AnimatorTest, BuildingMistakesAreReportedOnceAndTheirTransitionsNeverTaken) {
    controller->AddBool("p");
    AddRecordedState("Idle");
    AddRecordedState("Idle");
    controller->AddTransition("Idle", "Nowhere").When("p");
    controller->AddAnyStateTransition("Idle").When("typo").AllowSelf();
    EXPECT_EQ(controller->Problems().size(), 3u);
    EXPECT_EQ(controller->StateCount(), 1);
    Animator& animator = AddAnimator("a");
    AddAnimator("b");
    EXPECT_EQ(scene.Logger().CountContaining("names an unknown state"), 1);
    EXPECT_EQ(scene.Logger().CountContaining("\"typo\""), 1);
    animator.SetBool("p", true);
    FrameJournal();
    // With "p" true, a transition to "Nowhere" would have to leave Idle, and an open transition to
    // "Idle" that allows itself would show exit and enter. One update per animator rules out both,
    // and shows that the recorder added with the second "Idle" does not run.
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"a:Idle.update", "b:Idle.update"}));
}

// Reads give an empty name and false, and the whole test leads to one warning.
TEST_F(AnimatorTest, AnimatorWithoutControllerIsHarmless) {
    Animator& animator = scene.CreateObject("plain").AddComponent<Animator>(nullptr);
    scene.Frame(kFrame);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_FALSE(animator.GetBool("x"));
    animator.Play("x");
    EXPECT_EQ(scene.Logger().CountContaining("has no controller"), 1);
}

// The count is read again after a frame has run, so the test does not fix whether the animator
// leaves the system at the destroy or during that frame.
TEST_F(AnimatorTest, RemovedAnimatorLeavesTheSystem) {
    AddRecordedState("Idle");
    Animator& animator = AddAnimator();
    AddAnimator("other");
    EXPECT_EQ(scene.System<engine::AnimatorSystem>().Count(), 2);
    scene.Destroy(animator.Object());
    EXPECT_EQ(FrameJournal(), (std::vector<std::string>{"other:Idle.enter"}));
    EXPECT_EQ(scene.System<engine::AnimatorSystem>().Count(), 1);
}

}  // namespace
