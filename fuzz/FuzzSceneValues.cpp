// The scene-values loader on arbitrary file contents: it either returns checked values or throws
// SceneValuesError; anything else (another exception, a crash, a hang) is a fault.

#include "game/scene/SceneValues.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& FilePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() /
         ("glimmerfield-fuzz-values-" + std::to_string(::getpid()) + ".json"))
            .string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        fuzzcheck::Check(static_cast<bool>(file), "the input could not be written");
    }
    try {
        const game::SceneValues values = game::SceneValues::Load(FilePath());
        fuzzcheck::Check(values.terrain.fieldDiameter > 0.0f, "accepted a field diameter <= 0");
    } catch (const game::SceneValuesError& error) {
        fuzzcheck::Check(std::string(error.what()).find(FilePath()) != std::string::npos,
                         "the message does not name the file");
    }
    std::filesystem::remove(FilePath());
    return 0;
}
