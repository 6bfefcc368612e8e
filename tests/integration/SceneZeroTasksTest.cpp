// The task sequence, the dog and the goal pointer in the real scene 0: the two switches on their
// timelines, the bone's one drop, feeding the dog, its flight from enemies and the arrow toward
// the next goal.
#include "support/RunFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/actors/DogFleeingArea.h"
#include "game/scene/DogTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using engine::Vec2;

// Follows a run from the last glass to the fed dog, and checks the dog's flight and the goal
// pointer on the way. Tests reach a stage through shortcuts: Arm() finishes the glass task,
// KillTheEnemy() marks the enemy dead and CarryBone() puts the hero on a bone. Frames then have to
// run before the game reacts. Delays are measured on the scene's game clock, so time spent in a
// pause doesn't count. The helpers use the hero, dog, manager and interface pointers of the
// fixture, which have to be set first.
class SceneZeroTasksTest : public scene_test::RunFixture {
protected:
    double Now() { return Scene().Clock().Now(); }
    const std::string& StateOf(engine::GameObject* object) {
        return object->GetComponent<engine::Animator>()->CurrentStateName();
    }
    /// Runs frames until condition holds; returns the game seconds that took (a large number when
    /// it never held within maxSeconds).
    double SecondsUntil(const std::function<bool()>& condition, double maxSeconds = 5.0) {
        const double start = Now();
        // The limit is turned into frames of 1/60 s: the default of 5 seconds allows 300 frames.
        // In a pause the frames still count although game time stands still.
        if (!host.StepUntil(condition, static_cast<int>(maxSeconds * 60.0))) {
            // Far outside every tolerance used here, so a condition that never came true fails the
            // caller's EXPECT_NEAR.
            return 1e9;
        }
        return Now() - start;
    }
    // Runs no frame, so a Now() read right after it is still the moment of arming.
    void Arm() { game::OnPlayerEntry::ArmHero(*hero, {}); }
    /// Kills the one enemy as a strike would and lets it count.
    void KillTheEnemy() {
        std::vector<game::Enemy*> live = LiveEnemies();
        // A fatal check in a helper leaves only the helper; the calling test goes on to its own
        // checks.
        ASSERT_EQ(live.size(), 1u);
        // Only the flag is set here. The kill is counted in the frames that the caller runs
        // afterwards.
        live[0]->dead = true;
    }
    // DogTemplate is the alias declared at the end of the class; member function bodies see the
    // whole class, so the order does no harm.
    engine::GameObject& Zone() { return *dog->Object().Child(DogTemplate::kFleeZone); }
    game::DogFleeingArea& Flight() { return *Zone().GetComponent<game::DogFleeingArea>(); }
    /// Gives the hero the bone as picking it up does.
    void CarryBone() {
        game::FieldInfo* field = FreeFieldsNearHero()[0];
        Scene().Spawn(manager->bone, {field->fieldWorldPos.x, field->fieldWorldPos.y, 0.0f});
        host.Step();
        Place(hero->Object(), field->fieldWorldPos);
        host.Step(3);
        ASSERT_TRUE(hero->boneCollected);
    }
    /// Walks the hero up to the dog until it bumps into it (or frames run out).
    void BumpIntoDog(int frames = 240) {
        // The target is a function and not a fixed point, so the walk can follow a dog that moves.
        // Only a win ends it early: without the bone all the frames are used up.
        WalkUntil([&]() -> std::optional<Vec2> { return dog->Object().transform.Position().XY(); },
                  [&] { return manager->Run().gameWon; }, frames);
    }
    using DogTemplate = game::DogTemplate;
};

