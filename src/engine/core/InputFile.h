#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Reads a whole input file (scene values, maps, recipes) the careful way: only a regular file is
/// read, so a folder, a named pipe or a device is refused before it is opened, and the open
/// itself is non-blocking, so a pipe swapped in after that check cannot hang the program. A file
/// larger than the caller's cap is refused rather than read into memory without end.
class InputFile {
public:
    /// The file's bytes, or why there are none.
    struct Contents {
        bool ok = false;
        std::string bytes;
        /// When not ok: a sentence naming the file and the cause, such as
        /// `cannot read "a.json": it is a folder, not a file`.
        std::string error;
    };

    /// An open, read-only descriptor of a regular file, or why there is none.
    struct Opened {
        int fd = -1;
        /// When fd is -1: the same kind of sentence as Contents::error.
        std::string error;
    };

    /// Opens the regular file at path, which must hold at most maxBytes bytes, with the checks
    /// Read makes; the caller closes the descriptor.
    static Opened Open(const std::string& path, std::size_t maxBytes);
    /// Reads the regular file at path, which must hold at most maxBytes bytes.
    static Contents Read(const std::string& path, std::size_t maxBytes);
    /// As Read, for a text file: a NUL byte anywhere refuses the file, since text readers such as
    /// the JSON parser take it for the end and would pass over whatever follows.
    static Contents ReadText(const std::string& path, std::size_t maxBytes);
    /// The message for a file of path larger than maxBytes.
    static std::string TooLargeError(const std::string& path, std::size_t maxBytes);
    /// The refusal of ReadText for contents holding a NUL byte; contents as they were otherwise.
    static Contents RefuseNul(const std::string& path, Contents contents);
};

}  // namespace engine
