#include "engine/render/SpriteDiskCache.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/DecimalText.h"

namespace engine {
namespace {

// An entry, every number little-endian:
//    0  u32  "GFRC"
//    4  u32  format
//    8  u32  width: of the picture, or the SVG's own width in an own-size entry
//   12  u32  height
//   16  u64  fingerprint of the SVG's bytes (again: a check against a clash of file names)
//   24  u64  length of the SVG in bytes
//   32  u32  kind: picture or own size
//   36  u32  CRC-32 of bytes 0-35 and the pixels
//   40       width × height × 4 bytes of RGBA, rows top first (none in an own-size entry)
constexpr std::uint32_t kMagic = 0x43524647u;
// 2 added the kind and the CRC; entries of format 1 are misses and get rewritten.
constexpr std::uint32_t kFormat = 2;
constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kChecked = 36;
constexpr std::uint32_t kPictureKind = 1;
constexpr std::uint32_t kOwnSizeKind = 2;
// Past this a declared size is not believed (and would not fit an int's arithmetic later).
constexpr double kMaxDeclared = 1 << 20;
// A signal storm could interrupt every call; past this many in a row the entry is given up.
constexpr int kMaxInterrupted = 64;
// Tries at a fresh random temporary name before a store gives up.
constexpr int kTemporaryNameTries = 8;
constexpr mode_t kFileMode = 0666;  // narrowed by the umask, like any file the user creates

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

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put64(std::uint8_t* at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t Checksum(const std::uint8_t* header, const std::vector<std::uint8_t>& pixels) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, header, static_cast<uInt>(kChecked));
    // Never with no bytes: zlib answers a null buffer with the starting value, not the sum so far.
    // Pictures are at most 4096 × 4096 × 4 bytes, well inside one call's 32-bit length.
    if (!pixels.empty()) {
        crc = crc32(crc, pixels.data(), static_cast<uInt>(pixels.size()));
    }
    return static_cast<std::uint32_t>(crc);
}

using Header = std::array<std::uint8_t, kHeaderSize>;

Header MakeHeader(std::string_view source, std::uint32_t kind, std::uint32_t width,
                  std::uint32_t height, const std::vector<std::uint8_t>& pixels) {
    Header header{};
    Put32(header.data() + 0, kMagic);
    Put32(header.data() + 4, kFormat);
    Put32(header.data() + 8, width);
    Put32(header.data() + 12, height);
    Put64(header.data() + 16, Fingerprint(source));
    Put64(header.data() + 24, source.size());
    Put32(header.data() + 32, kind);
    Put32(header.data() + 36, Checksum(header.data(), pixels));
    return header;
}

// True when header is what a store of these would have written, checksum included.
bool HeaderHolds(const Header& header, std::string_view source, std::uint32_t kind,
                 std::uint32_t width, std::uint32_t height,
                 const std::vector<std::uint8_t>& pixels) {
    return header == MakeHeader(source, kind, width, height, pixels);
}

std::uint64_t RandomNumber() {
    std::uint64_t value = 0;
#if defined(__EMSCRIPTEN__)
    // The browser's C library declares getrandom but has only getentropy (the page's crypto).
    if (::getentropy(&value, sizeof value) == 0) {
        return value;
    }
#else
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) {
        return value;
    }
#endif
    // No kernel randomness yet (very early boot): the exclusive create still keeps links out.
    static std::atomic<std::uint64_t> counter{0};  // stores may run on several threads
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return Fingerprint(std::to_string(now) + "-" + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter));
}

// --- Reading the size an SVG declares, the way SDL_image's SVG reader (nanosvg) does ---------

bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// A number as the reader takes it: optional sign, digits, fraction, exponent. Moves text past it.
std::optional<double> ParseNumber(std::string_view& text) {
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    const std::size_t digitsFrom = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
    }
    if (end == digitsFrom || (end == digitsFrom + 1 && text[digitsFrom] == '.')) {
        return std::nullopt;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E') && end + 1 < text.size() &&
        text[end + 1] != 'm' && text[end + 1] != 'x') {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentDigits = exponent;
        while (exponent < text.size() && text[exponent] >= '0' && text[exponent] <= '9') {
            ++exponent;
        }
        if (exponent == exponentDigits) {
            return std::nullopt;
        }
        end = exponent;
    }
    const std::size_t from = text[0] == '+' ? 1 : 0;
    const std::optional<double> value = ParseDecimal(text.substr(from, end - from));
    if (!value) {
        return std::nullopt;
    }
    text.remove_prefix(end);
    return value;
}

// A width or height attribute in pixels: a plain number or one in "px"; none for anything else.
std::optional<double> ParseLength(std::string_view text) {
    const auto value = ParseNumber(text);
    if (!value || !(text.empty() || text == "px")) {
        return std::nullopt;
    }
    return value;
}

struct ViewBox {
    double width = 0.0;
    double height = 0.0;
};

std::optional<ViewBox> ParseViewBox(std::string_view text) {
    double numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            const std::size_t skip = text.find_first_not_of(" \t\n\v\f\r,%");
            if (skip == 0 || skip == std::string_view::npos) {
                return std::nullopt;
            }
            text.remove_prefix(skip);
        }
        const auto number = ParseNumber(text);
        if (!number) {
            return std::nullopt;
        }
        numbers[i] = *number;
    }
    if (text.find_first_not_of(" \t\n\v\f\r") != std::string_view::npos) {
        return std::nullopt;
    }
    return ViewBox{numbers[2], numbers[3]};
}

// The attributes of one tag (the text between its '<' and '>'): name and value pairs, or none
// when the tag is not plainly well formed.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> ParseAttributes(
    std::string_view text) {
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
        if (start == std::string_view::npos) {
            return attributes;
        }
        text.remove_prefix(start);
        if (text == "/") {
            return attributes;
        }
        std::size_t nameEnd = 0;
        while (nameEnd < text.size() && !IsSpace(text[nameEnd]) && text[nameEnd] != '=') {
            ++nameEnd;
        }
        const std::string_view name = text.substr(0, nameEnd);
        text.remove_prefix(nameEnd);
        const std::size_t equals = text.find_first_not_of(" \t\n\v\f\r");
        if (name.empty() || name.find_first_of("\"'/") != std::string_view::npos ||
            equals == std::string_view::npos || text[equals] != '=') {
            return std::nullopt;
        }
        text.remove_prefix(equals + 1);
        const std::size_t open = text.find_first_not_of(" \t\n\v\f\r");
        if (open == std::string_view::npos || (text[open] != '"' && text[open] != '\'')) {
            return std::nullopt;
        }
        const std::size_t close = text.find(text[open], open + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        attributes.emplace_back(name, text.substr(open + 1, close - open - 1));
        text.remove_prefix(close + 1);
        if (!text.empty() && !IsSpace(text[0]) && text != "/") {
            return std::nullopt;
        }
    }
}

int RoundedUp(double size) {
    // The reader keeps sizes as float and SDL_image rounds them up to whole pixels.
    return static_cast<int>(std::ceil(static_cast<float>(size)));
}

}  // namespace