TEST_F(SceneZeroTasksTest, TheSwitchToTheEnemyTaskKeepsItsTimesAndStandsStillInAPause) {
    StartRun();
    // Sounds are counted as a difference from here, so earlier ones don't disturb the check.
    const int tasks = audio.CountStarted("task_completed");
    Arm();
    const double start = Now();
    EXPECT_NEAR(
        SecondsUntil([&] { return StateOf(ui->RainbowglasTask) == "RainbowglasTaskDisappear"; }),
        0.2, 1.5 / 60.0);
    host.Step();
    EXPECT_EQ(audio.CountStarted("task_completed"), tasks + 1);

    // The home dialog stops the switch for a second.
    Tap(*ui->HomeButton);
    const double paused = Now();
    // Sixty frames are one second of real time. The panel is due to go 0.7 s after the arming, so
    // if the switch ran on real time it would be gone by the check below.
    host.Step(60);
    // An exact comparison holds because a stopped clock adds nothing at all.
    EXPECT_DOUBLE_EQ(Now(), paused);
    EXPECT_TRUE(ui->RainbowglasTask->ActiveSelf());
    Tap(Named("NoButton"));

    // The returned seconds are ignored, since they would begin only here. The check needs the
    // whole time since the arming, which is Now() - start.
    SecondsUntil([&] { return !ui->RainbowglasTask->ActiveSelf(); });
    EXPECT_NEAR(Now() - start, 0.7, 3.5 / 60.0);
    EXPECT_EQ(StateOf(ui->EnemyKillTask), "EnemyKillTaskAppear");
    EXPECT_EQ(ui->EnemyKillTaskText->text, "0 / " + std::to_string(terrain->enemyCount));
    // The panel changes at 0.7 s and the countdown begins at 1.7 s; in the second between them the
    // timer must not run.
    EXPECT_FALSE(ui->Run().timerActivated);
    SecondsUntil([&] { return ui->Run().timerActivated; });
    EXPECT_NEAR(Now() - start, 1.7, 3.5 / 60.0);
    EXPECT_TRUE(ui->Timer->Object().ActiveSelf());
    EXPECT_EQ(StateOf(&ui->Timer->Object()), "TimerStart");
}

TEST_F(SceneZeroTasksTest, TheLastKillStopsTheCountdownDropsTheBoneAndBringsTheDogTask) {
    StartRun();
    Arm();
    // The countdown begins about 1.7 s after the arming, which is some 102 frames, so 200 leave
    // ample room.
    ASSERT_TRUE(host.StepUntil([&] { return ui->Run().timerActivated; }, 200));
    host.Step(30);
    const float shown = ui->Run().timer;
    // Has to be read before the kill, as a dead enemy is no longer found among the live ones.
    game::FieldInfo* field = LiveEnemies()[0]->currFieldOfEnemy;
    const int tasks = audio.CountStarted("task_completed");
    KillTheEnemy();
    ASSERT_TRUE(host.StepUntil([&] { return Bone() != nullptr; }, 3));
    // The times of the second switch are counted from the frame in which the bone appears.
    const double start = Now();
    EXPECT_FALSE(ui->Run().timerActivated);
    EXPECT_EQ(StateOf(&ui->Timer->Object()), "TimerBreathe");
    host.Step(30);
    // Half a second has passed, so a running countdown would be off by 0.5. The tolerance of two
    // frames covers only the time between reading the value and the kill being noticed.
    EXPECT_NEAR(ui->Run().timer, shown, 1.0 / 30.0) << "the countdown keeps the time it shows";
    EXPECT_EQ(ui->EnemyKillTaskText->text, "1 / " + std::to_string(terrain->enemyCount));
    // The bone lies where the enemy died (unless that field holds an obstacle).
    const Vec2 boneAt = Bone()->Object().transform.Position().XY();
    const Vec2 expected =
        field->occupied ? hero->currFieldOfPlayer->fieldWorldPos : field->fieldWorldPos;
    EXPECT_LT((boneAt - expected).Length(), 1e-3f);

    EXPECT_EQ(audio.CountStarted("task_completed"), tasks + 1);
    SecondsUntil([&] { return !ui->EnemyKillTask->ActiveSelf(); });
    // The enemy panel goes after 0.7 s and the timer half a second later, at 1.2 s.
    EXPECT_NEAR(Now() - start, 0.7, 1.5 / 60.0);
    SecondsUntil([&] { return !ui->Timer->Object().ActiveSelf(); });
    EXPECT_NEAR(Now() - start, 1.2, 1.5 / 60.0);
    EXPECT_EQ(StateOf(ui->DogFeedTask), "DogFeedTaskAppear");
}

