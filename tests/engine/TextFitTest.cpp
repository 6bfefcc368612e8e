// Where lines break, and text shrinking to fit its box: the size chosen is the largest that fits,
// never below the floor, and the lines the renderer reports are the ones it draws.
#include "engine/core/Engine.h"
#include "engine/render/LineBreaker.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "engine/TestAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Canvas;
using engine::Color;
using engine::LineBreaker;
using engine::Rect;
using engine::RectTransform;
using engine::Renderer;
using engine::Scene;
using engine::Screen;
using engine::SoftwareTarget;
using engine::Text;
using engine::TypesetText;
using engine::Vec2;

// Ten pixels a character (a UTF-8 character counts once).
int TenPerCharacter(std::string_view text) {
    int characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return 10 * characters;
}

TEST(LineBreakerTest, BreaksBetweenWordsAtNewlinesAndInsideWordsTooWideAlone) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        int width;
        Lines expected;
    };
    const std::vector<Case> cases{
        {"one two three", 130, {"one two three"}},
        {"one two three", 129, {"one two", "three"}},
        {"one two three", 70, {"one two", "three"}},
        {"one two three", 69, {"one", "two", "three"}},
        {"one   two", 30, {"one", "two"}},  // the spaces at a break go
        {"  one", 100, {"  one"}},          // others stay
        {"one two  ", 100, {"one two"}},
        {"one\ntwo three", 200, {"one", "two three"}},
        {"one\n\ntwo", 200, {"one", "", "two"}},
        {"one\n", 200, {"one", ""}},
        {"abcdefgh ij", 30, {"abc", "def", "gh", "ij"}},
        {"ab", 5, {"a", "b"}},  // at least one character a line
        {"\xC3\xA9t\xC3\xA9 d\xC3\xA9j\xC3\xA0",
         20,
         {"\xC3\xA9t", "\xC3\xA9", "d\xC3\xA9", "j\xC3\xA0"}},
        {"one two three", 0, {"one two three"}},
        {"", 50, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' in " + std::to_string(c.width));
        EXPECT_EQ(LineBreaker::Break(c.text, c.width, TenPerCharacter), c.expected);
    }
}

// A quarter-size screen, 270 × 480: a reference pixel is a quarter of a screen pixel.
class TextFitTest : public ::testing::Test {
protected:
    testing_assets::TempAssets assets;
    Scene scene;
    Screen screen{270, 480};
    SoftwareTarget target{270, 480};
    std::unique_ptr<Renderer> renderer;
    Canvas* canvas = nullptr;

    void SetUp() override {
        ASSERT_TRUE(target.Valid()) << target.Error();
        scene.SetService<Screen>(&screen);
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        canvas = &Canvas::Create(scene);
        renderer = std::make_unique<Renderer>(target.Native(), assets.Root(), scene.Logger());
        renderer->clearColor = Color::Hex(0x000000);
    }

    Text& Label(const std::string& value, Vec2 size, float fontSize, float minFontSize) {
        RectTransform& rect =
            RectTransform::Create(scene, "label", &canvas->Object(), {0.0f, 0.0f}, size);
        Text& text = rect.Object().AddComponent<Text>(value, fontSize);
        text.minFontSize = minFontSize;
        return text;
    }
    TypesetText Set(const Text& text) {
        renderer->Draw(scene, engine::Letterbox::Full(270, 480));
        return renderer->Typeset(text);
    }
    static Rect Area(const Text& text) { return text.Rect()->ScreenRect(); }
    // The block the lines make.
    static Rect Block(const TypesetText& typeset) {
        Rect block = typeset.lines.front();
        for (const Rect& line : typeset.lines) {
            block.min.x = std::min(block.min.x, line.min.x);
            block.min.y = std::min(block.min.y, line.min.y);
            block.max.x = std::max(block.max.x, line.max.x);
            block.max.y = std::max(block.max.y, line.max.y);
        }
        return block;
    }
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y &&
               inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
    }
};

constexpr const char* kTip = "Collect every rainbow glass to arm your sword, then strike.";

