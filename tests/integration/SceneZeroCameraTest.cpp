// The camera in the real scene 0: at the meadow's edges the view stops at the hedge, on the
// phone sizes the game meets and in both camera modes.
#include "support/RunFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Rect.h"
#include "game/controls/CameraFollow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

using engine::Vec2;

struct ScreenCase {
    const char* name;
    engine::Screen screen;

    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class SceneZeroCameraTest : public scene_test::RunFixture,
                            public ::testing::WithParamInterface<std::tuple<ScreenCase, bool>> {
protected:
    // The fence's outer edge as its solid ring stands in the scene.
    engine::Rect HedgeOuterEdge() {
        auto outer = [&](const char* name) {
            const engine::GameObject& side = Named(name);
            const Vec2 half = side.GetComponent<engine::BoxCollider2D>()->size * 0.5f;
            const Vec2 at = side.transform.Position().XY();
            return engine::Rect{at - half, at + half};
        };
        return {{outer("FenceLeft").min.x, outer("FenceBottom").min.y},
                {outer("FenceRight").max.x, outer("FenceTop").max.y}};
    }
};

TEST_P(SceneZeroCameraTest, AtEachCornerTheViewEndsAtTheHedge) {
    const auto& [screenCase, fixed] = GetParam();
    host.GetScreen() = screenCase.screen;
    prefs.SetInt("fixCamera", fixed ? 1 : 0);
    StartRun();
    const engine::Rect hedge = HedgeOuterEdge();
    auto* camera = engine::Camera::Main(Scene());
    auto* follow = Scene().FindObjectOfType<game::CameraFollow>();
    ASSERT_EQ(follow->fixedCamera, fixed);
    auto& grid = terrain->allFieldInfos;
    struct Corner {
        int row, column;
        bool left, top;
    };
    const Corner corners[] = {{0, 0, true, true},
                              {0, grid.Columns() - 1, false, true},
                              {grid.Rows() - 1, 0, true, false},
                              {grid.Rows() - 1, grid.Columns() - 1, false, false}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE("field " + std::to_string(corner.row) + ", " + std::to_string(corner.column));
        Place(hero->Object(), grid(corner.row, corner.column)->fieldWorldPos);
        // Far across the meadow the delayed camera needs a few seconds to arrive.
        host.Step();
        ASSERT_TRUE(host.StepUntil([&] { return !follow->initializeFollow; }, 1200));
        Vec2 low, high;
        camera->VisibleWorldRect(low, high);
        constexpr float kSlack = 1e-3f;
        EXPECT_GE(low.x, hedge.min.x - kSlack);
        EXPECT_LE(high.x, hedge.max.x + kSlack);
        EXPECT_GE(low.y, hedge.min.y - kSlack);
        EXPECT_LE(high.y, hedge.max.y + kSlack);
        // Not held short of it either: the view's side meets the hedge's outer edge.
        EXPECT_NEAR(corner.left ? low.x : high.x, corner.left ? hedge.min.x : hedge.max.x, kSlack);
        EXPECT_NEAR(corner.top ? high.y : low.y, corner.top ? hedge.max.y : hedge.min.y, kSlack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SceneZeroCameraTest,
    ::testing::Combine(::testing::Values(ScreenCase{"Phone360x640", {360, 640}},
                                         ScreenCase{"Phone589x1048", {589, 1048}},
                                         ScreenCase{"Landscape1920x1080", {1920, 1080}}),
                       ::testing::Bool()),
    [](const auto& testInfo) {
        return std::string(std::get<0>(testInfo.param).name) +
               (std::get<1>(testInfo.param) ? "Fixed" : "Delayed");
    });

}  // namespace