TEST_F(SceneZeroTasksTest, AKillDuringTheFirstSwitchIsShownAndDropsTheBoneOnceAfterIt) {
    StartRun();
    game::FieldInfo* field = LiveEnemies()[0]->currFieldOfEnemy;
    Arm();
    // Twelve frames are 0.2 s, so the kill falls after the glass panel has begun to go and before
    // it is gone at 0.7 s.
    host.Step(12);
    KillTheEnemy();
    host.Step(3);
    EXPECT_TRUE(hero->allEnemysKilled);
    EXPECT_EQ(Bone(), nullptr) << "no bone before the enemy task is under way";
    ASSERT_TRUE(host.StepUntil([&] { return !ui->RainbowglasTask->ActiveSelf(); }, 60));
    EXPECT_EQ(ui->EnemyKillTaskText->text, "1 / " + std::to_string(terrain->enemyCount))
        << "the kill made during the switch is shown";
    // The enemy task gets under way about one second, or 60 frames, after the panel has gone; 90
    // frames cover that.
    ASSERT_TRUE(host.StepUntil([&] { return Bone() != nullptr; }, 90));
    EXPECT_FALSE(ui->Run().timerActivated) << "the countdown ran for at most that frame";
    const Vec2 expected =
        field->occupied ? hero->currFieldOfPlayer->fieldWorldPos : field->fieldWorldPos;
    EXPECT_LT((Bone()->Object().transform.Position().XY() - expected).Length(), 1e-3f);
    // Two more seconds give a second drop the time to show up before the bones and their sounds
    // are counted.
    host.Step(120);
    EXPECT_EQ(CountNamed("Bone"), 1);
    EXPECT_EQ(audio.CountStarted("bone_drop"), 1);
}

TEST_F(SceneZeroTasksTest, ABoneThatWouldLandInAnObstacleLandsAtTheHero) {
    StartRun();
    Arm();
    ASSERT_TRUE(host.StepUntil([&] { return ui->Run().timerActivated; }, 200));
    // The last enemy died in an obstacle's margin: its field holds the obstacle.
    game::FieldInfo* blocked = nullptr;
    // The break leaves only the inner loop; the null check in this condition is what ends the
    // search over the rows.
    for (int row = 0; row < terrain->allFieldInfos.Rows() && blocked == nullptr; ++row) {
        for (int column = 0; column < terrain->allFieldInfos.Columns(); ++column) {
            if (terrain->allFieldInfos(row, column)->occupied) {
                blocked = terrain->allFieldInfos(row, column);
                break;
            }
        }
    }
    ASSERT_NE(blocked, nullptr);
    // What a last kill leaves behind is set up by hand: no enemy alive, the field of the death
    // noted and the flag raised.
    for (game::Enemy* enemy : LiveEnemies()) {
        Scene().Destroy(enemy->Object());
    }
    manager->fieldOfLastEnemyKilled = blocked;
    hero->allEnemysKilled = true;
    host.Step();
    ASSERT_NE(Bone(), nullptr);
    EXPECT_LT((Bone()->Object().transform.Position().XY() - hero->currFieldOfPlayer->fieldWorldPos)
                  .Length(),
              1e-3f);
    // The noted field is used up by the drop and cleared.
    EXPECT_EQ(manager->fieldOfLastEnemyKilled, nullptr);
}

// A level whose rules could not be met may place no glass and no enemy: the run still goes on to
// the dog and can be won.
TEST_F(SceneZeroTasksTest, ALevelWithNothingPlacedArmsTheHeroAndDropsTheBoneAtItsFeet) {
    // StartRun() is not used because the level has to be emptied before the start button is
    // pressed. The fixture's pointers are therefore filled in by hand below.
    Load(7);
    host.Step(2);
    terrain = Scene().FindObjectOfType<game::TheTerrain>();
    for (game::OnPlayerEntry* glass : Scene().FindObjectsOfType<game::OnPlayerEntry>()) {
        Scene().Destroy(glass->Object());
    }
    for (game::Enemy* enemy : Scene().FindObjectsOfType<game::Enemy>()) {
        Scene().Destroy(enemy->Object());
    }
    // The totals have to match the emptied level, or the tasks would wait for glasses and enemies
    // that no longer exist.
    terrain->rainbowglassesCount = 0;
    terrain->enemyCount = 0;
    host.Step();
    Tap(Named("StartButton"));
    ui = Scene().FindObjectOfType<game::UserInterface>();
    manager = game::GameManager::Of(Scene());
    hero = Scene().FindObjectOfType<game::Player>();
    dog = Scene().FindObjectOfType<game::Dog>();
    host.Step();
    EXPECT_TRUE(hero->allRainbowGlassesCollected);
    EXPECT_TRUE(HandItem(0, 0).ActiveSelf());
    EXPECT_TRUE(hero->allEnemysKilled);
    // The bone comes once the enemy task is under way, where the hero stands, and is taken at once.
    ASSERT_TRUE(host.StepUntil([&] { return hero->boneCollected; }, 200));
    // Up to 3600 frames, a minute of game time, in place of the default four seconds, since the
    // hero may start far from the dog.
    BumpIntoDog(60 * 60);
    EXPECT_TRUE(manager->Run().gameWon);
}

