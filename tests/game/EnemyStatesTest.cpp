// The enemy's states on its animator: idle and patrol, the chase and the flight, and spitting.
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Handle.h"
#include "game/actors/ChaseBehaviour.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/EnemyZone.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/FleeBehaviour.h"
#include "game/actors/IdleBehaviour.h"
#include "game/actors/PatrolBehaviour.h"
#include "game/actors/ShootingBehaviour.h"
#include "game/actors/Spit.h"
#include "game/run/RunState.h"
#include "support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using game::Enemy;
using game::FieldInfo;
using testsupport::EnemyFixture;

// The helpers read the enemy's states through the fixture f. f.Start() is left to each test, so
// that a test can set sounds, radii and other values before the scene starts; SpitTest does it in
// its own SetUp instead.
class EnemyStatesTest : public ::testing::Test {
protected:
    EnemyFixture f;

    engine::Animator& Anim(Enemy& enemy) { return EnemyFixture::AnimatorOf(enemy); }
    // Dereferences the behaviour without a null check, so the named state must carry a behaviour
    // of type T. The reference reaches into the running state: tests read its timer and path
    // through it and also overwrite them.
    template <class T>
    T& State(Enemy& enemy, const char* state) {
        return *Anim(enemy).GetBehaviour<T>(state);
    }
    // Keeps the order of the cells, so the result can be compared with a state's path or assigned
    // to one. The pointers refer to the fixture's own fields, which makes the comparison one of
    // identity.
    std::vector<FieldInfo*> Fields(std::initializer_list<std::pair<int, int>> cells) {
        std::vector<FieldInfo*> fields;
        for (auto [row, column] : cells) {
            fields.push_back(&f.Field(row, column));
        }
        return fields;
    }
    // Runs until the enemy's animator is in state, at most maxFrames.
    bool StepUntilIn(Enemy& enemy, const char* state, int maxFrames) {
        // The result is false when the state was not reached within maxFrames, which is why the
        // callers wrap it in ASSERT_TRUE.
        return f.flow.host.StepUntil([&] { return Anim(enemy).IsInState(state); }, maxFrames);
    }
    int Spits() { return static_cast<int>(f.GetScene().FindObjectsOfType<game::Spit>().size()); }
};

// --- Idle and patrol ----------------------------------------------------------------------

TEST_F(EnemyStatesTest, IdleLastsBetweenItsBoundsThenAsksForAPatrol) {
    f.Start();
    Enemy& enemy = f.SpawnEnemy(0, 0);
    f.Step();
    // Wall the enemy in so each patrol ends at once and idle starts again.
    for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {1, 1}}) {
        // Field [0, 0] is a corner, so these three cells are all its neighbours, the diagonal one
        // included, and no route leads out.
        f.Field(row, column).occupied = true;
    }
    // Both start on the wrong side of the expected range, so the first draw replaces them.
    float shortest = 100.0f;
    float longest = 0.0f;
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(StepUntilIn(enemy, "Idle", 10));
        // Read as soon as the state is entered, while the timer still holds the full drawn value.
        // The lower bound below has no tolerance, so it relies on idle not counting down in its
        // entry frame.
        const float drawn = State<game::IdleBehaviour>(enemy, "Idle").timer;
        EXPECT_GE(drawn, game::IdleBehaviour::kShortest);
        EXPECT_LE(drawn, game::IdleBehaviour::kLongest);
        shortest = std::min(shortest, drawn);
        longest = std::max(longest, drawn);
        int frames = 0;
        while (!Anim(enemy).GetBool("isOnPatrol")) {
            f.Step();
            ++frames;
            // Five seconds at 60 frames a second; an idle that never asks for a patrol fails here
            // instead of looping for good.
            ASSERT_LT(frames, 60 * 5);
        }
        // The enemy entered idle in a frame of its own; the request follows the drawn time.
        EXPECT_NEAR(static_cast<float>(frames) / 60.0f, drawn, 2.0f / 60.0f);
        ASSERT_TRUE(StepUntilIn(enemy, "Patrol", 3));
    }
    // The draws are random: this fails only if all thirty reach 2 seconds or more, and the next
    // check only if none goes over 3.5.
    EXPECT_LT(shortest, 2.0f) << "the draws spread over the range";
    EXPECT_GT(longest, 3.5f);
}

