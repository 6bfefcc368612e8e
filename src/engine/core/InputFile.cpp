#include "engine/core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// A signal storm could interrupt every read; past this many in a row the read is reported.
constexpr int kMaxInterruptedReads = 64;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

InputFile::Contents Refused(const std::string& path, const std::string& cause) {
    InputFile::Contents contents;
    contents.error = "cannot read " + Quoted(path) + ": " + cause;
    return contents;
}

// Why a file of this type is not read, or empty for a regular file.
std::string TypeProblem(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    const char* kind = S_ISFIFO(mode)                   ? "a named pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "something else";
    return std::string("it is not a regular file but ") + kind;
}

std::string TooLarge(std::size_t maxBytes) {
    return "it is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

InputFile::Opened InputFile::Open(const std::string& path, std::size_t maxBytes) {
    Opened opened;
    // Looked at before opening: opening some devices already does something.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        opened.error = Refused(path, std::strerror(errno)).error;
        return opened;
    }
    if (const std::string type = TypeProblem(info.st_mode); !type.empty()) {
        opened.error = Refused(path, type).error;
        return opened;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        opened.error = Refused(path, std::strerror(errno)).error;
        return opened;
    }
    // Checked again on the open descriptor: what stands at the path may have been swapped since.
    const std::string problem =
        ::fstat(fd, &info) != 0 ? std::strerror(errno) : TypeProblem(info.st_mode);
    if (!problem.empty()) {
        ::close(fd);
        opened.error = Refused(path, problem).error;
        return opened;
    }
    if (info.st_size > 0 && static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        opened.error = Refused(path, TooLarge(maxBytes)).error;
        return opened;
    }
    opened.fd = fd;
    return opened;
}

std::string InputFile::TooLargeError(const std::string& path, std::size_t maxBytes) {
    return Refused(path, TooLarge(maxBytes)).error;
}

InputFile::Contents InputFile::Read(const std::string& path, std::size_t maxBytes) {
    const Opened opened = Open(path, maxBytes);
    if (opened.fd < 0) {
        Contents refused;
        refused.error = opened.error;
        return refused;
    }
    const int fd = opened.fd;
    Contents contents;
    std::vector<char> chunk(kChunkBytes);
    int interrupted = 0;
    while (true) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR && ++interrupted < kMaxInterruptedReads) {
            continue;
        }
        if (got < 0) {
            const std::string cause = std::strerror(errno);
            ::close(fd);
            return Refused(path, cause);
        }
        if (got == 0) {
            break;
        }
        interrupted = 0;
        // The size seen by fstat may be stale, or 0 for files the kernel makes up as they are read.
        if (contents.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            ::close(fd);
            return Refused(path, TooLarge(maxBytes));
        }
        contents.bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);  // read-only: a failing close loses nothing
    contents.ok = true;
    return contents;
}

InputFile::Contents InputFile::ReadText(const std::string& path, std::size_t maxBytes) {
    return RefuseNul(path, Read(path, maxBytes));
}

InputFile::Contents InputFile::RefuseNul(const std::string& path, Contents contents) {
    if (const std::size_t nul = contents.ok ? contents.bytes.find('\0') : std::string::npos;
        nul != std::string::npos) {
        return Refused(path, "it holds a NUL byte (at byte " + std::to_string(nul) +
                                 "), so it is no text file");
    }
    return contents;
}

}  // namespace engine