std::optional<std::pair<int, int>> SpriteDiskCache::DeclaredSize(std::string_view svg) {
    // The reader stops at a zero byte.
    svg = svg.substr(0, svg.find('\0'));
    std::optional<std::vector<std::pair<std::string_view, std::string_view>>> root;
    std::size_t at = 0;
    // Tags run from '<' to the next '>' whatever lies between, which is how the reader splits
    // them too (a '>' inside a value or a comment cuts the tag there for both).
    while ((at = svg.find('<', at)) != std::string_view::npos) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string_view::npos) {
            break;
        }
        std::string_view tag = svg.substr(at + 1, end - at - 1);
        at = end + 1;
        const std::size_t nameAt = tag.find_first_not_of(" \t\n\v\f\r");
        if (nameAt == std::string_view::npos) {
            continue;
        }
        tag.remove_prefix(nameAt);
        if (tag[0] == '/' || tag[0] == '?' || tag[0] == '!') {
            continue;  // an end tag, a declaration or a comment
        }
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd])) {
            ++nameEnd;
        }
        const std::string_view name = tag.substr(0, nameEnd);
        if (name == "svg" || name == "svg/") {
            if (root) {
                return std::nullopt;  // a nested svg element may set the size again
            }
            root = ParseAttributes(tag.substr(nameEnd));
            if (!root) {
                return std::nullopt;
            }
        }
    }
    if (!root) {
        return std::nullopt;
    }
    std::optional<double> width;
    std::optional<double> height;
    std::optional<ViewBox> viewBox;
    bool readable = true;
    // As in the reader, a later attribute of the same name wins.
    for (const auto& [name, value] : *root) {
        if (name == "width") {
            width = ParseLength(value);
            readable = readable && width.has_value();
        } else if (name == "height") {
            height = ParseLength(value);
            readable = readable && height.has_value();
        } else if (name == "viewBox") {
            viewBox = ParseViewBox(value);
            readable = readable && viewBox.has_value();
        }
    }
    if (!readable) {
        return std::nullopt;
    }
    // A zero or missing width takes the view box's; a view box without a size would leave it to
    // the drawing's bounds.
    double w = width.value_or(0.0);
    double h = height.value_or(0.0);
    if (w == 0.0 && viewBox) {
        w = viewBox->width;
    }
    if (h == 0.0 && viewBox) {
        h = viewBox->height;
    }
    if (!(w > 0.0 && h > 0.0 && w <= kMaxDeclared && h <= kMaxDeclared)) {
        return std::nullopt;
    }
    return std::make_pair(RoundedUp(w), RoundedUp(h));
}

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

void SpriteDiskCache::RemoveStaleTemporaries() const {
    if (!Enabled()) {
        return;
    }
    std::vector<std::string> names;
    if (files_->ListFolder(folder_.string(), &names) != 0) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : names) {
        if (name.find(".tmp-") == std::string::npos) {
            continue;
        }
        const std::string path = (folder_ / name).string();
        struct stat info {};
        if (files_->Status(path, &info) == 0 && now - info.st_mtime >= kStaleSeconds) {
            files_->Unlink(path);
        }
    }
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

bool SpriteDiskCache::ReadAll(int fd, std::uint8_t* buffer, std::size_t size) const {
    std::size_t done = 0;
    int interrupted = 0;
    while (done < size) {
        const ssize_t rc = files_->Read(fd, buffer + done, size - done);
        if (rc == -EINTR && ++interrupted < kMaxInterrupted) {
            continue;
        }
        if (rc <= 0) {
            return false;
        }
        interrupted = 0;
        done += static_cast<std::size_t>(rc);
    }
    return true;
}

bool SpriteDiskCache::WriteAll(int fd, const std::uint8_t* data, std::size_t size) const {
    std::size_t done = 0;
    int interrupted = 0;
    while (done < size) {
        const ssize_t rc = files_->Write(fd, data + done, size - done);
        if (rc == -EINTR && ++interrupted < kMaxInterrupted) {
            continue;
        }
        if (rc <= 0) {
            return false;  // an error, or no progress and no reason: give up rather than spin
        }
        interrupted = 0;
        done += static_cast<std::size_t>(rc);
    }
    return true;
}

