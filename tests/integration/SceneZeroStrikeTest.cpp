// Pick-ups and the sword in the real scene 0: glasses count up and the last one arms the hero, the
// bone goes into both hands, and an armed hero strikes every enemy that comes into reach.
#include "support/RunFixture.h"

#include "engine/ui/Text.h"
#include "game/actors/StrikeArea.h"
#include "game/run/RunState.h"
#include "game/scene/EnemyTemplate.h"
#include "game/scene/SceneSounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;

class SceneZeroStrikeTest : public scene_test::RunFixture {
protected:
    explicit SceneZeroStrikeTest(float frameSeconds = 1.0f / 60.0f) : RunFixture(frameSeconds) {}

    /// Removes the level's glasses and lays count fresh ones on free fields next to the hero.
    std::vector<engine::GameObject*> LayGlasses(int count) {
        for (game::OnPlayerEntry* glass : Glasses()) {
            Scene().Destroy(glass->Object());
        }
        std::vector<engine::GameObject*> laid;
        const std::vector<game::FieldInfo*> free = FreeFieldsNearHero();
        for (int i = 0; i < count; ++i) {
            const Vec2 at = free[static_cast<std::size_t>(i)]->fieldWorldPos;
            laid.push_back(&Scene().Spawn(terrain->itemToSpawn, {at.x, at.y, 0.0f}));
        }
        terrain->rainbowglassesCount = count;
        host.Step();
        return laid;
    }
    /// Walks the hero onto object (a teleport, as a test shortcut) and runs a few frames.
    void StepOnto(const engine::GameObject& object, int frames = 3) {
        Place(hero->Object(), object.transform.Position().XY());
        host.Step(frames);
    }
    void Arm() {
        game::OnPlayerEntry::ArmHero(*hero, {});
        host.Step();
    }
    /// The side the shown body faces: +1 right, −1 left.
    float Facing() { return Body(1).ActiveSelf() ? 1.0f : -1.0f; }
    /// A point well inside the shown body's strike zone.
    Vec2 InReach() { return HeroAt() + Vec2{0.5f * Facing(), 0.25f}; }
    /// The level's enemy, or a fresh one spawned when asked for a second.
    game::Enemy& AnEnemy(int index = 0) {
        std::vector<game::Enemy*> enemies = LiveEnemies();
        while (static_cast<int>(enemies.size()) <= index) {
            game::FieldInfo* field = FreeFieldsNearHero().back();
            engine::GameObject& copy = Scene().Spawn(
                terrain->enemy, {field->fieldWorldPos.x, field->fieldWorldPos.y, 0.0f});
            copy.GetComponent<game::Enemy>()->currFieldOfEnemy = field;
            host.Step();
            enemies = LiveEnemies();
        }
        return *enemies[static_cast<std::size_t>(index)];
    }
    bool StrikeParameter(int body) {
        return Body(body).GetComponent<engine::Animator>()->GetBool(body == 0 ? "strikeLeft"
                                                                              : "strikeRight");
    }
    int DyingCries() {
        return audio.CountStarted("enemy_dying_1") + audio.CountStarted("enemy_dying_2") +
               audio.CountStarted("enemy_dying_3");
    }
};

TEST_F(SceneZeroStrikeTest, GlassesCountUpAndTheLastOneArmsBothBodiesWithOneFlash) {
    StartRun();
    const std::vector<engine::GameObject*> glasses = LayGlasses(3);
    const int chimes = audio.CountStarted("item_collected");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(StrikeZone(0).ActiveSelf()) << i;
        EXPECT_FALSE(StrikeZone(1).ActiveSelf()) << i;
        EXPECT_FALSE(HandItem(0, 0).ActiveSelf()) << i;
        StepOnto(*glasses[static_cast<std::size_t>(i)]);
        EXPECT_EQ(ui->RainbowglasTaskText->text, std::to_string(i + 1) + " / 3");
        EXPECT_EQ(hero->Run().countOfRainbowGlassesCollected, i + 1);
        EXPECT_EQ(audio.CountStarted("item_collected"), chimes + i + 1);
    }
    EXPECT_EQ(Glasses().size(), 0u);
    EXPECT_TRUE(hero->allRainbowGlassesCollected);
    for (int body : {0, 1}) {
        EXPECT_TRUE(HandItem(body, 0).ActiveSelf()) << "sword of body " << body;
        EXPECT_TRUE(StrikeZone(body).ActiveSelf()) << "strike zone of body " << body;
    }
    EXPECT_EQ(CountNamed("SwordFlash"), 1);
    EXPECT_EQ(audio.CountStarted("sword_armed"), 1);
    // The flash comes at the sword of the body being shown.
    const int shown = Body(0).ActiveSelf() ? 0 : 1;
    const engine::GameObject* flash = Scene().Find("SwordFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_LT(
        (flash->transform.Position().XY() - HandItem(shown, 0).transform.Position().XY()).Length(),
        0.4f);
}

