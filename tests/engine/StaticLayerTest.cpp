// The static back of the world (sprites marked isStatic at the back of the draw order) is drawn
// from cached pictures: it must look as the sprites drawn one by one would, without seams between
// tiles, follow the camera, notice changes, and cost a few copies instead of one per tile.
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
#include <vector>

namespace {

using engine::Camera;
using engine::Color;
using engine::Letterbox;
using engine::Pixel;
using engine::Renderer;
using engine::Scene;
using engine::Screen;
using engine::SoftwareTarget;
using engine::SpriteRenderer;
using engine::Vec3;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

bool Near(Pixel a, Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Appended piece by piece: on "(" + std::to_string(...) GCC 12 at -O3 sees a copy that may
// overlap (-Wrestrict), a false positive.
std::string Describe(Pixel p) {
    std::string text = "(";
    text += std::to_string(p.r);
    text += ", ";
    text += std::to_string(p.g);
    text += ", ";
    text += std::to_string(p.b);
    text += ")";
    return text;
}

// A 200 × 200 screen over a checkerboard of red and blue one-unit tiles, side × side, centred on
// the origin, and a white sprite that moves in front of it.
class StaticLayerTest : public ::testing::Test {
protected:
    testing_assets::TempAssets assets;
    Scene scene;
    Screen screen{200, 200};
    SoftwareTarget target{200, 200};
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
    std::vector<SpriteRenderer*> tiles;
    SpriteRenderer* mover = nullptr;

    void SetUp() override {
        ASSERT_TRUE(target.Valid()) << target.Error();
        assets.Square("red", "#ff0000");
        assets.Square("blue", "#0000ff");
        assets.Square("white", "#ffffff");
        scene.SetService<Screen>(&screen);
        scene.Logger().SetEcho(false);
        auto& eye = scene.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.transform.localPosition = {0.0f, 0.0f, -10.0f};
        camera = &eye.AddComponent<Camera>();
        renderer = std::make_unique<Renderer>(target.Native(), assets.Root(), scene.Logger());
        renderer->clearColor = Color::Hex(0x000000);
    }

    void Board(int side) {
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                auto& tile = scene.CreateObject("tile");
                tile.transform.localPosition = {static_cast<float>(column - side / 2),
                                                static_cast<float>(side / 2 - row), 0.0f};
                auto& sprite = tile.AddComponent<SpriteRenderer>(
                    (row + column) % 2 == 0 ? "red" : "blue", -100);
                sprite.size = {1.0f, 1.0f};
                sprite.isStatic = true;
                tiles.push_back(&sprite);
            }
        }
        auto& object = scene.CreateObject("mover");
        mover = &object.AddComponent<SpriteRenderer>("white", 10);
        mover->size = {1.0f, 1.0f};
    }

    void Look(float x, float y, float orthographicSize) {
        camera->Object().transform.localPosition = {x, y, -10.0f};
        camera->orthographicSize = orthographicSize;
    }

    void Draw() { renderer->Draw(scene, Letterbox::Full(200, 200)); }

    // Pixels of the screen that are neither red nor blue (nor white where the mover is).
    int Seams() const {
        int seams = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Pixel p = target.PixelAt(x, y);
                if (!Near(p, kRed, 2) && !Near(p, kBlue, 2) && !Near(p, kWhite, 2)) {
                    ADD_FAILURE_AT(__FILE__, __LINE__)
                        << "at (" << x << ", " << y << "): " << Describe(p);
                    if (++seams > 3) {
                        return seams;
                    }
                }
            }
        }
        return seams;
    }
};

// Fractional pixels per unit and camera positions put tile edges part way through pixels.
TEST_F(StaticLayerTest, TilesMeetWithoutASeamWhereverTheCameraLooks) {
    struct Case {
        float x;
        float y;
        float orthographicSize;
    };
    Board(24);
    for (const Case& c : {Case{0.0f, 0.0f, 5.0f}, Case{0.37f, -0.61f, 4.9f},
                          Case{-2.13f, 1.77f, 3.3f}, Case{1.5f, 0.25f, 7.77f}}) {
        SCOPED_TRACE("camera at " + std::to_string(c.x) + ", " + std::to_string(c.y) + " seeing " +
                     std::to_string(c.orthographicSize));
        Look(c.x, c.y, c.orthographicSize);
        Draw();
        EXPECT_EQ(Seams(), 0);
    }
}

