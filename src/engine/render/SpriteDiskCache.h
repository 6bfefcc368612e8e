#pragma once

#include "engine/prefs/FileOps.h"
#include "engine/prefs/PosixFileOps.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Rasterised sprite pictures kept between launches in a folder of the user's cache, so a start
/// does not rasterise every SVG again. A picture is found by a fingerprint of the SVG file's
/// bytes and the pixel size, so a changed file or another size is simply another entry; nothing
/// needs to be cleared by hand.
///
/// Nothing read back is trusted on its word: an entry counts only when it is a plain file (never
/// a link, a FIFO or a device) of exactly the length its request implies, its header names the
/// same SVG and size that were asked for, and a CRC-32 over header and pixels holds. Anything else
/// is a miss: the caller rasterises and stores the entry again, so damage is repaired at the next
/// start. A lookup allocates no more than the picture asked for. Stores write a temporary file of
/// a random name (created exclusively, never through a link), flush it to disk and rename it over
/// the entry, so a reader never sees half of one. A folder that cannot be written only costs the
/// speed-up.
class SpriteDiskCache {
public:
    /// A picture: width × height pixels of RGBA bytes, rows top first.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    /// Longest side in pixels of a picture the cache keeps; requests above it are misses.
    static constexpr int kMaxSide = 4096;

    /// Keeps pictures in folder (created on the first store); an empty folder keeps nothing. Files
    /// are reached through files (tests hand in one that fails on purpose).
    explicit SpriteDiskCache(std::filesystem::path folder,
                             std::shared_ptr<FileOps> files = PosixFileOps::Shared())
        : folder_(std::move(folder)), files_(std::move(files)) {}

    /// The user's cache folder for sprites: $XDG_CACHE_HOME/glimmerfield/sprites, else
    /// ~/.cache/glimmerfield/sprites; empty when neither variable is set.
    static std::filesystem::path DefaultFolder();

    /// The own size in pixels that SDL_image gives svg when rasterised at width and height 0, as
    /// the text itself declares it: the root element's width and height (plain numbers or "px",
    /// rounded up), or where one is missing or zero, the view box's. None when the text does not
    /// say it plainly (other units, percentages, sizes left to the drawing's bounds, a second svg
    /// element, a malformed tag), since only the rasteriser can tell then.
    static std::optional<std::pair<int, int>> DeclaredSize(std::string_view svg);

    /// True when pictures are kept at all.
    bool Enabled() const { return !folder_.empty(); }

    /// The picture stored for source at width × height, if there is a sound one.
    std::optional<Picture> Find(std::string_view source, int width, int height) const;
    /// Stores picture for source, replacing an entry of the same size whole; false when it could
    /// not be written (nothing is left behind then).
    bool Store(std::string_view source, const Picture& picture) const;

    /// The own size stored for source, found at its first rasterising; only a size equal to
    /// DeclaredSize(source) is trusted, so none for an SVG that does not declare its size.
    std::optional<std::pair<int, int>> FindNaturalSize(std::string_view source) const;
    /// Stores source's own size; false when it could not be written or would never be trusted
    /// (it differs from DeclaredSize(source)).
    bool StoreNaturalSize(std::string_view source, int width, int height) const;

    /// Removes temporary files of stores that were cut short (the game killed mid-store) and are
    /// at least kStaleSeconds old, so they do not pile up; a younger one may belong to a store of
    /// another running game. Entries are left alone.
    void RemoveStaleTemporaries() const;
    /// Age in seconds from which a temporary file is taken for one left behind.
    static constexpr long kStaleSeconds = 60;

    /// Where the picture for source at width × height is kept (0 × 0: its own size).
    std::filesystem::path PathOf(std::string_view source, int width, int height) const;

private:
    // Reads the header and the payloadSize bytes after it into payload when the file at path is
    // plain and exactly that long; false otherwise.
    bool ReadEntry(const std::filesystem::path& path, std::uint8_t* header, std::size_t payloadSize,
                   std::vector<std::uint8_t>& payload) const;
    bool Write(const std::filesystem::path& path, std::string_view source, std::uint32_t kind,
               int width, int height, const std::vector<std::uint8_t>& rgba) const;
    // Reads exactly size bytes; false on an error or an early end.
    bool ReadAll(int fd, std::uint8_t* buffer, std::size_t size) const;
    bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) const;

    std::filesystem::path folder_;
    std::shared_ptr<FileOps> files_;
};

}  // namespace engine