TEST_F(SceneZeroStrikeTest, OnlyTheHeroPicksUpAndTheBoneGoesIntoBothHandsOnce) {
    StartRun();
    engine::GameObject& glass = *LayGlasses(2)[0];
    const Vec2 glassAt = glass.transform.Position().XY();
    game::FieldInfo* boneField = FreeFieldsNearHero()[1];
    engine::GameObject& bone = Scene().Spawn(
        manager->bone, {boneField->fieldWorldPos.x, boneField->fieldWorldPos.y, 0.0f});
    const Vec2 boneAt = bone.transform.Position().XY();
    host.Step();
    const int chimes = audio.CountStarted("item_collected");
    const std::string glassText = ui->RainbowglasTaskText->text;

    // The dog, an enemy and a spit walk over both pick-ups.
    engine::GameObject& spit =
        Scene().Spawn(game::EnemyTemplate::Spit(values, game::SceneSounds{}), {50.0f, 50.0f, 0.0f});
    for (engine::GameObject* other : {&dog->Object(), &AnEnemy().Object(), &spit}) {
        ASSERT_NE(other->GetComponent<engine::RigidBody2D>(), nullptr) << other->name;
        for (const Vec2 at : {glassAt, boneAt}) {
            Place(*other, at);
            host.Step(2);
        }
        Place(*other, {50.0f, 50.0f});
        host.Step(2);
    }
    EXPECT_EQ(hero->Run().countOfRainbowGlassesCollected, 0);
    EXPECT_EQ(ui->RainbowglasTaskText->text, glassText);
    EXPECT_FALSE(hero->boneCollected);
    EXPECT_NE(Bone(), nullptr);
    EXPECT_EQ(Glasses().size(), 2u);

    // The hero takes the bone: both hands, the bone gone, one chime however long it stands there.
    Place(hero->Object(), boneAt);
    host.Step(20);
    EXPECT_TRUE(hero->boneCollected);
    EXPECT_EQ(Bone(), nullptr);
    for (int body : {0, 1}) {
        EXPECT_TRUE(HandItem(body, 1).ActiveSelf()) << "bone in body " << body;
        EXPECT_FALSE(HandItem(body, 0).ActiveSelf()) << "sword in body " << body;
    }
    EXPECT_EQ(audio.CountStarted("item_collected"), chimes + 1);
}

TEST_F(SceneZeroStrikeTest, AnUnarmedHeroStrikesNothing) {
    StartRun();
    game::Enemy& enemy = AnEnemy();
    for (int frame = 0; frame < 30; ++frame) {
        Place(enemy.Object(), InReach());
        host.Step();
    }
    EXPECT_FALSE(enemy.dead);
    EXPECT_FALSE(StrikeParameter(0));
    EXPECT_FALSE(StrikeParameter(1));
    EXPECT_EQ(audio.CountStarted("strike"), 0);
}

TEST_F(SceneZeroStrikeTest, AStrikeKillsWithThePuffAndTwoSoundsAndThePoseEndsAfterTheCooldown) {
    StartRun();
    Arm();
    game::Enemy& enemy = AnEnemy();
    const int shown = Body(0).ActiveSelf() ? 0 : 1;
    Place(enemy.Object(), InReach());
    host.Step();
    const double struckAt = Scene().Clock().Now();
    EXPECT_TRUE(enemy.dead);
    EXPECT_TRUE(StrikeParameter(shown));
    EXPECT_EQ(CountNamed("Hit"), 1);
    EXPECT_EQ(audio.CountStarted("strike"), 1);
    EXPECT_EQ(DyingCries(), 1);
    // Both start together as one-shots on the source outside the bodies.
    const auto& started = audio.Started();
    ASSERT_GE(started.size(), 2u);
    EXPECT_TRUE(started[started.size() - 1].oneShot);
    EXPECT_TRUE(started[started.size() - 2].oneShot);
    EXPECT_DOUBLE_EQ(started[started.size() - 1].startedAt, started[started.size() - 2].startedAt);
    host.Step(2);
    EXPECT_EQ(hero->Run().countOfEnemysKilled, 1);
    EXPECT_FALSE(enemy.Object().ActiveSelf());

    // The cooldown counts game time.
    ASSERT_TRUE(host.StepUntil([&] { return !StrikeParameter(shown); }, 120));
    EXPECT_NEAR(Scene().Clock().Now() - struckAt, values.strikeArea.cooldown, 1.5 / 60.0);
    host.Step();
    EXPECT_NE(Body(shown).GetComponent<engine::Animator>()->CurrentStateName(), "Strike");
}