bool SpriteDiskCache::ReadEntry(const std::filesystem::path& path, std::uint8_t* header,
                                std::size_t payloadSize, std::vector<std::uint8_t>& payload) const {
    // Not following a link and not waiting for a FIFO's writer: whatever is planted or left at
    // the name, the open returns at once, and only a plain file is read.
    const int fd = files_->Open(path.string(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    // The length is checked before anything is read, so a damaged header or an outsized file
    // never leads to more than the request's own allocation.
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
              static_cast<std::uintmax_t>(status.st_size) == kHeaderSize + payloadSize;
    if (ok) {
        payload.resize(payloadSize);
        ok = ReadAll(fd, header, kHeaderSize) && ReadAll(fd, payload.data(), payload.size());
    }
    if (ok) {
        // Longer than it said a moment ago: someone is writing it.
        std::uint8_t extra = 0;
        ok = files_->Read(fd, &extra, 1) == 0;
    }
    files_->Close(fd);
    return ok;
}

std::optional<SpriteDiskCache::Picture> SpriteDiskCache::Find(std::string_view source, int width,
                                                              int height) const {
    if (!Enabled() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    Header header{};
    if (!ReadEntry(PathOf(source, width, height), header.data(), bytes, picture.rgba) ||
        !HeaderHolds(header, source, kPictureKind, static_cast<std::uint32_t>(width),
                     static_cast<std::uint32_t>(height), picture.rgba)) {
        return std::nullopt;
    }
    return picture;
}

bool SpriteDiskCache::Store(std::string_view source, const Picture& picture) const {
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxSide ||
        picture.height > kMaxSide ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                   static_cast<std::size_t>(picture.height) * 4u) {
        return false;
    }
    return Write(PathOf(source, picture.width, picture.height), source, kPictureKind, picture.width,
                 picture.height, picture.rgba);
}

std::optional<std::pair<int, int>> SpriteDiskCache::FindNaturalSize(std::string_view source) const {
    if (!Enabled()) {
        return std::nullopt;
    }
    const auto declared = DeclaredSize(source);
    if (!declared) {
        return std::nullopt;
    }
    Header header{};
    std::vector<std::uint8_t> none;
    if (!ReadEntry(PathOf(source, 0, 0), header.data(), 0, none) ||
        !HeaderHolds(header, source, kOwnSizeKind, static_cast<std::uint32_t>(declared->first),
                     static_cast<std::uint32_t>(declared->second), none)) {
        return std::nullopt;
    }
    return declared;
}

bool SpriteDiskCache::StoreNaturalSize(std::string_view source, int width, int height) const {
    if (width <= 0 || height <= 0 || DeclaredSize(source) != std::make_pair(width, height)) {
        return false;
    }
    return Write(PathOf(source, 0, 0), source, kOwnSizeKind, width, height, {});
}

bool SpriteDiskCache::Write(const std::filesystem::path& path, std::string_view source,
                            std::uint32_t kind, int width, int height,
                            const std::vector<std::uint8_t>& rgba) const {
    if (!Enabled()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        return false;
    }
    // A random name, created only if nothing is there yet: a link planted at a name another
    // process could guess is never written through.
    std::string temporary;
    int fd = -EEXIST;
    for (int attempt = 0; attempt < kTemporaryNameTries && fd == -EEXIST; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".tmp-%016llx",
                      static_cast<unsigned long long>(RandomNumber()));
        temporary = path.string() + suffix;
        fd = files_->Open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kFileMode);
    }
    if (fd < 0) {
        return false;
    }
    const Header header = MakeHeader(source, kind, static_cast<std::uint32_t>(width),
                                     static_cast<std::uint32_t>(height), rgba);
    // On the disk before the rename: after a power cut the entry is the old file or the whole
    // new one, never a name with blocks not yet written behind it.
    bool ok = WriteAll(fd, header.data(), header.size()) &&
              WriteAll(fd, rgba.data(), rgba.size()) && files_->Fsync(fd) == 0;
    ok = files_->Close(fd) == 0 && ok;
    ok = ok && files_->Rename(temporary, path.string()) == 0;
    if (!ok) {
        files_->Unlink(temporary);
    }
    return ok;
}

}  // namespace engine
