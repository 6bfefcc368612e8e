/*
 * Places widgets on a canvas with a 1080 × 1920 reference size and checks where they land in
 * screen pixels under anchors, pivots, scales and screen changes. The tests compare ScreenRect or
 * ScreenPosition with figures worked out by hand. After a change of screen size one frame has to
 * run before the new scale can be read, which is why they go through Resize. The last ones cover
 * touches on scaled widgets, a widget without a canvas, and a canvas whose own transform was
 * altered.
 */
#include "engine/WidgetFixture.h"

#include "engine/ui/WidgetEvents.h"

#include <gtest/gtest.h>

namespace {

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

class WidgetLayoutTest : public widget_test::WidgetFixture {
protected:
    void Resize(int width, int height) {
        host.GetScreen().width = width;
        host.GetScreen().height = height;
        host.Step();  // the frame's input step fits the canvases to the new screen
    }
};

TEST_F(WidgetLayoutTest, AnAnchoredWidgetSitsInReferencePixelsScaledToTheScreen) {
    // 200 × 100 with its bottom-left corner 40 px in from the canvas's bottom-left corner.
    RectTransform& rect = RectTransform::Create(scene, "corner", &canvas.Object(), {40.0f, 40.0f},
                                                {200.0f, 100.0f}, {0.0f, 0.0f});
    rect.pivot = {0.0f, 0.0f};
    rect.SetAnchoredPosition({40.0f, 40.0f});
    ExpectRect(rect.ScreenRect(), {40.0f, 40.0f}, {240.0f, 140.0f});

    // 540 / 1080 and 960 / 1920 both give 0.5, so the 40 px offset lands at 20 and the 200 × 100
    // size covers 100 × 50. The anchored position is in reference pixels and must not change.
    Resize(540, 960);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    ExpectRect(rect.ScreenRect(), {20.0f, 20.0f}, {120.0f, 70.0f});
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{40.0f, 40.0f}));
}

TEST_F(WidgetLayoutTest, AnchorsAndPivotsPlaceWidgetsAtTheEdgesOfTheirParent) {
    RectTransform& panel = Widget("panel", {0.0f, 0.0f}, {800.0f, 600.0f});  // x 140..940
    RectTransform& title = RectTransform::Create(scene, "title", &panel.Object(), {0.0f, -20.0f},
                                                 {400.0f, 80.0f}, {0.5f, 1.0f});
    title.pivot = {0.5f, 1.0f};
    title.SetAnchoredPosition({0.0f, -20.0f});
    // The panel spans y 660..1260. The title hangs by its top edge 20 px below 1260, so it spans
    // 1160..1240, and 400 px about x 540 is 340..740.
    ExpectRect(title.ScreenRect(), {340.0f, 1160.0f}, {740.0f, 1240.0f});
}

TEST_F(WidgetLayoutTest, OnALandscapeScreenTheReferenceRectangleIsCentred) {
    RectTransform& full = Widget("full", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    Resize(1920, 1080);
    // The height decides: 1080 / 1920 = 0.5625. The width is then 1080 × 0.5625 = 607.5, which
    // leaves (1920 - 607.5) / 2 = 656.25 px on each side.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5625f);
    ExpectRect(full.ScreenRect(), {656.25f, 0.0f}, {1263.75f, 1080.0f});
}

TEST_F(WidgetLayoutTest, GameCodePlacesWidgetsInScreenPixelsAndTheyFollowAResize) {
    RectTransform& knob = Widget("innerCircle", {0.0f, 0.0f}, {200.0f, 200.0f});
    knob.Object().transform.SetPosition({756.0f, 324.0f, 3.0f});
    EXPECT_EQ(knob.ScreenPosition(), (Vec3{756.0f, 324.0f, 3.0f}));
    knob.SetScreenPosition({100.0f, 200.0f, 3.0f});
    EXPECT_EQ(knob.Object().transform.Position(), (Vec3{100.0f, 200.0f, 3.0f}));
    // Halving the screen halves x and y, (100, 200) to (50, 100), while the depth of 3 is not
    // scaled.
    Resize(540, 960);
    EXPECT_EQ(knob.ScreenPosition(), (Vec3{50.0f, 100.0f, 3.0f}));
}

TEST_F(WidgetLayoutTest, ScaleFromTheTransformGrowsTheRectangleAboutItsPivot) {
    RectTransform& heart = Widget("heart", {0.0f, 0.0f}, {100.0f, 100.0f});
    heart.Object().transform.localScale = {1.5f, 2.0f, 1.0f};
    // The pivot is the centre (540, 960): half sizes of 50 × 1.5 = 75 and 50 × 2 = 100 are taken
    // to each side.
    ExpectRect(heart.ScreenRect(), {465.0f, 860.0f}, {615.0f, 1060.0f});
}

TEST_F(WidgetLayoutTest, TouchesHitTheScaledRectangles) {
    Resize(540, 960);
    RecordingButton("small", {0.0f, 0.0f}, {200.0f, 200.0f});  // 100 × 100 screen pixels
    TapAt({270.0f + 45.0f, 480.0f});
    EXPECT_EQ(journal.back(), "small.click");
    journal.clear();
    // 60 px from the centre is past the scaled half width of 50, but would be within the unscaled
    // 100.
    TapAt({270.0f + 60.0f, 480.0f});
    EXPECT_TRUE(journal.empty());
}

TEST_F(WidgetLayoutTest, AWidgetOutsideAnyCanvasIsNeitherHitNorPartOfTheInterface) {
    RectTransform& loose =
        RectTransform::Create(scene, "loose", nullptr, {540.0f, 960.0f}, {400.0f, 400.0f});
    loose.Object().AddComponent<engine::Button>();
    host.Step();
    EXPECT_EQ(loose.GetCanvas(), nullptr);
    EXPECT_EQ(scene.System<engine::WidgetEvents>().HitTest({540.0f, 960.0f}), nullptr);
}

TEST_F(WidgetLayoutTest, TheCanvasKeepsItsOwnTransform) {
    canvas.Object().transform.localPosition = {5.0f, 5.0f, 0.0f};
    canvas.Object().transform.localScale = {3.0f, 3.0f, 1.0f};
    // The frame puts the canvas back at the screen's centre with scale 1, discarding both values
    // written above.
    host.Step();
    EXPECT_EQ(canvas.Object().transform.Position(), (Vec3{540.0f, 960.0f, 0.0f}));
    EXPECT_EQ(canvas.Object().transform.Scale(), (Vec3{1.0f, 1.0f, 1.0f}));
}

}  // namespace