TEST_F(SceneZeroTasksTest, TheLastGlassInTheFrameOfTheLastHeartStillStartsTheSwitch) {
    StartRun();
    // The loss is set by hand and no frame runs before Arm(), so both events fall into the same
    // frame.
    hero->Run().Life = 0;
    manager->Run().gameLost = true;
    Arm();
    host.Step();
    ASSERT_TRUE(host.StepUntil([&] { return ui->Run().timerActivated; }, 200))
        << "the switch runs on under a loss";
}

// The scene build hands the yip to the zone's source before the zone's own creation hook runs.
TEST_F(SceneZeroTasksTest, TheDogYipsWhenTheHeroComesNear) {
    StartRun();
    auto* yip = Zone().GetComponent<engine::AudioSource>();
    ASSERT_NE(yip, nullptr);
    ASSERT_NE(yip->clip, nullptr);
    EXPECT_EQ(yip->clip->Name(), "dog_yip");
    // Silence beforehand shows that the sound heard below comes from the hero's approach.
    EXPECT_FALSE(yip->IsPlaying());
    Place(hero->Object(), dog->Object().transform.Position().XY() + Vec2{0.6f, 0.0f});
    host.Step(3);
    EXPECT_TRUE(yip->IsPlaying());
    EXPECT_EQ(Scene().Logger().CountContaining("has no clip"), 0);
}

TEST_F(SceneZeroTasksTest, FeedingTheDogNeedsTheBoneAndWinsOnce) {
    StartRun();
    const std::string dogText = ui->DogFeedTaskText->text;
    EXPECT_EQ(dogText, "0 / 1");
    // No bone is carried, so the win that would end the walk cannot come and all 600 frames run.
    BumpIntoDog(600);
    // Proves that the hero got to the dog; otherwise the missing win below could just mean that it
    // never arrived.
    ASSERT_LT((hero->Object().transform.Position().XY() - dog->Object().transform.Position().XY())
                  .Length(),
              1.2f)
        << "the hero reached the dog";
    EXPECT_FALSE(manager->Run().gameWon);
    EXPECT_FALSE(dog->BoneAchieved);
    EXPECT_EQ(ui->DogFeedTaskText->text, dogText);

    CarryBone();
    const int tasks = audio.CountStarted("task_completed");
    BumpIntoDog();
    ASSERT_TRUE(manager->Run().gameWon);
    // Taken as soon as the win is seen, as the level-up menu is due half a second after it.
    const double fedAt = Now();
    EXPECT_EQ(ui->DogFeedTaskText->text, "1 / 1");
    EXPECT_EQ(StateOf(ui->DogFeedTask), "DogFeedTaskBreathe");
    EXPECT_FALSE(HandItem(0, 1).ActiveSelf());
    EXPECT_FALSE(HandItem(1, 1).ActiveSelf());
    EXPECT_EQ(CountNamed("Heart"), 1);
    EXPECT_FALSE(ui->LevelUpMenu->ActiveSelf());
    host.Step();
    EXPECT_EQ(audio.CountStarted("task_completed"), tasks + 1);
    EXPECT_EQ(audio.CountStarted("winning"), 1);
    SecondsUntil([&] { return ui->LevelUpMenu->ActiveSelf(); });
    EXPECT_NEAR(Now() - fedAt, 0.5, 1.5 / 60.0);

    // Bumping again changes nothing.
    Place(hero->Object(), dog->Object().transform.Position().XY() + Vec2{2.0f, 0.0f});
    // The hero is first set two units away, so that walking back makes a new contact instead of
    // continuing the old one.
    host.Step(3);
    for (int frame = 0; frame < 40; ++frame) {
        StickTowards(dog->Object().transform.Position().XY());
    }
    ReleaseStick();
    host.Step(60);
    EXPECT_EQ(audio.CountStarted("winning"), 1);
    EXPECT_EQ(audio.CountStarted("task_completed"), tasks + 1);
}