TEST_F(SceneZeroStrikeTest, WithSoundOffAStrikeStillPosesPuffsAndKillsInSilence) {
    StartRun();
    game::RunState::Of(Scene()).SetSoundOn(false);
    StepOnto(*LayGlasses(1)[0]);
    ASSERT_TRUE(hero->allRainbowGlassesCollected);
    EXPECT_EQ(CountNamed("SwordFlash"), 1);
    game::Enemy& enemy = AnEnemy();
    const int shown = Body(0).ActiveSelf() ? 0 : 1;
    Place(enemy.Object(), InReach());
    host.Step();
    EXPECT_TRUE(enemy.dead);
    EXPECT_TRUE(StrikeParameter(shown));
    EXPECT_EQ(CountNamed("Hit"), 1);
    EXPECT_EQ(audio.CountStarted("strike"), 0);
    EXPECT_EQ(DyingCries(), 0);
    EXPECT_EQ(audio.CountStarted("sword_armed"), 0);
    EXPECT_EQ(audio.CountStarted("item_collected"), 0);
}

TEST_F(SceneZeroStrikeTest, ABlowAllButStopsTheGameForAMomentButNeverUndoesAPause) {
    StartRun();
    Arm();
    engine::Time& clock = Scene().Clock();
    Place(AnEnemy().Object(), InReach());
    host.Step();
    const double struckAt = clock.UnscaledNow();
    EXPECT_FLOAT_EQ(clock.TimeScale(), game::GameManager::kHitStopScale);
    ASSERT_TRUE(host.StepUntil([&] { return clock.TimeScale() == 1.0f; }, 60));
    EXPECT_NEAR(clock.UnscaledNow() - struckAt, values.strikeArea.hitStop, 1.5 / 60.0);

    // The home dialog opened during a hit-stop keeps the game stopped until it is answered.
    Place(AnEnemy(1).Object(), InReach());
    host.Step();
    ASSERT_FLOAT_EQ(clock.TimeScale(), game::GameManager::kHitStopScale);
    Tap(*ui->HomeButton);
    host.Step(30);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.0f);
    Tap(Named("NoButton"));
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f);
    // A blow while paused (an enemy inside the zone as the dialog opens) starts none.
    Tap(*ui->HomeButton);
    manager->HitStop(values.strikeArea.hitStop);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.0f);
}

TEST_F(SceneZeroStrikeTest, TwoEnemiesInsideOneCooldownBothDieAndTheFirstResetEndsThePose) {
    StartRun();
    Arm();
    game::Enemy& first = AnEnemy(0);
    game::Enemy& second = AnEnemy(1);
    const int shown = Body(0).ActiveSelf() ? 0 : 1;
    Place(first.Object(), InReach());
    host.Step();
    const double firstAt = Scene().Clock().Now();
    host.Step(6);
    Place(second.Object(), InReach());
    host.Step();
    EXPECT_TRUE(first.dead);
    EXPECT_TRUE(second.dead);
    EXPECT_EQ(audio.CountStarted("strike"), 2);
    ASSERT_TRUE(host.StepUntil([&] { return !StrikeParameter(shown); }, 120));
    EXPECT_NEAR(Scene().Clock().Now() - firstAt, values.strikeArea.cooldown, 2.5 / 60.0);
    host.Step(3);
    EXPECT_EQ(hero->Run().countOfEnemysKilled, 2);
}

TEST_F(SceneZeroStrikeTest, TurningDuringTheCooldownLeavesBothStrikeParametersOff) {
    StartRun();
    Arm();
    game::Enemy& enemy = AnEnemy();
    const int shown = Body(0).ActiveSelf() ? 0 : 1;
    Place(enemy.Object(), InReach());
    host.Step();
    ASSERT_TRUE(StrikeParameter(shown));
    // Walk the other way: the struck body is hidden before its reset.
    const Vec2 away = HeroAt() + Vec2{-3.0f * Facing(), 0.0f};
    for (int frame = 0; frame < 8; ++frame) {
        StickTowards(away);
    }
    ReleaseStick();
    ASSERT_FALSE(Body(shown).ActiveSelf()) << "the hero has turned";
    host.Step(static_cast<int>(values.strikeArea.cooldown * 60.0f) + 2);
    EXPECT_FALSE(StrikeParameter(0));
    EXPECT_FALSE(StrikeParameter(1));
    // Turning back shows no stale strike.
    const Vec2 back = HeroAt() + Vec2{3.0f * (shown == 1 ? 1.0f : -1.0f), 0.0f};
    for (int frame = 0; frame < 8; ++frame) {
        StickTowards(back);
    }
    ReleaseStick();
    ASSERT_TRUE(Body(shown).ActiveSelf());
    EXPECT_NE(Body(shown).GetComponent<engine::Animator>()->CurrentStateName(), "Strike");
}