TEST_F(StaticLayerTest, ThePictureEdgeShowsNoSeamEither) {
    // Tiles around world x 51.2, where the second cached picture begins at 20 pixels per unit.
    for (int row = -6; row <= 6; ++row) {
        for (int column = 44; column <= 58; ++column) {
            auto& tile = scene.CreateObject("tile");
            tile.transform.localPosition = {static_cast<float>(column) + 0.3f,
                                            static_cast<float>(row), 0.0f};
            auto& sprite =
                tile.AddComponent<SpriteRenderer>((row + column) % 2 == 0 ? "red" : "blue", -100);
            sprite.size = {1.0f, 1.0f};
            sprite.isStatic = true;
        }
    }
    Look(51.2f, 0.0f, 5.0f);
    Draw();
    EXPECT_EQ(Seams(), 0);
    EXPECT_EQ(renderer->LastCounts().copies, 4);  // two pictures wide, two high
}

// The same picture as drawing every tile on its own, up to where a tile's edge falls between two
// pixels (the cached pictures round edges on the world's pixel grid, the screen on its own), and
// the mover in front of it.
TEST_F(StaticLayerTest, TheCachedBackLooksAsTheTilesDrawnOneByOne) {
    Board(24);
    Look(0.41f, -0.27f, 4.7f);
    mover->Object().transform.localPosition = {0.5f, 0.5f, 0.0f};
    Draw();
    SoftwareTarget direct(200, 200);
    Renderer oneByOne(direct.Native(), assets.Root(), scene.Logger());
    oneByOne.clearColor = renderer->clearColor;
    oneByOne.cacheStaticBack = false;
    oneByOne.Draw(scene, Letterbox::Full(200, 200));
    EXPECT_GT(oneByOne.LastCounts().copies, 100);
    EXPECT_LE(renderer->LastCounts().copies, 1 + 4);  // the mover and at most four pictures
    int differing = 0;
    int unmatched = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Pixel cached = target.PixelAt(x, y);
            if (Near(cached, direct.PixelAt(x, y), 1)) {
                continue;
            }
            ++differing;
            bool matched = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    matched = matched || Near(cached, direct.PixelAt(x + dx, y + dy), 1);
                }
            }
            unmatched += matched ? 0 : 1;
        }
    }
    EXPECT_EQ(unmatched, 0);
    // Only edges may move: at most a column and a row of pixels per tile on the screen.
    EXPECT_LT(differing, 200 * 10 * 2);
    // The mover (one unit at 21.3 pixels per unit) is in front.
    EXPECT_EQ(target.PixelAt(100 + 11, 100 - 11), kWhite);
}

// The mark is a hint: whatever changes on a static sprite shows at the next frame.
TEST_F(StaticLayerTest, AChangedStaticSpriteShowsAtTheNextFrame) {
    constexpr Pixel kClear{0, 0, 0, 255};
    struct Case {
        const char* what;
        void (*change)(SpriteRenderer&);
        int x;
        Pixel before;
        Pixel after;
    };
    const Case cases[] = {
        {"another sprite", [](SpriteRenderer& s) { s.sprite = "white"; }, 110, kRed, kWhite},
        {"a tint",
         [](SpriteRenderer& s) {
             s.sprite = "white";
             s.color = Color(0.0f, 0.0f, 1.0f);
         },
         110, kRed, kBlue},
        {"moved right", [](SpriteRenderer& s) { s.Object().transform.localPosition.x += 1.0f; },
         130, kClear, kRed},
        {"disabled", [](SpriteRenderer& s) { s.SetEnabled(false); }, 110, kRed, kClear},
    };
    Board(2);  // red at (-1, 1) and (0, 0), blue at (0, 1) and (-1, 0)
    mover->SetEnabled(false);
    Look(-0.5f, 0.5f, 5.0f);  // world (0, 0) at pixel (110, 110)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer& tile = *tiles[3];
        tile.sprite = "red";
        tile.color = Color();
        tile.SetEnabled(true);
        tile.Object().transform.localPosition = {0.0f, 0.0f, 0.0f};
        Draw();
        EXPECT_EQ(target.PixelAt(c.x, 110), c.before);
        c.change(tile);
        Draw();
        EXPECT_EQ(target.PixelAt(c.x, 110), c.after);
    }
}

// Only static sprites at the very back are cached: a moving sprite drawn behind a static one
// stays behind it, and the static one in front is drawn on its own.
TEST_F(StaticLayerTest, AMovingSpriteBehindAStaticOneStaysBehindIt) {
    Board(4);
    mover->sortingOrder = -200;  // behind every tile
    mover->Object().transform.localPosition = {0.0f, 0.0f, 0.0f};
    Look(0.0f, 0.0f, 5.0f);
    Draw();
    EXPECT_EQ(target.PixelAt(110, 90), kBlue);  // the tile at (0, 1), not the mover
    EXPECT_EQ(target.PixelAt(110, 110), kRed);
    EXPECT_EQ(renderer->LastCounts().copies, 17);
}

}  // namespace
