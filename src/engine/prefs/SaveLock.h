#pragma once

#include <string>

#include "engine/prefs/FileOps.h"

namespace engine {

/// An advisory lock (flock) on "<file>.lock" beside a file, held while one store reads, merges
/// and replaces that file, so that two stores on one file (two instances of the game) take turns.
/// The lock file is empty, is created on first use and is never removed: removing it could let
/// two stores each lock a file of that name at once. flock locks belong to the open file, so two
/// stores in one process exclude each other as two processes do.
class SaveLock {
public:
    /// What Acquire came to.
    enum class State {
        kHeld,         ///< This store holds the lock until the SaveLock goes.
        kBusy,         ///< Another store kept it through every try: the caller should not write.
        kUnavailable,  ///< The file system cannot lock (or the lock file cannot be made): the
                       ///< caller may go on without the lock; error says why.
    };

    /// Tries to take the lock of filePath, waiting between tries (1 ms, doubling to 100 ms, about
    /// 2 s in all) while another store holds it. fileOps must outlive the SaveLock.
    static SaveLock Acquire(FileOps& fileOps, const std::string& filePath);

    /// The lock file of filePath.
    static std::string PathFor(const std::string& filePath);

    /// Releases the lock.
    ~SaveLock();
    /// Moves the lock; the moved-from object holds none.
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&&) = delete;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    /// What Acquire came to.
    State GetState() const { return state_; }
    /// errno value of the failing call when not kHeld.
    int ErrorCode() const { return errorCode_; }
    /// Why the lock is not held, naming the lock file; empty when it is.
    const std::string& Error() const { return error_; }

private:
    SaveLock(FileOps& fileOps, State state, int fd, int errorCode, std::string error);

    FileOps* fileOps_;
    State state_;
    int fd_;  // -1 when nothing is open
    int errorCode_;
    std::string error_;
};

}  // namespace engine
