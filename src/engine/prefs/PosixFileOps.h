#pragma once

#include <memory>

#include "engine/prefs/FileOps.h"

namespace engine {

/// FileOps on the real file system through the POSIX calls of the same names.
class PosixFileOps final : public FileOps {
  public:
    /// A process-wide instance, never null; stateless, so sharing it is safe.
    static std::shared_ptr<FileOps> Shared();

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    /// Uses renameat2(RENAME_NOREPLACE); where the file system lacks it, link(2) + unlink(2), and
    /// where it has no hard links either, an existence check before rename(2).
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int ListFolder(const std::string& folder, std::vector<std::string>* names) override;
};

}  // namespace engine
