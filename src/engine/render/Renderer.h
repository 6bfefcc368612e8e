#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/core/Letterbox.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Rect.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Camera;
class GameObject;
class Image;
class Log;
class Scene;
class SpriteRenderer;
class Text;

/// How a text widget is set at the current screen size.
struct TypesetText {
    /// Pixel size of the letters, after any shrinking to fit (0: nothing is drawn).
    int pixelSize = 0;
    /// False when the text overflows its rectangle even at its smallest size.
    bool fits = true;
    /// The letters of each line with any on it, first line first: screen pixels, bottom-left
    /// origin, without the outline or shadow and before any turn of the widget.
    std::vector<Rect> lines;
};

/// What one drawn frame cost: the pictures copied and the screen pixels they covered.
struct DrawCounts {
    /// Textures copied (sprites, widget pictures, lines of text, cached layers).
    int copies = 0;
    /// Pixels those copies covered inside the game screen, counting overlaps each time.
    double pixels = 0.0;
    /// Sprites drawn into cached pictures of the world's static back (not in copies).
    int cached = 0;
};

/// Draws a scene into an SDL renderer: the world's sprites through the main camera by sorting
/// order, then every canvas's widgets in tree order, all inside the letterbox (the bars stay
/// black). The scene's Screen should hold the letterbox's size.
class Renderer {
public:
    /// Draws into target with sprites and fonts from assetDir ("sprites/", "fonts/") and reports
    /// missing files to log; target and log must outlive the renderer.
    Renderer(SDL_Renderer* target, const std::filesystem::path& assetDir, Log& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Side in pixels of the cached square pictures of the static back of the world.
    static constexpr int kLayerPixels = 1024;
    /// Cached pictures out of sight for this many frames are freed.
    static constexpr std::uint64_t kLayerFramesKept = 120;

    /// Colour of the game screen where no sprite covers it.
    Color clearColor = Color::Hex(0x1b2430);
    /// Draws the static sprites at the back of the world from cached pictures (see
    /// SpriteRenderer::isStatic); false draws them one by one, as where the renderer cannot draw
    /// into textures. Takes effect at the next Draw.
    bool cacheStaticBack = true;

    /// Lays the widgets out and draws one frame (does not present it).
    void Draw(Scene& scene, const Letterbox& view);

    /// Dims the game screen of view and writes title over its middle with hint below it, for a
    /// notice drawn over the last frame (the game paused). Call after Draw, before presenting.
    void DrawNotice(const Letterbox& view, const std::string& title, const std::string& hint);

    /// The world's sprites that the next Draw shows (active, enabled, with a sprite and not fully
    /// transparent), back to front.
    static std::vector<SpriteRenderer*> WorldSpritesInDrawOrder(Scene& scene);

    /// How text is set as the last Draw laid the widgets out (call after Draw): what the player
    /// sees of it, for checking that every line lies inside its box.
    TypesetText Typeset(const Text& text);

    /// Forgets the cached pictures of the world's static back, for when the graphics driver lost
    /// the contents of textures drawn into (SDL's render targets reset); the next Draw makes
    /// them again.
    void DropCachedPictures() { DropLayer(); }

    /// The copies and pixels of the last Draw (DrawNotice adds to them).
    const DrawCounts& LastCounts() const { return counts_; }

    SpriteCache& Sprites() { return sprites_; }
    TextCache& Texts() { return texts_; }

private:
    void DrawFocusRing(const Scene& scene);
    void FillClear();
    void DrawWorld(Scene& scene);
    // Copies the cached pictures of the first count sprites (all static) over the screen, making
    // those missing; false when no picture can be made (the sprites are then drawn one by one).
    bool DrawLayer(const std::vector<SpriteRenderer*>& sprites, std::size_t count, float ppu,
                   Vec2 offset);
    SDL_Texture* MakeChunk(const std::vector<SpriteRenderer*>& sprites, std::size_t count,
                           float ppu, int column, int row);
    void DropLayer();
    // A width × height texture of color's opaque colour, kept while used; null when none can be
    // made.
    SDL_Texture* Solid(int width, int height, Color color);
    // Draws sprite into a target of targetSize pixels where world point (x, y) lands at
    // (x · ppu + offset.x, offset.y − y · ppu).
    void DrawSprite(const SpriteRenderer& sprite, float ppu, Vec2 offset, Vec2 targetSize);
    void DrawWidgets(GameObject& object);
    void DrawImage(const Image& image);
    void DrawText(const Text& text);
    struct PlacedText {
        const TextCache::Rendered* rendered;
        /// Top left of the block of lines in the target (pixels, y down).
        float x;
        float y;
        /// The widget's own scale, which sizes its letters and effects.
        float scale;
    };
    std::optional<PlacedText> PlaceText(const Text& text);

    SDL_Renderer* target_;
    DrawCounts counts_;
    SpriteCache sprites_;
    TextCache texts_;
    Letterbox view_;
    struct Chunk {
        SDL_Texture* texture;
        std::uint64_t lastUsed;
    };
    // The cached pictures by (column, row) of their square on the grid of world pixels.
    std::map<std::pair<int, int>, Chunk> chunks_;
    std::uint64_t layerSignature_ = 0;
    std::map<std::tuple<int, int, std::uint32_t>, Chunk> solids_;
    std::uint64_t frame_ = 0;
    // The screen size the last collecting pass was made for, and whether one runs now.
    int collectedWidth_ = -1;
    int collectedHeight_ = -1;
    bool collecting_ = false;
};

}  // namespace engine
