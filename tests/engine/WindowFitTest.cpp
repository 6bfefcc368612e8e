// Fitting the window into a display's usable area: the shape kept, the title bar and the rest of
// the window manager's frame left on the screen, and a floor below which text stays readable.
#include "engine/platform/WindowFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

using engine::FitWindow;
using engine::MinimumWindow;
using engine::RefitWindow;
using engine::WindowFrame;
using engine::WindowPlacement;

// The frame openbox puts round a window with its default theme.
constexpr WindowFrame kOpenbox{21, 1, 5, 1};

std::string TestName(std::string name) {
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

// The window and its frame (sides counted from nothing up) lie inside the usable area.
::testing::AssertionResult Inside(const WindowPlacement& window, const WindowFrame& frame,
                                  const WindowPlacement& usable) {
    const int left = std::max(frame.left, 0);
    const int right = std::max(frame.right, 0);
    const int top = std::max(frame.top, 0);
    const int bottom = std::max(frame.bottom, 0);
    if (window.x - left < usable.x || window.y - top < usable.y ||
        window.x + window.width + right > usable.x + usable.width ||
        window.y + window.height + bottom > usable.y + usable.height) {
        return ::testing::AssertionFailure()
               << window.width << "x" << window.height << " at " << window.x << "," << window.y
               << " with its frame leaves the area";
    }
    return ::testing::AssertionSuccess();
}

struct FitCase {
    const char* name;
    int requestedWidth;
    int requestedHeight;
    WindowPlacement usable;
    WindowFrame frame;
    WindowPlacement expected;
};

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, FitsKeepingTheShapeAndLeavingTheFrameOnTheScreen) {
    const FitCase& c = GetParam();
    const WindowPlacement fitted =
        FitWindow(c.requestedWidth, c.requestedHeight, c.usable, c.frame);
    EXPECT_EQ(fitted.width, c.expected.width);
    EXPECT_EQ(fitted.height, c.expected.height);
    EXPECT_EQ(fitted.x, c.expected.x);
    EXPECT_EQ(fitted.y, c.expected.y);
    EXPECT_TRUE(Inside(fitted, c.frame, c.usable));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFitTest,
    ::testing::Values(
        // Before the manager tells its frame, the title bar's allowance above the window.
        // A laptop with a 28-point panel on top: 740 - 32 = 708 points high, 9:16 kept.
        FitCase{"default on 1366x768", 540, 960, {0, 28, 1366, 740}, {}, {484, 60, 398, 708}},
        FitCase{
            "large request on 1366x768", 1080, 1920, {0, 28, 1366, 740}, {}, {484, 60, 398, 708}},
        // Fits as asked, centred below the title bar's room.
        FitCase{"default on full HD", 540, 960, {0, 0, 1920, 1080}, {}, {690, 76, 540, 960}},
        // A second monitor to the right keeps its own origin.
        FitCase{"on a second display", 540, 960, {1920, 0, 1920, 1080}, {}, {2610, 76, 540, 960}},
        // Too wide for a narrow portrait display: the width decides.
        FitCase{"landscape request", 1600, 900, {0, 0, 800, 1280}, {}, {0, 431, 800, 450}},
        // With the real frame: 768 - 21 - 5 = 742 points for the window, borders at the sides.
        FitCase{"openbox on 1024x768", 540, 960, {0, 0, 1024, 768}, kOpenbox, {303, 21, 417, 742}},
        FitCase{"openbox on full HD", 540, 960, {0, 0, 1920, 1080}, kOpenbox, {690, 68, 540, 960}},
        FitCase{"thick frame below a panel",
                540,
                960,
                {0, 28, 1366, 740},
                {40, 4, 4, 4},
                {487, 68, 391, 696}},
        // No manager, no frame: the whole height is the window's.
        FitCase{
            "no frame on 1024x768", 540, 960, {0, 0, 1024, 768}, {0, 0, 0, 0}, {296, 0, 432, 768}},
        FitCase{"negative sides count as none",
                540,
                960,
                {0, 0, 1920, 1080},
                {-5, -5, -5, -5},
                {690, 60, 540, 960}}),
    [](const auto& test) { return TestName(test.param.name); });

struct RefitCase {
    const char* name;
    WindowPlacement shown;
    WindowFrame frame;
    WindowPlacement usable;
    WindowPlacement expected;
};

class WindowRefitTest : public ::testing::TestWithParam<RefitCase> {};

