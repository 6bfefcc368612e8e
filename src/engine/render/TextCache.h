#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

/// Text rendered by SDL_ttf into white textures (tinted when drawn), one per line, kept per text,
/// font, pixel size, wrap width, line alignment, outline and box while they are used. The cache
/// breaks the lines itself, so what it reports of them is exactly what is drawn.
class TextCache {
public:
    /// What to render. wrapWidth 0 breaks lines only at "\n"; otherwise lines break between words
    /// to stay within wrapWidth pixels (a word wider than that breaks between letters). align is
    /// 0 left, 1 centre, 2 right (for the lines within the block); outline is the outline
    /// thickness in pixels (0: none).
    ///
    /// Shrinking to fit: with minPixelSize > 0 the size used is the largest from pixelSize down
    /// to minPixelSize, one pixel at a time, at which the block of lines is at most boxWidth wide
    /// and boxHeight high (0: no limit that way); the letters count, not their outline. Text that
    /// does not fit even at minPixelSize is drawn at it and reported once. A minPixelSize of 0,
    /// or one at or above pixelSize, keeps pixelSize.
    struct Key {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapWidth = 0;
        int align = 0;
        int outline = 0;
        int boxWidth = 0;
        int boxHeight = 0;
        int minPixelSize = 0;
        bool operator==(const Key&) const = default;
        // Spelled out: a defaulted <=> needs std::string's, which older libc++ lacks.
        friend bool operator<(const Key& a, const Key& b) {
            return std::tie(a.text, a.font, a.pixelSize, a.wrapWidth, a.align, a.outline,
                            a.boxWidth, a.boxHeight, a.minPixelSize) <
                   std::tie(b.text, b.font, b.pixelSize, b.wrapWidth, b.align, b.outline,
                            b.boxWidth, b.boxHeight, b.minPixelSize);
        }
    };
    /// One line: its letters, their outline when asked for (outline pixels larger on every side,
    /// centred on the letters), and where the letters lie in the block (pixels from its top
    /// left). An empty line has no textures but keeps its place.
    struct Line {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    /// The lines, first at the top, and the block they make: as wide as the widest, from the
    /// first line's top to the last one's bottom.
    struct Rendered {
        std::vector<Line> lines;
        int width = 0;
        int height = 0;
        int outlinePixels = 0;
        /// The size drawn at, after any shrinking.
        int pixelSize = 0;
        /// False when the block is larger than the box even at minPixelSize.
        bool fits = true;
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
    bool Render(TTF_Font* font, const Key& key, const std::vector<std::string>& lines,
                Rendered& rendered);
    static void Free(const Rendered& rendered);

    SDL_Renderer* renderer_;
    std::filesystem::path fontDir_;
    Log& log_;
    bool ready_ = false;
    std::map<Key, Item> texts_;
    std::map<std::pair<std::string, int>, Font> fonts_;
    std::map<std::string, bool> reported_;
    std::set<std::string> reportedOverflows_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
