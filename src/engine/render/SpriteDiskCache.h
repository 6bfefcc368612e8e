#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Rasterised sprite pictures kept between launches in a folder of the user's cache, so a start
/// does not rasterise every SVG again. A picture is found by a fingerprint of the SVG file's
/// bytes and the pixel size, so a changed file or another size is simply another entry; nothing
/// needs to be cleared by hand. A missing, unreadable or damaged entry is a miss (the caller
/// rasterises and stores it again); a folder that cannot be written only costs the speed-up.
class SpriteDiskCache {
public:
    /// A picture: width × height pixels of RGBA bytes, rows top first.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    /// Keeps pictures in folder (created on the first store); an empty folder keeps nothing.
    explicit SpriteDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// The user's cache folder for sprites: $XDG_CACHE_HOME/glimmerfield/sprites, else
    /// ~/.cache/glimmerfield/sprites; empty when neither variable is set.
    static std::filesystem::path DefaultFolder();

    /// True when pictures are kept at all.
    bool Enabled() const { return !folder_.empty(); }

    /// The picture stored for source at width × height, if there is a sound one.
    std::optional<Picture> Find(std::string_view source, int width, int height) const;
    /// Stores picture for source (replacing the file whole, so a reader never sees half of it);
    /// false when it could not be written.
    bool Store(std::string_view source, const Picture& picture) const;

    /// The own size stored for source, found at its first rasterising.
    std::optional<std::pair<int, int>> FindNaturalSize(std::string_view source) const;
    /// Stores source's own size; false when it could not be written.
    bool StoreNaturalSize(std::string_view source, int width, int height) const;

    /// Where the picture for source at width × height is kept.
    std::filesystem::path PathOf(std::string_view source, int width, int height) const;

private:
    bool Write(const std::filesystem::path& path, std::string_view source, int width, int height,
               const std::vector<std::uint8_t>& rgba) const;

    std::filesystem::path folder_;
};

}  // namespace engine
