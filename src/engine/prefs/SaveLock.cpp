#include "engine/prefs/SaveLock.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Another store holds the lock only for one save (a read, a write and two fsyncs); past about
// 2 s of waiting it is stuck rather than busy, and the game must not freeze waiting for it.
constexpr std::chrono::milliseconds kFirstWait{1};
constexpr std::chrono::milliseconds kLongestWait{100};
constexpr std::chrono::milliseconds kTotalWait{2000};
constexpr mode_t kLockMode = 0600;

std::string Describe(int errorCode) {
    return std::generic_category().message(errorCode);
}

}  // namespace

std::string SaveLock::PathFor(const std::string& filePath) {
    return filePath + ".lock";
}

SaveLock::SaveLock(FileOps& fileOps, State state, int fd, int errorCode, std::string error)
    : fileOps_(&fileOps), state_(state), fd_(fd), errorCode_(errorCode), error_(std::move(error)) {}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : fileOps_(other.fileOps_),
      state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      errorCode_(other.errorCode_),
      error_(std::move(other.error_)) {}

SaveLock::~SaveLock() {
    if (fd_ >= 0) {
        fileOps_->Close(fd_);  // releases the lock; nothing was written to it
    }
}

SaveLock SaveLock::Acquire(FileOps& fileOps, const std::string& filePath) {
    const std::string lockPath = PathFor(filePath);
    // O_NOFOLLOW: a link planted at the lock's name must not make us create files elsewhere.
    // O_NONBLOCK: nor may a named pipe there hang the game.
    const int fd =
        fileOps.Open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kLockMode);
    if (fd < 0) {
        return {fileOps, State::kUnavailable, -1, -fd,
                "cannot open the lock file '" + lockPath + "': " + Describe(-fd)};
    }
    std::chrono::milliseconds wait = kFirstWait;
    std::chrono::milliseconds waited{0};
    while (true) {
        const int rc = fileOps.TryLock(fd);
        if (rc == 0) {
            return {fileOps, State::kHeld, fd, 0, {}};
        }
        const bool busy = rc == -EWOULDBLOCK || rc == -EAGAIN || rc == -EINTR;
        if (!busy) {
            fileOps.Close(fd);
            return {fileOps, State::kUnavailable, -1, -rc,
                    "cannot lock '" + lockPath + "': " + Describe(-rc)};
        }
        if (waited >= kTotalWait) {
            fileOps.Close(fd);
            return {fileOps, State::kBusy, -1, EWOULDBLOCK,
                    "another instance of the game kept '" + lockPath + "' locked for " +
                        std::to_string(waited.count()) + " ms"};
        }
        fileOps.Sleep(wait);
        waited += wait;
        wait = std::min(wait * 2, kLongestWait);
    }
}

}  // namespace engine
