// The way to the first picture: scene 0 built, its first frame run and drawn by the software
// renderer at the default window size (540 × 960), with an empty sprite cache folder (a first
// launch, every SVG rasterised) and with the folder a launch before left (pictures read back).
// The first frame should show within 200 ms of launch; this is the part the game controls. The
// pictures a frame lacks are made on several threads, so the time is wall time and the CPU column
// counts every thread of the process.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneValues.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

fs::path Folder(const char* what) {
    return fs::temp_directory_path() /
           ("glimmerfield-startup-" + std::string(what) + "-" + std::to_string(::getpid()));
}

// One launch up to its first drawn frame; returns the pictures read back from the cache. The
// clock stops once the frame is drawn: what the game does when it quits (saving the preferences
// of a first launch, among others) comes after the first picture.
int FirstFrame(benchmark::State* state, const game::SceneValues& values, const fs::path& cacheDir,
               const fs::path& prefsPath) {
    engine::Log audioLog;
    const auto audio = engine::AudioBackend::Create(true, audioLog);
    engine::Preferences prefs = engine::Preferences::Open(prefsPath.string());
    engine::SoftwareTarget target(kWidth, kHeight);
    engine::Headless host;
    host.GetScreen() = {kWidth, kHeight};
    engine::Scene& scene = host.GetScene();
    scene.Logger().SetEcho(false);
    scene.SetService<engine::Preferences>(&prefs);
    scene.SetService<engine::AudioBackend>(audio.get());
    scene.Rng().Seed(7);
    game::RegisterGameScenes(scene, values);
    scene.LoadSceneNow(0);
    engine::Renderer renderer(target.Native(), GLIMMERFIELD_ASSET_DIR, scene.Logger());
    renderer.Sprites().UseDiskCache(cacheDir);
    host.Step();
    renderer.Draw(scene, engine::Letterbox::Full(kWidth, kHeight));
    if (state != nullptr) {
        state->PauseTiming();
    }
    return renderer.Sprites().DiskHits();
}

void BM_FirstFrameOnAFirstLaunch(benchmark::State& state) {
    const game::SceneValues values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    const fs::path folder = Folder("cold");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            FirstFrame(&state, values, folder / "sprites", folder / "prefs.json"));
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_FirstFrameOnAFirstLaunch)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_FirstFrameWithTheSpritesOfTheLastLaunch(benchmark::State& state) {
    const game::SceneValues values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    const fs::path folder = Folder("warm");
    fs::remove_all(folder);
    fs::create_directories(folder);
    FirstFrame(nullptr, values, folder / "sprites", folder / "prefs.json");  // the launch before
    int hits = 0;
    for (auto _ : state) {
        hits = FirstFrame(&state, values, folder / "sprites", folder / "prefs.json");
        state.ResumeTiming();
    }
    state.counters["pictures_read_back"] = hits;
    fs::remove_all(folder);
}
BENCHMARK(BM_FirstFrameWithTheSpritesOfTheLastLaunch)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