// Five physics steps in a frame: the last glass switches the zones on in one step and the enemy
// already inside is reported in the next, before the zones have started.
class SlowFrameStrikeTest : public SceneZeroStrikeTest {
protected:
    SlowFrameStrikeTest() : SceneZeroStrikeTest(0.1f) {}
};

TEST_F(SlowFrameStrikeTest, ArmingWithAnEnemyAlreadyInReachStrikesIt) {
    StartRun();
    engine::GameObject& glass = *LayGlasses(1)[0];
    const Vec2 glassAt = glass.transform.Position().XY();
    game::Enemy& enemy = AnEnemy();
    const float facing = glassAt.x >= HeroAt().x ? 1.0f : -1.0f;
    Place(enemy.Object(), glassAt + Vec2{0.5f * facing, 0.25f});
    // Walking onto the glass turns the hero toward it, so the enemy is in the shown body's reach.
    for (int frame = 0; frame < 6 && !hero->allRainbowGlassesCollected; ++frame) {
        Place(enemy.Object(), glassAt + Vec2{0.5f * facing, 0.25f});
        StickTowards(glassAt);
    }
    ASSERT_TRUE(hero->allRainbowGlassesCollected);
    EXPECT_TRUE(enemy.dead);
    // The whole strike, not only the kill: the pose and both sounds.
    EXPECT_TRUE(StrikeParameter(Body(0).ActiveSelf() ? 0 : 1));
    EXPECT_EQ(audio.CountStarted("strike"), 1);
    EXPECT_EQ(DyingCries(), 1);
    ReleaseStick();
    host.Step(2);
    EXPECT_EQ(hero->Run().countOfEnemysKilled, 1);
}

// An enemy pressed against the hero, feet to feet, from any side: the zone covers the whole body
// front and back, so the blow comes whether the enemy arrives after the arming or already stands
// there when the last glass arms the hero.
struct Pressed {
    const char* name;
    Vec2 offset;  // from the hero's feet to the enemy's; x counts along the hero's facing
    bool armedFirst;
};

void PrintTo(const Pressed& pressed, std::ostream* out) {
    *out << pressed.name;
}

class PressedStrikeTest : public SceneZeroStrikeTest,
                          public ::testing::WithParamInterface<Pressed> {};

TEST_P(PressedStrikeTest, AnEnemyPressedAgainstTheHeroIsStruck) {
    const Pressed c = GetParam();
    StartRun();
    if (c.armedFirst) {
        Arm();
    }
    game::Enemy& enemy = AnEnemy();
    // It walks nowhere by itself; the test holds it against the hero.
    enemy.Object().GetComponent<engine::Animator>()->SetEnabled(false);
    const float facing = Facing();
    auto press = [&] {
        Place(enemy.Object(), HeroAt() + Vec2{c.offset.x * facing, c.offset.y});
        host.Step();
    };
    for (int frame = 0; frame < 3; ++frame) {
        press();
    }
    if (!c.armedFirst) {
        ASSERT_FALSE(enemy.dead);
        game::OnPlayerEntry::ArmHero(*hero, {});
    }
    for (int frame = 0; frame < 3 && !enemy.dead; ++frame) {
        press();
    }
    ASSERT_EQ(Facing(), facing) << "the hero has not turned";
    EXPECT_TRUE(enemy.dead);
    EXPECT_TRUE(StrikeParameter(Body(0).ActiveSelf() ? 0 : 1));
    EXPECT_EQ(audio.CountStarted("strike"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, PressedStrikeTest,
                         ::testing::Values(Pressed{"FromBelow", {0.0f, -0.25f}, true},
                                           Pressed{"FromBehind", {-0.25f, 0.0f}, true},
                                           Pressed{"FromBehindBelow", {-0.18f, -0.18f}, true},
                                           Pressed{"FromInFrontBelow", {0.18f, -0.18f}, true},
                                           Pressed{"FromAbove", {0.0f, 0.25f}, true},
                                           Pressed{"BelowWhenArmed", {0.0f, -0.25f}, false},
                                           Pressed{"BehindWhenArmed", {-0.25f, 0.0f}, false},
                                           Pressed{"InFrontWhenArmed", {0.25f, 0.0f}, false}),
                         [](const ::testing::TestParamInfo<Pressed>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
