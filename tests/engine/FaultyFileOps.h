#pragma once

#include <fcntl.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PosixFileOps.h"

namespace engine::test {

/// The real file system, except for faults a test arms: the n-th call of a kind fails with a
/// chosen errno, or the disk fills up after a number of bytes (a short write, then ENOSPC). A fault
/// or an action may be limited to calls on some paths (for descriptors, the path they were opened
/// with), so that a test can aim at one file among the several a save touches.
class FaultyFileOps final : public FileOps {
public:
    /// Picks the paths a fault or an action applies to; an empty one applies to every call.
    using PathMatch = std::function<bool(const std::string& path)>;

    /// Paths containing part, e.g. ".tmp-" for the temporary files of a save.
    static PathMatch Containing(std::string part) {
        return [part = std::move(part)](const std::string& path) {
            return path.find(part) != std::string::npos;
        };
    }
    /// Exactly this path.
    static PathMatch Exactly(std::string wanted) {
        return [wanted = std::move(wanted)](const std::string& path) { return path == wanted; };
    }

    /// The kinds of call that can be counted and made to fail.
    enum class Call {
        kOpen,
        kRead,
        kWrite,
        kFsync,
        kClose,
        kRename,
        kRenameNoReplace,
        kUnlink,
        kListFolder,
        kStatus,
        kFileStatus,
        kChangeMode,
        kTryLock,
        kCount
    };

    /// Calls number first .. first + count - 1 of kind call, counted from now (1 = the next one)
    /// among those on paths that match (all when match is empty), fail with error; the calls
    /// before and after them, and calls on other paths, go through.
    void FailCalls(Call call, int first, int count, int error, PathMatch match = {}) {
        faults_[Index(call)] = {first - 1, count, error, std::move(match)};
    }
    /// Only the nth matching call of kind call from now on fails with error.
    void FailAt(Call call, int nth, int error, PathMatch match = {}) {
        FailCalls(call, nth, 1, error, std::move(match));
    }
    /// Every matching call of kind call fails with error until Heal.
    void FailAlways(Call call, int error, PathMatch match = {}) {
        FailCalls(call, 1, INT_MAX, error, std::move(match));
    }
    /// Runs action once, just before the nth matching call of kind call from now is carried out
    /// (e.g. to let another store open the file while this one is halfway through a save).
    void BeforeCall(Call call, int nth, std::function<void()> action, PathMatch match = {}) {
        actions_.push_back({call, nth, std::move(action), std::move(match)});
    }
    /// Writes succeed for the next byteLimit bytes in total; the write that crosses the limit is
    /// cut short there and later ones fail with ENOSPC, as on a disk that fills up.
    void FillDiskAfter(std::size_t byteLimit) {
        diskFull_ = true;
        bytesLeft_ = byteLimit;
    }
    /// Removes every armed fault and the disk limit.
    void Heal() {
        faults_ = {};
        diskFull_ = false;
    }
    /// Removes the actions not run yet.
    void ForgetActions() { actions_.clear(); }
    /// How many calls of this kind were made, failed ones included.
    int Count(Call call) const { return counts_[Index(call)]; }
    /// How many Open calls created a file that must be new (O_CREAT | O_EXCL), i.e. how many
    /// saves began writing a temporary file.
    int CreateCount() const { return createCount_; }
    /// Makes Sleep return at once (or wait again), so that a test of a long retry runs fast.
    void SkipWaits(bool skip) { skipWaits_ = skip; }
    /// The waits asked of Sleep, skipped or not, in milliseconds, summed.
    long long WaitedMilliseconds() const { return waitedMilliseconds_; }
    /// The targets RenameNoReplace was asked for, in order.
    const std::vector<std::string>& NoReplaceTargets() const { return noReplaceTargets_; }

    // The calls: count, fail if armed, else pass on to the real file system.