// The same text in boxes from roomy to cramped: it keeps its size while it fits, shrinks just as
// far as it must, and stops at the floor.
TEST_F(TextFitTest, ShrinksToTheLargestSizeThatFitsButNotBelowTheFloor) {
    struct Case {
        Vec2 box;  // reference pixels
        bool shrinks;
        bool fits;
    };
    const std::vector<Case> cases{
        {{1000.0f, 800.0f}, false, true},
        {{1000.0f, 120.0f}, true, true},
        {{600.0f, 200.0f}, true, true},
        {{400.0f, 60.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box.x) + " x " + std::to_string(c.box.y));
        Text& text = Label(kTip, c.box, 80.0f, 32.0f);  // 20 pixels, floor 8
        const TypesetText typeset = Set(text);
        ASSERT_FALSE(typeset.lines.empty());
        EXPECT_EQ(typeset.fits, c.fits);
        if (!c.shrinks) {
            EXPECT_EQ(typeset.pixelSize, 20);
        } else if (c.fits) {
            EXPECT_LT(typeset.pixelSize, 20);
            EXPECT_GT(typeset.pixelSize, 8);
            // One pixel larger would not have fitted: the same text at that size, not shrinking.
            Text& larger = Label(kTip, c.box, static_cast<float>(typeset.pixelSize + 1) * 4.0f, 0);
            const TypesetText over = Set(larger);
            EXPECT_FALSE(Inside(Block(over), Area(larger)));
            larger.Object().SetActive(false);
        } else {
            EXPECT_EQ(typeset.pixelSize, 8) << "the floor";
        }
        if (c.fits) {
            for (const Rect& line : typeset.lines) {
                EXPECT_TRUE(Inside(line, Area(text)));
            }
        } else {
            EXPECT_FALSE(Inside(Block(typeset), Area(text)));
        }
        text.Object().SetActive(false);
    }
    EXPECT_EQ(scene.Logger().CountContaining("does not fit"), 1) << "the overflow is named";
}

TEST_F(TextFitTest, WithoutAFloorOrWithOneAboveTheSizeTheTextKeepsItsSize) {
    for (const float floor : {0.0f, 80.0f, 120.0f}) {
        SCOPED_TRACE(floor);
        Text& text = Label(kTip, {400.0f, 60.0f}, 80.0f, floor);
        const TypesetText typeset = Set(text);
        EXPECT_EQ(typeset.pixelSize, 20);
        EXPECT_TRUE(typeset.fits) << "nothing was asked of it";
        text.Object().SetActive(false);
    }
    EXPECT_EQ(scene.Logger().CountContaining("does not fit"), 0);
}

// A box whose edges fall between pixels: snapping the letters to whole pixels keeps them inside,
// whatever the alignment.
TEST_F(TextFitTest, LettersOnWholePixelsStayInsideABoxWithFractionalEdges) {
    using engine::HorizontalAlign;
    using engine::VerticalAlign;
    for (const auto across :
         {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right}) {
        for (const auto down : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(across)) + " " +
                         std::to_string(static_cast<int>(down)));
            // 250.5 × 50.5 pixels with every edge a quarter pixel off the grid.
            RectTransform& rect = RectTransform::Create(scene, "box", &canvas->Object(),
                                                        {2.0f, 2.0f}, {1002.0f, 202.0f});
            Text& text = rect.Object().AddComponent<Text>("Hi there", 80.0f);
            text.horizontalAlign = across;
            text.verticalAlign = down;
            const TypesetText typeset = Set(text);
            ASSERT_EQ(typeset.lines.size(), 1u);
            EXPECT_TRUE(Inside(typeset.lines.front(), Area(text)))
                << typeset.lines.front().min.x << ", " << typeset.lines.front().min.y << " in "
                << Area(text).min.x << ", " << Area(text).min.y;
            rect.Object().SetActive(false);
        }
    }
}

// Every pixel the renderer paints for the text lies in a line it reports, and every line has
// paint in it: the reported lines are the drawn ones, for each alignment.
TEST_F(TextFitTest, TheReportedLinesAreWhereTheLettersAreDrawn) {
    for (const auto align : {engine::HorizontalAlign::Left, engine::HorizontalAlign::Center,
                             engine::HorizontalAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        Text& text = Label(kTip, {700.0f, 400.0f}, 80.0f, 24.0f);
        text.horizontalAlign = align;
        const TypesetText typeset = Set(text);
        ASSERT_GE(typeset.lines.size(), 2u);
        std::vector<int> painted(typeset.lines.size(), 0);
        int stray = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 270; ++x) {
                if (target.PixelAt(x, y).r < 40) {
                    continue;
                }
                // The pixel's centre, in screen pixels from the bottom left.
                const Vec2 at{static_cast<float>(x) + 0.5f, 480.0f - static_cast<float>(y) - 0.5f};
                bool found = false;
                for (std::size_t i = 0; i < typeset.lines.size(); ++i) {
                    if (typeset.lines[i].Contains(at)) {
                        ++painted[i];
                        found = true;
                        break;
                    }
                }
                stray += found ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0);
        for (std::size_t i = 0; i < painted.size(); ++i) {
            EXPECT_GT(painted[i], 20) << "line " << i;
        }
        text.Object().SetActive(false);
    }
}

}  // namespace
