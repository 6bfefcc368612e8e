#pragma once

#include "engine/core/InputFile.h"

#include <cstddef>
#include <filesystem>
#include <string>

struct SDL_RWops;

namespace engine {

/// Where a program's read-only data lies, and the one way its files are read. A read goes
/// through SDL_RWops, so a build whose data sits inside its package (a phone's) needs only
/// another opener; on a file system it keeps InputFile's protections: only a regular file is
/// opened, never blocking on a pipe swapped in, and never past the caller's size cap.
class Assets {
public:
    /// How a program's data folder is found.
    struct Search {
        /// The folder's name under share/ of an installed program ("<exe>/../share/<name>").
        std::string name;
        /// An environment variable that, when set and not empty, names the folder and overrides
        /// every other place.
        std::string overrideVariable;
        /// A file every data folder holds (a path relative to it); a place without it is not
        /// the data folder.
        std::string probe;
    };
    struct Location {
        /// The data folder; empty when none was found.
        std::filesystem::path folder;
        /// When none was found: a sentence naming the places looked at and how to name one.
        std::string error;
        bool ok() const { return !folder.empty(); }
    };

    /// Finds the data folder of the running program: the override variable's folder when set;
    /// else, beside the executable, ../share/<name> (an installed program), then assets/ (the
    /// build tree, where the build copies the data next to the programs). Never a path fixed
    /// when the program was built, so an installed or moved program reads its own data.
    static Location Locate(const Search& search);
    /// As Locate, with the override variable's value (null when unset) and the executable's
    /// folder given.
    static Location Locate(const Search& search, const char* overrideValue,
                           const std::filesystem::path& programFolder);

    /// Opens the asset at path for reading: null, with why in error, when it is missing, is no
    /// regular file or holds more than maxBytes bytes. The caller closes it (SDL_RWclose), or
    /// hands it to a loader that does.
    static SDL_RWops* Open(const std::filesystem::path& path, std::size_t maxBytes,
                           std::string& error);
    /// Reads the whole asset at path, at most maxBytes bytes, through Open.
    static InputFile::Contents Read(const std::filesystem::path& path, std::size_t maxBytes);
    /// As Read, for a text file: a NUL byte refuses it (see InputFile::ReadText).
    static InputFile::Contents ReadText(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace engine
