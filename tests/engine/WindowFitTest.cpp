// Fitting the window into a display's usable area: the shape kept, the title bar left on the
// screen, and a floor below which text stays readable.
#include "engine/platform/WindowFit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using engine::FitWindow;
using engine::MinimumWindow;
using engine::WindowPlacement;

struct FitCase {
    const char* name;
    int requestedWidth;
    int requestedHeight;
    WindowPlacement usable;
    WindowPlacement expected;
};

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, FitsKeepingTheShapeAndLeavingTheTitleBarOnTheScreen) {
    const FitCase& c = GetParam();
    const WindowPlacement fitted = FitWindow(c.requestedWidth, c.requestedHeight, c.usable);
    EXPECT_EQ(fitted.width, c.expected.width) << c.name;
    EXPECT_EQ(fitted.height, c.expected.height) << c.name;
    EXPECT_EQ(fitted.x, c.expected.x) << c.name;
    EXPECT_EQ(fitted.y, c.expected.y) << c.name;
    // Nothing of the window, nor the title bar's room above it, leaves the usable area.
    EXPECT_GE(fitted.x, c.usable.x) << c.name;
    EXPECT_LE(fitted.x + fitted.width, c.usable.x + c.usable.width) << c.name;
    EXPECT_GE(fitted.y - engine::kTitleBarAllowance, c.usable.y) << c.name;
    EXPECT_LE(fitted.y + fitted.height, c.usable.y + c.usable.height) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFitTest,
    ::testing::Values(
        // A laptop with a 28-point panel on top: 740 - 32 = 708 points high, 9:16 kept.
        FitCase{"default on 1366x768", 540, 960, {0, 28, 1366, 740}, {484, 60, 398, 708}},
        FitCase{"large request on 1366x768", 1080, 1920, {0, 28, 1366, 740}, {484, 60, 398, 708}},
        // Fits as asked, centred below the title bar's room.
        FitCase{"default on full HD", 540, 960, {0, 0, 1920, 1080}, {690, 76, 540, 960}},
        // A second monitor to the right keeps its own origin.
        FitCase{"on a second display", 540, 960, {1920, 0, 1920, 1080}, {2610, 76, 540, 960}},
        // Too wide for a narrow portrait display: the width decides.
        FitCase{"landscape request", 1600, 900, {0, 0, 800, 1280}, {0, 431, 800, 450}}),
    [](const auto& test) {
        std::string name = test.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(WindowMinimum, IsReadableUnlessTheDisplayItselfIsSmaller) {
    const WindowPlacement roomy = FitWindow(540, 960, {0, 0, 1920, 1080});
    EXPECT_EQ(MinimumWindow(roomy).width, engine::kMinWindowWidth);
    EXPECT_EQ(MinimumWindow(roomy).height, engine::kMinWindowHeight);
    // A 480-point-high screen cannot hold the floor: the window may not be forced past it.
    const WindowPlacement tiny = FitWindow(540, 960, {0, 0, 640, 480});
    EXPECT_EQ(tiny.height, 448);
    EXPECT_EQ(MinimumWindow(tiny).height, 448);
    EXPECT_EQ(MinimumWindow(tiny).width, tiny.width);
}

TEST(WindowFitEdges, ARequestOrAreaOfNoSizeStillGivesAWindow) {
    const WindowPlacement fitted = FitWindow(0, -5, {0, 0, 0, 0});
    EXPECT_GE(fitted.width, 1);
    EXPECT_GE(fitted.height, 1);
}

}  // namespace
