#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// A signal storm could interrupt every write; past this many in a row the write is reported.
constexpr int kMaxInterruptedWrites = 64;
// Temporary names tried before giving up, should earlier runs with our pid have left some.
constexpr int kMaxTemporaryNames = 100;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

OutputFile::Outcome Failed(const std::string& path, const std::string& cause) {
    return {false, "cannot write " + Quoted(path) + ": " + cause};
}

std::string Describe(int errorCode) {
    return std::strerror(errorCode);
}

// Writes all of bytes to fd, retrying short writes; 0 or an errno value.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    int interrupted = 0;
    while (written < bytes.size()) {
        const ssize_t rc = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (rc < 0 && errno == EINTR && ++interrupted < kMaxInterruptedWrites) {
            continue;
        }
        if (rc < 0) {
            return errno;
        }
        if (rc == 0) {
            return EIO;  // no progress and no reason: give up rather than spin
        }
        interrupted = 0;
        written += static_cast<std::size_t>(rc);
    }
    return 0;
}

OutputFile::Outcome WriteStraight(const std::string& path, const std::string& target,
                                  std::string_view bytes) {
    // Non-blocking, so a named pipe without a reader is an error now rather than a wait forever.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int errorCode = errno;
        return Failed(path, errorCode == ENXIO ? "no program reads from the named pipe"
                                               : Describe(errorCode));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(fd);
        return Failed(path, "it changed while it was being opened");
    }
    // From here on a full pipe is waited on like any slow reader.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    const int writeError = WriteAll(fd, bytes);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (writeError != 0 || closeError != 0) {
        return Failed(path, Describe(writeError != 0 ? writeError : closeError));
    }
    return {true, {}};
}

OutputFile::Outcome WriteReplacing(const std::string& path, const std::string& target,
                                   std::string_view bytes, const struct stat* existing) {
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kMaxTemporaryNames && fd < 0; ++attempt) {
        temporary = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) {
            return Failed(path,
                          "cannot create a file in " + Quoted(folder) + ": " + Describe(errno));
        }
    }
    if (fd < 0) {
        return Failed(path,
                      "every temporary name beside it is taken, such as " + Quoted(temporary));
    }
    // Every failure before the rename ends here: what stood at the path was never touched.
    auto abandon = [&](int errorCode, const std::string& what, bool open) {
        if (open) {
            ::close(fd);
        }
        std::string cause = what + Describe(errorCode);
        if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
            cause += "; the partial file " + Quoted(temporary) +
                     " could not be removed: " + Describe(errno);
        }
        return Failed(path, cause);
    };
    // A picture written over an older one keeps the older one's permissions.
    if (existing != nullptr && ::fchmod(fd, existing->st_mode & 07777) != 0) {
        return abandon(errno, "cannot give it the old file's permissions: ", true);
    }
    if (const int errorCode = WriteAll(fd, bytes); errorCode != 0) {
        return abandon(errorCode, "", true);
    }
    // Without this a crash soon after the rename could leave an empty file under the new name.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        return abandon(errno, "cannot flush it to disk: ", true);
    }
    if (::close(fd) != 0) {
        return abandon(errno, "", false);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return abandon(errno, "cannot rename " + Quoted(temporary) + " to it: ", false);
    }
    // Flushing the folder keeps the rename through a power cut. The file is complete and in place
    // either way, so a folder that cannot be flushed is not reported.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {true, {}};
}

}  // namespace

OutputFile::Outcome OutputFile::Write(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return {false, "cannot write a file without a name"};
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int errorCode = errno;
        struct stat link {};
        if (errorCode == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            return Failed(path, "it is a symbolic link to nothing that can be reached");
        }
        if (errorCode != ENOENT) {
            return Failed(path, Describe(errorCode));
        }
        return WriteReplacing(path, path, bytes, nullptr);
    }
    if (S_ISDIR(info.st_mode)) {
        return Failed(path, "it is a folder");
    }
    // Opened through the path as given: /dev/stdout names a pipe by a link that leads to no path.
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
        return WriteStraight(path, path, bytes);
    }
    if (!S_ISREG(info.st_mode)) {
        return Failed(path, "it is a block device or a socket, which is never written over");
    }
    // A link is written through: the new file is renamed over the file it names, not over it.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error) {
        return Failed(path, error.message());
    }
    return WriteReplacing(path, target.string(), bytes, &info);
}

}  // namespace engine