// Forces 200 separate draws of a target on a meadow with few free fields, so a draw that ignored
// either rule would very likely show.
TEST_F(EnemyStatesTest, PatrolTargetsAreNeverOccupiedNorTheEnemysOwnField) {
    f.Start();
    // Occupy most of the meadow; the draws must still find only free fields.
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Leaves every third cell free, counted row by row: [0, 0] gives 0 and is free, [0, 1]
            // gives 1 and is occupied, [0, 3] gives 3 and is free again.
            f.Field(row, column).occupied = (row * 10 + column) % 3 != 0;
        }
    }
    // The enemy's own field has to be free; otherwise the rule against occupied fields would
    // already exclude it and the own-field check would prove nothing.
    f.Field(3, 3).occupied = false;
    Enemy& enemy = f.SpawnEnemy(3, 3);
    f.Step();
    auto& patrol = State<game::PatrolBehaviour>(enemy, "Patrol");
    for (int round = 0; round < 200; ++round) {
        // Play enters the state directly, without the isOnPatrol parameter. Together with the
        // Play("Idle") at the end of the round it makes each round a new entry, and so a new draw.
        Anim(enemy).Play("Patrol");
        f.Step();
        ASSERT_NE(patrol.target, nullptr);
        EXPECT_FALSE(patrol.target->occupied);
        EXPECT_NE(patrol.target, enemy.currFieldOfEnemy);
        // Two frames of tolerance (1/30 s), because the patrol may already have counted down a
        // little since it drew its time.
        EXPECT_GE(patrol.timer, game::PatrolBehaviour::kShortest - 1.0f / 30.0f);
        EXPECT_LE(patrol.timer, game::PatrolBehaviour::kLongest);
        Anim(enemy).Play("Idle");
    }
}

TEST_F(EnemyStatesTest, AnUnreachablePatrolTargetEndsThePatrolInItsFirstFrame) {
    f.Start();
    Enemy& enemy = f.SpawnEnemy(0, 0);
    for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {1, 1}}) {
        f.Field(row, column).occupied = true;
    }
    f.Step(2);
    ASSERT_TRUE(Anim(enemy).IsInState("Idle"));
    // Raising the parameter by hand saves waiting for idle to run out. The steps that follow are
    // counted: one to enter and fail to plan, one to clear the parameter, one for the animator to
    // be back in idle.
    Anim(enemy).SetBool("isOnPatrol", true);
    f.Step();
    ASSERT_TRUE(Anim(enemy).IsInState("Patrol"));
    EXPECT_TRUE(State<game::PatrolBehaviour>(enemy, "Patrol").patrolPath.empty());
    EXPECT_GE(f.flow.Logged("Final Path not found"), 1);
    f.Step();
    EXPECT_FALSE(Anim(enemy).GetBool("isOnPatrol"));
    f.Step();
    EXPECT_TRUE(Anim(enemy).IsInState("Idle"));
}

TEST_F(EnemyStatesTest, APatrolWalksFieldCentreByFieldCentreAndEndsWhenTheTimeIsUp) {
    f.Start();
    Enemy& enemy = f.SpawnEnemy(0, 0);
    f.Step();
    auto& patrol = State<game::PatrolBehaviour>(enemy, "Patrol");
    Anim(enemy).SetBool("isOnPatrol", true);
    ASSERT_TRUE(StepUntilIn(enemy, "Patrol", 3));
    // Replace the drawn walk with a known one, and let the time run out half-way.
    patrol.patrolPath = Fields({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}});
    // Seven fields are more than two seconds of walking use up, so it is the time and not the end
    // of the path that stops the patrol.
    patrol.timer = 2.0f;
    float largestOffLine = 0.0f;
    // 118 frames, two short of the timer's end, so the patrol is still under way when its path is
    // checked. The six further steps then carry it past the end.
    for (int frame = 0; frame < 60 * 2 - 2; ++frame) {
        f.Step();
        // Every field of the path lies in row 0, so any difference in y from that row's centre is
        // a departure from the line.
        largestOffLine = std::max(
            largestOffLine, std::abs(EnemyFixture::At(enemy).y - f.Field(0, 0).fieldWorldPos.y));
    }
    EXPECT_LT(largestOffLine, 1e-4f) << "straight along the row's centres";
    EXPECT_FALSE(patrol.patrolPath.empty());
    f.Step(6);
    EXPECT_TRUE(Anim(enemy).IsInState("Idle")) << "the patrol time ran out";
    EXPECT_TRUE(patrol.patrolPath.empty());
    const float walked = EnemyFixture::At(enemy).x - f.Field(0, 0).fieldWorldPos.x;
    // Expected distance is time by speed, two seconds of it. The tolerance covers the few frames
    // of the drawn walk before the path was replaced and the rounding to whole frames.
    EXPECT_NEAR(walked, 2.0f * f.flow.values.enemy.patrollingSpeed, 0.1f);
}

