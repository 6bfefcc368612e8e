/*
 * Checks how a scene is torn down and rebuilt: what a load removes, what survives it, when it
 * happens and when new objects get their hooks. The fixture registers a builder for scene 0 that
 * creates a tagged level with one child and counts its runs. LoadSceneNow builds at once and is
 * used to set up, while LoadScene only requests a load that the next Frame carries out.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Handle;
using engine::Scene;
using engine::Sequence;
using engine::Wait;

class Counter : public Behaviour {
public:
    // One value for the whole class, outside any object, so no load resets it.
    static inline int classWide = 0;
    int starts = 0;
    bool sequenceFinished = false;
    void OnStart() override { ++starts; }
    // The wait is far longer than the few frames before the load, so the sequence is still pending
    // when the load happens.
    Sequence Long() {
        co_await Wait(10.0f);
        sequenceFinished = true;
    }
};

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value also survives from one test to the next within the process, so it has to be
        // reset here.
        Counter::classWide = 0;
        scene.RegisterSceneBuilder(0, [this](Scene& s) {
            ++builds;
            GameObject& level = s.CreateObject("level");
            level.tag = "Level";
            level.AddComponent<Counter>();
            s.CreateObject("field", &level).tag = "Feld";
        });
    }
    Scene scene;
    int builds = 0;
};

TEST_F(SceneLoadTest, LoadKeepsPersistentObjectsRebuildsTheRestAndKeepsClassWideValues) {
    ASSERT_TRUE(scene.LoadSceneNow(0));
    // Created outside the builder and then marked as kept; without the mark it would go the way of
    // the level.
    GameObject& music = scene.CreateObject("music");
    auto& musicCounter = music.AddComponent<Counter>();
    scene.KeepAcrossLoads(music);
    scene.Frame(0.1f);
    Handle<GameObject> oldLevel(scene.FindWithTag("Level"));
    Counter* oldCounter = oldLevel->GetComponent<Counter>();
    // One sequence on an object that the load removes and one on an object that it keeps.
    oldCounter->StartSequence(oldCounter->Long());
    musicCounter.StartSequence(musicCounter.Long());
    Counter::classWide = 7;

    ASSERT_TRUE(scene.LoadScene(0));
    EXPECT_NE(oldLevel.Get(), nullptr) << "the load waits for the end of the frame";
    scene.Frame(0.1f);

    EXPECT_EQ(builds, 2);
    EXPECT_EQ(oldLevel.Get(), nullptr);
    GameObject* newLevel = scene.FindWithTag("Level");
    ASSERT_NE(newLevel, nullptr);
    EXPECT_EQ(newLevel->ChildCount(), 1);
    // Exactly one: the old child went with its level, and the builder made a new one.
    EXPECT_EQ(scene.FindAllWithTag("Feld").size(), 1u);
    EXPECT_EQ(scene.Find("music"), &music);
    EXPECT_EQ(Counter::classWide, 7);
    EXPECT_EQ(musicCounter.starts, 1) << "a kept object does not start again";

    // The rebuilt level gets its start only in the frame after the load.
    scene.Frame(0.1f);
    EXPECT_EQ(newLevel->GetComponent<Counter>()->starts, 1);
    // 120 frames of 0.1 s are 12 s, more than the 10 s wait.
    for (int i = 0; i < 120; ++i) {
        scene.Frame(0.1f);
    }
    EXPECT_TRUE(musicCounter.sequenceFinished) << "a kept object keeps its sequences";
}

TEST_F(SceneLoadTest, UnknownSceneNumberIsReportedAndChangesNothing) {
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    ASSERT_TRUE(scene.LoadSceneNow(0));
    EXPECT_FALSE(scene.LoadScene(3));
    // Runs a frame to show that the refused request left no load waiting.
    scene.Frame(0.1f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(scene.CurrentSceneNumber(), 0);
    EXPECT_EQ(scene.Logger().CountContaining("scene 3"), 1);
}

TEST_F(SceneLoadTest, OnCreateOfASceneBuildRunsAfterEveryObjectExists) {
    class Finder : public Behaviour {
    public:
        GameObject* found = nullptr;
        // When this object is added, the tagged one does not exist yet. The search succeeds only
        // if the hook is held back until the builder has returned.
        void OnCreate() override { found = GetScene().FindWithTag("Late"); }
    };
    Finder* finder = nullptr;
    scene.RegisterSceneBuilder(1, [&](Scene& s) {
        finder = &s.CreateObject("early").AddComponent<Finder>();
        s.CreateObject("late").tag = "Late";
    });
    ASSERT_TRUE(scene.LoadSceneNow(1));
    ASSERT_NE(finder, nullptr);
    EXPECT_NE(finder->found, nullptr);
}

TEST_F(SceneLoadTest, DelayedRemovalCountsScaledTime) {
    GameObject& puff = scene.CreateObject("puff");
    Handle<GameObject> handle(puff);
    scene.Destroy(puff, 0.5f);
    // Four frames make 0.4 s of the 0.5 s delay. The frame at time scale 0 adds nothing, and the
    // next normal one completes the delay.
    for (int i = 0; i < 4; ++i) {
        scene.Frame(0.1f);
    }
    EXPECT_TRUE(handle);
    scene.Clock().SetTimeScale(0.0f);
    scene.Frame(0.1f);
    EXPECT_TRUE(handle);
    scene.Clock().SetTimeScale(1.0f);
    scene.Frame(0.1f);
    EXPECT_FALSE(handle);
}

}  // namespace