TEST_P(WindowRefitTest, MovesOrShrinksAWindowWhoseFrameLeavesTheScreenAndLeavesTheRest) {
    const RefitCase& c = GetParam();
    const WindowPlacement refitted = RefitWindow(c.shown, c.frame, c.usable);
    EXPECT_EQ(refitted.width, c.expected.width);
    EXPECT_EQ(refitted.height, c.expected.height);
    EXPECT_EQ(refitted.x, c.expected.x);
    EXPECT_EQ(refitted.y, c.expected.y);
    EXPECT_TRUE(Inside(refitted, c.frame, c.usable));
    EXPECT_LE(refitted.width, c.shown.width) << "never grows";
    EXPECT_LE(refitted.height, c.shown.height) << "never grows";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WindowRefitTest,
    ::testing::Values(
        // Fitted below the 32-point allowance, then pushed down by openbox's taller frame: the
        // bottom row and the frame's lower border were 25 points off a 768-point screen.
        RefitCase{"pushed below the bottom is moved up",
                  {306, 52, 414, 736},
                  kOpenbox,
                  {0, 0, 1024, 768},
                  {305, 24, 414, 736}},
        RefitCase{"too tall for the frame is shrunk keeping its shape",
                  {306, 32, 414, 736},
                  {40, 2, 8, 2},
                  {0, 0, 1024, 768},
                  {309, 40, 405, 720}},
        RefitCase{"title bar above the screen",
                  {100, 10, 400, 700},
                  {21, 0, 0, 0},
                  {0, 0, 1024, 768},
                  {312, 44, 400, 700}},
        RefitCase{"off the right edge of a second display",
                  {2800, 100, 400, 600},
                  {20, 0, 0, 0},
                  {1920, 0, 1024, 768},
                  {2232, 94, 400, 600}},
        // Inside with its frame: left where the player or the manager put it.
        RefitCase{
            "inside stays", {306, 40, 414, 700}, kOpenbox, {0, 0, 1024, 768}, {306, 40, 414, 700}},
        RefitCase{"smaller frame than allowed for stays",
                  {484, 60, 398, 708},
                  {10, 0, 0, 0},
                  {0, 28, 1366, 740},
                  {484, 60, 398, 708}}),
    [](const auto& test) { return TestName(test.param.name); });

TEST(WindowMinimum, IsReadableUnlessTheDisplayItselfIsSmaller) {
    const WindowPlacement roomy = FitWindow(540, 960, {0, 0, 1920, 1080});
    EXPECT_EQ(MinimumWindow(roomy).width, engine::kMinWindowWidth);
    EXPECT_EQ(MinimumWindow(roomy).height, engine::kMinWindowHeight);
    // A 480-point-high screen cannot hold the floor: the window may not be forced past it.
    const WindowPlacement tiny = FitWindow(540, 960, {0, 0, 640, 480});
    EXPECT_EQ(tiny.height, 448);
    EXPECT_EQ(MinimumWindow(tiny).height, 448);
    EXPECT_EQ(MinimumWindow(tiny).width, tiny.width);
    // Refitted to openbox's frame on a laptop, the window keeps the readable floor.
    const WindowPlacement laptop =
        RefitWindow(FitWindow(540, 960, {0, 0, 1024, 768}), kOpenbox, {0, 0, 1024, 768});
    EXPECT_GE(laptop.height, engine::kMinWindowHeight);
    EXPECT_EQ(MinimumWindow(laptop).height, engine::kMinWindowHeight);
}

TEST(WindowFitEdges, ARequestAreaOrFrameOfNoRoomStillGivesAWindow) {
    const struct {
        int width;
        int height;
        WindowPlacement usable;
        WindowFrame frame;
    } cases[] = {
        {0, -5, {0, 0, 0, 0}, {}},
        {540, 960, {0, 0, 800, 30}, {40, 0, 10, 0}},
        {540, 960, {0, 0, 20, 600}, {20, 30, 0, 30}},
    };
    for (const auto& c : cases) {
        const WindowPlacement fitted = FitWindow(c.width, c.height, c.usable, c.frame);
        EXPECT_GE(fitted.width, 1);
        EXPECT_GE(fitted.height, 1);
        // The title bar keeps the room there is before the far border gets any.
        EXPECT_GE(fitted.y, c.usable.y + std::min(c.frame.top, std::max(c.usable.height - 1, 0)));
    }
}

}  // namespace
