/*
 * Draws small scenes of sprites through a Renderer into a SoftwareTarget and compares chosen
 * pixels with colours worked out from the geometry. The fixture makes plain art, a scene with a
 * camera, and a renderer that is given the target, the art's root and the scene's logger. Tests
 * then place sprites, change their state, call Draw and read pixels back. Draw renders the scene
 * as it stands and does not advance it, so a test that needs components to run calls scene.Frame
 * first. The cache tests watch the renderer's load, texture and disk-hit counters, which depend on
 * how many times Draw has run.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/TestAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Letterbox;
using engine::Pixel;
using engine::Renderer;
using engine::Scene;
using engine::Screen;
using engine::SoftwareTarget;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
// The same colour as the fixture's clearColor: 0x102030 is 16, 32, 48. Change both together.
constexpr Pixel kBackground{16, 32, 48, 255};
constexpr Pixel kBar{0, 0, 0, 255};

// The tolerance applies to each channel separately, alpha included. It absorbs rounding: half of
// 255 may come out as 127 or 128.
bool Near(Pixel a, Pixel b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string Describe(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ", " + std::to_string(p.a) + ")";
}

// Reads the pixel once into a local, then compares and reports it. The other arguments are
// evaluated again for the message, so pass nothing with side effects. A braced Pixel with commas
// needs its own parentheses, or the preprocessor splits it into several arguments.
#define EXPECT_PIXEL(picture, x, yFromTop, expected)                                              \
    do {                                                                                          \
        const Pixel actual = (picture).PixelAt((x), (yFromTop));                                  \
        EXPECT_TRUE(Near(actual, (expected)))                                                     \
            << "at (" << (x) << ", " << (yFromTop) << "): " << Describe(actual) << " instead of " \
            << Describe(expected);                                                                \
    } while (false)

// A 200 × 200 screen seen by a camera at the origin with 20 pixels per world unit: world (x, y)
// is picture pixel (100 + 20x, 100 - 20y).
class RenderSpriteTest : public ::testing::Test {
protected:
    testing_assets::TempAssets assets;
    Scene scene;
    Screen screen{200, 200};
    SoftwareTarget target{200, 200};
    // Declared last, so it is destroyed first, while the target, the scene with its logger and the
    // art folder it was built from still exist.
    std::unique_ptr<Renderer> renderer;

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test draws into a target
        // that could not be made.
        ASSERT_TRUE(target.Valid()) << target.Error();
        assets.Square("red", "#ff0000");
        assets.Square("green", "#00ff00");
        assets.Square("blue", "#0000ff");
        assets.Square("white", "#ffffff");
        assets.Square("wide", "#0000ff", 512, 256);
        // Left half red, right half blue: shows which way round it is drawn.
        assets.Svg("halves",
                   "<rect x='0' y='0' width='128' height='256' fill='#ff0000'/>"
                   "<rect x='128' y='0' width='128' height='256' fill='#0000ff'/>");
        scene.SetService<Screen>(&screen);
        // Messages are captured instead of echoed, which lets a test count them with
        // CountContaining.
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        GameObject& eye = scene.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.transform.localPosition = {0.0f, 0.0f, -10.0f};
        // Half the visible height: 10 units over 200 pixels gives the 20 pixels per unit that the
        // expected positions rest on.
        eye.AddComponent<Camera>().orthographicSize = 5.0f;
        renderer = std::make_unique<Renderer>(target.Native(), assets.Root(), scene.Logger());
        renderer->clearColor = Color::Hex(0x102030);
    }

    // The sprite's name also names its object. The default size of 2 × 2 units covers 40 × 40
    // pixels about the position. The returned reference lets a test change the sprite between
    // draws.
    SpriteRenderer& Sprite(const std::string& sprite, Vec3 position, int order,
                           Vec2 size = {2.0f, 2.0f}) {
        GameObject& object = scene.CreateObject(sprite);
        object.transform.localPosition = position;
        auto& spriteRenderer = object.AddComponent<SpriteRenderer>(sprite, order);
        spriteRenderer.size = size;
        return spriteRenderer;
    }

    void Draw() { renderer->Draw(scene, Letterbox::Full(200, 200)); }
};

// Creation order alone would put green in front, since it is made last; the samples at x 88 and
// 112 would then be green. Going through a saved and reloaded PNG also checks that the file holds
// what was drawn.
TEST_F(RenderSpriteTest, ThreeOverlappingSpritesDrawBySortingOrderIntoThePng) {
    // Made in an order unlike their sorting orders. Red covers x 56..96, green 80..120 and blue
    // 104..144; all cover y 80..120.
    Sprite("blue", {1.2f, 0.0f, 0.0f}, 3);
    Sprite("red", {-1.2f, 0.0f, 0.0f}, 2);
    Sprite("green", {0.0f, 0.0f, 0.0f}, 1);
    Draw();
    const std::filesystem::path png = assets.Root() / "sorted.png";
    ASSERT_TRUE(target.SavePng(png)) << target.Error();

    const auto picture = SoftwareTarget::Load(png);
    // Must be fatal, because the lines below dereference the pointer.
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 200);
    EXPECT_PIXEL(*picture, 60, 100, kRed);     // red alone
    EXPECT_PIXEL(*picture, 88, 100, kRed);     // red over green
    EXPECT_PIXEL(*picture, 100, 100, kGreen);  // green alone
    EXPECT_PIXEL(*picture, 112, 100, kBlue);   // blue over green
    EXPECT_PIXEL(*picture, 140, 100, kBlue);   // blue alone
    // The sprites end at y 80 and 120, so rows 70 and 130 lie just outside them.
    EXPECT_PIXEL(*picture, 100, 70, kBackground);
    EXPECT_PIXEL(*picture, 100, 130, kBackground);
}

// Red covers x 70..110 and blue 90..130, so pixel 100 lies in both and shows which one was drawn
// last. Raising red's order between two draws fails if the renderer keeps the order of the first
// frame.
TEST_F(RenderSpriteTest, EqualOrdersDrawInCreationOrderAndOrdersMayChangeEveryFrame) {
    SpriteRenderer& first = Sprite("red", {-0.5f, 0.0f, 0.0f}, 5);
    Sprite("blue", {0.5f, 0.0f, 0.0f}, 5);
    Draw();
    EXPECT_PIXEL(target, 100, 100, kBlue);  // the later one is in front
    first.sortingOrder = 6;
    Draw();
    EXPECT_PIXEL(target, 100, 100, kRed);
}

// Three red sprites lie over a green one, each hidden in a different way: component disabled,
// object inactive, alpha zero. If one of them were drawn, the pixel would not be green. Enabling
// the first again shows that red does appear there once nothing hides it.
TEST_F(RenderSpriteTest, HiddenSpritesAreNotDrawn) {
    Sprite("green", {0.0f, 0.0f, 0.0f}, 0);
    SpriteRenderer& disabled = Sprite("red", {0.0f, 0.0f, 0.0f}, 1);
    disabled.SetEnabled(false);
    SpriteRenderer& inactive = Sprite("red", {0.0f, 0.0f, 0.0f}, 2);
    inactive.Object().SetActive(false);
    SpriteRenderer& clear = Sprite("red", {0.0f, 0.0f, 0.0f}, 3);
    clear.color.a = 0.0f;
    Draw();
    EXPECT_PIXEL(target, 100, 100, kGreen);
    disabled.SetEnabled(true);
    Draw();
    EXPECT_PIXEL(target, 100, 100, kRed);
}

// The tint multiplies the art, so white times (0, 1, 0) is green at pixel 60. At pixel 140 half of
// blue over red gives 0.5 × 255 = 127.5 in both channels, which the tolerance allows to round
// either way.
TEST_F(RenderSpriteTest, ColourTintsAndAlphaBlendsOverWhatIsBehind) {
    SpriteRenderer& tinted = Sprite("white", {-2.0f, 0.0f, 0.0f}, 0);
    tinted.color = Color(0.0f, 1.0f, 0.0f);
    Sprite("red", {2.0f, 0.0f, 0.0f}, 0);
    SpriteRenderer& half = Sprite("blue", {2.0f, 0.0f, 0.0f}, 1);
    half.color.a = 0.5f;
    Draw();
    EXPECT_PIXEL(target, 60, 100, kGreen);
    EXPECT_PIXEL(target, 140, 100, (Pixel{128, 0, 127, 255}));
}

// One way of turning the sprite and the side on which its red half must then appear.
struct MirrorCase {
    float rotationY;
    bool flipX;
    float scaleX;
    bool redOnTheLeft;
};

// Joins the fixture with a parameter, so each case runs with a scene and renderer of its own.
class RenderMirrorTest : public RenderSpriteTest,
                         public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(RenderMirrorTest, TheObjectsTurnFlipAndScaleMirrorTheSprite) {
    const MirrorCase& c = GetParam();
    SpriteRenderer& sprite = Sprite("halves", {0.0f, 0.0f, 0.0f}, 0);
    sprite.flipX = c.flipX;
    sprite.Object().transform.localRotationY = c.rotationY;
    sprite.Object().transform.localScale.x = c.scaleX;
    // DrawnMirrored covers the turn and the flip, which cancel out when both are set, but not a
    // negative scale: the last case expects false here although its picture comes out mirrored.
    EXPECT_EQ(sprite.DrawnMirrored(), (c.rotationY == 180.0f) != c.flipX);
    Draw();
    // The sprite covers x 80..120, so these samples lie in the middle of its left and right
    // halves.
    EXPECT_PIXEL(target, 90, 100, c.redOnTheLeft ? kRed : kBlue);
    EXPECT_PIXEL(target, 110, 100, c.redOnTheLeft ? kBlue : kRed);
}

INSTANTIATE_TEST_SUITE_P(Ways, RenderMirrorTest,
                         ::testing::Values(MirrorCase{0.0f, false, 1.0f, true},
                                           MirrorCase{180.0f, false, 1.0f, false},
                                           MirrorCase{0.0f, true, 1.0f, false},
                                           MirrorCase{180.0f, true, 1.0f, true},
                                           MirrorCase{0.0f, false, -1.0f, false}));

// Half a turn about Y takes the child's x from 2 to -2 and mirrors its picture as well. Pixel 140
// is where the arm would stand if the parent's turn were ignored.
TEST_F(RenderSpriteTest, AChildOfATurnedParentIsMirroredAndPlacedOnTheOtherSide) {
    GameObject& body = scene.CreateObject("body");
    GameObject& arm = scene.CreateObject("arm", &body);
    arm.transform.localPosition = {2.0f, 0.0f, 0.0f};
    auto& sprite = arm.AddComponent<SpriteRenderer>("halves");
    sprite.size = {2.0f, 2.0f};
    body.transform.localRotationY = 180.0f;
    Draw();
    // The arm stands at x = -2 (pixels 40..80), facing the other way.
    EXPECT_PIXEL(target, 50, 100, kBlue);
    EXPECT_PIXEL(target, 70, 100, kRed);
    EXPECT_PIXEL(target, 140, 100, kBackground);
}

// With the pivot at the bottom edge, a height of 2 × 1.5 = 3 units rises from y 100 to y 40. Row
// 45 would be empty without the scale, which reaches only y 60, and row 105 would be green if the
// sprite were centred on its position.
TEST_F(RenderSpriteTest, ThePivotSitsAtTheObjectsPositionAndScaleGrowsAboutIt) {
    SpriteRenderer& foot = Sprite("green", {0.0f, 0.0f, 0.0f}, 0);
    foot.pivot = {0.5f, 0.0f};
    foot.Object().transform.localScale = {1.0f, 1.5f, 1.0f};
    Draw();
    // 40 pixels wide, 60 high, standing on the screen's centre.
    EXPECT_PIXEL(target, 100, 45, kGreen);
    EXPECT_PIXEL(target, 100, 105, kBackground);
    EXPECT_PIXEL(target, 100, 35, kBackground);
}

TEST_F(RenderSpriteTest, WithoutASizeOneFieldIs256ViewBoxUnits) {
    // The empty braces pass a default Vec2 in place of the helper's 2 × 2, so the size comes from
    // the art: 512 / 256 = 2 units across and 256 / 256 = 1 down.
    Sprite("wide", {0.0f, 0.0f, 0.0f}, 0, {});  // a 512 × 256 view box: 2 × 1 fields
    Draw();
    // 40 × 20 pixels about the centre.
    EXPECT_PIXEL(target, 82, 100, kBlue);
    EXPECT_PIXEL(target, 118, 108, kBlue);
    EXPECT_PIXEL(target, 100, 88, kBackground);
    EXPECT_PIXEL(target, 100, 112, kBackground);
    EXPECT_PIXEL(target, 77, 100, kBackground);
}

// The bar is 80 × 10 pixels with its pivot at the left end, so its direction shows which way it
// turned. Unturned it would cover pixel (140, 100). At 45 degrees the mirrored bar passes through
// (80, 80), where an unmirrored one would pass through (120, 80).
TEST_F(RenderSpriteTest, ATurnedSpriteTurnsCounterClockwiseAboutItsPivot) {
    SpriteRenderer& bar = Sprite("red", {0.0f, 0.0f, 0.0f}, 0, {4.0f, 0.5f});
    bar.pivot = {0.0f, 0.5f};
    bar.Object().transform.localRotationZ = 90.0f;
    Draw();
    EXPECT_PIXEL(target, 100, 60, kRed);  // points up from the centre
    EXPECT_PIXEL(target, 140, 100, kBackground);
    bar.Object().transform.localRotationY = 180.0f;  // in a mirror the turn is still upwards
    Draw();
    EXPECT_PIXEL(target, 100, 60, kRed);
    bar.Object().transform.localRotationZ = 45.0f;  // mirrored: up and to the left
    Draw();
    EXPECT_PIXEL(target, 80, 80, kRed);
    EXPECT_PIXEL(target, 120, 80, kBackground);
}

// A parent's turn about Z reaches the child's picture but not its position, unlike a turn about Y.
// Ordinary parenting would carry the sword to (0, 2), which is pixel (100, 60). Row 84 is red only
// if the blade stands upright, as lying flat it covers y 95..105.
TEST_F(RenderSpriteTest, AChildTurnsWithItsParentButStaysWhereItIs) {
    GameObject& arm = scene.CreateObject("arm");
    GameObject& sword = scene.CreateObject("sword", &arm);
    sword.transform.localPosition = {2.0f, 0.0f, 0.0f};
    auto& blade = sword.AddComponent<SpriteRenderer>("red");
    blade.size = {2.0f, 0.5f};
    arm.transform.localRotationZ = 90.0f;
    Draw();
    // At x = 2 (pixel 140), turned upright: 10 pixels wide, 40 high.
    EXPECT_PIXEL(target, 140, 84, kRed);
    EXPECT_PIXEL(target, 128, 100, kBackground);
}

TEST_F(RenderSpriteTest, AnAnimatorFadesAndReskinsASpriteThroughItsColourAndName) {
    auto clip = std::make_shared<engine::AnimationClip>("Fade", 1.0f);
    // Both keys hold the same alpha, so the expected 0.5 does not depend on the time at which the
    // clip is sampled.
    clip->AddAlpha("", {{0.0f, 0.5f}, {1.0f, 0.5f}});
    clip->AddSpriteFrames("", {{0.0f, "blue"}});
    auto controller = std::make_shared<engine::AnimatorController>("sprite");
    controller->AddState("Fade", clip);
    SpriteRenderer& sprite = Sprite("white", {0.0f, 0.0f, 0.0f}, 0);
    Sprite("red", {0.0f, 0.0f, 0.0f}, -1);
    sprite.Object().AddComponent<engine::Animator>(controller);
    // Runs the animator once. It must come before the checks and Draw, because drawing alone does
    // not advance the clip.
    scene.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
    EXPECT_EQ(sprite.sprite, "blue");
    Draw();
    EXPECT_PIXEL(target, 100, 100, (Pixel{128, 0, 127, 255}));
}

// Disabling the camera made in SetUp leaves the renderer nothing to view the sprite with, yet the
// picture is still cleared to the background.
TEST_F(RenderSpriteTest, NothingButTheBackgroundWithoutACamera) {
    Sprite("red", {0.0f, 0.0f, 0.0f}, 0);
    Camera::Main(scene)->SetEnabled(false);
    Draw();
    EXPECT_PIXEL(target, 100, 100, kBackground);
}

// The second Draw looks for the same name again, which is what would repeat the message. The green
// sprite underneath shows that nothing is put in the missing one's place.
TEST_F(RenderSpriteTest, AMissingSpriteIsReportedOnceAndDrawsNothing) {
    Sprite("green", {0.0f, 0.0f, 0.0f}, 0);
    Sprite("no/such/sprite", {0.0f, 0.0f, 0.0f}, 1);
    Draw();
    Draw();
    EXPECT_PIXEL(target, 100, 100, kGreen);
    EXPECT_EQ(scene.Logger().CountContaining("sprite 'no/such/sprite' not found"), 1);
}

// A sprite is rasterised at the whole-pixel size it is drawn at (20 pixels per unit here), once:
// drawing it again at that size makes nothing new, so it copies without scaling.
TEST_F(RenderSpriteTest, SpritesAreRasterisedOnceAtTheWholePixelSizeTheyAreDrawnAt) {
    struct Case {
        float scale;
        int pixels;
    };
    SpriteRenderer& sprite = Sprite("green", {0.0f, 0.0f, 0.0f}, 0, {1.0f, 1.0f});
    int loads = 0;
    // Each scale asks for a new whole-pixel size: 20 × 1.05 = 21, and 20 × 2.37 = 47.4, which
    // becomes 47. Each must add exactly one load, however many frames it is held.
    for (const Case& c : {Case{1.0f, 20}, Case{1.05f, 21}, Case{2.0f, 40}, Case{2.37f, 47}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        sprite.Object().transform.localScale = {c.scale, c.scale, 1.0f};
        // A size held for a while, as a window's is.
        for (int frame = 0; frame <= static_cast<int>(engine::SpriteCache::kSettleFrames) + 1;
             ++frame) {
            Draw();
        }
        ++loads;
        EXPECT_EQ(renderer->Sprites().LoadCount(), loads);
        // Asks the cache for the unrounded size that was just drawn. The count below must not
        // move, which shows that the request found the existing picture.
        const auto entry = renderer->Sprites().Get("green", 20.0f * c.scale, 20.0f * c.scale);
        EXPECT_EQ(entry.width, c.pixels);
        EXPECT_EQ(entry.height, c.pixels);
        EXPECT_EQ(renderer->Sprites().LoadCount(), loads);
    }
    // The natural size comes from the art and not from the sizes rasterised above.
    EXPECT_EQ(renderer->Sprites().NaturalSize("green"), (Vec2{256.0f, 256.0f}));
}

// An animation that scales a sprite every frame must not rasterise it every frame: after a few
// exact sizes it gets quarter-octave pictures, until a size holds for kSteadyFrames frames.
TEST_F(RenderSpriteTest, ASpriteScaledEveryFrameIsNotRasterisedEveryFrame) {
    SpriteRenderer& sprite = Sprite("green", {0.0f, 0.0f, 0.0f}, 0, {1.0f, 1.0f});
    for (int frame = 0; frame < 60; ++frame) {
        const float scale = 1.0f + 0.05f * static_cast<float>(frame);  // 20 to 79 pixels
        sprite.Object().transform.localScale = {scale, scale, 1.0f};
        Draw();
    }
    // Four exact sizes and the steps between 20 and 79 pixels (two octaves, eight steps).
    EXPECT_LE(renderer->Sprites().LoadCount(), engine::SpriteCache::kNewSizesAtOnce + 9);
    const int animated = renderer->Sprites().LoadCount();
    sprite.Object().transform.localScale = {3.3f, 3.3f, 1.0f};  // 66 pixels, held
    for (int frame = 0; frame < engine::SpriteCache::kSteadyFrames; ++frame) {
        Draw();
    }
    // Holding the size may add two pictures at most, which leaves room for a stepped one before
    // the exact one.
    EXPECT_LE(renderer->Sprites().LoadCount(), animated + 2);
    const int held = renderer->Sprites().LoadCount();
    // Width 66 with an unchanged count shows that the exact picture was already made during the
    // held frames.
    EXPECT_EQ(renderer->Sprites().Get("green", 66.0f, 66.0f).width, 66);
    EXPECT_EQ(renderer->Sprites().LoadCount(), held);
}

// The cache's age counts Draw calls, as the scene itself is not advanced here. The loop runs one
// frame past the number kept, after which the texture must be gone. Enabling the sprite again
// checks that a freed texture is made anew when needed.
TEST_F(RenderSpriteTest, UnusedTexturesAreFreedAfterAWhile) {
    SpriteRenderer& sprite = Sprite("green", {0.0f, 0.0f, 0.0f}, 0);
    Draw();
    sprite.SetEnabled(false);
    for (std::uint64_t i = 0; i <= engine::SpriteCache::kUnusedFramesKept; ++i) {
        Draw();
    }
    EXPECT_EQ(renderer->Sprites().TextureCount(), 0);
    sprite.SetEnabled(true);
    Draw();
    EXPECT_PIXEL(target, 100, 100, kGreen);
}

// Stands outside the fixture because the target is wider than the screen inside it. The view spans
// x 143 to 255, as 143 + 113 = 256 is the first column of the right bar, so the samples at 142,
// 143, 255 and 256 pin both edges to the pixel.
TEST(RenderLetterboxTest, TheBarsBesideAPortraitScreenStayBlack) {
    testing_assets::TempAssets assets;
    assets.Square("red", "#ff0000");
    SoftwareTarget target(400, 200);  // the screen is 113 × 200 at x 143
    ASSERT_TRUE(target.Valid());
    Scene scene;
    const Letterbox view = Letterbox::Fit(400, 200);
    // The scene's screen has the size of the fitted view, not of the whole target.
    Screen screen{view.width, view.height};
    scene.SetService<Screen>(&screen);
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.AddComponent<Camera>().orthographicSize = 5.0f;
    auto& big = scene.CreateObject("big").AddComponent<SpriteRenderer>("red");
    big.size = {100.0f, 100.0f};  // far larger than the screen
    Renderer renderer(target.Native(), assets.Root(), scene.Logger());
    renderer.Draw(scene, view);
    EXPECT_PIXEL(target, 200, 100, kRed);
    EXPECT_PIXEL(target, 143, 100, kRed);
    EXPECT_PIXEL(target, 255, 100, kRed);
    EXPECT_PIXEL(target, 142, 100, kBar);
    EXPECT_PIXEL(target, 10, 100, kBar);
    EXPECT_PIXEL(target, 256, 100, kBar);
    EXPECT_PIXEL(target, 390, 190, kBar);
}

}  // namespace

namespace {

// Each new Renderer stands for a program start: it has no pictures in memory, so what it reuses
// must come from the cache folder. The sprite covers x 60..140, red on the left and blue on the
// right.
TEST_F(RenderSpriteTest, ADiskCacheOfRasterisedSpritesDrawsTheSamePictureOnTheNextStart) {
    const std::filesystem::path cacheDir = assets.Root() / "cache";
    Sprite("halves", {0.0f, 0.0f, 0.0f}, 1, {4.0f, 4.0f});
    renderer->Sprites().UseDiskCache(cacheDir);
    Draw();
    EXPECT_EQ(renderer->Sprites().DiskHits(), 0) << "a first start rasterises";
    EXPECT_PIXEL(target, 70, 100, kRed);
    EXPECT_PIXEL(target, 130, 100, kBlue);
    // Without this wait the next renderer could look for the picture before it is written, and
    // would then count no hit.
    renderer->Sprites().FlushStores();  // stores are written on a thread of their own

    // The next start: a new renderer reads the picture and the sprite's size back.
    SoftwareTarget again{200, 200};
    Renderer next(again.Native(), assets.Root(), scene.Logger());
    // The comparison below is exact and includes the background, so both pictures need the same
    // clear colour.
    next.clearColor = renderer->clearColor;
    next.Sprites().UseDiskCache(cacheDir);
    next.Draw(scene, Letterbox::Full(200, 200));
    EXPECT_EQ(next.Sprites().DiskHits(), 1);
    for (int x = 0; x < 200; x += 7) {
        for (int y = 0; y < 200; y += 7) {
            ASSERT_EQ(again.PixelAt(x, y), target.PixelAt(x, y)) << x << "," << y;
        }
    }

    // Changed art is new content: rasterised afresh, not the old picture.
    assets.Square("halves", "#00ff00");
    Renderer changed(again.Native(), assets.Root(), scene.Logger());
    changed.Sprites().UseDiskCache(cacheDir);
    changed.Draw(scene, Letterbox::Full(200, 200));
    EXPECT_EQ(changed.Sprites().DiskHits(), 0);
    EXPECT_PIXEL(again, 70, 100, kGreen);
}

}  // namespace
