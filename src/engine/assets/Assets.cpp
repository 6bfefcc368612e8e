#include "engine/assets/Assets.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = 64 * 1024;
// As InputFile: past this many interrupted reads in a row the read is reported.
constexpr int kMaxInterruptedReads = 64;

// An SDL_RWops over a descriptor that InputFile::Open has checked; SDL's own file opener would
// open whatever stands at the path, a pipe included, and block on it.
int DescriptorOf(SDL_RWops* rw) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(rw->hidden.unknown.data1));
}

Sint64 SDLCALL DescriptorSize(SDL_RWops* rw) {
    struct stat info {};
    if (::fstat(DescriptorOf(rw), &info) != 0) {
        return SDL_SetError("%s", std::strerror(errno));
    }
    return static_cast<Sint64>(info.st_size);
}

Sint64 SDLCALL DescriptorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(DescriptorOf(rw), static_cast<off_t>(offset), from);
    if (at < 0) {
        return SDL_SetError("%s", std::strerror(errno));
    }
    return static_cast<Sint64>(at);
}

size_t SDLCALL DescriptorRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
    if (size == 0 || count == 0) {
        return 0;
    }
    const size_t wanted = count > std::numeric_limits<size_t>::max() / size
                              ? std::numeric_limits<size_t>::max() / size * size
                              : size * count;
    auto* bytes = static_cast<char*>(to);
    size_t done = 0;
    int interrupted = 0;
    while (done < wanted) {
        const ssize_t got = ::read(DescriptorOf(rw), bytes + done, wanted - done);
        if (got < 0 && errno == EINTR && ++interrupted < kMaxInterruptedReads) {
            continue;
        }
        if (got < 0) {
            SDL_SetError("%s", std::strerror(errno));
            break;
        }
        if (got == 0) {
            break;
        }
        interrupted = 0;
        done += static_cast<size_t>(got);
    }
    // Whole objects only, as SDL's own readers count; a partial one is read again after a seek.
    return done / size;
}

size_t SDLCALL DescriptorWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("assets are read-only");
    return 0;
}

int SDLCALL DescriptorClose(SDL_RWops* rw) {
    ::close(DescriptorOf(rw));  // read-only: a failing close loses nothing
    SDL_FreeRW(rw);
    return 0;
}

bool Holds(const fs::path& folder, const std::string& probe) {
    std::error_code ignored;
    return fs::is_regular_file(folder / probe, ignored);
}

// Appended piece by piece: on "\"" + path.string() GCC 12 at -O3 sees a copy that may overlap
// (-Wrestrict), a false positive: a new string never shares the literal's bytes.
std::string Quoted(const fs::path& path) {
    std::string text = "\"";
    text += path.string();
    text += '"';
    return text;
}

}  // namespace

Assets::Location Assets::Locate(const Search& search) {
    const char* overrideValue = std::getenv(search.overrideVariable.c_str());
    if (overrideValue != nullptr && *overrideValue != '\0') {
        return Locate(search, overrideValue, {});
    }
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        Location none;
        none.error = std::string("cannot tell where the program lies (") + SDL_GetError() +
                     "); set " + search.overrideVariable + " to the folder holding " + search.probe;
        return none;
    }
    const fs::path programFolder = base;
    SDL_free(base);
    return Locate(search, nullptr, programFolder);
}

Assets::Location Assets::Locate(const Search& search, const char* overrideValue,
                                const std::filesystem::path& programFolder) {
    Location location;
    // Named by the user: that folder or none, never a silent fallback to other data.
    if (overrideValue != nullptr && *overrideValue != '\0') {
        const fs::path named = overrideValue;
        if (Holds(named, search.probe)) {
            location.folder = named;
        } else {
            location.error = search.overrideVariable + " names " + Quoted(named) +
                             ", which holds no " + search.probe;
        }
        return location;
    }
    // Installed first: an installed program's folder may also hold a stray assets/.
    const fs::path installed = (programFolder / ".." / "share" / search.name).lexically_normal();
    const fs::path buildTree = (programFolder / "assets").lexically_normal();
    for (const fs::path& candidate : {installed, buildTree}) {
        if (Holds(candidate, search.probe)) {
            location.folder = candidate;
            return location;
        }
    }
    location.error = "no data found: neither " + Quoted(installed) + " nor " + Quoted(buildTree) +
                     " holds " + search.probe + "; set " + search.overrideVariable +
                     " to the folder that does";
    return location;
}

SDL_RWops* Assets::Open(const std::filesystem::path& path, std::size_t maxBytes,
                        std::string& error) {
    const InputFile::Opened opened = InputFile::Open(path.string(), maxBytes);
    if (opened.fd < 0) {
        error = opened.error;
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        ::close(opened.fd);
        error = "cannot read " + Quoted(path) + ": " + SDL_GetError();
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = DescriptorSize;
    rw->seek = DescriptorSeek;
    rw->read = DescriptorRead;
    rw->write = DescriptorWrite;
    rw->close = DescriptorClose;
    rw->hidden.unknown.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(opened.fd));
    return rw;
}

InputFile::Contents Assets::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    InputFile::Contents contents;
    SDL_RWops* rw = Open(path, maxBytes, contents.error);
    if (rw == nullptr) {
        return contents;
    }
    std::vector<char> chunk(kChunkBytes);
    while (true) {
        SDL_ClearError();
        const size_t got = SDL_RWread(rw, chunk.data(), 1, chunk.size());
        if (got == 0) {
            // SDL tells an error from the end only by its message.
            if (const char* cause = SDL_GetError(); *cause != '\0') {
                contents.error = "cannot read " + Quoted(path) + ": " + cause;
                SDL_RWclose(rw);
                return contents;
            }
            break;
        }
        // The size seen on opening may be stale, or 0 for files made up as they are read.
        if (contents.bytes.size() + got > maxBytes) {
            contents.error = InputFile::TooLargeError(path.string(), maxBytes);
            SDL_RWclose(rw);
            contents.bytes.clear();
            return contents;
        }
        contents.bytes.append(chunk.data(), got);
    }
    SDL_RWclose(rw);
    contents.ok = true;
    return contents;
}

InputFile::Contents Assets::ReadText(const std::filesystem::path& path, std::size_t maxBytes) {
    return InputFile::RefuseNul(path.string(), Read(path, maxBytes));
}

}  // namespace engine