TEST_F(EnemyStatesTest, PatrolStepsAreHeardOnlyNearTheHero) {
    // The clip is given before the start, and its name is what the audio backend is asked about in
    // the tests that look sounds up by clip.
    f.sounds.enemyPatrol = testsupport::TestClip("enemy_patrol");
    f.Start();
    f.PlaceHero(5, 5);
    // Two columns from the hero in the same row; the other enemy is five rows and four columns
    // away.
    Enemy& near = f.SpawnEnemy(5, 3);
    Enemy& far = f.SpawnEnemy(0, 9);
    f.Step(2);
    for (Enemy* enemy : {&near, &far}) {
        Anim(*enemy).SetBool("isOnPatrol", true);
    }
    f.Step(2);
    auto* nearSteps = State<game::PatrolBehaviour>(near, "Patrol").patrolSteps;
    auto* farSteps = State<game::PatrolBehaviour>(far, "Patrol").patrolSteps;
    ASSERT_NE(nearSteps, nullptr);
    // The target is drawn at random, so the path may be empty here. Sound is only expected while
    // there is still a path to walk.
    if (!State<game::PatrolBehaviour>(near, "Patrol").patrolPath.empty()) {
        EXPECT_TRUE(nearSteps->IsPlaying());
        EXPECT_GT(nearSteps->Volume(), 0.0f);
    }
    EXPECT_FALSE(farSteps->IsPlaying()) << "too far from the hero to be heard";
    game::RunState::Of(f.GetScene()).SetSoundOn(false);
    f.Step();
    EXPECT_FALSE(nearSteps->IsPlaying());
    // Sound goes on again before the patrol is left, so the silence checked last comes from
    // leaving the state and not from the switch.
    game::RunState::Of(f.GetScene()).SetSoundOn(true);
    f.Step();
    Anim(near).Play("Idle");
    f.Step();
    EXPECT_FALSE(nearSteps->IsPlaying()) << "silent once the patrol is over";
}

// --- Chase ----------------------------------------------------------------------------------

TEST_F(EnemyStatesTest, AChaseOfAStillHeroPlansOnceAndWalksToTheHerosField) {
    f.sounds.enemyMove = testsupport::TestClip("enemy_move");
    f.Start();
    f.PlaceHero(5, 7);
    Enemy& enemy = f.SpawnEnemy(5, 1);
    f.Step(2);
    // Counting from here leaves out the plans made during start-up and earlier steps.
    const int before = f.Plans();
    Anim(enemy).SetBool("isChasing", true);
    auto& chase = State<game::ChaseBehaviour>(enemy, "Chase");
    f.Step();
    ASSERT_TRUE(Anim(enemy).IsInState("Chase"));
    EXPECT_EQ(f.Plans(), before + 1);
    EXPECT_EQ(chase.lastPlayerField, &f.Field(5, 7));
    f.Step(2);
    EXPECT_TRUE(f.flow.audioBackend.IsClipPlaying("enemy_move")) << "the movement sound";
    // Four seconds without another plan show that the chase replans on a change of the hero's
    // field and not every frame or at an interval.
    f.Step(60 * 4);
    EXPECT_EQ(f.Plans(), before + 1) << "a still hero is planned to once";
    // It walks up to the hero, whose body stops it just short of the last centre.
    const engine::Vec2 hero = f.Hero().Object().transform.Position().XY();
    EXPECT_LT((EnemyFixture::At(enemy) - hero).Length(), 0.5f);
    EXPECT_NEAR(EnemyFixture::At(enemy).y, hero.y, 0.1f);
    Anim(enemy).SetBool("isChasing", false);
    f.Step();
    EXPECT_FALSE(f.flow.audioBackend.IsClipPlaying("enemy_move")) << "stopped on leaving";
}

TEST_F(EnemyStatesTest, LeavingAChaseStopsItsSoundEvenWithTheSoundSwitchedOffMeanwhile) {
    f.sounds.enemyMove = testsupport::TestClip("enemy_move");
    f.Start();
    f.PlaceHero(5, 7);
    Enemy& enemy = f.SpawnEnemy(5, 1);
    f.Step(2);
    Anim(enemy).SetBool("isChasing", true);
    f.Step(3);
    ASSERT_TRUE(f.flow.audioBackend.IsClipPlaying("enemy_move"));
    game::RunState::Of(f.GetScene()).SetSoundOn(false);
    // The sound is switched off and the chase ended before the same step, so the state is left
    // with the sound already off. Stopping the loop must therefore not depend on that setting.
    Anim(enemy).SetBool("isChasing", false);
    f.Step();
    EXPECT_FALSE(f.flow.audioBackend.IsClipPlaying("enemy_move"))
        << "a loop left on with the sound off would play for good";
}

