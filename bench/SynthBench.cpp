// Cost of synthesising a minute of a two-voice looping tune and a short effect.

#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipe.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// A recipe that is refused makes value() throw, so a mistake in the text ends the benchmark
// instead of timing nothing; the message in error is dropped.
engine::SynthRecipe Parse(const char* text) {
    std::string error;
    return engine::SynthRecipe::FromJson(nlohmann::json::parse(text), error).value();
}

// Parsing stays outside the timed loop, so only Render is measured. Each track has 16 steps
// repeated 24 times, 384 in all, which fill a minute at tempo 96 when a step is a quarter of a
// beat (0.15625 s).
void RenderTune(benchmark::State& state) {
    const engine::SynthRecipe recipe = Parse(R"({
        "name": "tune", "loop": true, "tempo": 96,
        "tracks": [
            {"wave": "triangle", "repeat": 24, "volume": 0.6,
             "steps": "C4 - E4 - G4 - E4 - A3 - C4 - E4 - C4 -"},
            {"wave": "square", "duty": 0.25, "lowpass": 1500, "repeat": 24, "volume": 0.3,
             "steps": "C3 - - - - - - - A2 - - - - - - -"}]})");
    for (auto _ : state) {
        std::string error;
        // Keeps the compiler from discarding a result nobody reads.
        benchmark::DoNotOptimize(engine::Synth::Render(recipe, error));
    }
}
BENCHMARK(RenderTune)->Unit(benchmark::kMillisecond);

void RenderEffect(benchmark::State& state) {
    const engine::SynthRecipe recipe = Parse(R"({
        "name": "swish",
        "notes": [{"wave": "noise", "duration": 0.15, "frequency": 20000, "slideTo": "C5",
                   "lowpass": 3000, "release": 0.1}]})");
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(engine::Synth::Render(recipe, error));
    }
}
BENCHMARK(RenderEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
