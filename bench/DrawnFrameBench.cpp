// What drawing one frame of the real scene 0 costs on the software renderer at phone sizes: the
// start menu, and a run at level 1000 with the hero standing among its enemies (hearts topped up
// so the run goes on while it is timed). Only the drawing is timed; the scene steps between
// frames with the clock stopped, so the camera, the enemies and the effects move as in play.
// Besides the time, each case reports the textures copied and the screen pixels they covered per
// frame ("screens" is pixels over the screen's own). Read the CPU column on a busy machine.

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/FrameSignature.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameScenes.h"
#include "game/scene/SceneValues.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kBenchHearts = 1000;

class DrawnScene {
public:
    DrawnScene(int width, int height, int level) : target_(width, height) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("glimmerfield-drawnframebench-" + std::to_string(::getpid()) + ".json"))
                    .string();
        std::filesystem::remove(path_);
        prefs_ = std::make_unique<engine::Preferences>(engine::Preferences::Open(path_));
        if (level > 0) {
            prefs_->SetInt("currLevel", level);
        }
        host_.GetScreen() = {width, height};
        engine::Scene& scene = host_.GetScene();
        scene.Logger().SetEcho(false);
        scene.SetService<engine::Preferences>(prefs_.get());
        scene.SetService<engine::AudioBackend>(&audio_);
        scene.Rng().Seed(7);
        game::RegisterGameScenes(scene, values_);
        view_ = engine::Letterbox::Full(width, height);
        renderer_ = std::make_unique<engine::Renderer>(target_.Native(), GLIMMERFIELD_ASSET_DIR,
                                                       scene.Logger());
        ok_ = scene.LoadSceneNow(0);
        host_.Step(2);
    }
    ~DrawnScene() { std::filesystem::remove(path_); }
    DrawnScene(const DrawnScene&) = delete;
    DrawnScene& operator=(const DrawnScene&) = delete;

    bool Ok() const { return ok_; }
    engine::Headless& Host() { return host_; }

    // Taps the start button and lets the display pop in; false when no run started.
    bool StartRun() {
        engine::GameObject* button = host_.GetScene().Find("StartButton", true);
        if (button == nullptr) {
            return false;
        }
        const engine::Vec2 at =
            button->GetComponent<engine::RectTransform>()->ScreenRect().Centre();
        host_.Step(1, [&] { host_.Script().Press(at); });
        host_.Step(1, [&] { host_.Script().Release(); });
        host_.Step(60);
        const game::GameManager* manager = game::GameManager::Of(host_.GetScene());
        return manager != nullptr && manager->Run().gameStarted;
    }

    void Draw() { renderer_->Draw(host_.GetScene(), view_); }
    std::uint64_t Signature() {
        return engine::FrameSignature(host_.GetScene(), view_, renderer_->Sprites());
    }
    const engine::DrawCounts& Counts() const { return renderer_->LastCounts(); }
    const engine::SoftwareTarget& Target() const { return target_; }

private:
    std::string path_;
    engine::SilentAudioBackend audio_;
    game::SceneValues values_ = game::SceneValues::Load(game::SceneValues::DefaultPath());
    std::unique_ptr<engine::Preferences> prefs_;
    engine::SoftwareTarget target_;
    engine::Headless host_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Letterbox view_;
    bool ok_ = false;
};

[[gnu::noinline]] void TimeDrawing(benchmark::State& state, DrawnScene& scene, game::Player* hero) {
    // Textures made on the first frames are a start-up cost, not a frame's.
    for (int i = 0; i < 3; ++i) {
        scene.Draw();
        scene.Host().Step();
    }
    double copies = 0.0;
    double pixels = 0.0;
    for (auto _ : state) {
        scene.Draw();
        state.PauseTiming();
        copies += scene.Counts().copies;
        pixels += scene.Counts().pixels;
        scene.Host().Step();
        if (hero != nullptr) {
            hero->Run().Life = kBenchHearts;
        }
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    const double screen =
        static_cast<double>(scene.Target().Width()) * static_cast<double>(scene.Target().Height());
    state.counters["copies"] = copies / frames;
    state.counters["pixels"] = pixels / frames;
    state.counters["screens"] = pixels / frames / screen;
}

// Arguments: width, height.
void BM_DrawnFrameStartMenu(benchmark::State& state) {
    DrawnScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
    if (!scene.Ok()) {
        state.SkipWithError("scene 0 could not be built");
        return;
    }
    TimeDrawing(state, scene, nullptr);
}
BENCHMARK(BM_DrawnFrameStartMenu)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// Arguments: width, height.
void BM_DrawnFrameRunAtLevel1000(benchmark::State& state) {
    DrawnScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1000);
    if (!scene.Ok() || !scene.StartRun()) {
        state.SkipWithError("no run started");
        return;
    }
    game::Player* hero = scene.Host().GetScene().FindObjectOfType<game::Player>();
    if (hero == nullptr) {
        state.SkipWithError("the run has no hero");
        return;
    }
    TimeDrawing(state, scene, hero);
    const game::GameManager* manager = game::GameManager::Of(scene.Host().GetScene());
    if (manager == nullptr || manager->Run().gameLost) {
        state.SkipWithError("the run ended while it was timed");
    }
}
BENCHMARK(BM_DrawnFrameRunAtLevel1000)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// The still check a window makes each frame to keep the picture it shows: the fingerprint of
// what the start menu would draw. Arguments: width, height.
void BM_StillCheckStartMenu(benchmark::State& state) {
    DrawnScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
    if (!scene.Ok()) {
        state.SkipWithError("scene 0 could not be built");
        return;
    }
    scene.Draw();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Signature());
    }
}
BENCHMARK(BM_StillCheckStartMenu)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
