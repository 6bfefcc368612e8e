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

InputFile::Contents InputFile::Read(const std::string& path, std::size_t maxBytes) {
    // Looked at before opening: opening some devices already does something.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return Refused(path, std::strerror(errno));
    }
    if (const std::string type = TypeProblem(info.st_mode); !type.empty()) {
        return Refused(path, type);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Refused(path, std::strerror(errno));
    }
    // Checked again on the open descriptor: what stands at the path may have been swapped since.
    const std::string problem =
        ::fstat(fd, &info) != 0 ? std::strerror(errno) : TypeProblem(info.st_mode);
    if (!problem.empty()) {
        ::close(fd);
        return Refused(path, problem);
    }
    if (info.st_size > 0 && static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return Refused(path, TooLarge(maxBytes));
    }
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
    Contents contents = Read(path, maxBytes);
    if (const std::size_t nul = contents.ok ? contents.bytes.find('\0') : std::string::npos;
        nul != std::string::npos) {
        return Refused(path, "it holds a NUL byte (at byte " + std::to_string(nul) +
                                 "), so it is no text file");
    }
    return contents;
}

}  // namespace engine
