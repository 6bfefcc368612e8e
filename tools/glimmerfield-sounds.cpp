// Renders synthesiser recipes (JSON) into WAV or Ogg Vorbis files, so sounds are made at build
// time from text and nothing is downloaded.
//
//   glimmerfield-sounds [--out DIR] [--vorbis-over SECONDS] [--json TEXT]... [FILE.json]...
//
// A file or --json text holds one recipe object, a list of them, or {"recipes": [...]}; the
// recipe format is described in engine/audio/SynthRecipe.h. Each recipe becomes DIR/NAME.wav, or
// with --vorbis-over DIR/NAME.ogg when it lasts longer than SECONDS; the file of the other kind
// of that name is removed, so a loader never finds a stale one.
// A bad command line exits with 2. A recipe file that cannot be read or a malformed recipe exits
// with 1 and a message naming the file, the recipe and the key; then no file is written. A sound
// that cannot be written exits with 1 too.

#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/InputFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The build's recipe files are a few kilobytes each.
constexpr std::size_t kMaxRecipeFileBytes = 4 * 1024 * 1024;
// Vorbis quality (-0.1 to 1): about 80 kbit/s for mono at 44.1 kHz, transparent for the synth's
// tones.
constexpr float kVorbisQuality = 0.4f;

void Usage(std::FILE* out) {
    std::fputs(
        "usage: glimmerfield-sounds [--out DIR] [--vorbis-over SECONDS] [--json TEXT]...\n"
        "                           [FILE.json]...\n"
        "Renders synthesiser recipes to DIR/NAME.wav (DIR defaults to the current folder);\n"
        "with --vorbis-over, a sound longer than SECONDS to DIR/NAME.ogg (Ogg Vorbis).\n"
        "Options also take --option=VALUE (so --out=--odd names a folder starting with --).\n"
        "Exit codes: 0 success, 1 a recipe or a file could not be used, 2 bad command line.\n",
        out);
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "glimmerfield-sounds: %s\n", message.c_str());
    Usage(stderr);
    return kExitUsage;
}