TEST_F(EnemyStatesTest, AHeroSteppingToAFreeFieldIsReplannedThatFrameAnOccupiedOneIsNot) {
    f.Start();
    f.PlaceHero(5, 7);
    Enemy& enemy = f.SpawnEnemy(5, 1);
    f.Step(2);
    Anim(enemy).SetBool("isChasing", true);
    f.Step(2);
    auto& chase = State<game::ChaseBehaviour>(enemy, "Chase");
    ASSERT_EQ(chase.chasingPath.back(), &f.Field(5, 7));

    // The hero's probe runs before the state, so the new field is planned to in the same frame.
    int plans = f.Plans();
    // Only one step follows each move of the hero, so a plan made a frame late would fail the
    // count.
    f.PlaceHero(8, 7);
    f.Step();
    EXPECT_EQ(f.Plans(), plans + 1);
    EXPECT_EQ(chase.lastPlayerField, &f.Field(8, 7));
    EXPECT_EQ(chase.chasingPath.back(), &f.Field(8, 7));

    // An occupied field keeps the old path.
    plans = f.Plans();
    const std::vector<FieldInfo*> kept = chase.chasingPath;
    // Occupied before the hero is put there, so the chase never sees the field free.
    // lastPlayerField then stays at [8, 7], the last field planned to.
    f.Field(2, 7).occupied = true;
    f.PlaceHero(2, 7);
    f.Step();
    EXPECT_EQ(f.Plans(), plans);
    EXPECT_EQ(chase.lastPlayerField, &f.Field(8, 7));
    EXPECT_EQ(chase.chasingPath.back(), &f.Field(8, 7));
    // The kept path may be shorter than before but not longer, as the enemy goes on walking it and
    // drops the fields it has reached.
    EXPECT_LE(chase.chasingPath.size(), kept.size());
}

TEST_F(EnemyStatesTest, AChaseEnteredAgainDoesNotWalkTheLeftoverOfTheLastOne) {
    f.Start();
    f.PlaceHero(5, 8);
    Enemy& enemy = f.SpawnEnemy(5, 1);
    f.Step(2);
    Anim(enemy).SetBool("isChasing", true);
    f.Step(10);
    auto& chase = State<game::ChaseBehaviour>(enemy, "Chase");
    // Makes sure there is a leftover to walk; with an empty path the checks at the end would pass
    // without testing anything.
    ASSERT_GT(chase.chasingPath.size(), 3u);
    Anim(enemy).SetBool("isChasing", false);
    f.Step(2);
    ASSERT_FALSE(Anim(enemy).IsInState("Chase"));
    Anim(enemy).Play("Waiting");  // stand still in between
    f.Step();
    // The field the last chase planned to is now taken: the entry plan is skipped.
    f.Field(5, 8).occupied = true;
    Anim(enemy).SetBool("isChasing", true);
    f.Step();
    ASSERT_TRUE(Anim(enemy).IsInState("Chase"));
    // Taken after the entry frame, so the thirty steps that follow would reveal any movement along
    // the old path.
    const engine::Vec2 at = EnemyFixture::At(enemy);
    f.Step(30);
    EXPECT_TRUE(chase.chasingPath.empty());
    EXPECT_NEAR((EnemyFixture::At(enemy) - at).Length(), 0.0f, 1e-4f) << "no old path walked";
}

TEST_F(EnemyStatesTest, AChaseEnteredAgainPlansToItsOldFieldFirstThenToTheHero) {
    f.Start();
    f.PlaceHero(5, 8);
    Enemy& enemy = f.SpawnEnemy(5, 1);
    f.Step(2);
    Anim(enemy).SetBool("isChasing", true);
    f.Step(3);
    Anim(enemy).SetBool("isChasing", false);
    f.Step(2);
    f.PlaceHero(8, 8);  // moves while nobody chases it
    f.Step(2);
    auto& chase = State<game::ChaseBehaviour>(enemy, "Chase");
    // lastPlayerField is kept while the state is inactive, so it still names the field from before
    // the hero moved.
    ASSERT_EQ(chase.lastPlayerField, &f.Field(5, 8));
    Anim(enemy).SetBool("isChasing", true);
    f.Step();
    ASSERT_TRUE(Anim(enemy).IsInState("Chase"));
    EXPECT_EQ(chase.chasingPath.back(), &f.Field(5, 8)) << "the entry plans to the stored field";
    // The entry used the stored field; the first update after it notices that the hero stands
    // elsewhere and plans again. The old goal thus lasts for a single frame.
    f.Step();
    EXPECT_EQ(chase.lastPlayerField, &f.Field(8, 8));
    EXPECT_EQ(chase.chasingPath.back(), &f.Field(8, 8));
}

