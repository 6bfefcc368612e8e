#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

/// Text rendered by SDL_ttf into white textures (tinted when drawn), kept per text, font, pixel
/// size, wrap width, line alignment and outline while they are used.
class TextCache {
public:
    /// What to render. wrapWidth 0 does not wrap; align is 0 left, 1 centre, 2 right (for the lines
    /// of wrapped text); outline is the outline thickness in pixels (0: none).
    struct Key {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapWidth = 0;
        int align = 0;
        int outline = 0;
        auto operator<=>(const Key&) const = default;
    };
    /// The letters, and when asked for their outline (outlinePixels larger on every side).
    struct Rendered {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0;
        int height = 0;
        int outlinePixels = 0;
    };

    /// Textures and fonts unused for this many frames are freed.
    static constexpr std::uint64_t kUnusedFramesKept = 120;
    /// Largest pixel size rendered; larger requests are clamped.
    static constexpr int kMaxPixelSize = 512;

    /// Reads fonts from fontDir, makes textures for renderer and reports failures to log; renderer
    /// and log must outlive the cache.
    TextCache(SDL_Renderer* renderer, std::filesystem::path fontDir, Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The rendered text, or null for empty text or a failure (reported once per font).
    const Rendered* Get(const Key& key);
    /// Frees what was unused for kUnusedFramesKept frames; call once after each drawn frame.
    void EndFrame();

    /// Texts held now.
    int TextCount() const { return static_cast<int>(texts_.size()); }

private:
    struct Item {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };
    struct Font {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };

    TTF_Font* FontFor(const std::string& file, int pixelSize);
    SDL_Texture* Render(TTF_Font* font, const Key& key, int& width, int& height);

    SDL_Renderer* renderer_;
    std::filesystem::path fontDir_;
    Log& log_;
    bool ready_ = false;
    std::map<Key, Item> texts_;
    std::map<std::pair<std::string, int>, Font> fonts_;
    std::map<std::string, bool> reported_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
