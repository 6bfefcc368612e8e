#include "engine/prefs/OutputFile.h"

#include "engine/prefs/AtomicFileWriter.h"
#include "engine/prefs/PosixFileOps.h"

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

// A file, or a path where none stands yet: replaced whole through the preferences' own atomic
// writer (temporary file, every write checked, flush, rename, the old file's permissions kept).
OutputFile::Outcome WriteReplacing(const std::string& path, const std::string& target,
                                   std::string_view bytes) {
    AtomicFileWriter writer(*PosixFileOps::Shared());
    const SaveResult saved = writer.Write(target, bytes);
    if (saved.ok) {
        return {true, {}};
    }
    return Failed(path, Describe(saved.errorCode));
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
        return WriteReplacing(path, path, bytes);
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
    return WriteReplacing(path, target.string(), bytes);
}

}  // namespace engine
