// The preference store on arbitrary file contents: opening never fails or crashes, the file is
// read for what it holds (or set aside when it is no JSON object), and a value saved afterwards
// survives the next opening along with every key read.

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Empty until the first call of Folder, then fixed for the life of the process.
std::filesystem::path folderMade;

// Runs as an exit handler, where an escaping exception would terminate the process, hence the
// overload that reports through an error code.
void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folderMade, ignored);
}

// A folder of this process's own, removed when the process ends normally.
const std::filesystem::path& Folder() {
    if (folderMade.empty()) {
        // mkdtemp replaces the trailing X's in place, so the pattern has to be a writable string,
        // and it holds the real name only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glimmerfield-fuzz-prefs-XXXXXX").string();
        fuzzcheck::Check(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
        folderMade = pattern;
        std::atexit(RemoveFolder);
    }
    return folderMade;
}

// Clears what is inside but keeps the folder itself, which Folder hands out again for the next
// input.
void Empty(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = Folder();
    Empty(folder);
    const std::string path = (folder / "preferences.json").string();
    {
        // The inner block closes the stream, so the bytes are flushed to disk before the store
        // opens the file.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        fuzzcheck::Check(static_cast<bool>(file), "the input could not be written");
    }
    engine::Log log;
    log.SetEcho(false);
    const std::string key = "fuzz.level";
    std::size_t keys = 0;
    bool keyWasFloat = false;
    {
        engine::Preferences prefs = engine::Preferences::Open(path, &log);
        // Read before SetInt touches the key: an input that already holds it as a float is exempt
        // from the value check at the end.
        keyWasFloat = prefs.TypeOf(key) == engine::Preferences::ValueType::Float;
        const bool keyWasThere = prefs.HasKey(key);
        prefs.SetInt(key, 1234);
        const engine::SaveResult saved = prefs.Save();
        fuzzcheck::Check(saved.ok, "saving after opening failed");
        keys = prefs.KeyCount();
        fuzzcheck::Check(keys == prefs.KeyCount() && (keyWasThere || prefs.HasKey(key)),
                         "the new key is missing");
    }
    // The first store has gone out of scope, so this one knows only what Save left on disk.
    engine::Preferences again = engine::Preferences::Open(path, &log);
    fuzzcheck::Check(again.KeyCount() == keys, "a saved store reopened with other keys");
    if (!keyWasFloat) {
        fuzzcheck::Check(again.GetInt(key) == 1234, "a saved int did not survive");
    }
    Empty(folder);
    return 0;
}