TEST_F(SceneZeroTasksTest, TheDogFleesFromLiveEnemiesInItsZoneAndForgetsThemWhenTheyGo) {
    StartRun();
    game::Enemy& enemy = *LiveEnemies()[0];
    const Vec2 dogStart = dog->Object().transform.Position().XY();
    // One enemy inside the zone, standing still (it is kept there every frame).
    const Vec2 threat = dog->currFieldOfDog->fieldWorldPos + Vec2{1.0f, 0.0f};
    for (int frame = 0; frame < 3; ++frame) {
        Place(enemy.Object(), threat);
        host.Step();
    }
    // The zone lists the fields the enemies stand on, not the enemies, so the expected entry is
    // the enemy's own current field.
    EXPECT_EQ(Flight().fieldsOfEnemysToFleeFrom,
              std::vector<game::FieldInfo*>{enemy.currFieldOfEnemy});
    EXPECT_FALSE(dog->movingPath.empty());
    EXPECT_TRUE(dog->anim->GetBool("flee"));
    for (int frame = 0; frame < 40; ++frame) {
        Place(enemy.Object(), threat);
        host.Step();
    }
    // Both distances are measured to the same fixed threat, so the dog must have gained more than
    // one unit on it.
    EXPECT_GT((dog->Object().transform.Position().XY() - threat).Length(),
              (dogStart - threat).Length() + 1.0f)
        << "the dog runs away, field after field";

    // A second enemy on another field: both fields count, each once.
    game::FieldInfo* spare = nullptr;
    for (game::FieldInfo* field : FreeFieldsNearHero()) {
        // The loop runs through to the end, which leaves the last field of the list.
        spare = field;
    }
    engine::GameObject& second =
        Scene().Spawn(terrain->enemy, {spare->fieldWorldPos.x, spare->fieldWorldPos.y, 0.0f});
    second.GetComponent<game::Enemy>()->currFieldOfEnemy = spare;
    host.Step();
    // Taken once: the enemies are held around this spot, not around the dog's later positions.
    const Vec2 near = dog->Object().transform.Position().XY();
    for (int frame = 0; frame < 3; ++frame) {
        Place(enemy.Object(), near + Vec2{1.0f, 0.0f});
        Place(second, near + Vec2{0.0f, 1.0f});
        host.Step();
    }
    // A copy, so both entries are checked as they were at this moment.
    const std::vector<game::FieldInfo*> both = Flight().fieldsOfEnemysToFleeFrom;
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0], both[1]);
    EXPECT_TRUE(std::find(both.begin(), both.end(), enemy.currFieldOfEnemy) != both.end());

    // Two enemies on one field count once.
    for (int frame = 0; frame < 3; ++frame) {
        Place(enemy.Object(), near + Vec2{1.0f, 0.0f});
        // The 0.05 keeps the two bodies from lying on exactly the same point while both still
        // stand on one field.
        Place(second, near + Vec2{1.0f, 0.05f});
        host.Step();
    }
    EXPECT_EQ(Flight().fieldsOfEnemysToFleeFrom.size(), 1u);

    // One dies, the other leaves: no threat is left behind.
    second.GetComponent<game::Enemy>()->dead = true;
    host.Step(2);
    // The shared field has to stay listed: the dead enemy's going must not remove it while the
    // other one still stands there.
    EXPECT_EQ(Flight().fieldsOfEnemysToFleeFrom,
              std::vector<game::FieldInfo*>{enemy.currFieldOfEnemy});
    for (int frame = 0; frame < 3; ++frame) {
        // A point far away from the dog, so the enemy leaves the zone alive; this is the other way
        // a threat can end.
        Place(enemy.Object(), {50.0f, 50.0f});
        host.Step();
    }
    EXPECT_TRUE(Flight().fieldsOfEnemysToFleeFrom.empty());
}