// Letting through only ASCII letters, digits, '_', '-' and '.' keeps path separators out, so
// DIR/NAME.wav stays directly inside the output folder. "laser-2" passes, "a/b" does not, and a
// leading dot is refused, which also rules out "..".
bool SafeFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Collects the recipes of one document; false with a message on any error.
bool Collect(const nlohmann::json& document, const std::string& source,
             std::vector<engine::SynthRecipe>& recipes) {
    // Pointers are used here and in items so that the JSON is not copied; they stay valid because
    // document outlives this call.
    const nlohmann::json* list = &document;
    if (document.is_object() && document.contains("recipes")) {
        list = &document.at("recipes");
    }
    std::vector<const nlohmann::json*> items;
    if (list->is_array()) {
        for (const nlohmann::json& item : *list) {
            items.push_back(&item);
        }
    } else {
        // Anything that is not a list is treated as one recipe, and FromJson then decides whether
        // it is usable. An empty list adds nothing and still counts as success.
        items.push_back(list);
    }
    for (const nlohmann::json* item : items) {
        std::string error;
        std::optional<engine::SynthRecipe> recipe = engine::SynthRecipe::FromJson(*item, error);
        if (!recipe) {
            std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
            // Recipes read before the bad one stay in the caller's vector; that does no harm
            // because the false result keeps main from rendering.
            return false;
        }
        recipes.push_back(std::move(*recipe));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write fails and is reported like a full disk, instead
    // of the signal ending the tool with a core dump.
    std::signal(SIGXFSZ, SIG_IGN);
    std::filesystem::path out = ".";
    std::optional<float> vorbisOver;
    // Every argument is looked at before any file is read, so a usage error reads nothing.
    struct Source {
        std::string name;
        std::optional<std::string> json;
    };
    std::vector<Source> sources;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            Usage(stdout);
            return std::fflush(stdout) == 0 ? 0 : kExitFailure;
        }
        std::optional<std::string> inlineValue;
        if (const auto eq = argument.find('=');
            argument.starts_with("--") && eq != std::string::npos) {
            inlineValue = argument.substr(eq + 1);
            argument = argument.substr(0, eq);
        }
        if (argument != "--out" && argument != "--json" && argument != "--vorbis-over") {
            if (argument.starts_with("--")) {
                return UsageError("unknown option \"" + argument + "\"");
            }
            sources.push_back({argument, std::nullopt});
            continue;
        }
        if (!inlineValue && i + 1 >= argc) {
            return UsageError(argument + " needs a value");
        }
        const std::string value = inlineValue ? *inlineValue : std::string(argv[++i]);
        if (argument == "--json") {
            sources.push_back({"--json", value});
        } else if (argument == "--vorbis-over") {
            char* end = nullptr;
            const float seconds = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0f) {
                return UsageError("--vorbis-over needs a number of seconds of at least 0, not \"" +
                                  value + "\"");
            }
            vorbisOver = seconds;
        } else if (value.empty()) {
            return UsageError("--out needs a folder");
        } else if (!inlineValue && value.starts_with("--")) {
            // The folder was forgotten and the next option taken for it.
            return UsageError("--out needs a folder, not the option \"" + value +
                              "\" (write --out=" + value + " for a folder of that name)");
        } else {
            out = value;
        }
    }
    if (sources.empty()) {
        return UsageError("no recipes given");
    }
    std::vector<engine::SynthRecipe> recipes;
    bool ok = true;
    for (const Source& source : sources) {
        std::string text;
        if (source.json) {
            text = *source.json;
        } else {
            // ReadText: the JSON reader takes a NUL byte for the end and would pass over the
            // rest.
            engine::InputFile::Contents file =
                engine::InputFile::ReadText(source.name, kMaxRecipeFileBytes);
            if (!file.ok) {
                std::fprintf(stderr, "glimmerfield-sounds: %s\n", file.error.c_str());
                ok = false;
                continue;
            }
            text = std::move(file.bytes);
        }
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            std::fprintf(stderr, "%s: not valid JSON\n", source.name.c_str());
            ok = false;
            continue;
        }
        ok = Collect(document, source.name, recipes) && ok;
    }
    std::set<std::string> names;
    for (const engine::SynthRecipe& recipe : recipes) {
        if (!SafeFileName(recipe.name)) {
            std::fprintf(stderr,
                         "%s: a recipe name may use only letters, digits, '_', '-' and '.'\n",
                         recipe.name.c_str());
            ok = false;
        } else if (!names.insert(recipe.name).second) {
            std::fprintf(stderr, "%s: two recipes have this name\n", recipe.name.c_str());
            ok = false;
        }
    }
    if (!ok) {
        return kExitFailure;
    }
    std::error_code folderError;
    std::filesystem::create_directories(out, folderError);
    if (folderError) {
        std::fprintf(stderr, "%s: cannot create the folder: %s\n", out.string().c_str(),
                     folderError.message().c_str());
        return kExitFailure;
    }
    for (const engine::SynthRecipe& recipe : recipes) {
        std::string error;
        auto clip = engine::Synth::Render(recipe, error);
        if (!clip) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return kExitFailure;
        }
        const bool vorbis = vorbisOver && clip->Length() > *vorbisOver;
        const std::string path = (out / (recipe.name + (vorbis ? ".ogg" : ".wav"))).string();
        const bool saved =
            vorbis ? clip->SaveOgg(path, kVorbisQuality, error) : clip->SaveWav(path, error);
        if (!saved) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return kExitFailure;
        }
        const std::filesystem::path other = out / (recipe.name + (vorbis ? ".wav" : ".ogg"));
        std::error_code removeError;
        std::filesystem::remove(other, removeError);
        if (removeError) {
            std::fprintf(stderr, "%s: cannot remove the stale sound: %s\n", other.string().c_str(),
                         removeError.message().c_str());
            return kExitFailure;
        }
        const float peak = clip->Peak();
        std::printf("%s: %.3f s, peak %.1f dBFS -> %s\n", recipe.name.c_str(), clip->Length(),
                    peak > 0.0f ? 20.0 * std::log10(peak) : -INFINITY, path.c_str());
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "glimmerfield-sounds: cannot write standard output\n");
        return kExitFailure;
    }
    return 0;
}
