#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/prefs/FileOps.h"
#include "engine/prefs/SaveResult.h"

namespace engine {

/// Replaces a file's contents so that a reader, even after a crash or a kill at any point, sees
/// either the complete old contents or the complete new ones: the bytes go to a temporary file in
/// the same folder, which is flushed to disk and then renamed over the target. The new file keeps
/// the old one's permission bits (a file of mode 600 stays 600, whatever the umask); a new file
/// gets 666 narrowed by the umask, like any file the user creates.
class AtomicFileWriter {
public:
    /// fileOps must outlive the writer.
    explicit AtomicFileWriter(FileOps& fileOps) : fileOps_(fileOps) {}

    /// Writes bytes to path. On failure the temporary file is removed and, unless the error says
    /// the rename had already happened, path is left byte for byte as it was.
    SaveResult Write(const std::string& path, std::string_view bytes);

    /// Deletes the stale temporary files that writers of path left behind, e.g. when killed
    /// mid-save: those whose pid names no running process, and those more than a minute old (no
    /// save takes that long, so the pid is another process's by now). A younger file of a running
    /// process is another instance's save in progress and is left alone. Calls warn with a message
    /// for each problem. Returns false if path's folder is missing.
    bool RemoveLeftovers(const std::string& path,
                         const std::function<void(const std::string&)>& warn);

    /// The temporary file this process writes before replacing path ("<path>.tmp-<pid>").
    static std::string TempPathFor(const std::string& path);

private:
    // Writes all of bytes to fd, retrying short writes; returns 0 or -errno.
    int WriteAll(int fd, std::string_view bytes, std::size_t* written);
    // Flushes the folder entry of a rename made in folder; returns 0 or -errno.
    int SyncFolder(const std::string& folder);
    // True when the temporary file at path, named for pid digits, belongs to no save in progress.
    bool IsStale(const std::string& path, const std::string& digits);

    FileOps& fileOps_;
};

}  // namespace engine
