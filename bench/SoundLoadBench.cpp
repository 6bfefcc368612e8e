// Cost of reading the game's sounds at start: the whole set as the build ships it, and the music
// and a short effect each as WAV and as Ogg Vorbis, which is what decides the form a sound ships
// in (Vorbis is a tenth of the size but must be decoded).

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/scene/SceneSounds.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(GLIMMERFIELD_ASSET_DIR) / "sounds";

// The build's sound at stem written in both forms into a scratch folder; returns the scratch
// stem, or empty when the build has no such sound.
std::string BothForms(const std::string& name) {
    engine::Log log;
    log.SetEcho(false);
    const std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::LoadSound((kSounds / name).string(), log);
    if (clip == nullptr) {
        return {};
    }
    const fs::path folder =
        fs::temp_directory_path() / ("glimmerfield-sound-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string stem = (folder / name).string();
    std::string error;
    if (!clip->SaveWav(stem + ".wav", error) || !clip->SaveOgg(stem + ".ogg", 0.4f, error)) {
        return {};
    }
    return stem;
}

void LoadForm(benchmark::State& state, const std::string& name, bool vorbis) {
    const std::string stem = BothForms(name);
    if (stem.empty()) {
        state.SkipWithError(("no built sound " + name).c_str());
        return;
    }
    engine::Log log;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorbis ? engine::AudioClip::LoadOgg(stem + ".ogg", log)
                                        : engine::AudioClip::LoadWav(stem + ".wav", log));
    }
    std::error_code ignored;
    fs::remove_all(fs::path(stem).parent_path(), ignored);
}

void MusicAsWav(benchmark::State& state) {
    LoadForm(state, "music", false);
}
void MusicAsOgg(benchmark::State& state) {
    LoadForm(state, "music", true);
}
void EffectAsWav(benchmark::State& state) {
    LoadForm(state, "strike", false);
}
void EffectAsOgg(benchmark::State& state) {
    LoadForm(state, "strike", true);
}
BENCHMARK(MusicAsWav)->Unit(benchmark::kMillisecond);
BENCHMARK(MusicAsOgg)->Unit(benchmark::kMillisecond);
BENCHMARK(EffectAsWav)->Unit(benchmark::kMicrosecond);
BENCHMARK(EffectAsOgg)->Unit(benchmark::kMicrosecond);

void EveryGameSoundAsShipped(benchmark::State& state) {
    engine::Log log;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SceneSounds::Load(kSounds.string(), log));
    }
}
BENCHMARK(EveryGameSoundAsShipped)->Unit(benchmark::kMillisecond);

}  // namespace
