/*
 * Checks the coroutine sequences and delayed calls of a behaviour: when they run, what pauses them
 * and what ends them. The Sequencer offers small coroutines that write to its journal, and a test
 * starts one, advances the scene by whole frames with Run and compares the journal. Frames of 0.1
 * s make the waits easy to count. Many tests run one frame before starting anything, so that the
 * behaviour is already in its normal running state.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Scene;
using engine::Sequence;
using engine::SequenceId;
using engine::Wait;

constexpr float kFrame = 0.1f;

class Sequencer : public Behaviour {
public:
    std::vector<std::string> journal;

    // Writes label, waits, writes label again, count times.
    Sequence Ticker(std::string label, float wait, int count) {
        // The label is taken by value because coroutine parameters are copied into the coroutine's
        // own state; a reference to a temporary would dangle after the first wait. With label t
        // and count 2 the entries are t0, t1 and t-end.
        for (int i = 0; i < count; ++i) {
            // Appending in place: GCC 12 warns falsely (-Wrestrict) on label + to_string(i).
            journal.push_back(label);
            journal.back().append(std::to_string(i));
            co_await Wait(wait);
        }
        journal.push_back(label + "-end");
    }
    Sequence Nested() {
        journal.push_back("outer");
        // The outer sequence resumes only once the inner one has finished, after its one wait of
        // 0.2 s.
        co_await Ticker("inner", 0.2f, 1);
        journal.push_back("outer-end");
    }
    Sequence Failing() {
        // Thanks to this wait the exception is thrown while a frame runs, and not inside
        // StartSequence.
        co_await Wait(0.1f);
        throw std::runtime_error("broken step");
    }
    // Takes a pointer because the body starts running before StartSequence has returned the id.
    // The first wait gives the caller time to store it.
    Sequence StopsItself(SequenceId* id) {
        journal.push_back("before");
        co_await Wait(0.1f);
        // Stopping does not interrupt the running code: the next entry is still written, and the
        // sequence ends at the following co_await.
        StopSequence(*id);
        journal.push_back("after-stop");
        co_await Wait(0.1f);
        journal.push_back("never");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    // Declared first, because the two references below are initialised from it in this order.
    Scene scene;
    GameObject& object = scene.CreateObject("sequencer");
    Sequencer& sequencer = object.AddComponent<Sequencer>();

    // Runs frames until the given scaled time has passed.
    void Run(int frames) {
        // Each frame adds 0.1 s times the time scale, so Run(3) is 0.3 s at scale 1 and nothing at
        // scale 0.
        for (int i = 0; i < frames; ++i) {
            scene.Frame(kFrame);
        }
    }
};

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWaitThenCountsScaledTime) {
    scene.Frame(kFrame);
    sequencer.StartSequence(sequencer.Ticker("t", 0.3f, 2));
    // The first entry is there before any frame has run, so StartSequence itself runs the body up
    // to its first wait.
    EXPECT_EQ(sequencer.journal, (std::vector<std::string>{"t0"}));
    Run(2);
    EXPECT_EQ(sequencer.journal.size(), 1u) << "0.2 s of a 0.3 s wait";
    Run(1);
    EXPECT_EQ(sequencer.journal, (std::vector<std::string>{"t0", "t1"}));
    Run(3);
    EXPECT_EQ(sequencer.journal, (std::vector<std::string>{"t0", "t1", "t-end"}));
}

TEST_F(SequenceTest, StandsStillAtTimeScaleZeroAndGoesOnAfter) {
    scene.Frame(kFrame);
    sequencer.StartSequence(sequencer.Ticker("t", 0.2f, 1));
    scene.Clock().SetTimeScale(0.0f);
    // At scale 0 even 50 frames do not use up any of the 0.2 s wait.
    Run(50);
    EXPECT_EQ(sequencer.journal.size(), 1u);
    scene.Clock().SetTimeScale(2.0f);
    Run(1);
    EXPECT_EQ(sequencer.journal.back(), "t-end") << "one frame at double speed is 0.2 s";
}

TEST_F(SequenceTest, TwoSequencesOfOneBehaviourInterleave) {
    scene.Frame(kFrame);
    sequencer.StartSequence(sequencer.Ticker("a", 0.2f, 3));
    sequencer.StartSequence(sequencer.Ticker("b", 0.3f, 2));
    Run(7);
    // a resumes at 0.2, 0.4, 0.6; b at 0.3, 0.6; at 0.6 the earlier-started one goes first.
    const std::vector<std::string> expected{"a0", "b0", "a1", "b1", "a2", "a-end", "b-end"};
    EXPECT_EQ(sequencer.journal, expected);
}

TEST_F(SequenceTest, NestedSequenceRunsAsOneStep) {
    scene.Frame(kFrame);
    sequencer.StartSequence(sequencer.Nested());
    // After 0.1 s the inner wait is only half over.
    Run(1);
    EXPECT_EQ(sequencer.journal, (std::vector<std::string>{"outer", "inner0"}));
    Run(1);
    // Both end entries are written in the same frame; returning from the inner sequence costs no
    // extra frame.
    EXPECT_EQ(sequencer.journal,
              (std::vector<std::string>{"outer", "inner0", "inner-end", "outer-end"}));
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
    scene.Frame(kFrame);
    const SequenceId id = sequencer.StartSequence(sequencer.Ticker("t", 0.1f, 5));
    object.SetActive(false);
    EXPECT_FALSE(sequencer.IsSequenceRunning(id));
    object.SetActive(true);
    // Long enough for all five ticks, so a sequence that had survived or restarted would add
    // entries.
    Run(10);
    EXPECT_EQ(sequencer.journal, (std::vector<std::string>{"t0"}));
}

TEST_F(SequenceTest, EndsWhenAParentIsDeactivatedOrTheObjectRemoved) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    auto& childSequencer = child.AddComponent<Sequencer>();
    scene.Frame(kFrame);
    const SequenceId first = childSequencer.StartSequence(childSequencer.Ticker("c", 0.1f, 5));
    parent.SetActive(false);
    EXPECT_FALSE(childSequencer.IsSequenceRunning(first));

    parent.SetActive(true);
    // A new sequence can be started once the parent is active again; only the one that was running
    // has been lost.
    childSequencer.StartSequence(childSequencer.Ticker("d", 0.1f, 5));
    scene.Destroy(parent);
    Run(5);
    // Searches inactive objects too, so a null result means that the child was removed with its
    // parent and not merely hidden.
    EXPECT_EQ(scene.Find("child", true), nullptr);
    EXPECT_EQ(sequencer.journal.size(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    object.SetActive(false);
    // Calling Ticker only creates the coroutine. Its body never runs here, so the journal stays
    // empty, and id 0 stands for no sequence.
    EXPECT_EQ(sequencer.StartSequence(sequencer.Ticker("t", 0.1f, 1)), 0u);
    EXPECT_TRUE(sequencer.journal.empty());
    EXPECT_EQ(scene.Logger().CountContaining("inactive"), 1);
}

TEST_F(SequenceTest, StopFromInsideEndsAtTheNextWait) {
    scene.Frame(kFrame);
    SequenceId id = 0;
    id = sequencer.StartSequence(sequencer.StopsItself(&id));
    Run(5);
    EXPECT_EQ(sequencer.journal, (std::vector<std::string>{"before", "after-stop"}));
    EXPECT_FALSE(sequencer.IsSequenceRunning(id));
}

TEST_F(SequenceTest, AnExceptionEndsOnlyThatSequenceAndIsLogged) {
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    scene.Frame(kFrame);
    sequencer.StartSequence(sequencer.Failing());
    // Started after the failing sequence and due in the same frame, so it would stall if the
    // exception escaped from the scene's loop.
    sequencer.StartSequence(sequencer.Ticker("t", 0.1f, 2));
    Run(5);
    EXPECT_EQ(scene.Logger().CountContaining("broken step"), 1);
    EXPECT_EQ(sequencer.journal.back(), "t-end");
}

TEST_F(SequenceTest, InvokeAfterRunsWhileInactiveAndEndsOnlyWithTheObject) {
    scene.Frame(kFrame);
    int calls = 0;
    sequencer.InvokeAfter(0.25f, [&] { ++calls; });
    object.SetActive(false);
    // 0.2 s of the 0.25 s delay. The call is due in the third frame, the first to reach the delay,
    // at 0.3 s.
    Run(2);
    EXPECT_EQ(calls, 0);
    Run(1);
    EXPECT_EQ(calls, 1) << "runs although the object is inactive";

    // The object is still inactive here, and the request is accepted all the same. Only the
    // removal on the next line cancels it.
    sequencer.InvokeAfter(0.1f, [&] { ++calls; });
    scene.Destroy(object);
    Run(3);
    EXPECT_EQ(calls, 1) << "dropped with its object";
}

TEST_F(SequenceTest, InvokeAfterStandsStillAtTimeScaleZero) {
    scene.Frame(kFrame);
    int calls = 0;
    sequencer.InvokeAfter(0.1f, [&] { ++calls; });
    scene.Clock().SetTimeScale(0.0f);
    // 20 frames would be 2 s at normal speed, far more than the 0.1 s delay.
    Run(20);
    EXPECT_EQ(calls, 0);
    scene.Clock().SetTimeScale(1.0f);
    Run(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
