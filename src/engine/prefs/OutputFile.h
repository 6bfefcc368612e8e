#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Writes a whole output file (a screenshot, a drawn level, a rendered sound) so that it is there
/// complete or not at all, every write, the flush and the close checked. A file (or a path where
/// none stands yet) is replaced atomically: the bytes go to a temporary file beside it, which is
/// flushed to disk and renamed over the target; on any failure the temporary file is removed and
/// what stood at the path is left byte for byte as it was. A symbolic link is written through to
/// what it names. A character device or a named pipe (/dev/null, /dev/stdout, a pipe another
/// program reads) is written straight, since nothing can be renamed over it; a named pipe nobody
/// reads is refused rather than waited on. A folder, a block device or a socket is refused.
/// Past a file-size limit (ulimit -f) a write fails as on a full disk only in a process that
/// ignores SIGXFSZ, as the programs do; by default that signal ends the process.
class OutputFile {
public:
    /// Whether the bytes were written, and if not why.
    struct Outcome {
        bool ok = false;
        /// When not ok: a sentence naming the path and the cause, such as
        /// `cannot write "shot.png": No space left on device`.
        std::string error;
    };

    static Outcome Write(const std::string& path, std::string_view bytes);
};

}  // namespace engine
