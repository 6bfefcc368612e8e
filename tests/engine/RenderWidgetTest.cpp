/*
 * Draws canvases of images and labels through a Renderer into a SoftwareTarget and checks single
 * pixels, or counts pixels of a colour where letter shapes make exact positions unsuitable. The
 * fixture makes a scene with one canvas and no camera; Box and Label hang widgets on that canvas
 * or on a given parent, Draw renders the scene as it stands, and the target is read back.
 * Positions and sizes are given in reference pixels, four to a screen pixel, while samples are in
 * screen pixels with y counted downwards. The last tests also check how the text cache counts and
 * how a missing font is reported.
 */
#include "engine/core/Engine.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "engine/TestAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using engine::Canvas;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Letterbox;
using engine::Pixel;
using engine::RectTransform;
using engine::Renderer;
using engine::Scene;
using engine::Screen;
using engine::SoftwareTarget;
using engine::Text;
using engine::TextEffect;
using engine::Vec2;

// The value of clearColor 0x102030, set in SetUp. Some tests compare it exactly, so the two must
// stay equal.
constexpr Pixel kBackground{16, 32, 48, 255};

bool Near(Pixel a, Pixel b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// A quarter-size screen, 270 × 480: a reference pixel is a quarter of a screen pixel, and the
// reference point (x, y) from the canvas centre is picture pixel (135 + x/4, 240 - y/4).
class RenderWidgetTest : public ::testing::Test {
protected:
    testing_assets::TempAssets assets;
    Scene scene;
    Screen screen{270, 480};
    SoftwareTarget target{270, 480};
    // Declared after the assets, scene and target it is built from, so it is destroyed before
    // them.
    std::unique_ptr<Renderer> renderer;
    // Points at the canvas that SetUp creates in the scene; the fixture does not delete it.
    Canvas* canvas = nullptr;

    void SetUp() override {
        ASSERT_TRUE(target.Valid()) << target.Error();
        scene.SetService<Screen>(&screen);
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        canvas = &Canvas::Create(scene);
        renderer = std::make_unique<Renderer>(target.Native(), assets.Root(), scene.Logger());
        renderer->clearColor = Color::Hex(0x102030);
    }

    // Without a parent the widget hangs on the fixture's canvas. With one, the position counts
    // from that parent, so nested boxes move with it.
    Image& Box(const std::string& name, Vec2 at, Vec2 size, Color color,
               GameObject* parent = nullptr) {
        RectTransform& rect = RectTransform::Create(
            scene, name, parent != nullptr ? parent : &canvas->Object(), at, size);
        auto& image = rect.Object().AddComponent<Image>();
        image.color = color;
        return image;
    }
    // The text doubles as the object's name. The font size is in reference pixels as well: 160 is
    // 40 pixels on this screen.
    Text& Label(const std::string& value, Vec2 at, Vec2 size, float fontSize) {
        RectTransform& rect = RectTransform::Create(scene, value, &canvas->Object(), at, size);
        return rect.Object().AddComponent<Text>(value, fontSize);
    }

    void Draw() { renderer->Draw(scene, Letterbox::Full(270, 480)); }

    // How many pixels of the rectangle [x0, x1) × [y0, y1) are close to colour.
    int Count(int x0, int y0, int x1, int y1, Pixel colour, int tolerance = 40) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += Near(target.PixelAt(x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return count;
    }
};

// The rectangle covers x 85..185 and y 215..265. The samples lie one pixel inside its corner and
// two pixels outside its left and top edges, so an error of a few pixels in place or size shows.
TEST_F(RenderWidgetTest, AnImageWithoutASpriteFillsItsRectangleWithItsColour) {
    Box("red", {0.0f, 0.0f}, {400.0f, 200.0f}, Color(1.0f, 0.0f, 0.0f));  // 100 × 50 pixels
    Draw();
    EXPECT_EQ(target.PixelAt(135, 240), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target.PixelAt(86, 216), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target.PixelAt(83, 240), kBackground);
    EXPECT_EQ(target.PixelAt(135, 213), kBackground);
}

// The panel covers x 35..235, the first child 85..185 and the second 135..235. Pixel 60 sees the
// panel alone, 95 the first child over it, and 145 lies in all three, where the later sibling must
// win.
TEST_F(RenderWidgetTest, ChildrenDrawOverParentsAndLaterSiblingsOverEarlierOnes) {
    Image& panel = Box("panel", {0.0f, 0.0f}, {800.0f, 800.0f}, Color(1.0f, 0.0f, 0.0f));
    Box("first", {0.0f, 0.0f}, {400.0f, 400.0f}, Color(0.0f, 1.0f, 0.0f), &panel.Object());
    Box("second", {200.0f, 0.0f}, {400.0f, 400.0f}, Color(0.0f, 0.0f, 1.0f), &panel.Object());
    Draw();
    EXPECT_EQ(target.PixelAt(135 - 75, 240), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target.PixelAt(135 - 40, 240), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(target.PixelAt(135 + 10, 240), (Pixel{0, 0, 255, 255}));
}

TEST_F(RenderWidgetTest, HiddenAndInactiveWidgetsAndTheirChildrenAreNotDrawn) {
    Image& hidden = Box("hidden", {-300.0f, 0.0f}, {200.0f, 200.0f}, Color(1.0f, 0.0f, 0.0f));
    Image& inactive = Box("inactive", {300.0f, 0.0f}, {200.0f, 200.0f}, Color(1.0f, 0.0f, 0.0f));
    // The child is itself enabled and active, so its parent's state alone must keep it from being
    // drawn.
    Box("child", {0.0f, 0.0f}, {100.0f, 100.0f}, Color(0.0f, 1.0f, 0.0f), &inactive.Object());
    hidden.SetEnabled(false);
    inactive.Object().SetActive(false);
    Draw();
    EXPECT_EQ(target.PixelAt(135 - 75, 240), kBackground);
    EXPECT_EQ(target.PixelAt(135 + 75, 240), kBackground);
}

// At first the half-transparent blue lies over the opaque red and mixes to about (127, 0, 128).
// With order -1 the second canvas is drawn first and the red covers it completely, so that pixel
// is compared exactly.
TEST_F(RenderWidgetTest, CanvasesDrawBySortingOrderAndTheAlphaBlends) {
    Box("under", {0.0f, 0.0f}, {400.0f, 400.0f}, Color(1.0f, 0.0f, 0.0f));
    Canvas& over = Canvas::Create(scene, "Over");
    Image& veil =
        Box("veil", {0.0f, 0.0f}, {400.0f, 400.0f}, Color(0.0f, 0.0f, 1.0f, 0.5f), &over.Object());
    Draw();
    EXPECT_TRUE(Near(target.PixelAt(135, 240), (Pixel{127, 0, 128, 255})));
    over.sortingOrder = -1;
    Draw();
    EXPECT_EQ(target.PixelAt(135, 240), (Pixel{255, 0, 0, 255}));
    (void)veil;
}

TEST_F(RenderWidgetTest, ASlicedSpriteKeepsItsBorderWhenStretched) {
    // A red frame 32 units wide around a white middle.
    assets.Svg("frame",
               "<rect x='0' y='0' width='256' height='256' fill='#ff0000'/>"
               "<rect x='32' y='32' width='192' height='192' fill='#ffffff'/>");
    // A plain Color() leaves the picture's own colours as they are.
    Image& stretched = Box("stretched", {0.0f, 300.0f}, {1000.0f, 200.0f}, Color());
    stretched.sprite = "frame";
    Image& sliced = Box("sliced", {0.0f, -300.0f}, {1000.0f, 200.0f}, Color());
    sliced.sprite = "frame";
    sliced.sliceBorder = 32.0f;
    Draw();
    // 250 × 50 pixels from x 10; the sliced border is 8 pixels, the stretched one 31 across.
    const int stretchedRow = 240 - 75;
    const int slicedRow = 240 + 75;
    EXPECT_TRUE(Near(target.PixelAt(12, slicedRow), (Pixel{255, 0, 0, 255}), 10));
    EXPECT_TRUE(Near(target.PixelAt(25, slicedRow), (Pixel{255, 255, 255, 255}), 10));
    EXPECT_TRUE(Near(target.PixelAt(25, stretchedRow), (Pixel{255, 0, 0, 255}), 10));
    EXPECT_TRUE(Near(target.PixelAt(135, stretchedRow), (Pixel{255, 255, 255, 255}), 10));
    // Row 293 lies in the sliced top border, which spans y 290..298, so the border is checked
    // downwards as well as across.
    EXPECT_TRUE(Near(target.PixelAt(135, slicedRow - 22), (Pixel{255, 0, 0, 255}), 10));
}

// One widget is a plain colour and the other a picture, turned opposite ways, so both kinds of
// drawing are checked for the direction of the turn.
TEST_F(RenderWidgetTest, TurnedWidgetsTurnAboutTheirPivot) {
    // A bar 100 × 10 pixels pointing right from the centre, turned a quarter counter-clockwise.
    Image& bar = Box("bar", {0.0f, 0.0f}, {400.0f, 40.0f}, Color(1.0f, 0.0f, 0.0f));
    bar.Rect()->pivot = {0.0f, 0.5f};
    // Set again after the pivot, so that the given position is where the new pivot, the middle of
    // the left edge, comes to lie.
    bar.Rect()->SetAnchoredPosition({0.0f, 0.0f});
    bar.Object().transform.localRotationZ = 90.0f;
    assets.Square("green", "#00ff00");
    Image& picture = Box("picture", {-200.0f, -400.0f}, {400.0f, 40.0f}, Color());
    picture.sprite = "green";
    picture.Rect()->pivot = {0.0f, 0.5f};
    picture.Rect()->SetAnchoredPosition({-200.0f, -400.0f});
    picture.Object().transform.localRotationZ = -90.0f;
    Draw();
    EXPECT_TRUE(Near(target.PixelAt(135, 200), (Pixel{255, 0, 0, 255})));  // up from the centre
    // The unturned bar would cover this point, as it would reach from x 135 to 235.
    EXPECT_EQ(target.PixelAt(180, 240), kBackground);
    // The pivot lies at (135 - 50, 240 + 100) = (85, 340), and the turned picture hangs from there
    // down to y 440.
    EXPECT_TRUE(Near(target.PixelAt(85, 380), (Pixel{0, 255, 0, 255})));  // down from its pivot
    EXPECT_EQ(target.PixelAt(130, 340), kBackground);
}

// The turned panel covers x 110..160 and y 140..340, so row 144 lies in the 8-pixel border at its
// upper end. Pixel 40 would be covered only if the panel still lay flat, from x 35 to 235.
TEST_F(RenderWidgetTest, ATurnedSlicedPanelKeepsItsBorder) {
    assets.Svg("frame",
               "<rect x='0' y='0' width='256' height='256' fill='#ff0000'/>"
               "<rect x='32' y='32' width='192' height='192' fill='#ffffff'/>");
    Image& panel = Box("panel", {0.0f, 0.0f}, {800.0f, 200.0f}, Color());  // 200 × 50 pixels
    panel.sprite = "frame";
    panel.sliceBorder = 32.0f;
    panel.Object().transform.localRotationZ = 90.0f;  // now 50 wide, 200 high
    Draw();
    EXPECT_TRUE(Near(target.PixelAt(135, 144), (Pixel{255, 0, 0, 255}), 10));
    EXPECT_TRUE(Near(target.PixelAt(135, 240), (Pixel{255, 255, 255, 255}), 10));
    EXPECT_EQ(target.PixelAt(40, 240), kBackground);
}

// Changes an image and a label through their shared Tintable interface, then checks that the
// values arrive in the widgets' own fields and in the picture.
TEST_F(RenderWidgetTest, AnAnimatorFadesImagesAndTextAndSwapsPictures) {
    assets.Square("green", "#00ff00");
    Image& image = Box("image", {0.0f, 0.0f}, {400.0f, 400.0f}, Color());
    image.sprite = "white";
    Text& text = Label("Hi", {0.0f, 0.0f}, {400.0f, 400.0f}, 80.0f);
    std::vector<engine::Tintable*> tintables;
    for (GameObject* object : {&image.Object(), &text.Object()}) {
        for (engine::Tintable* t : object->GetComponents<engine::Tintable>()) {
            tintables.push_back(t);
        }
    }
    // Must be fatal, because the lines below index both entries. The image comes first, as its
    // object is visited first.
    ASSERT_EQ(tintables.size(), 2u);
    tintables[0]->SetSpriteFrame("green");
    tintables[1]->SetSpriteFrame("ignored");  // a label has no picture
    for (engine::Tintable* t : tintables) {
        t->SetAlpha(0.25f);
    }
    EXPECT_EQ(image.sprite, "green");
    EXPECT_EQ(tintables[1]->SpriteFrame(), "");
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    EXPECT_FLOAT_EQ(text.color.a, 0.25f);
    EXPECT_FLOAT_EQ(text.Alpha(), 0.25f);
    Draw();
    // A quarter of green over the background: 0.75 × 16 = 12, 0.75 × 32 + 0.25 × 255 = 87.75 and
    // 0.75 × 48 = 36. The sample lies inside the image but well to the left of the centred
    // letters.
    EXPECT_TRUE(Near(target.PixelAt(100, 240), (Pixel{12, 88, 36, 255})));
}

TEST_F(RenderWidgetTest, APreservedAspectPictureIsFittedAndCentred) {
    assets.Square("wide", "#00ff00", 512, 256);
    Image& image = Box("wide", {0.0f, 0.0f}, {400.0f, 400.0f}, Color());
    image.sprite = "wide";
    image.preserveAspect = true;
    Draw();
    // 100 × 50 pixels in the middle of a 100 × 100 square.
    EXPECT_TRUE(Near(target.PixelAt(135, 240), (Pixel{0, 255, 0, 255})));
    // Row 200 lies inside the widget's rectangle, y 190..290, but above the fitted picture, which
    // starts at y 215. A picture stretched to the rectangle would be green here.
    EXPECT_EQ(target.PixelAt(135, 200), kBackground);
}

// The rectangle covers x 35..235 and y 210..270. The minimum of 300 is loose on purpose, since the
// exact number depends on the shapes of the letters; the bands above and below must hold no text
// at all.
TEST_F(RenderWidgetTest, TextIsDrawnInItsColourInsideItsRectangle) {
    Text& text = Label("HHHH", {0.0f, 0.0f}, {800.0f, 240.0f}, 160.0f);  // 200 × 60 pixels
    text.color = Color(0.0f, 1.0f, 0.0f);
    Draw();
    const int inside = Count(35, 210, 235, 270, {0, 255, 0, 255});
    EXPECT_GT(inside, 300);
    EXPECT_EQ(Count(0, 0, 270, 200, {0, 255, 0, 255}), 0);
    EXPECT_EQ(Count(0, 280, 270, 480, {0, 255, 0, 255}), 0);
}

// Both labels span x 10..260, the first about row 165 and the second about row 315. Letters must
// appear within 50 pixels of the chosen edge, and the rest of the row beyond a small gap must stay
// empty.
TEST_F(RenderWidgetTest, TextAlignsLeftAndRight) {
    Text& left = Label("II", {0.0f, 300.0f}, {1000.0f, 200.0f}, 160.0f);
    left.horizontalAlign = engine::HorizontalAlign::Left;
    Text& right = Label("II", {0.0f, -300.0f}, {1000.0f, 200.0f}, 160.0f);
    right.horizontalAlign = engine::HorizontalAlign::Right;
    Draw();
    const Pixel white{255, 255, 255, 255};
    EXPECT_GT(Count(10, 140, 60, 190, white), 0);
    EXPECT_EQ(Count(80, 140, 260, 190, white), 0);
    EXPECT_GT(Count(210, 290, 260, 340, white), 0);
    EXPECT_EQ(Count(10, 290, 190, 340, white), 0);
}

TEST_F(RenderWidgetTest, MarginsMoveAlignedTextAwayFromTheEdges) {
    // 1000 reference pixels wide = 250 screen pixels, from x 10 to 260.
    Text& left = Label("II", {0.0f, 300.0f}, {1000.0f, 200.0f}, 160.0f);
    left.horizontalAlign = engine::HorizontalAlign::Left;
    left.marginLeft = 400.0f;  // the area starts 100 pixels in, at x 110
    Text& centred = Label("II", {0.0f, -300.0f}, {1000.0f, 200.0f}, 160.0f);
    centred.marginLeft = 600.0f;  // the area is x 160 to 260, centred on 210
    Draw();
    const Pixel white{255, 255, 255, 255};
    EXPECT_EQ(Count(0, 140, 108, 190, white), 0);
    EXPECT_GT(Count(110, 140, 160, 190, white), 0);
    // Without the margin the text would be centred on x 135, inside this strip, so the strip must
    // be empty.
    EXPECT_EQ(Count(0, 290, 180, 340, white), 0);
    EXPECT_GT(Count(190, 290, 230, 340, white), 0);
}

// Yellow letters with a magenta outline keep the two easy to tell apart when counting. The plain
// label on the left shows that no effect colour appears unless the effect is chosen.
TEST_F(RenderWidgetTest, AnOutlineDrawsTheEffectColourAroundTheLetters) {
    Text& plain = Label("O", {-250.0f, 0.0f}, {400.0f, 400.0f}, 240.0f);
    plain.color = Color(1.0f, 1.0f, 0.0f);
    Text& outlined = Label("O", {250.0f, 0.0f}, {400.0f, 400.0f}, 240.0f);
    outlined.color = Color(1.0f, 1.0f, 0.0f);
    outlined.effect = TextEffect::Outline;
    outlined.effectColor = Color(1.0f, 0.0f, 1.0f);
    outlined.effectSize = 12.0f;
    Draw();
    const Pixel magenta{255, 0, 255, 255};
    EXPECT_EQ(Count(10, 180, 135, 300, magenta), 0);
    EXPECT_GT(Count(135, 180, 260, 300, magenta), 50);
    EXPECT_GT(Count(135, 180, 260, 300, {255, 255, 0, 255}), 50);
    // The outline lies evenly around the letter (its centre is at x 197.5, y 240).
    const int left = Count(135, 180, 198, 300, magenta);
    const int right = Count(198, 180, 260, 300, magenta);
    const int above = Count(135, 180, 260, 240, magenta);
    const int below = Count(135, 240, 260, 300, magenta);
    // An O is nearly symmetrical, so an even outline gives similar counts on opposite sides. A
    // difference of up to an eighth of the sum is allowed for the letter's shape; an outline
    // shifted to one side would exceed it.
    EXPECT_NEAR(left, right, (left + right) / 8);
    EXPECT_NEAR(above, below, (above + below) / 8);
}

TEST_F(RenderWidgetTest, AWrappedOutlineBreaksItsLinesWhereTheLettersBreak) {
    // Over a sweep of widths some line only just fits: its outline, 2 × outline wider, must still
    // break there, so every outline pixel lies next to a letter.
    const Pixel white{255, 255, 255, 255};
    const Pixel red{255, 0, 0, 255};
    // Tries 88 widths, from 75 to 249 screen pixels in steps of 2. Each gets a scene and a
    // renderer of its own, so no text from an earlier width is left in the picture.
    for (float width = 300.0f; width <= 1000.0f; width += 8.0f) {
        Scene fresh;
        fresh.SetService<Screen>(&screen);
        fresh.Logger().SetEcho(false);
        Canvas& board = Canvas::Create(fresh);
        Text& text =
            RectTransform::Create(fresh, "words", &board.Object(), {0.0f, 0.0f}, {width, 1600.0f})
                .Object()
                .AddComponent<Text>("Enemies spit: three hits and the run is lost.", 64.0f);
        text.bold = true;
        text.horizontalAlign = engine::HorizontalAlign::Left;
        text.effect = TextEffect::Outline;
        text.effectColor = engine::Color(1.0f, 0.0f, 0.0f);
        text.effectSize = 8.0f;  // 2 pixels
        Renderer pictures(target.Native(), assets.Root(), fresh.Logger());
        pictures.clearColor = Color::Hex(0x102030);
        pictures.Draw(fresh, Letterbox::Full(270, 480));
        int stray = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 270; ++x) {
                // Looks at outline pixels only. An outline 2 pixels wide has a letter within the 4
                // pixels searched each way, whereas a word broken onto another line would leave
                // its outline far from white.
                if (!Near(target.PixelAt(x, y), red, 60)) {
                    continue;
                }
                bool nearLetter = false;
                for (int dy = -4; dy <= 4 && !nearLetter; ++dy) {
                    for (int dx = -4; dx <= 4 && !nearLetter; ++dx) {
                        nearLetter = Near(target.PixelAt(x + dx, y + dy), white, 90);
                    }
                }
                stray += nearLetter ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0) << "width " << width;
    }
}

// The second Draw must reuse the first entry. A changed string adds one, while the old entry is
// still counted right after the change. Recolouring adds none, so a label can fade without being
// rasterised again.
TEST_F(RenderWidgetTest, ManyTextsShareTheCacheUntilTheyChange) {
    Text& text = Label("Timer: 60", {0.0f, 0.0f}, {800.0f, 200.0f}, 80.0f);
    Draw();
    Draw();
    EXPECT_EQ(renderer->Texts().TextCount(), 1);
    text.text = "Timer: 59";
    Draw();
    EXPECT_EQ(renderer->Texts().TextCount(), 2);
    text.color = Color(1.0f, 0.0f, 0.0f);  // colour is applied when drawing
    Draw();
    EXPECT_EQ(renderer->Texts().TextCount(), 2);
}

// The second string is new to the cache, so it needs the font again. The message must still appear
// once, which shows that it is reported per font and not per text.
TEST_F(RenderWidgetTest, AMissingFontIsReportedOnceAndDrawsNoText) {
    Text& text = Label("Hi", {0.0f, 0.0f}, {800.0f, 200.0f}, 80.0f);
    text.font = "NoSuchFont.ttf";
    Draw();
    text.text = "Hello";
    Draw();
    EXPECT_EQ(scene.Logger().CountContaining("NoSuchFont.ttf' cannot be opened"), 1);
    // Counts over the whole picture, so text drawn in some replacement font would be noticed too.
    EXPECT_EQ(Count(0, 0, 270, 480, {255, 255, 255, 255}), 0);
}

}  // namespace
