#pragma once

#include <memory>

#include "engine/prefs/FileOps.h"

namespace engine {

/// FileOps on the real file system through the POSIX calls of the same names.
class PosixFileOps final : public FileOps {
public:
    /// A process-wide instance, never null; stateless, so sharing it is safe.
    static std::shared_ptr<FileOps> Shared();

    /// open(2).
    int Open(const std::string& path, int flags, mode_t mode) override;
    /// read(2).
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    /// write(2).
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    /// fsync(2).
    int Fsync(int fd) override;
    /// close(2).
    int Close(int fd) override;
    /// rename(2).
    int Rename(const std::string& from, const std::string& to) override;
    /// Uses renameat2(RENAME_NOREPLACE); where the file system lacks it, link(2) + unlink(2), and
    /// where it has no hard links either, an existence check before rename(2).
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    /// unlink(2).
    int Unlink(const std::string& path) override;
    /// opendir(3) and readdir(3).
    int ListFolder(const std::string& folder, std::vector<std::string>* names) override;
    /// stat(2).
    int Status(const std::string& path, struct stat* info) override;
    /// fstat(2).
    int FileStatus(int fd, struct stat* info) override;
    /// fchmod(2).
    int ChangeMode(int fd, mode_t mode) override;
    /// flock(2) with LOCK_EX | LOCK_NB.
    int TryLock(int fd) override;
    /// std::this_thread::sleep_for.
    void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace engine