TEST_F(EnemyStatesTest, TheChasingZoneFollowsTheHeroOnlyAndOtherCollidersChangeNothing) {
    f.flow.values.enemy.chasingRadius = 2.5f;
    f.Start();
    f.PlaceHero(5, 8);
    Enemy& enemy = f.SpawnEnemy(5, 1);
    f.Step(3);
    EXPECT_FALSE(Anim(enemy).GetBool("isChasing"));
    Enemy& other = f.SpawnEnemy(5, 2);
    f.Step(3);
    EXPECT_FALSE(Anim(enemy).GetBool("isChasing")) << "another enemy in the zone";
    // The other enemy is taken out before the hero comes near, so only the hero can raise the
    // parameter in the next check.
    other.Object().SetActive(false);
    f.PlaceHero(5, 3);
    f.Step(3);
    EXPECT_TRUE(Anim(enemy).GetBool("isChasing"));
    f.PlaceHero(5, 9);
    f.Step(3);
    EXPECT_FALSE(Anim(enemy).GetBool("isChasing"));
}

// The shooting zone reacts to the hero's coming and going only; the chasing zone keeps its
// parameter raised for as long as the hero stays.
TEST_F(EnemyStatesTest, TheShootingZoneSetsOnEnteringAndClearsOnLeaving) {
    // Equal radii let one move of the hero cross both zones, so the two parameters can be compared
    // under the same conditions.
    f.flow.values.enemy.shootingRadius = 1.6f;
    f.flow.values.enemy.chasingRadius = 1.6f;
    f.Start();
    f.PlaceHero(5, 8);
    Enemy& enemy = f.SpawnEnemy(5, 1);
    f.Step(3);
    EXPECT_FALSE(Anim(enemy).GetBool("isShooting"));
    f.PlaceHero(5, 2);
    f.Step(2);
    EXPECT_TRUE(Anim(enemy).GetBool("isShooting"));
    // Both are lowered by hand while the hero stays inside. Whichever zone acts on staying raises
    // its parameter again; the one that acts on entering leaves it down.
    Anim(enemy).SetBool("isShooting", false);
    Anim(enemy).SetBool("isChasing", false);
    f.Step(3);
    EXPECT_FALSE(Anim(enemy).GetBool("isShooting")) << "staying does not set it again";
    EXPECT_TRUE(Anim(enemy).GetBool("isChasing")) << "the chasing zone does, every step";
    // Raised by hand again, since it is already false here and clearing it on leaving would
    // otherwise not show.
    Anim(enemy).SetBool("isShooting", true);
    f.PlaceHero(5, 8);
    f.Step(3);
    EXPECT_FALSE(Anim(enemy).GetBool("isShooting"));
    EXPECT_FALSE(Anim(enemy).GetBool("isChasing"));
}

// --- Flight ---------------------------------------------------------------------------------

TEST_F(EnemyStatesTest, AFleeingEnemyTakesTheFleeSearchsRouteAndStopsWhenFarEnough) {
    f.flow.values.gameManager.fleeingPathSize = 40;
    f.sounds.enemyMove = testsupport::TestClip("enemy_move");
    f.Start();
    f.Manager().fleeingPathSize = 40;
    f.PlaceHero(3, 2);
    Enemy& enemy = f.SpawnEnemy(3, 3);
    f.Step(2);
    Anim(enemy).SetBool("isFleeing", true);
    f.Step(3);  // enter, plan and move, the physics step takes the move
    ASSERT_TRUE(Anim(enemy).IsInState("Flee"));
    // The path holds only the fields still ahead, so it begins with the neighbour [4, 4] and not
    // with the enemy's own [3, 3].
    auto& flee = State<game::FleeBehaviour>(enemy, "Flee");
    // The worked example: away from the threat on the left, diagonally down to the right.
    EXPECT_EQ(flee.fleeingPath, Fields({{4, 4}, {5, 5}, {6, 6}}));
    const engine::Vec2 start = f.Field(3, 3).fieldWorldPos;
    const engine::Vec2 moved = EnemyFixture::At(enemy) - start;
    EXPECT_GT(moved.x, 0.0f);
    // Rows count downwards while y points up, so a step to the next row and column changes x and y
    // by equal amounts with opposite signs.
    EXPECT_NEAR(moved.x, -moved.y, 1e-4f);
    EXPECT_TRUE(f.flow.audioBackend.IsClipPlaying("enemy_move")) << "the movement sound";

    f.Step(60 * 4);
    EXPECT_TRUE(flee.fleeingPath.empty()) << "far enough from the hero";
    EXPECT_FALSE(f.flow.audioBackend.IsClipPlaying("enemy_move")) << "standing still, silent";
    const engine::Vec2 rest = EnemyFixture::At(enemy);
    f.Step(30);
    EXPECT_EQ(EnemyFixture::At(enemy).x, rest.x);
}

