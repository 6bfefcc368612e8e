// Starts the App on a real X server: the test runs itself again under xvfb-run, where the second
// copy opens an X11 window, draws frames and quits on a quit event.
#include "engine/core/Engine.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
// Last: these bring Xlib, whose macros (None, Bool) clash with names above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildVariable = "GLIMMERFIELD_APP_UNDER_XVFB";

class QuitOnFrame : public engine::Behaviour {
public:
    void Update() override {
        if (++frames == 3) {
            engine::App::PushQuitEvent();
        }
    }
    int frames = 0;
};

TEST(AppUnderXvfb, OpensAnX11WindowDrawsAndQuitsOnAQuitEvent) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs only inside xvfb-run, started by AppXvfbTest.StartsUnderXvfb";
    }
    engine::AppOptions options;
    options.title = "xvfb";
    // Without a window manager the focus may come and go; pausing is tested elsewhere.
    options.pauseInBackground = false;
    engine::App app(options);
    int quits = 0;
    app.onQuit = [&] { ++quits; };
    ASSERT_TRUE(app.Open());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_EQ(app.GetScreen().width, 540);
    EXPECT_EQ(app.GetScreen().height, 960);
    engine::Scene& scene = app.GetScene();
    scene.Logger().SetCapture(true);
    scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    scene.CreateObject("sprite").AddComponent<engine::SpriteRenderer>("ui/panel_dialog");
    auto& quitter = scene.CreateObject("quitter").AddComponent<QuitOnFrame>();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(quitter.frames, 3);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(scene.Logger().CountContaining("not found"), 0);
}

// Destroys the window from another connection on its second frame, as a window manager or
// xkill-like tool may, so the game's next call on it meets a BadWindow.
class DestroyWindowOnFrame : public engine::Behaviour {
public:
    explicit DestroyWindowOnFrame(unsigned long window) : window_(window) {}
    void Update() override {
        if (++frames == 2) {
            Display* other = XOpenDisplay(nullptr);
            ASSERT_NE(other, nullptr);
            XDestroyWindow(other, window_);
            XSync(other, False);
            XCloseDisplay(other);
        }
        if (frames > 200) {
            engine::App::PushQuitEvent();  // bounds the test should the loss go unnoticed
        }
    }
    int frames = 0;

private:
    unsigned long window_;
};

TEST(AppUnderXvfb, AWindowDestroyedByTheWindowSystemEndsTheLoopCleanlyAndSaves) {
    if (std::getenv(kChildVariable) == nullptr) {
        GTEST_SKIP() << "runs only inside xvfb-run, started by AppXvfbTest.StartsUnderXvfb";
    }
    for (const bool software : {false, true}) {
        engine::AppOptions options;
        options.title = "xvfb";
        options.softwareRenderer = software;
        options.pauseInBackground = false;
        engine::App app(options);
        int quits = 0;
        app.onQuit = [&] { ++quits; };
        ASSERT_TRUE(app.Open());
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(app.NativeWindow(), &info), SDL_TRUE);
        engine::Scene& scene = app.GetScene();
        scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
        auto& destroyer = scene.CreateObject("destroyer")
                              .AddComponent<DestroyWindowOnFrame>(info.info.x11.window);
        EXPECT_EQ(app.Run(), 0) << "software " << software;
        EXPECT_EQ(quits, 1) << "software " << software;
        EXPECT_LT(destroyer.frames, 200) << "software " << software;
    }
}

TEST(AppXvfbTest, StartsUnderXvfb) {
    if (std::getenv(kChildVariable) != nullptr) {
        GTEST_SKIP() << "already the copy under xvfb-run";
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
    }
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    ASSERT_FALSE(error) << error.message();
    // A screen tall enough for the portrait window at its own size. Without -noreset the server
    // resets whenever its last client leaves, and a window opened during the reset finds no
    // display.
    std::vector<std::string> arguments{"xvfb-run", "-a",
                                       "-s",       "-screen 0 1280x1024x24 -noreset",
                                       self,       "--gtest_filter=AppUnderXvfb.*"};
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables{std::string(kChildVariable) + "=1",
                                       // X and GL libraries keep allocations until exit.
                                       "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            entry.rfind("DISPLAY=", 0) != 0) {
            variables.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    pid_t pid = -1;
    ASSERT_EQ(posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    // A hung window must not hang the suite: give up after a minute.
    for (int waited = 0; waited < 600; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy under xvfb-run failed";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the app under xvfb-run did not quit";
}

}  // namespace
