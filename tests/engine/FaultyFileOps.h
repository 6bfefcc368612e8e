#pragma once

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/prefs/PosixFileOps.h"

namespace engine::test {

/// The real file system, except for faults a test arms: the n-th call of a kind fails with a
/// chosen errno, or the disk fills up after a number of bytes (a short write, then ENOSPC).
class FaultyFileOps final : public FileOps {
public:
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
        kCount
    };

    /// Calls number first .. first + count - 1 of kind call, counted from now (1 = the next one),
    /// fail with error; the calls before and after them go through.
    void FailCalls(Call call, int first, int count, int error) {
        faults_[Index(call)] = {first - 1, count, error};
    }
    /// Only the nth call of kind call from now on fails with error.
    void FailAt(Call call, int nth, int error) { FailCalls(call, nth, 1, error); }
    /// Every call of kind call fails with error until Heal.
    void FailAlways(Call call, int error) { FailCalls(call, 1, INT_MAX, error); }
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
    /// How many calls of this kind were made, failed ones included.
    int Count(Call call) const { return counts_[Index(call)]; }
    /// How many Open calls created a file (O_CREAT), i.e. how many saves began writing.
    int CreateCount() const { return createCount_; }
    /// The targets RenameNoReplace was asked for, in order.
    const std::vector<std::string>& NoReplaceTargets() const { return noReplaceTargets_; }

    // The calls: count, fail if armed, else pass on to the real file system.

    int Open(const std::string& path, int flags, mode_t mode) override {
        if ((flags & O_CREAT) != 0) {
            ++createCount_;
        }
        if (const int error = Fault(Call::kOpen)) {
            return -error;
        }
        return real_.Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (const int error = Fault(Call::kRead)) {
            return -error;
        }
        return real_.Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (const int error = Fault(Call::kWrite)) {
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
        if (const int error = Fault(Call::kFsync)) {
            return -error;
        }
        return real_.Fsync(fd);
    }
    int Close(int fd) override {
        // close(2) releases the descriptor even when it reports an error; so does the fake.
        const int rc = real_.Close(fd);
        if (const int error = Fault(Call::kClose)) {
            return -error;
        }
        return rc;
    }
    int Rename(const std::string& from, const std::string& to) override {
        if (const int error = Fault(Call::kRename)) {
            return -error;
        }
        return real_.Rename(from, to);
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        noReplaceTargets_.push_back(to);
        if (const int error = Fault(Call::kRenameNoReplace)) {
            return -error;
        }
        return real_.RenameNoReplace(from, to);
    }
    int Unlink(const std::string& path) override {
        if (const int error = Fault(Call::kUnlink)) {
            return -error;
        }
        return real_.Unlink(path);
    }
    int ListFolder(const std::string& folder, std::vector<std::string>* names) override {
        if (const int error = Fault(Call::kListFolder)) {
            return -error;
        }
        return real_.ListFolder(folder, names);
    }

private:
    struct Armed {
        int callsToSkip = 0;
        int callsToFail = 0;
        int error = 0;
    };

    static std::size_t Index(Call call) { return static_cast<std::size_t>(call); }

    // Counts the call; returns the errno it must fail with, or 0.
    int Fault(Call call) {
        ++counts_[Index(call)];
        Armed& armed = faults_[Index(call)];
        if (armed.callsToFail == 0) {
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
};

}  // namespace engine::test
