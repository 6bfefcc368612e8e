/*
 * Turns world points into grid fields by a ray along the camera's view and checks which field
 * comes back. The fixture builds an empty level, and Probe hands its scene and a point to
 * FieldProbe. Results are compared by address, so the probe must return the grid's own field
 * objects. The last test runs a level's first frame and checks where the hero is put, with a
 * camera and without one.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/RayTarget.h"
#include "engine/render/Camera.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/Player.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

namespace {

using game::FieldInfo;
using game::FieldProbe;
using testsupport::EmptyLevelValues;
using testsupport::LevelFixture;

class FieldProbeTest : public ::testing::Test {
protected:
    LevelFixture fixture;

    // A field 2 units wide reaches 1 unit from its centre, and the offsets in the tests rely on
    // that. The values have to be changed before Generate builds the level from them.
    void SetUp() override {
        game::SceneValues values = EmptyLevelValues();
        values.terrain.fieldDiameter = 2.0f;
        values.terrain.originPosition = {-24.0f, 14.0f, 0.0f};
        fixture.Generate(values);
    }
    FieldInfo* Probe(engine::Vec3 point) { return FieldProbe::FieldAt(fixture.GetScene(), point); }
};

TEST_F(FieldProbeTest, FindsTheFieldWhoseAreaLiesUnderThePoint) {
    const FieldInfo& field = fixture.Field(3, 5);
    const engine::Vec3 centre(field.fieldWorldPos, 0.0f);
    EXPECT_EQ(Probe(centre), &field);
    EXPECT_EQ(Probe(centre + engine::Vec3(0.9f, -0.9f, 0.0f)), &field);
    EXPECT_EQ(Probe(centre + engine::Vec3(-0.9f, 0.9f, 0.0f)), &field);
    // 1.1 lies past the half width of 1, so the neighbour answers. Columns grow with x, while rows
    // grow as y falls.
    EXPECT_EQ(Probe(centre + engine::Vec3(1.1f, 0.0f, 0.0f)), &fixture.Field(3, 6));
    EXPECT_EQ(Probe(centre + engine::Vec3(0.0f, -1.1f, 0.0f)), &fixture.Field(4, 5));
    // The probe point's depth does not matter to a ray along the view.
    EXPECT_EQ(Probe(centre + engine::Vec3(0.0f, 0.0f, 7.0f)), &field);
}

TEST_F(FieldProbeTest, FindsNothingOutsideTheGridOrWithoutACamera) {
    const engine::Vec2 corner = fixture.Field(0, 0).fieldWorldPos;
    EXPECT_EQ(Probe({corner.x - 1.5f, corner.y, 0.0f}), nullptr);
    EXPECT_EQ(Probe({corner.x, corner.y + 1.5f, 0.0f}), nullptr);
    // The next point is the centre of field [0, 0], so only the inactive camera can explain the
    // null.
    fixture.level.camera->Object().SetActive(false);
    EXPECT_EQ(Probe({corner.x, corner.y, 0.0f}), nullptr);
}

TEST_F(FieldProbeTest, NearerObjectThatIsNoFieldHidesTheFieldBehind) {
    const FieldInfo& field = fixture.Field(7, 12);
    engine::GameObject& cover = fixture.GetScene().CreateObject("Cover");
    cover.tag = "Obstacle";
    cover.transform.localPosition = {field.fieldWorldPos.x, field.fieldWorldPos.y, -1.0f};
    // The cover reaches 0.5 from the field's centre and the field reaches 1, so a point 0.8 to the
    // side misses the first and still hits the second.
    cover.AddComponent<engine::RayTarget>().size = {1.0f, 1.0f};
    EXPECT_EQ(Probe({field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}), nullptr);
    // Beside the cover the field is found again.
    EXPECT_EQ(Probe({field.fieldWorldPos.x + 0.8f, field.fieldWorldPos.y, 0.0f}), &field);
}

TEST(StartField, GameGridCentreProbeAndFallbackAgree) {
    // The probe at the grid's centre finds [7, 12]; without a camera the fallback gives the same.
    for (bool withCamera : {true, false}) {
        LevelFixture fixture;
        fixture.Build(EmptyLevelValues());
        if (!withCamera) {
            fixture.GetScene().Destroy(fixture.level.camera->Object());
        }
        // The hero starts away from the centre field's middle, so the position check below proves
        // that the first frame moved it.
        fixture.level.player->Object().transform.localPosition = {1.0f, 1.0f, -0.5f};
        fixture.host.Step();
        const FieldInfo& centre = fixture.Field(7, 12);
        EXPECT_EQ(fixture.level.player->currFieldOfPlayer, &centre);
        EXPECT_EQ(fixture.level.terrain->PlayerStartField(), &centre);
        // The probe keeps the hero's depth; the fallback puts it at depth 0.
        EXPECT_EQ(fixture.level.player->Object().transform.Position(),
                  engine::Vec3(centre.fieldWorldPos, withCamera ? -0.5f : 0.0f));
    }
}

}  // namespace