// Compares the configured speeds alone and starts no scene. Whoever tunes these values must keep
// the fleeing speed strictly below the speed of both joystick kinds.
TEST_F(EnemyStatesTest, AHeroAtItsSpeedCatchesAFleeingEnemyInOpenGround) {
    const auto& values = f.flow.values;
    EXPECT_LT(values.enemy.fleeingSpeed, values.joystick.speed);
    EXPECT_LT(values.enemy.fleeingSpeed, values.fixedJoystick.speed);
}

// --- Shooting and the spit ------------------------------------------------------------------

class SpitTest : public EnemyStatesTest {
protected:
    Enemy* enemy = nullptr;
    // In the order of the names, so index 0 is Herzen_1. Hearts are lost from the back: index 2
    // goes with the first hit and index 0 with the last.
    std::vector<engine::GameObject*> hearts;

    void SetUp() override {
        // Set before f.Start(), so the life bar's three hearts exist and are linked to the UI by
        // the time the hero can lose one.
        f.flow.adjust = [this](testsupport::FlowScene& s) {
            hearts.clear();
            for (const char* name : {"Herzen_1", "Herzen_2", "Herzen_3"}) {
                hearts.push_back(&f.GetScene().CreateObject(name, s.ui->LifeBar));
            }
            s.ui->Herzen_1 = hearts[0];
            s.ui->Herzen_2 = hearts[1];
            s.ui->Herzen_3 = hearts[2];
        };
        f.Start();
        // Hero and enemy share row 5, two columns apart, so a spit flies level to the right.
        f.PlaceHero(5, 3);
        enemy = &f.SpawnEnemy(5, 1);
        f.Step(2);
    }
    // Raises the parameter by hand, so the test does not depend on the shooting zone. A failed
    // ASSERT in here leaves only this helper; the calling test goes on.
    void Shoot() {
        Anim(*enemy).SetBool("isShooting", true);
        f.Step();
        ASSERT_TRUE(Anim(*enemy).IsInState("Shoot"));
    }
};

TEST_F(SpitTest, TheFirstSpitComesAfterStartTimeThenOneEverySecond) {
    // The hero steps aside, so the spits fly on until their time is up.
    f.PlaceHero(9, 9);
    f.Step();
    Shoot();
    const float startTime = f.flow.values.enemy.startTime;
    auto& shooting = *Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot");
    // A spit is copied into the scene in the frame whose update finds the timer run out.
    std::vector<float> launches;
    int before = Spits();
    for (int frame = 1; frame <= 60 * 4; ++frame) {
        // The timer counts down and jumps up when a spit is launched, so a value higher than
        // before the step marks the launch frame.
        const float timer = shooting.timer;
        f.Step();
        if (shooting.timer > timer) {
            launches.push_back(static_cast<float>(frame) / 60.0f);
            EXPECT_GT(Spits(), 0);
        }
        before = Spits();
    }
    (void)before;
    // Four launches in 240 frames need the start time plus three seconds to fit: they come at
    // startTime and then 1, 2 and 3 seconds later.
    ASSERT_GE(launches.size(), 4u);
    EXPECT_NEAR(launches[0], startTime, 2.5f / 60.0f);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        EXPECT_NEAR(launches[i] - launches[i - 1], 1.0f, 1.5f / 60.0f);
    }
}

TEST_F(SpitTest, TheAimIsFixedAtLaunchAndASpitThatHitsNothingIsGoneAfterItsLife) {
    auto* shooting = Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot");
    Shoot();
    // An expired timer makes the next update launch, which spares the wait for the start time. The
    // other spit tests use the same trick.
    shooting->timer = 0.0f;
    f.Step(2);  // spawned, then started
    std::vector<game::Spit*> spits = f.GetScene().FindObjectsOfType<game::Spit>();
    ASSERT_EQ(spits.size(), 1u);
    // The handle gives null once the object is destroyed; the raw pointer in spits would dangle by
    // the time of the last check.
    engine::Handle<engine::GameObject> spit(spits[0]->Object());
    const engine::Vec2 aim = f.Field(5, 3).fieldWorldPos;
    EXPECT_NEAR(spits[0]->playerPos.x, aim.x, 1e-4f);
    EXPECT_NEAR(spits[0]->playerPos.y, aim.y, 1e-4f);
    // Ends the shooting so that no second spit joins the one being followed.
    Anim(*enemy).SetBool("isShooting", false);
    // The hero steps out of the way; the spit keeps its course towards where the hero stood.
    f.PlaceHero(8, 3);
    const engine::Vec2 launch = spit->transform.Position().XY();
    const engine::Vec2 course = aim - launch;
    const float life = f.flow.values.enemy.spitLife;
    // Stops a few frames before the end of the spit's life, when it must still exist; the six
    // steps further down go past that end.
    f.Step(static_cast<int>(life * 60.0f) - 4);
    ASSERT_NE(spit.Get(), nullptr);
    const engine::Vec2 flown = spit->transform.Position().XY() - launch;
    // The cross product is zero when the flight is parallel to the course. For a course of (2, 0),
    // a flight of (3, 0) gives 0, while one of (3, 1) gives -2.
    EXPECT_NEAR(flown.x * course.y - flown.y * course.x, 0.0f, 1e-3f) << "not steered";
    EXPECT_GT(spit->transform.Position().x, aim.x) << "flew on past the aim";
    f.Step(6);
    EXPECT_EQ(spit.Get(), nullptr);
    EXPECT_EQ(f.Hero().Run().Life, 3);
}

