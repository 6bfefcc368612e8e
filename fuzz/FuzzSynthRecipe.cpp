// The synthesiser's recipe reader on arbitrary text, read as the sound tool reads a recipe file:
// a recipe is either refused with a message or accepted with values the synthesiser can use.

#include "engine/audio/SynthRecipe.h"

#include "FuzzCheck.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) {
        return 0;
    }
    std::string error;
    const std::optional<engine::SynthRecipe> recipe =
        engine::SynthRecipe::FromJson(document, error);
    if (!recipe) {
        fuzzcheck::Check(!error.empty(), "a recipe was refused without a message");
        return 0;
    }
    fuzzcheck::Check(recipe->sampleRate > 0, "accepted a sample rate <= 0");
    fuzzcheck::Check(std::isfinite(recipe->length) && recipe->length >= 0.0f &&
                         recipe->length <= engine::SynthRecipe::kMaxSeconds,
                     "accepted a length outside 0 to the longest clip");
    if (!recipe->tracks.empty()) {
        const float step = recipe->StepSeconds();
        fuzzcheck::Check(std::isfinite(step) && step > 0.0f, "accepted a tempo without steps");
    }
    return 0;
}
