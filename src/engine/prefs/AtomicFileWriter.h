#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/prefs/FileOps.h"
#include "engine/prefs/SaveResult.h"

namespace engine {

/// Replaces a file's contents so that a reader, even after a crash or a kill at any point, sees
/// either the complete old contents or the complete new ones: the bytes go to a temporary file in
/// the same folder, which is flushed to disk and then renamed over the target.
class AtomicFileWriter {
public:
    /// fileOps must outlive the writer.
    explicit AtomicFileWriter(FileOps& fileOps) : fileOps_(fileOps) {}

    /// Writes bytes to path. On failure the temporary file is removed and, unless the error says
    /// the rename had already happened, path is left byte for byte as it was.
    SaveResult Write(const std::string& path, std::string_view bytes);

    /// Deletes temporary files that writers of path (in any process) left behind, e.g. when killed
    /// mid-save; calls warn with a message for each problem. Returns false if path's folder is
    /// missing.
    bool RemoveLeftovers(const std::string& path,
                         const std::function<void(const std::string&)>& warn);

    /// The temporary file this process writes before replacing path ("<path>.tmp-<pid>").
    static std::string TempPathFor(const std::string& path);

private:
    // Writes all of bytes to fd, retrying short writes; returns 0 or -errno.
    int WriteAll(int fd, std::string_view bytes, std::size_t* written);
    // Flushes the folder entry of a rename made in folder; returns 0 or -errno.
    int SyncFolder(const std::string& folder);

    FileOps& fileOps_;
};

}  // namespace engine