TEST_F(SpitTest, HitsCostHeartsAndTheLastOneEndsTheRun) {
    Shoot();
    auto& shooting = *Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot");
    // Launches a spit and waits up to 120 frames for the life to drop. If it misses, the unchanged
    // life is returned and the caller's comparison fails.
    auto hit = [&] {
        const int life = f.Hero().Run().Life;
        shooting.timer = 0.0f;
        f.flow.host.StepUntil([&] { return f.Hero().Run().Life < life; }, 120);
        return f.Hero().Run().Life;
    };
    EXPECT_EQ(hit(), 2);
    EXPECT_FALSE(hearts[2]->ActiveSelf());
    EXPECT_TRUE(hearts[1]->ActiveSelf());
    EXPECT_EQ(hit(), 1);
    EXPECT_FALSE(hearts[1]->ActiveSelf());
    EXPECT_FALSE(f.Manager().Run().gameLost);
    EXPECT_EQ(hit(), 0);
    EXPECT_FALSE(hearts[0]->ActiveSelf());
    EXPECT_TRUE(f.Manager().Run().gameLost);
    EXPECT_FALSE(f.Hero().Object().ActiveSelf());
    EXPECT_FALSE(f.flow.s.joystick->outerCircle->ActiveSelf());
    EXPECT_FALSE(f.flow.s.joystick->innerCircle->ActiveSelf());
    EXPECT_NE(f.GetScene().Find("Puff"), nullptr);
    // The hero is hidden now: the state keeps running and spits nothing.
    const int spits = Spits();
    shooting.timer = 0.0f;
    f.Step(120);
    // At most as many as before, not none: spits launched earlier may still be in flight or may
    // have run out meanwhile.
    EXPECT_LE(Spits(), spits);
}

// A hit lands in a physics step and is read before the frame's updates: the heart, the end of the
// run and the manager's game-over all belong to the frame of the hit, not to the next one.
TEST_F(SpitTest, EveryEffectOfAHitShowsInTheFrameOfTheHit) {
    Shoot();
    auto& shooting = *Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot");
    struct Expected {
        int life;
        // Index into hearts of the one this hit takes. It equals the life that is left: falling
        // from 3 to 2 removes hearts[2].
        std::size_t heartGone;
        bool lost;
    };
    for (const Expected& e : {Expected{2, 2, false}, Expected{1, 1, false}, Expected{0, 0, true}}) {
        SCOPED_TRACE(e.life);
        const int life = f.Hero().Run().Life;
        shooting.timer = 0.0f;
        int frames = 0;
        // Steps one frame at a time and stops in the very frame the life drops. No step may be
        // added between this loop and the checks below, or effects arriving a frame late would
        // pass.
        while (f.Hero().Run().Life == life) {
            ASSERT_TRUE(hearts[e.heartGone]->ActiveSelf()) << "a heart went before its hit";
            ASSERT_LT(++frames, 120);
            f.Step();
        }
        EXPECT_EQ(f.Hero().Run().Life, e.life);
        EXPECT_FALSE(hearts[e.heartGone]->ActiveSelf());
        EXPECT_EQ(f.Manager().Run().gameLost, e.lost);
        EXPECT_EQ(f.Manager().gameOverMenuActivated, e.lost);
        EXPECT_EQ(f.GetScene().Find("Puff") != nullptr, e.lost);
    }
}

