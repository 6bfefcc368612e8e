// The command line of the game: parses the options, opens the preferences, then runs the game
// headless or in a window.
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "game/scene/GameScenes.h"
#include "game/scene/LaunchOptions.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested = true; }

bool SavePreferences(engine::Preferences& prefs) {
    const engine::SaveResult result = prefs.Save();
    if (!result.ok) {
        std::fprintf(stderr, "glimmerfield: preferences were not saved: %s\n", result.error.c_str());
    }
    return result.ok;
}

int RunHeadless(const game::LaunchOptions& options, engine::Preferences& prefs) {
    engine::Headless host;
    engine::Scene& scene = host.GetScene();
    scene.SetService<engine::Preferences>(&prefs);
    if (options.seed) {
        scene.Rng().Seed(*options.seed);
    }
    game::RegisterGameScenes(scene);
    if (!scene.LoadSceneNow(0)) {
        return kExitFailure;
    }
    for (int frame = 0; frame < *options.frames && !stopRequested; ++frame) {
        host.Step();
    }
    return SavePreferences(prefs) ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const game::LaunchParse parsed = game::ParseLaunchOptions(arguments);
    if (!parsed.ok()) {
        std::fprintf(stderr, "glimmerfield: %s\nTry 'glimmerfield --help'.\n", parsed.error.c_str());
        return kExitUsage;
    }
    const game::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(game::LaunchUsage("glimmerfield").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("glimmerfield %s\n", GLIMMERFIELD_VERSION);
        return 0;
    }

    std::string prefsPath;
    if (options.prefsPath) {
        prefsPath = *options.prefsPath;
    } else {
        std::string error;
        prefsPath = engine::Preferences::DefaultPath(&error);
        if (prefsPath.empty()) {
            std::fprintf(stderr, "glimmerfield: no place for preferences: %s\n", error.c_str());
            return kExitFailure;
        }
    }
    engine::Preferences prefs = engine::Preferences::Open(prefsPath, [](const std::string& line) {
        std::fprintf(stderr, "glimmerfield: %s\n", line.c_str());
    });
    if (options.level) {
        prefs.SetInt("currLevel", *options.level);
    }

    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    if (options.headless) {
        return RunHeadless(options, prefs);
    }
    std::fputs("glimmerfield: this build has no window yet; run it with --headless --frames N\n",
               stderr);
    return kExitFailure;
}
