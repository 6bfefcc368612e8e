#include "engine/prefs/AtomicFileWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/prefs/PathParts.h"

namespace engine {

namespace {

constexpr std::string_view kTempInfix = ".tmp-";
// A signal storm could interrupt every write; past this many in a row the write is reported.
constexpr int kMaxInterruptedWrites = 64;
constexpr mode_t kFileMode = 0666;  // narrowed by the umask, like any file the user creates
// While it is written, a file that replaces another is no more open than this; it gets the old
// file's mode just before the rename.
constexpr mode_t kReplacementMode = 0600;
constexpr mode_t kPermissionBits = 0777;  // set-id and sticky bits are not carried over
// No save takes anywhere near this long, so an older temporary file is a leftover even when a
// process of its pid is running (the pid was reused).
constexpr std::time_t kStaleSeconds = 60;

std::string Describe(int errorCode) {
    return std::generic_category().message(errorCode);
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

}  // namespace

std::string AtomicFileWriter::TempPathFor(const std::string& path) {
    return path + std::string(kTempInfix) + std::to_string(::getpid());
}

int AtomicFileWriter::WriteAll(int fd, std::string_view bytes, std::size_t* written) {
    *written = 0;
    int interrupted = 0;
    while (*written < bytes.size()) {
        const ssize_t rc = fileOps_.Write(fd, bytes.data() + *written, bytes.size() - *written);
        if (rc == -EINTR && ++interrupted < kMaxInterruptedWrites) {
            continue;
        }
        if (rc < 0) {
            return static_cast<int>(rc);
        }
        if (rc == 0) {
            return -EIO;  // no progress and no reason: give up rather than spin
        }
        interrupted = 0;
        *written += static_cast<std::size_t>(rc);
    }
    return 0;
}

int AtomicFileWriter::SyncFolder(const std::string& folder) {
    const int fd = fileOps_.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return fd;
    }
    int rc = fileOps_.Fsync(fd);
    // Some file systems cannot fsync a folder at all; there is nothing more to be done there.
    if (rc == -EINVAL || rc == -ENOTSUP) {
        rc = 0;
    }
    const int closeRc = fileOps_.Close(fd);
    return rc != 0 ? rc : closeRc;
}

SaveResult AtomicFileWriter::Write(const std::string& path, std::string_view bytes) {
    const std::string tempPath = TempPathFor(path);
    struct stat old {};
    const bool replacing = fileOps_.Status(path, &old) == 0 && S_ISREG(old.st_mode);
    const mode_t createMode = replacing ? kReplacementMode : kFileMode;
    const int createFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = fileOps_.Open(tempPath, createFlags, createMode);
    if (fd == -EEXIST) {
        // Our own pid's name can only be taken by an earlier run that had the same pid.
        fileOps_.Unlink(tempPath);
        fd = fileOps_.Open(tempPath, createFlags, createMode);
    }
    if (fd < 0) {
        std::string error =
            "cannot create temporary file " + Quoted(tempPath) + ": " + Describe(-fd);
        if (fd == -ENOENT) {
            error += " (does the folder " + Quoted(PathParts::Split(path).folder) + " exist?)";
        }
        return SaveResult::Failure(-fd, std::move(error));
    }

    // Every failure before the rename ends here: the old file was never touched.
    auto abandon = [&](int errorCode, std::string error, bool closeFile) {
        if (closeFile) {
            fileOps_.Close(fd);
        }
        const int unlinkRc = fileOps_.Unlink(tempPath);
        if (unlinkRc != 0 && unlinkRc != -ENOENT) {
            error += "; also could not remove " + Quoted(tempPath) + ": " + Describe(-unlinkRc);
        }
        return SaveResult::Failure(errorCode,
                                   std::move(error) + "; " + Quoted(path) + " was left as it was");
    };

    std::size_t written = 0;
    if (const int rc = WriteAll(fd, bytes, &written); rc != 0) {
        return abandon(-rc,
                       "cannot write " + Quoted(tempPath) + " (" + std::to_string(written) +
                           " of " + std::to_string(bytes.size()) +
                           " bytes written): " + Describe(-rc),
                       true);
    }
    if (const int rc = fileOps_.Fsync(fd); rc != 0) {
        return abandon(-rc, "cannot flush " + Quoted(tempPath) + " to disk: " + Describe(-rc),
                       true);
    }
    if (replacing) {
        const int rc = fileOps_.ChangeMode(fd, old.st_mode & kPermissionBits);
        // A file system without Unix permissions refuses; the file then stays at 600, which is
        // never wider than what it replaces.
        if (rc != 0 && rc != -EPERM && rc != -ENOTSUP && rc != -EOPNOTSUPP) {
            return abandon(-rc,
                           "cannot give " + Quoted(tempPath) + " the permissions of " +
                               Quoted(path) + ": " + Describe(-rc),
                           true);
        }
    }
    if (const int rc = fileOps_.Close(fd); rc != 0) {
        return abandon(-rc, "cannot close " + Quoted(tempPath) + ": " + Describe(-rc), false);
    }
    if (const int rc = fileOps_.Rename(tempPath, path); rc != 0) {
        return abandon(
            -rc, "cannot rename " + Quoted(tempPath) + " to " + Quoted(path) + ": " + Describe(-rc),
            false);
    }
    // Without this the rename itself could be lost in a power cut, bringing the old file back.
    const std::string folder = PathParts::Split(path).folder;
    if (const int rc = SyncFolder(folder); rc != 0) {
        return SaveResult::Failure(-rc, "wrote " + Quoted(path) + " but cannot flush its folder " +
                                            Quoted(folder) + " to disk, so the new contents may " +
                                            "not survive a power loss: " + Describe(-rc));
    }
    return {true, true, 0, {}};
}

bool AtomicFileWriter::IsStale(const std::string& path, const std::string& digits) {
    // Ten digits or fewer cannot overflow; beyond pid_t's range no process has the number, and
    // kill(0, ...) would mean our own process group.
    const long long number = digits.size() <= 10 ? std::stoll(digits) : 0;
    if (number <= 0 || number > INT_MAX) {
        return true;
    }
    // EPERM: the process exists but belongs to another user; it may be saving all the same.
    if (::kill(static_cast<pid_t>(number), 0) != 0 && errno == ESRCH) {
        return true;
    }
    struct stat info {};
    if (fileOps_.Status(path, &info) != 0) {
        return false;  // gone already, or unknown: leave it to a later opening
    }
    return std::time(nullptr) - info.st_mtime > kStaleSeconds;
}

bool AtomicFileWriter::RemoveLeftovers(const std::string& path,
                                       const std::function<void(const std::string&)>& warn) {
    const PathParts parts = PathParts::Split(path);
    std::vector<std::string> names;
    if (const int rc = fileOps_.ListFolder(parts.folder, &names); rc != 0) {
        if (rc == -ENOENT) {
            return false;
        }
        warn("cannot look for leftover temporary files in " + Quoted(parts.folder) + ": " +
             Describe(-rc));
        return true;
    }
    const std::string prefix = parts.fileName + std::string(kTempInfix);
    for (const std::string& name : names) {
        // Only "<name>.tmp-<digits>", so a user's own file that merely starts alike is kept.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
            continue;
        }
        const std::string leftover = parts.folder == "/" ? "/" + name : parts.folder + "/" + name;
        if (!IsStale(leftover, name.substr(prefix.size()))) {
            continue;
        }
        if (const int rc = fileOps_.Unlink(leftover); rc != 0 && rc != -ENOENT) {
            warn("cannot remove leftover temporary file " + Quoted(leftover) + ": " +
                 Describe(-rc));
        }
    }
    return true;
}

}  // namespace engine