TEST_F(SceneZeroTasksTest, NothingFleesBeforeTheStart) {
    Load(7);
    host.Step(2);
    game::Dog* theDog = Scene().FindObjectOfType<game::Dog>();
    game::Enemy* enemy = Scene().FindObjectOfType<game::Enemy>();
    // The same distance of one unit makes the dog flee during a run, so only the missing start can
    // keep it still here.
    const Vec2 at = theDog->currFieldOfDog->fieldWorldPos;
    for (int frame = 0; frame < 30; ++frame) {
        Place(enemy->Object(), at + Vec2{1.0f, 0.0f});
        host.Step();
    }
    // Zone() and Flight() go through the fixture's dog pointer, which this test does not set, so
    // the area is found from the local dog.
    auto* zone =
        theDog->Object().Child(DogTemplate::kFleeZone)->GetComponent<game::DogFleeingArea>();
    EXPECT_TRUE(zone->fieldsOfEnemysToFleeFrom.empty());
    EXPECT_TRUE(theDog->movingPath.empty());
    EXPECT_LT((theDog->Object().transform.Position().XY() - at).Length(), 0.05f);
}

TEST_F(SceneZeroTasksTest, ADogThatCannotReachItsNextFieldGivesUpWhenItsTimerRunsOut) {
    // Set before StartRun() so that the dog of the new scene is built with it. One second is 60
    // frames: the first check comes at 30 frames, inside the timer, and the second at 75, past it.
    values.dog.startTime = 1.0f;
    StartRun();
    // A wall right in front of the dog, and a route through it.
    const Vec2 at = dog->Object().transform.Position().XY();
    engine::GameObject& wall = Scene().CreateObject("Wall");
    wall.transform.SetPosition({at.x + 0.6f, at.y, 0.0f});
    auto& body = wall.AddComponent<engine::RigidBody2D>();
    body.bodyType = engine::BodyType::Static;
    // Centred 0.6 to the dog's right and 0.3 wide, the wall has its near face at 0.45. It reaches
    // 1.5 above and below the dog, so the dog meets it head on.
    wall.AddComponent<engine::BoxCollider2D>().size = {0.3f, 3.0f};
    game::FieldInfo* beyond = dog->currFieldOfDog;
    const auto& grid = terrain->allFieldInfos;
    // Two columns on, held inside the grid: with 10 columns a dog in column 8 gets min(10, 9) = 9.
    const int column = std::min(beyond->widthIndex + 2, grid.Columns() - 1);
    dog->movingPath = {grid(beyond->heightIndex, column)};
    dog->anim->SetBool("flee", true);
    host.Step(30);
    EXPECT_FALSE(dog->movingPath.empty()) << "still pressing on inside its timer";
    host.Step(45);
    EXPECT_TRUE(dog->movingPath.empty()) << "the route is dropped";
    // The flag is checked one frame after the route is dropped.
    host.Step();
    EXPECT_FALSE(dog->anim->GetBool("flee"));
    EXPECT_LT(dog->Object().transform.Position().x, at.x + 0.6f);
}

