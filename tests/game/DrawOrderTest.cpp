#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/DrawOrder.h"
#include "game/grid/FieldInfo.h"
#include "game/scene/LevelTemplates.h"
#include "support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game::DrawOrder;
using game::FieldInfo;

TEST(DrawOrderShift, AppliesOnlyWhileTheActorStandsAboveTheFieldCentre) {
    // The centre is at y -2. The comparison is strict: exactly on the centre gives 0, and 0.01
    // above it gives the full 30.
    const FieldInfo field(3.0f, -2.0f, 2, 3);
    struct Case {
        float actorY;
        int shift;
    };
    for (const Case& c :
         {Case{-2.0f, 0}, Case{-1.99f, 30}, Case{-1.5f, 30}, Case{-2.01f, 0}, Case{-3.0f, 0}}) {
        EXPECT_EQ(DrawOrder::Shift(field, c.actorY, 30), c.shift) << "actor at y " << c.actorY;
    }
}

TEST(DrawOrderShift, CrossingTheCentreLowersEveryPartByStartOrderInLayer) {
    FieldInfo field(0.0f, 1.0f, 0, 0);
    // This is 1230, so a part with default 1 gets 1231 below the centre and 1201 above it.
    field.orderInLayer = 30 + 30 * 40;
    const int defaults[] = {1, 5, 29};
    const int shiftBelow = DrawOrder::Shift(field, 0.9f, 30);
    const int shiftAbove = DrawOrder::Shift(field, 1.1f, 30);
    for (int order : defaults) {
        EXPECT_EQ(DrawOrder::PartOrder(field, order, shiftBelow), field.orderInLayer + order);
        EXPECT_EQ(DrawOrder::PartOrder(field, order, shiftBelow) -
                      DrawOrder::PartOrder(field, order, shiftAbove),
                  30);
    }
}

TEST(DrawOrderApply, BaseGivesTheOrderAndComparisonTheShift) {
    // As for the dog: the base is the detected field, the shift follows another field.
    engine::Scene scene;
    std::vector<engine::SpriteRenderer*> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back(&scene.CreateObject("Part").AddComponent<engine::SpriteRenderer>());
    }
    const std::vector<int> defaults{1, 4, 9};
    FieldInfo base(0.0f, 2.0f, 5, 0);
    base.orderInLayer = 930;
    FieldInfo comparison(0.0f, 3.0f, 4, 0);
    comparison.orderInLayer = 780;
    // The actor stands between the two centres: above its base, below its comparison field.
    DrawOrder::Apply(parts, defaults, &base, &comparison, 2.5f, 30);
    // 2.5 is below the comparison centre at 3, so there is no shift: 930 + 1. That it is above the
    // base's own centre at 2 has no effect.
    EXPECT_EQ(parts[0]->sortingOrder, 931);
    EXPECT_EQ(parts[1]->sortingOrder, 934);
    EXPECT_EQ(parts[2]->sortingOrder, 939);
    DrawOrder::Apply(parts, defaults, &base, &comparison, 3.5f, 30);
    // Above 3 the shift of 30 is taken off: 930 + 1 - 30 = 901.
    EXPECT_EQ(parts[0]->sortingOrder, 901);
    EXPECT_EQ(parts[2]->sortingOrder, 909);
    // Without a field nothing changes.
    DrawOrder::Apply(parts, defaults, nullptr, &comparison, 2.5f, 30);
    // At y 2.5 a run that took effect would bring back 931, so the 901 below shows that either
    // missing field is enough to leave the parts alone.
    DrawOrder::Apply(parts, defaults, &base, nullptr, 2.5f, 30);
    EXPECT_EQ(parts[0]->sortingOrder, 901);
}

class SpitRule : public ::testing::Test {
protected:
    engine::Scene scene;
    FieldInfo field{0.0f, 4.0f, 1, 0};

    void SetUp() override { field.orderInLayer = 600; }
    // Sets the flag and the reference together; the last test removes the object to make them
    // disagree.
    void PlaceObstacleAt(float y) {
        engine::GameObject& obstacle = scene.CreateObject("Obstacle");
        obstacle.transform.localPosition = {0.0f, y, 0.0f};
        field.occupied = true;
        field.obstacleOnField = &obstacle;
    }
};

TEST_F(SpitRule, FreeFieldGivesItsOwnOrder) {
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.3f), 600);
}

TEST_F(SpitRule, BehindAnObstacleStandingLower) {
    PlaceObstacleAt(4.0f);
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.2f), 599);
}

TEST_F(SpitRule, InFrontOfAnObstacleAtTheSameHeightOrHigher) {
    PlaceObstacleAt(4.0f);
    // Equal height counts as in front. The spit goes one above the field's order here and one
    // below it when it is higher than the obstacle.
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.0f), 601);
    EXPECT_EQ(DrawOrder::SpitOrder(field, 3.7f), 601);
}

TEST_F(SpitRule, OccupiedFieldWhoseObstacleIsGoneCountsAsFree) {
    PlaceObstacleAt(4.0f);
    scene.Destroy(*field.obstacleOnField.Get());
    // Destroying takes effect when a frame runs. Afterwards the field is still marked occupied but
    // its reference is null, and the reference decides.
    scene.Frame(0.0f);
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.2f), 600);
}

// --- Actors among one another, as drawn -------------------------------------------------------

// The hero and an enemy on the meadow, drawn as the renderer draws them: each actor's parts stay
// together, in their own order; between two actors the detected field and the shift come first,
// then the feet (the lower one in front); obstacles keep their place in front of or behind an
// actor as its parts' orders say.
class ActorDrawOrder : public ::testing::Test {
protected:
    testsupport::EnemyFixture f;
    game::Enemy* enemy = nullptr;

