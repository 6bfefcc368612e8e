// Pictures of the real scene 0: the start menu as the game binary saves it with --screenshot, and
// the level after start drawn in-process by the software renderer. Set GLIMMERFIELD_SCREENSHOT_DIR
// to keep the pictures for a look.
#include "support/SceneZeroFixture.h"

#include "engine/core/Letterbox.h"
#include "engine/render/Pixel.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "game/actors/Player.h"
#include "game/controls/CameraFollow.h"
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Where a picture goes: the kept-pictures folder when one is named, else the test's own folder.
std::string PicturePath(const std::string& folder, const std::string& name) {
    if (const char* keep = std::getenv("GLIMMERFIELD_SCREENSHOT_DIR")) {
        fs::create_directories(keep);
        return (fs::path(keep) / name).string();
    }
    return (fs::path(folder) / name).string();
}

// Runs the game binary with arguments, its output thrown away; returns its exit code.
int RunGame(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), GLIMMERFIELD_BINARY);
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A picture shows a scene when it holds many colours and no colour covers nearly all of it.
void ExpectNotBlank(const engine::SoftwareTarget& picture) {
    std::set<std::uint32_t> colours;
    int black = 0;
    for (int y = 0; y < picture.Height(); y += 3) {
        for (int x = 0; x < picture.Width(); x += 3) {
            const engine::Pixel p = picture.PixelAt(x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
            black += (p.r < 8 && p.g < 8 && p.b < 8) ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 200u);
    const int samples = ((picture.Width() + 2) / 3) * ((picture.Height() + 2) / 3);
    EXPECT_LT(black, samples / 10);
}

// The bounding box of the pixels that differ between two pictures of the same size.
struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    int count = 0;
};

Box Difference(const engine::SoftwareTarget& a, const engine::SoftwareTarget& b) {
    Box box;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const engine::Pixel p = a.PixelAt(x, y);
            const engine::Pixel q = b.PixelAt(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
    }
    return box;
}

class SceneZeroScreenshotTest : public scene_test::SceneZeroFixture {};

TEST_F(SceneZeroScreenshotTest, TheGameSavesAPictureOfItsStartMenu) {
    const std::string path = PicturePath(folder.Path(), "start-menu.png");
    ASSERT_EQ(RunGame({"--frames", "5", "--screenshot", path, "--prefs", folder.Path("game.json"),
                       "--seed", "11"}),
              0);
    const auto picture = engine::SoftwareTarget::Load(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    ExpectNotBlank(*picture);
}

TEST_F(SceneZeroScreenshotTest, AfterStartTheHeroStandsAtTheScreenCentre) {
    Load(11);
    host.Step(2);
    Tap(Named("StartButton"));
    host.Step(60);
    ASSERT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted);
    ASSERT_TRUE(Scene().FindObjectOfType<game::CameraFollow>()->fixedCamera);

    const auto withHero = Render(PicturePath(folder.Path(), "level-after-start.png"));
    ExpectNotBlank(*withHero);
    engine::GameObject& hero = Scene().FindObjectOfType<game::Player>()->Object();
    hero.SetActive(false);
    const auto withoutHero = Render("");
    hero.SetActive(true);

    // The hero's pixels: a figure of about one field around the centre column, standing on the
    // centre row (its feet at the camera's centre, its head above).
    const Box box = Difference(*withHero, *withoutHero);
    ASSERT_GT(box.count, 2000);
    const int w = withHero->Width();
    const int h = withHero->Height();
    EXPECT_NEAR((box.left + box.right) / 2, w / 2, 24);
    EXPECT_LT(box.right - box.left, w / 4);
    EXPECT_LT(box.top, h / 2);
    EXPECT_GT(box.bottom, h / 2);
    EXPECT_LT(box.bottom - box.top, h / 6);
}

// The meadow drawn from its cached pictures looks as its fields drawn one by one. The tolerance:
// a pixel may differ by at most 2 in each channel, or else must match one of its eight
// neighbours that closely (a field's edge rounded to the other side of a pixel boundary), and at
// most 1 % of the pixels may differ at all.
TEST_F(SceneZeroScreenshotTest, TheCachedMeadowLooksAsItsFieldsDrawnOneByOne) {
    Load(11);
    host.Step(2);
    Tap(Named("StartButton"));
    host.Step(60);
    const game::GameManager* manager = game::GameManager::Of(Scene());
    ASSERT_TRUE(manager != nullptr && manager->Run().gameStarted);
    const engine::Screen& screen = host.GetScreen();
    const engine::Letterbox view = engine::Letterbox::Full(screen.width, screen.height);
    engine::SoftwareTarget cached(screen.width, screen.height);
    engine::Renderer layered(cached.Native(), GLIMMERFIELD_ASSET_DIR, Scene().Logger());
    layered.Draw(Scene(), view);
    engine::SoftwareTarget direct(screen.width, screen.height);
    engine::Renderer oneByOne(direct.Native(), GLIMMERFIELD_ASSET_DIR, Scene().Logger());
    oneByOne.cacheStaticBack = false;
    oneByOne.Draw(Scene(), view);
    ASSERT_GT(oneByOne.LastCounts().copies, layered.LastCounts().copies + 50)
        << "the fields are drawn from a few pictures";

    auto near = [](engine::Pixel a, engine::Pixel b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    int differing = 0;
    int unmatched = 0;
    for (int y = 0; y < cached.Height(); ++y) {
        for (int x = 0; x < cached.Width(); ++x) {
            const engine::Pixel p = cached.PixelAt(x, y);
            if (near(p, direct.PixelAt(x, y))) {
                continue;
            }
            ++differing;
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    matched = near(p, direct.PixelAt(x + dx, y + dy));
                }
            }
            if (!matched && ++unmatched <= 5) {
                ADD_FAILURE() << "at (" << x << ", " << y << ") no neighbour matches";
            }
        }
    }
    EXPECT_EQ(unmatched, 0);
    EXPECT_LE(differing, cached.Width() * cached.Height() / 100);
}

}  // namespace
