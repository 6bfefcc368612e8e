#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The POSIX file calls the preference store makes, behind an interface so tests can inject
/// faults (a failing write, a full disk, a failing fsync or rename) at a chosen call, and skip the
/// waits between retries.
/// Every call reports failure as a negative errno value instead of through errno.
class FileOps {
public:
    /// Virtual so implementations can be owned through a FileOps pointer.
    virtual ~FileOps() = default;

    /// open(2) with POSIX flags and mode; returns a descriptor the caller must Close, or -errno.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    /// read(2); returns the bytes read (0 at end of file) or -errno.
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    /// write(2); returns the bytes written, possibly fewer than size, or -errno.
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    /// fsync(2): returns 0 once the file's data is on the device, or -errno.
    virtual int Fsync(int fd) = 0;
    /// close(2); the descriptor is released even when it fails; returns 0 or -errno.
    virtual int Close(int fd) = 0;
    /// rename(2), atomically replacing `to` if it exists; returns 0 or -errno.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    /// Moves `from` to `to` only if `to` does not exist yet; returns 0, -EEXIST or another -errno.
    virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
    /// unlink(2); returns 0 or -errno.
    virtual int Unlink(const std::string& path) = 0;
    /// Replaces *names with the entry names of folder (no "." or ".."); returns 0 or -errno.
    virtual int ListFolder(const std::string& folder, std::vector<std::string>* names) = 0;
    /// stat(2), following symlinks; returns 0 or -errno.
    virtual int Status(const std::string& path, struct stat* info) = 0;
    /// fstat(2) of an open descriptor; returns 0 or -errno.
    virtual int FileStatus(int fd, struct stat* info) = 0;
    /// fchmod(2); returns 0 or -errno.
    virtual int ChangeMode(int fd, mode_t mode) = 0;
    /// flock(fd, LOCK_EX | LOCK_NB): 0 once this open file holds the lock, -EWOULDBLOCK while
    /// another open file (in any process, or in this one) holds it, or another -errno. The lock
    /// goes with the descriptor's Close.
    virtual int TryLock(int fd) = 0;
    /// Waits between two tries of a call that may succeed later.
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

}  // namespace engine