    void SetUp() override {
        f.Start();
        enemy = &f.SpawnEnemy(2, 2);
        f.Step(2);
        // It walks nowhere by itself; the tests put it where they want it.
        testsupport::EnemyFixture::AnimatorOf(*enemy).SetEnabled(false);
    }
    // Both at offsets from the centre of field [row, column], settled for a few frames.
    void Put(engine::Vec2 hero, engine::Vec2 enemyAt, int row = 5, int column = 5) {
        const engine::Vec2 centre = f.Field(row, column).fieldWorldPos;
        for (int frame = 0; frame < 3; ++frame) {
            f.Hero().Object().transform.SetPosition({centre.x + hero.x, centre.y + hero.y, 0.0f});
            enemy->Object().transform.SetPosition(
                {centre.x + enemyAt.x, centre.y + enemyAt.y, 0.0f});
            f.Step();
        }
    }
    // Positions in the drawing (back to front) of the drawn sprites of object's tree.
    static std::vector<int> PlacesOf(const std::vector<engine::SpriteRenderer*>& drawn,
                                     const engine::GameObject& object) {
        std::vector<int> places;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (const engine::GameObject* o = &drawn[i]->Object(); o != nullptr; o = o->Parent()) {
                if (o == &object) {
                    places.push_back(static_cast<int>(i));
                    break;
                }
            }
        }
        return places;
    }
    // True when every drawn sprite of back comes before every drawn sprite of front.
    static bool Behind(const std::vector<int>& back, const std::vector<int>& front) {
        return !back.empty() && !front.empty() &&
               *std::max_element(back.begin(), back.end()) <
                   *std::min_element(front.begin(), front.end());
    }
};

TEST_F(ActorDrawOrder, TwoActorsOnOneFieldDoNotInterleave) {
    struct Case {
        const char* what;
        engine::Vec2 hero;
        engine::Vec2 enemy;
        bool heroInFront;
    };
    for (const Case& c : {
             Case{"the hero behind an enemy, both below the centre",
                  {-0.15f, -0.1f},
                  {0.15f, -0.35f},
                  false},
             Case{"the hero in front of an enemy, both below the centre",
                  {0.15f, -0.35f},
                  {-0.15f, -0.1f},
                  true},
             Case{"the hero behind an enemy, both above the centre",
                  {0.0f, 0.4f},
                  {0.1f, 0.15f},
                  false},
             Case{"the hero above the centre, an enemy below it",
                  {0.0f, 0.2f},
                  {0.0f, -0.2f},
                  false},
         }) {
        SCOPED_TRACE(c.what);
        Put(c.hero, c.enemy);
        ASSERT_EQ(f.Hero().fromDetectorDetectedField, &f.Field(5, 5));
        ASSERT_EQ(enemy->fromDetectorDetectedField, &f.Field(5, 5));
        const std::vector<engine::SpriteRenderer*> drawn =
            engine::Renderer::WorldSpritesInDrawOrder(f.GetScene());
        const std::vector<int> hero = PlacesOf(drawn, f.Hero().Object());
        const std::vector<int> foe = PlacesOf(drawn, enemy->Object());
        ASSERT_FALSE(hero.empty());
        ASSERT_FALSE(foe.empty());
        if (c.heroInFront) {
            EXPECT_TRUE(Behind(foe, hero));
        } else {
            EXPECT_TRUE(Behind(hero, foe));
        }
        // Inside each actor its parts keep their own orders.
        for (const std::vector<int>* places : {&hero, &foe}) {
            for (std::size_t i = 1; i < places->size(); ++i) {
                EXPECT_LE(drawn[static_cast<std::size_t>((*places)[i - 1])]->sortingOrder,
                          drawn[static_cast<std::size_t>((*places)[i])]->sortingOrder);
            }
        }
    }
}

TEST_F(ActorDrawOrder, ObstaclesStandInFrontOfOrBehindTheWholeActor) {
    // Obstacles on the fields left of, right of and below the hero's field [5, 5], and a
    // decoration (no collider) on that field itself, each at its field's order.
    struct Placed {
        const char* what;
        int row;
        int column;
        bool obstacle;
        engine::GameObject* object = nullptr;
    };
    std::vector<Placed> placed = {{"the left obstacle", 5, 4, true},
                                  {"the right obstacle", 5, 6, true},
                                  {"the obstacle below", 6, 5, true},
                                  {"the decoration on the field", 5, 5, false}};
    for (Placed& p : placed) {
        game::FieldInfo& field = f.Field(p.row, p.column);
        p.object = &f.GetScene().Spawn(p.obstacle ? game::LevelTemplates::Obstacle(1, 1.0f)
                                                  : game::LevelTemplates::Decoration(1, 1.0f),
                                       {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f});
        game::DrawOrder::SetSpriteOrder(*p.object, field.orderInLayer);
    }
    struct Case {
        const char* where;
        float heroY;                    // over the field's centre
        std::vector<bool> heroInFront;  // of each placed object, in order
    };
    for (const Case& c : {Case{"below the centre", -0.2f, {true, false, false, true}},
                          Case{"above the centre", 0.2f, {true, false, false, false}}}) {
        Put({0.0f, c.heroY}, {0.0f, 3.0f}, 5, 5);
        const std::vector<engine::SpriteRenderer*> drawn =
            engine::Renderer::WorldSpritesInDrawOrder(f.GetScene());
        const std::vector<int> hero = PlacesOf(drawn, f.Hero().Object());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const std::vector<int> other = PlacesOf(drawn, *placed[i].object);
            EXPECT_TRUE(c.heroInFront[i] ? Behind(other, hero) : Behind(hero, other))
                << "the hero " << c.where << (c.heroInFront[i] ? " in front of " : " behind ")
                << placed[i].what;
        }
    }
}

}  // namespace