    int Open(const std::string& path, int flags, mode_t mode) override {
        if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
            ++createCount_;
        }
        if (const int error = Fault(Call::kOpen, path)) {
            return -error;
        }
        const int fd = real_.Open(path, flags, mode);
        if (fd >= 0) {
            openPaths_[fd] = path;
        }
        return fd;
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (const int error = Fault(Call::kRead, PathOf(fd))) {
            return -error;
        }
        return real_.Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (const int error = Fault(Call::kWrite, PathOf(fd))) {
            return -error;
        }
        if (diskFull_) {
            if (bytesLeft_ == 0) {
                return -ENOSPC;
            }
            size = size < bytesLeft_ ? size : bytesLeft_;
        }
        const ssize_t written = real_.Write(fd, data, size);
        if (diskFull_ && written > 0) {
            bytesLeft_ -= static_cast<std::size_t>(written);
        }
        return written;
    }
    int Fsync(int fd) override {
        if (const int error = Fault(Call::kFsync, PathOf(fd))) {
            return -error;
        }
        return real_.Fsync(fd);
    }
    int Close(int fd) override {
        // close(2) releases the descriptor even when it reports an error; so does the fake.
        const std::string path = PathOf(fd);
        openPaths_.erase(fd);
        const int rc = real_.Close(fd);
        if (const int error = Fault(Call::kClose, path)) {
            return -error;
        }
        return rc;
    }
    int Rename(const std::string& from, const std::string& to) override {
        if (const int error = Fault(Call::kRename, from)) {
            return -error;
        }
        return real_.Rename(from, to);
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        noReplaceTargets_.push_back(to);
        if (const int error = Fault(Call::kRenameNoReplace, from)) {
            return -error;
        }
        return real_.RenameNoReplace(from, to);
    }
    int Unlink(const std::string& path) override {
        if (const int error = Fault(Call::kUnlink, path)) {
            return -error;
        }
        return real_.Unlink(path);
    }
    int ListFolder(const std::string& folder, std::vector<std::string>* names) override {
        if (const int error = Fault(Call::kListFolder, folder)) {
            return -error;
        }
        return real_.ListFolder(folder, names);
    }
    int Status(const std::string& path, struct stat* info) override {
        if (const int error = Fault(Call::kStatus, path)) {
            return -error;
        }
        return real_.Status(path, info);
    }
    int FileStatus(int fd, struct stat* info) override {
        if (const int error = Fault(Call::kFileStatus, PathOf(fd))) {
            return -error;
        }
        return real_.FileStatus(fd, info);
    }
    int ChangeMode(int fd, mode_t mode) override {
        if (const int error = Fault(Call::kChangeMode, PathOf(fd))) {
            return -error;
        }
        return real_.ChangeMode(fd, mode);
    }
    int TryLock(int fd) override {
        if (const int error = Fault(Call::kTryLock, PathOf(fd))) {
            return -error;
        }
        return real_.TryLock(fd);
    }
    void Sleep(std::chrono::milliseconds duration) override {
        waitedMilliseconds_ += duration.count();
        if (!skipWaits_) {
            real_.Sleep(duration);
        }
    }

private:
    struct Armed {
        int callsToSkip = 0;
        int callsToFail = 0;
        int error = 0;
        PathMatch match;
    };
    struct Action {
        Call call;
        int callsLeft;  // matching calls up to the one the action runs before, that one included
        std::function<void()> run;
        PathMatch match;
    };

    static std::size_t Index(Call call) { return static_cast<std::size_t>(call); }

    std::string PathOf(int fd) const {
        const auto found = openPaths_.find(fd);
        return found == openPaths_.end() ? std::string() : found->second;
    }

    // Runs the actions due at this call, then counts it; returns the errno it must fail with, or 0.
    int Fault(Call call, const std::string& path) {
        for (std::size_t i = 0; i < actions_.size();) {
            Action& action = actions_[i];
            if (action.call != call || (action.match && !action.match(path))) {
                ++i;
                continue;
            }
            if (--action.callsLeft > 0) {
                ++i;
                continue;
            }
            std::function<void()> run = std::move(action.run);
            actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i));
            run();  // may call back into this fake, so the list is left consistent first
        }
        ++counts_[Index(call)];
        Armed& armed = faults_[Index(call)];
        if (armed.callsToFail == 0 || (armed.match && !armed.match(path))) {
            return 0;
        }
        if (armed.callsToSkip > 0) {
            --armed.callsToSkip;
            return 0;
        }
        if (armed.callsToFail != INT_MAX) {
            --armed.callsToFail;
        }
        return armed.error;
    }

    PosixFileOps real_;
    std::array<Armed, static_cast<std::size_t>(Call::kCount)> faults_{};
    std::array<int, static_cast<std::size_t>(Call::kCount)> counts_{};
    int createCount_ = 0;
    bool diskFull_ = false;
    std::size_t bytesLeft_ = 0;
    std::vector<std::string> noReplaceTargets_;
    std::map<int, std::string> openPaths_;
    bool skipWaits_ = false;
    long long waitedMilliseconds_ = 0;
    std::vector<Action> actions_;
};

}  // namespace engine::test