TEST_F(SceneZeroTasksTest, TheDogsBaseOrderFollowsItsDetectedFieldAndItsShiftItsCurrentField) {
    StartRun();
    // A free field with a free field above it, away from the hero.
    const auto& grid = terrain->allFieldInfos;
    game::FieldInfo* field = nullptr;
    // Starts at row 1 because the field above is read at row - 1.
    for (int row = 1; row < grid.Rows() && field == nullptr; ++row) {
        for (int column = 0; column < grid.Columns(); ++column) {
            if (!grid(row, column)->occupied && !grid(row - 1, column)->occupied &&
                std::abs(column - hero->currFieldOfPlayer->widthIndex) > 3) {
                field = grid(row, column);
                break;
            }
        }
    }
    ASSERT_NE(field, nullptr);
    // Rows count downwards, so the smaller height index is the field higher up.
    game::FieldInfo* above = grid(field->heightIndex - 1, field->widthIndex);
    const int startOrder = terrain->startOrderInLayer;
    struct Case {
        float dy;                     // the dog's height over the field's centre
        const game::FieldInfo* base;  // the detected field, just above the feet
        int shift;
    };
    // At 0.3 below the centre, the detected and the current field are the same and nothing is
    // subtracted. At 0.45 above it, the feet are still on the field but the detector already reads
    // the one above, and the start order is subtracted.
    for (const Case& c : {Case{-0.3f, field, 0}, Case{0.45f, above, startOrder}}) {
        const Vec2 at = field->fieldWorldPos + Vec2{0.0f, c.dy};
        for (int frame = 0; frame < 3; ++frame) {
            Place(dog->Object(), at);
            host.Step();
        }
        // The two fields are asserted first, so the orders below are judged only for the
        // combination that the case is about.
        ASSERT_EQ(dog->currFieldOfDog, field) << c.dy;
        ASSERT_EQ(dog->fromDetectorDetectedField, c.base) << c.dy;
        // The two lists are read with one index, so they must be equally long.
        ASSERT_EQ(dog->allPartsOfDog.size(), dog->defaultDepthIndexOfDog.size());
        for (std::size_t i = 0; i < dog->allPartsOfDog.size(); ++i) {
            // With a field order of 40, a part depth of 3 and a shift of 10, the part would be
            // drawn at 33.
            EXPECT_EQ(dog->allPartsOfDog[i]->sortingOrder,
                      c.base->orderInLayer + dog->defaultDepthIndexOfDog[i] - c.shift)
                << c.dy << ", part " << i;
        }
    }
}

TEST_F(SceneZeroTasksTest, ThePointerShowsTheWayToTheNextGoalOffScreen) {
    StartRun();
    engine::GameObject& pointer = Named("GoalPointer");
    auto* camera = engine::Camera::Main(Scene());
    ASSERT_EQ(Glasses().size(), 1u);
    const Vec2 glassAt = Glasses()[0]->Object().transform.Position().XY();
    const engine::Vec3 onScreen = camera->WorldToScreen(engine::Vec3(glassAt, 0.0f));
    // The pointer shows only for a goal out of view, so a glass on the 1080 × 1920 screen would
    // make the checks below meaningless.
    ASSERT_TRUE(onScreen.x < 0.0f || onScreen.x > 1080.0f || onScreen.y < 0.0f ||
                onScreen.y > 1920.0f)
        << "the level's glass starts off screen";
    host.Step();
    ASSERT_TRUE(pointer.ActiveSelf());
    // It sits at the edge, on the way from the screen's centre to the glass, turned toward it.
    const Vec2 toGlass = onScreen.XY() - Vec2{540.0f, 960.0f};
    // The angle is counted from the right in degrees: a glass equally far right and up, such as
    // (300, 300), gives 45.
    const float expected = std::atan2(toGlass.y, toGlass.x) * 180.0f / std::numbers::pi_v<float>;
    EXPECT_NEAR(pointer.transform.localRotationZ, expected, 0.5f);
    // The pointer's position is itself in screen pixels, so the screen's centre can be subtracted
    // directly.
    const Vec2 placed = pointer.transform.Position().XY() - Vec2{540.0f, 960.0f};
    EXPECT_NEAR(std::atan2(placed.y, placed.x), std::atan2(toGlass.y, toGlass.x), 0.01f);
    // 400 of 540 and 820 of 960 both leave 140 pixels, so the pointer must lie within that
    // distance of a side or of the top or bottom.
    EXPECT_TRUE(std::abs(placed.x) > 400.0f || std::abs(placed.y) > 820.0f) << "at the edge";

    // Next to the glass the pointer goes; once it is taken it shows the enemy.
    Place(hero->Object(), glassAt + Vec2{1.5f, 0.0f});
    host.Step(90);
    EXPECT_FALSE(pointer.ActiveSelf());
}

TEST_F(SceneZeroTasksTest, ASceneValueTurnsThePointerOff) {
    // Has to be set before StartRun(), as the scene takes its values when it is built. The same
    // start shows the pointer in the test above, so the setting alone makes the difference.
    values.goalPointer.shown = 0;
    StartRun();
    host.Step(5);
    EXPECT_FALSE(Named("GoalPointer").ActiveSelf());
}

}  // namespace
