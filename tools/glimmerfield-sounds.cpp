// Renders synthesiser recipes (JSON) into WAV files, so sounds are made at build time from text
// and nothing is downloaded.
//
//   glimmerfield-sounds [--out DIR] [--json TEXT]... [FILE.json]...
//
// A file or --json text holds one recipe object, a list of them, or {"recipes": [...]}; the
// recipe format is described in engine/audio/SynthRecipe.h. Each recipe becomes DIR/NAME.wav.
// Exits with 1 (and a message naming the recipe and key) if any recipe is malformed; then no
// file is written.

#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipe.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "usage: glimmerfield-sounds [--out DIR] [--json TEXT]... [FILE.json]...\n"
        "Renders synthesiser recipes to DIR/NAME.wav (DIR defaults to the current folder).\n",
        out);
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

// Works in two stages: first every argument is read and every name checked, gathering faults in
// ok, and only then is the folder made and the sound rendered. A bad input therefore does not hide
// messages about later ones.
int main(int argc, char** argv) {
    std::filesystem::path out = ".";
    std::vector<engine::SynthRecipe> recipes;
    bool ok = true;
    int sources = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            Usage(stdout);
            return 0;
        }
        if ((argument == "--out" || argument == "--json") && i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argument.c_str());
            return 1;
        }
        if (argument == "--out") {
            // Only stored here and used after the loop, so --out may stand anywhere among the
            // inputs and the last one wins.
            out = argv[++i];
            continue;
        }
        // Counts inputs even if they turn out unreadable, so the usage text below appears only
        // when none was given.
        ++sources;
        std::string source = argument;
        nlohmann::json document;
        if (argument == "--json") {
            source = "--json";
            // The false argument turns exceptions off: bad JSON comes back as a discarded value,
            // which is tested below for both kinds of input.
            document = nlohmann::json::parse(argv[++i], nullptr, false);
        } else {
            std::ifstream file(argument);
            if (!file) {
                std::fprintf(stderr, "%s: cannot open\n", argument.c_str());
                ok = false;
                continue;
            }
            document = nlohmann::json::parse(file, nullptr, false);
        }
        if (document.is_discarded()) {
            std::fprintf(stderr, "%s: not valid JSON\n", source.c_str());
            ok = false;
            continue;
        }
        // Collect stands on the left of && so that it still runs, and reports its faults, when ok
        // is already false.
        ok = Collect(document, source, recipes) && ok;
    }
    if (sources == 0) {
        Usage(stderr);
        return 1;
    }
    // Names are compared across all inputs, since two recipes with one name would write to the
    // same WAV file, the second over the first. insert gives false in second when the name is
    // already there.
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
    // Nothing has touched the disk up to this point, so one faulty recipe stops the whole batch
    // before any output.
    if (!ok) {
        return 1;
    }
    std::error_code folderError;
    // With the error code overload a failure is reported here instead of thrown; a folder that
    // already exists is not an error.
    std::filesystem::create_directories(out, folderError);
    if (folderError) {
        std::fprintf(stderr, "%s: cannot create the folder\n", out.string().c_str());
        return 1;
    }
    for (const engine::SynthRecipe& recipe : recipes) {
        std::string error;
        auto clip = engine::Synth::Render(recipe, error);
        const std::string path = (out / (recipe.name + ".wav")).string();
        // The clip is tested first, so SaveWav is not called on a missing one. Clips are saved one
        // at a time, so a failure here leaves the WAV files of earlier recipes in place.
        if (!clip || !clip->SaveWav(path, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // The peak is shown in decibels relative to full scale 1.0: a peak of 0.5 gives 20 *
        // log10(0.5), about -6.0. A silent clip has no finite level, so it is given as minus
        // infinity without taking the logarithm of zero.
        const float peak = clip->Peak();
        std::printf("%s: %.3f s, peak %.1f dBFS -> %s\n", recipe.name.c_str(), clip->Length(),
                    peak > 0.0f ? 20.0 * std::log10(peak) : -INFINITY, path.c_str());
    }
    return 0;
}
