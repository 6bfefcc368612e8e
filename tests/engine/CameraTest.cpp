/*
 * Checks how an orthographic Camera maps between world units and screen pixels, and which camera a
 * scene treats as its main one. The fixture puts one camera into a headless host's scene, and the
 * tests move it, zoom it or resize the host's screen before converting points. Pixels per unit
 * follow from the screen height and orthographicSize, and the same scale serves both axes. The
 * last test needs no host: it builds a bare scene and watches the choice change as cameras are
 * switched off or destroyed.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Headless.h"
#include "engine/render/Camera.h"
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vec3;

class CameraTest : public ::testing::Test {
protected:
    engine::Headless host;  // 1080 × 1920 unless a test changes the screen
    // Owned by the host's scene and set in SetUp, so it is valid for the length of one test.
    Camera* camera = nullptr;

    void SetUp() override {
        GameObject& eye = host.GetScene().CreateObject("camera");
        eye.tag = "MainCamera";
        // Ten units back from the plane z = 0, which is why points on that plane come out with a
        // screen z of 10.
        eye.transform.localPosition = {0.0f, 0.0f, -10.0f};
        camera = &eye.AddComponent<Camera>();
        // Half the visible height in world units: 5 shows 10 units from bottom to top.
        camera->orthographicSize = 5.0f;
    }
};

// A failure is reported at a line in this helper and not at the caller's, so tell the cases apart
// by the values printed.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, HeadlessScreenIsAPortraitPhone) {
    EXPECT_EQ(camera->PixelWidth(), 1080);
    EXPECT_EQ(camera->PixelHeight(), 1920);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 192.0f);  // 1920 pixels over 10 units
}

TEST_F(CameraTest, WorldPointsLandWhereTheScreenShowsThem) {
    // Camera at the origin: its position is the screen's centre, y grows upwards.
    ExpectNear(camera->WorldToScreen({0.0f, 0.0f, 0.0f}), {540.0f, 960.0f, 10.0f}, 1e-3f);
    ExpectNear(camera->WorldToScreen({0.0f, 5.0f, 0.0f}), {540.0f, 1920.0f, 10.0f}, 1e-3f);
    // Half the screen's width is 540 pixels, and 540 / 192 = 2.8125 units, so this point is the
    // bottom left corner, pixel (0, 0).
    ExpectNear(camera->WorldToScreen({-2.8125f, -5.0f, 0.0f}), {0.0f, 0.0f, 10.0f}, 1e-3f);
    // Screen z is the distance from the camera in world units, not pixels: 2 − (−10) = 12.
    ExpectNear(camera->WorldToScreen({2.8125f, 5.0f, 2.0f}), {1080.0f, 1920.0f, 12.0f}, 1e-3f);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct RoundTripCase {
    const char* name;
    Vec3 cameraAt;
    float size;
    Vec3 world;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBackGivesThePoint) {
    const RoundTripCase& c = GetParam();
    camera->Object().transform.localPosition = c.cameraAt;
    camera->orthographicSize = c.size;
    const Vec3 screen = camera->WorldToScreen(c.world);
    ExpectNear(camera->ScreenToWorld(screen), c.world, 1e-4f);
    // And the other way: the screen point of the world point of a pixel is that pixel.
    const Vec3 pixel{screen.x + 37.0f, screen.y - 211.0f, 3.0f};
    // The tolerance is looser because it is in pixels: OffScreen reaches y = 960 + 40 × 192 =
    // 8640, where neighbouring floats are already about 0.001 apart.
    ExpectNear(camera->WorldToScreen(camera->ScreenToWorld(pixel)), pixel, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, CameraRoundTrip,
    ::testing::Values(RoundTripCase{"Origin", {0.0f, 0.0f, -10.0f}, 5.0f, {0.0f, 0.0f, 0.0f}},
                      RoundTripCase{"OffCentre", {0.0f, 0.0f, -10.0f}, 5.0f, {1.3f, -4.2f, 0.0f}},
                      RoundTripCase{"OffScreen", {0.0f, 0.0f, -10.0f}, 5.0f, {30.0f, 40.0f, 1.0f}},
                      RoundTripCase{
                          "MovedCamera", {12.5f, -7.0f, -10.0f}, 5.0f, {13.0f, -6.5f, 0.0f}},
                      RoundTripCase{"ZoomedOut", {3.0f, 3.0f, -20.0f}, 12.0f, {-8.0f, 14.0f, 0.0f}},
                      RoundTripCase{"ZoomedIn", {0.0f, 0.0f, -1.0f}, 0.5f, {0.25f, 0.4f, -0.5f}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraTest, ScreenCornersSpanTheVisibleRectangle) {
    camera->Object().transform.localPosition = {10.0f, 20.0f, -10.0f};
    engine::Vec2 low;
    engine::Vec2 high;
    camera->VisibleWorldRect(low, high);
    // The rectangle is centred on the camera: 540 / 192 = 2.8125 units to each side and 5 units up
    // and down.
    EXPECT_NEAR(low.x, 10.0f - 2.8125f, 1e-4f);
    EXPECT_NEAR(low.y, 15.0f, 1e-4f);
    EXPECT_NEAR(high.x, 10.0f + 2.8125f, 1e-4f);
    EXPECT_NEAR(high.y, 25.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenSizeComesFromTheScreenService) {
    // The size changes after the camera was set up, so the camera must not hold on to the old one.
    // 1280 pixels over 10 units give 128 per unit.
    host.GetScreen().width = 720;
    host.GetScreen().height = 1280;
    EXPECT_EQ(camera->PixelWidth(), 720);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 128.0f);
    ExpectNear(camera->WorldToScreen({0.0f, 5.0f, 0.0f}), {360.0f, 1280.0f, 10.0f}, 1e-3f);
}

}  // namespace

namespace {

TEST(MainCameraTest, IsTheActiveTaggedCameraAndFollowsActivity) {
    engine::Scene scene;
    engine::GameObject& overlay = scene.CreateObject("overlay");
    auto& overlayCamera = overlay.AddComponent<engine::Camera>();
    overlayCamera.depth = 5;
    EXPECT_EQ(engine::Camera::Main(scene), &overlayCamera) << "untagged, but the only one";

    engine::GameObject& eye = scene.CreateObject("eye");
    eye.tag = "MainCamera";
    auto& eyeCamera = eye.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(scene), &eyeCamera) << "the tag wins over depth";

    eye.SetActive(false);
    // An inactive object's camera is passed over despite its tag, and the untagged one takes its
    // place again.
    EXPECT_EQ(engine::Camera::Main(scene), &overlayCamera);
    eye.SetActive(true);
    overlayCamera.SetEnabled(false);
    scene.Destroy(eye);
    // No frame has run since Destroy, so a destroyed camera must drop out at once. The other one
    // is disabled, which leaves none to choose and gives null.
    EXPECT_EQ(engine::Camera::Main(scene), nullptr);
}

}  // namespace