TEST_F(SpitTest, TwoSpitsArrivingInOnePhysicsStepCostTwoHearts) {
    const engine::Vec2 hero = f.Hero().Object().transform.Position().XY();
    // The spits are spawned straight from the state's template, because one shooting enemy
    // launches them a second apart and could not make two arrive together.
    auto spitTemplate = Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot")->spit;
    // Both start just left of the hero, so both touch it in the first step after their start.
    f.GetScene().Spawn(spitTemplate, {hero.x - 0.2f, hero.y, 0.0f});
    f.GetScene().Spawn(spitTemplate, {hero.x - 0.2f, hero.y + 0.05f, 0.0f});
    f.Step(3);
    // From 3 to 1: each spit is counted, even though both touch the hero within the same physics
    // step.
    EXPECT_EQ(f.Hero().Run().Life, 1);
    EXPECT_FALSE(hearts[2]->ActiveSelf());
    EXPECT_FALSE(hearts[1]->ActiveSelf());
    EXPECT_EQ(Spits(), 0);
}

TEST_F(SpitTest, ASpitOrAShootingStateStartingWhileTheHeroIsHiddenDoesNothing) {
    // Hidden before either the spit or the shooting state starts, so neither has a visible hero to
    // aim at from its first frame on.
    f.Hero().Object().SetActive(false);
    auto spitTemplate = Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot")->spit;
    f.GetScene().Spawn(spitTemplate, {0.0f, 0.0f, 0.0f});
    Shoot();
    f.Step(60 * 3);
    EXPECT_EQ(f.Hero().Run().Life, 3);
    EXPECT_EQ(Spits(), 0) << "nothing aimed at a hidden hero, the early spit is gone";
}

// A spit is copied into the scene late in a frame, after every update; it is drawn in that very
// frame, so it must come with its field's order rather than the template's.
TEST_F(SpitTest, ANewSpitIsDrawnAtItsFieldsOrderInItsFirstFrame) {
    f.PlaceHero(9, 9);
    f.Step();
    Shoot();
    auto& shooting = *Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot");
    shooting.timer = 0.0f;
    // Exactly one step: the launch and the first drawing both fall into it, and a second step
    // would let the spit's own update correct a wrong order.
    f.Step();
    const std::vector<game::Spit*> spits = f.GetScene().FindObjectsOfType<game::Spit>();
    ASSERT_EQ(spits.size(), 1u) << "launched in this frame";
    engine::GameObject& spit = spits[0]->Object();
    // Looked up from the spit's own position, which gives the expected field independently of what
    // the spit recorded in currField.
    game::FieldInfo* field = game::FieldProbe::FieldAt(f.GetScene(), spit.transform.Position());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(spits[0]->currField, field);
    EXPECT_EQ(spit.GetComponent<engine::SpriteRenderer>()->sortingOrder,
              game::DrawOrder::SpitOrder(*field, spit.transform.Position().y));
}

}  // namespace

namespace {

// Over a field with an obstacle the spit draws behind it when the obstacle stands lower (nearer
// the viewer) and in front of it otherwise; over a free field at the field's own order.
TEST_F(SpitTest, ASpitSortsByItsFieldAndThatFieldsObstacle) {
    f.Hero().Object().SetActive(false);  // nothing to hit; the spit flies slowly on
    auto spitTemplate = Anim(*enemy).GetBehaviour<game::ShootingBehaviour>("Shoot")->spit;
    game::FieldInfo& field = f.Field(2, 6);
    engine::GameObject& obstacle = f.GetScene().CreateObject("Stone");
    // The obstacle stands at the field's centre, so the sign of dy alone decides whether the spit
    // is above or below it.
    obstacle.transform.localPosition = {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f};
    field.occupied = true;
    field.obstacleOnField = &obstacle;
    struct Case {
        float dy;
        int order;
    };
    // At 0.3 above the centre the obstacle is the lower one and the spit goes one order behind the
    // field's; at 0.3 below it goes one order in front.
    for (const Case c : {Case{0.3f, field.orderInLayer - 1}, Case{-0.3f, field.orderInLayer + 1}}) {
        engine::GameObject& spit = f.GetScene().Spawn(
            spitTemplate, {field.fieldWorldPos.x, field.fieldWorldPos.y + c.dy, 0.0f});
        f.Step(2);
        auto* behaviour = spit.GetComponent<game::Spit>();
        EXPECT_EQ(behaviour->currField, &field);
        EXPECT_EQ(spit.GetComponent<engine::SpriteRenderer>()->sortingOrder, c.order) << c.dy;
        f.GetScene().Destroy(spit);
        // Lets the removal take effect before the next case spawns its own spit.
        f.Step();
    }
    game::FieldInfo& free = f.Field(7, 7);
    engine::GameObject& spit =
        f.GetScene().Spawn(spitTemplate, {free.fieldWorldPos.x, free.fieldWorldPos.y, 0.0f});
    f.Step(2);
    EXPECT_EQ(spit.GetComponent<engine::SpriteRenderer>()->sortingOrder, free.orderInLayer);
}

}  // namespace
