/*
 * Keeps sprite pixels and natural sizes as small binary files, each a raw header optionally
 * followed by RGBA bytes. PathOf turns the source bytes and a size into a file name, and the
 * lookups trust a file only after its header agrees with the request. Both store methods go
 * through Write, which fills a temporary file and renames it into place. The methods are const and
 * hold no state but the folder, so failures surface only as an empty result or false.
 */
#include "engine/render/SpriteDiskCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {
namespace {

// "GFRC" and a format number: files of another layout are misses.
constexpr std::uint32_t kMagic = 0x43524647u;
// Raise this whenever Header or the pixel layout changes, so that entries in the old layout are
// rejected instead of misread.
constexpr std::uint32_t kFormat = 1;
// Larger than any picture the sprite cache makes (4096 × 4096).
constexpr std::int64_t kMaxSide = 4096;

// 64-bit FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^64. The
// result is part of file names, so changing it orphans existing entries.
std::uint64_t Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char ch : bytes) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed and give
        // another hash there.
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Written and read as raw memory: four 32-bit fields, then two 64-bit ones, 32 bytes without
// padding, in the machine's byte order.
struct Header {
    std::uint32_t magic = kMagic;
    std::uint32_t format = kFormat;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t source = 0;  // fingerprint again, a check against a clash of file names
    // Tells apart two sources with the same fingerprint when their lengths differ.
    std::uint64_t sourceSize = 0;
};

}  // namespace

std::filesystem::path SpriteDiskCache::DefaultFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only an absolute path counts; a relative or empty value falls through to HOME, and then to
    // an empty path, which disables the cache.
    if (cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "glimmerfield" / "sprites";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "glimmerfield" / "sprites";
    }
    return {};
}

std::filesystem::path SpriteDiskCache::PathOf(std::string_view source, int width,
                                              int height) const {
    char name[64];
    // The longest name is 16 hex digits, two 11-character ints and 7 fixed characters, 45 in all,
    // so it fits the buffer. A size of 0x0 is reserved for the natural-size entry.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba",
                  static_cast<unsigned long long>(Fingerprint(source)), width, height);
    return folder_ / name;
}

std::optional<SpriteDiskCache::Picture> SpriteDiskCache::Find(std::string_view source, int width,
                                                              int height) const {
    // The upper bound also limits the buffer allocated below to 4096 × 4096 × 4 bytes, 64 MiB.
    if (!Enabled() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    std::ifstream file(PathOf(source, width, height), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    Header header;
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) {
        return std::nullopt;
    }
    if (header.magic != kMagic || header.format != kFormat ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height) ||
        header.source != Fingerprint(source) || header.sourceSize != source.size()) {
        return std::nullopt;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    // The file must end exactly after the pixels: a 64 × 32 picture takes 32 + 8192 = 8224 bytes.
    if (!file.read(reinterpret_cast<char*>(picture.rgba.data()),
                   static_cast<std::streamsize>(picture.rgba.size())) ||
        file.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;  // cut short or too long: damaged
    }
    return picture;
}

bool SpriteDiskCache::Store(std::string_view source, const Picture& picture) const {
    // Clamping negatives to 0 before the cast keeps them from becoming huge unsigned values.
    const std::size_t expected = static_cast<std::size_t>(std::max(picture.width, 0)) *
                                 static_cast<std::size_t>(std::max(picture.height, 0)) * 4u;
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != expected) {
        return false;
    }
    return Write(PathOf(source, picture.width, picture.height), source, picture.width,
                 picture.height, picture.rgba);
}

std::optional<std::pair<int, int>> SpriteDiskCache::FindNaturalSize(std::string_view source) const {
    if (!Enabled()) {
        return std::nullopt;
    }
    std::ifstream file(PathOf(source, 0, 0), std::ios::binary);
    Header header;
    // A natural-size entry is a header alone, so further bytes make it a miss.
    if (!file || !file.read(reinterpret_cast<char*>(&header), sizeof header) ||
        file.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    // The real size is known only from the header here, so it is range-checked; the limit of 65536
    // also keeps the casts to int lossless.
    if (header.magic != kMagic || header.format != kFormat || header.width == 0 ||
        header.height == 0 || header.width > kMaxSide * 16 || header.height > kMaxSide * 16 ||
        header.source != Fingerprint(source) || header.sourceSize != source.size()) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(header.width), static_cast<int>(header.height));
}

bool SpriteDiskCache::StoreNaturalSize(std::string_view source, int width, int height) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    return Write(PathOf(source, 0, 0), source, width, height, {});
}

bool SpriteDiskCache::Write(const std::filesystem::path& path, std::string_view source, int width,
                            int height, const std::vector<std::uint8_t>& rgba) const {
    if (!Enabled()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        return false;
    }
    std::filesystem::path temporary = path;
    // The temporary file sits beside the target, so the rename stays within one file system; the
    // process id keeps two running programs from writing to the same one.
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        Header header;
        header.width = static_cast<std::uint32_t>(width);
        header.height = static_cast<std::uint32_t>(height);
        header.source = Fingerprint(source);
        header.sourceSize = source.size();
        file.write(reinterpret_cast<const char*>(&header), sizeof header);
        file.write(reinterpret_cast<const char*>(rgba.data()),
                   static_cast<std::streamsize>(rgba.size()));
        // Flushing brings out buffered write errors, and a failed open or earlier write shows here
        // too. The enclosing block then closes the file before the rename.
        if (!file.flush()) {
            file.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
