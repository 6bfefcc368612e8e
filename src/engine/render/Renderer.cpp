/*
 * Draws a scene through SDL in a fixed order: the world's sprites, the canvases' widgets, then the
 * focus ring. Draw stores the view and advances the frame number that the helpers and the texture
 * maps rely on. DrawWorld copies the leading static sprites from cached square pictures when it
 * can and draws the rest one by one; DrawSprite serves both the screen and those pictures. World
 * and widget positions have y pointing up, SDL's has y pointing down, so each path converts before
 * it draws. Textures made here are held as raw pointers and destroyed by hand.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ActiveSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetEvents.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr const char* kRegularFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";

// Tint and alpha stay on the texture, and cached textures are shared between users, so they have
// to be set before each copy that depends on them.
void SetTint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, Color::ToByte(color.r), Color::ToByte(color.g),
                           Color::ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, Color::ToByte(color.a));
}

// A screen rectangle (pixels, bottom-left origin) in the renderer's top-left coordinates.
SDL_FRect ToTarget(const Rect& r, float screenHeight) {
    // The top edge becomes y: on a screen 100 high, a rectangle from y 10 to 30 starts at 70 and
    // is 20 high.
    return {r.min.x, screenHeight - r.max.y, r.Width(), r.Height()};
}

bool Visible(Color color) {
    // Judged on the byte that SDL receives, so a tiny positive alpha that converts to 0 counts as
    // invisible.
    return Color::ToByte(color.a) > 0;
}

// SDL turns clockwise on the screen; the transform's in-plane rotation is counter-clockwise, and
// a mirror image turns the other way round.
double TargetAngle(float rotationZ, bool mirrorX, bool flipY) {
    // A rotation of 30 gives -30 unmirrored and 30 with one mirroring; mirrored both ways it is
    // -30 again, since two mirrorings amount to a half turn.
    return (mirrorX != flipY) ? rotationZ : -rotationZ;
}

// p turned clockwise on the screen by degrees about centre (renderer coordinates, y down).
SDL_FPoint Turn(SDL_FPoint p, SDL_FPoint centre, double degrees) {
    // Unturned points come back exactly as given, with no rounding from the sums below.
    if (degrees == 0.0) {
        return p;
    }
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    // With y pointing down this formula turns clockwise: at 90 degrees a point one pixel right of
    // the centre moves to one pixel below it.
    return {static_cast<float>(centre.x + dx * c - dy * s),
            static_cast<float>(centre.y + dx * s + dy * c)};
}

SDL_Color ToSdl(Color color) {
    return {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
            Color::ToByte(color.a)};
}

// Counts a copy into dst (target coordinates) on a screen of width × height.
void CountCopy(DrawCounts& counts, const SDL_FRect& dst, int width, int height) {
    ++counts.copies;
    // Only the overlap with the screen adds pixels: x = -10 and w = 30 on a screen 100 wide count
    // as 20. The copy itself is counted even without overlap, and turning is ignored, so the pixel
    // total is an estimate for turned pictures.
    const float w = std::min(dst.x + dst.w, static_cast<float>(width)) - std::max(dst.x, 0.0f);
    const float h = std::min(dst.y + dst.h, static_cast<float>(height)) - std::max(dst.y, 0.0f);
    if (w > 0.0f && h > 0.0f) {
        counts.pixels += static_cast<double>(w) * static_cast<double>(h);
    }
}

// Copies all of texture into dst (target coordinates), counting it.
void Copy(SDL_Renderer* target, DrawCounts& counts, const Letterbox& view, SDL_Texture* texture,
          const SDL_FRect& dst, double angle, const SDL_FPoint* centre, int flip) {
    CountCopy(counts, dst, view.width, view.height);
    // The plain call does the same job when there is nothing to turn or flip; centre matters only
    // to the other one.
    if (angle == 0.0 && flip == 0) {
        SDL_RenderCopyF(target, texture, nullptr, &dst);
        return;
    }
    SDL_RenderCopyExF(target, texture, nullptr, &dst, angle, centre,
                      static_cast<SDL_RendererFlip>(flip));
}

}  // namespace

// The SDL renderer is borrowed: both caches and this class create textures on it, and the
// destructor leaves it alone.
Renderer::Renderer(SDL_Renderer* target, const std::filesystem::path& assetDir, Log& log)
    : target_(target),
      sprites_(target, assetDir / "sprites", log),
      texts_(target, assetDir / "fonts", log) {}

// Has to run while the SDL renderer still exists, because destroying that renderer also frees the
// textures that belong to it.
Renderer::~Renderer() {
    DropLayer();
    for (auto& [key, solid] : solids_) {
        SDL_DestroyTexture(solid.texture);
    }
}

void Renderer::Draw(Scene& scene, const Letterbox& view) {
    // The helpers take the screen size from this copy, and Typeset goes on using it after the
    // frame.
    view_ = view;
    // Advances before anything is drawn, so textures used in this frame carry its number and their
    // age is 0 at the clean-up below.
    ++frame_;
    // The image and text code reads screen rectangles, which have to be laid out first.
    scene.System<WidgetEvents>().Layout();
    if (view.width != collectedWidth_ || view.height != collectedHeight_) {
        // Every picture changes size at once here: passes that draw nothing find them all, so
        // they are made side by side before the frame is drawn. Sprite files first, then their
        // pictures, whose sizes depend on the files.
        collectedWidth_ = view.width;
        collectedHeight_ = view.height;
        for (int pass = 0; pass < 2; ++pass) {
            // Both flags are needed: this one keeps DrawWorld away from the static pictures and
            // the background fill, the other puts the sprite cache into its collecting state.
            collecting_ = true;
            sprites_.SetCollecting(true);
            DrawWorld(scene);
            for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
                DrawWidgets(canvas->Object());
            }
            sprites_.SetCollecting(false);
            collecting_ = false;
            // When the round made no sprite files, the sizes used in the pass were already known
            // and a second pass would find nothing new. Otherwise the pass is repeated once with
            // the files in place.
            if (sprites_.MakeCollected().sources == 0) {
                break;
            }
        }
    }
    // The collecting passes run the normal drawing code, which may count copies and draw fills or
    // letters. Resetting the counts here and clearing the target below removes both effects.
    counts_ = {};

    SDL_RenderSetViewport(target_, nullptr);
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    // Clears the whole target, whatever the viewport, so the bars around the view come out black.
    SDL_RenderClear(target_);

    const SDL_Rect screen{view.x, view.y, view.width, view.height};
    // From here on coordinates are relative to the view's top-left corner, which is why the
    // helpers never add view.x or view.y.
    SDL_RenderSetViewport(target_, &screen);
    // The clip rectangle is relative to the viewport, hence the zero origin.
    const SDL_Rect clip{0, 0, view.width, view.height};
    SDL_RenderSetClipRect(target_, &clip);
    DrawWorld(scene);
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        DrawWidgets(canvas->Object());
    }
    // Comes last so that no widget can cover the ring.
    DrawFocusRing(scene);

    SDL_RenderSetClipRect(target_, nullptr);
    SDL_RenderSetViewport(target_, nullptr);
    sprites_.EndFrame();
    texts_.EndFrame();
    // A fill survives kLayerFramesKept frames without use, so one that blinks is not rebuilt each
    // time. The texture is destroyed before its entry goes, as the map holds only the pointer.
    std::erase_if(solids_, [&](auto& item) {
        if (frame_ - item.second.lastUsed <= kLayerFramesKept) {
            return false;
        }
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

// Paints over whatever the target already holds: there is no clear, just a dark veil and two
// centred lines. It neither lays out widgets nor advances the frame number.
void Renderer::DrawNotice(const Letterbox& view, const std::string& title,
                          const std::string& hint) {
    const SDL_Rect screen{view.x, view.y, view.width, view.height};
    SDL_RenderSetViewport(target_, &screen);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 150);
    // A null rectangle fills the current viewport, so the veil stays within the view. Alpha 150 of
    // 255 hides about 59 percent of the picture.
    SDL_RenderFillRect(target_, nullptr);

    const float height = static_cast<float>(view.height);
    const float width = static_cast<float>(view.width);
    // Sizes follow the screen so the notice reads the same in any window.
    auto line = [&](const std::string& text, const char* font, float size, float centreY) {
        TextCache::Key key;
        key.text = text;
        key.font = font;
        // On a view 720 high the title gets 50.4, rounded to 50 pixels, with an outline of 50 / 12
        // = 4; the hint gets 20 pixels and an outline of 1. The lower limits keep both values
        // valid in a tiny window.
        key.pixelSize = std::max(1, static_cast<int>(std::lround(size)));
        key.align = 1;
        key.outline = std::max(1, key.pixelSize / 12);
        const TextCache::Rendered* rendered = texts_.Get(key);
        if (rendered == nullptr) {
            return;
        }
        // centreY is the middle of the whole block, so a title of several lines grows equally up
        // and down. Rounding keeps the letters on whole pixels.
        const float top = std::round(centreY - static_cast<float>(rendered->height) * 0.5f);
        for (const TextCache::Line& row : rendered->lines) {
            if (row.fill == nullptr) {
                continue;
            }
            const float w = static_cast<float>(row.width);
            const float h = static_cast<float>(row.height);
            // Each row is centred by its own width in the view; the row's x within the block is
            // not used.
            const float x = std::round((width - w) * 0.5f);
            const float y = top + static_cast<float>(row.y);
            if (row.outline != nullptr) {
                int ow = 0;
                int oh = 0;
                SDL_QueryTexture(row.outline, nullptr, nullptr, &ow, &oh);
                SetTint(row.outline, Color(0.0f, 0.0f, 0.0f));
                // The edge picture is larger than the letters, and half the surplus on each side
                // centres it behind them: 108 against 100 pixels moves it 4 to the left.
                const SDL_FRect edge{x - static_cast<float>(ow - row.width) * 0.5f,
                                     y - static_cast<float>(oh - row.height) * 0.5f,
                                     static_cast<float>(ow), static_cast<float>(oh)};
                Copy(target_, counts_, view_, row.outline, edge, 0.0, nullptr, 0);
            }
            // The text cache may hand out the same picture to coloured text elsewhere, so white is
            // set explicitly.
            SetTint(row.fill, Color(1.0f, 1.0f, 1.0f));
            const SDL_FRect dst{x, y, w, h};
            Copy(target_, counts_, view_, row.fill, dst, 0.0, nullptr, 0);
        }
    };
    // Positions are fractions of the height measured from the top: 324 and about 382 on a view 720
    // high.
    line(title, kBoldFont, height * 0.07f, height * 0.45f);
    line(hint, kRegularFont, height * 0.028f, height * 0.53f);
    SDL_RenderSetViewport(target_, nullptr);
}

void Renderer::DrawFocusRing(const Scene& scene) {
    const KeyNavigation* keys = scene.FindSystem<KeyNavigation>();
    if (keys == nullptr || !keys->RingShown()) {
        return;
    }
    const Rect area = keys->RingRect();
    const float screenHeight = static_cast<float>(view_.height);
    // A light band with a dark edge on both sides reads over bright buttons and the dark veil.
    // It lies inside the widget's own rectangle: words set close beside a button stay readable.
    const float unit = std::max(1.0f, std::round(static_cast<float>(view_.height) / 480.0f));
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    auto band = [&](float from, float to, Uint8 r, Uint8 g, Uint8 b) {
        SDL_SetRenderDrawColor(target_, r, g, b, 255);
        // Each step draws an outline one pixel wide, one pixel further in; a band is a stack of
        // these.
        for (float shrink = from; shrink < to; shrink += 1.0f) {
            // Whole pixels inside the rectangle, which may end part way through one.
            const Rect inner{{std::ceil(area.min.x) + shrink, std::ceil(area.min.y) + shrink},
                             {std::floor(area.max.x) - shrink, std::floor(area.max.y) - shrink}};
            // A small widget runs out of room before the ring is complete and gets just the outer
            // outlines that fit.
            if (inner.Width() < 1.0f || inner.Height() < 1.0f) {
                return;
            }
            const SDL_FRect edge = ToTarget(inner, screenHeight);
            SDL_RenderDrawRectF(target_, &edge);
        }
    };
    band(0.0f, unit, 30, 20, 10);
    band(unit, 4.0f * unit, 255, 214, 64);
    band(4.0f * unit, 5.0f * unit, 30, 20, 10);
}

// Fills the current viewport instead of clearing the target, so the black bars that Draw left
// around the view stay. Blending is off, so earlier pixels are replaced.
void Renderer::FillClear() {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, Color::ToByte(clearColor.r), Color::ToByte(clearColor.g),
                           Color::ToByte(clearColor.b), 255);
    SDL_RenderFillRect(target_, nullptr);
}

// Draws the static sprites at the back from cached pictures if possible and the others directly.
// Every path outside a collecting pass first covers the view completely, either with the opaque
// pictures or with FillClear.
void Renderer::DrawWorld(Scene& scene) {
    const Camera* camera = Camera::Main(scene);
    // Without a camera there is no scale to draw at, so the view shows the clear colour and the
    // cached pictures are given up.
    if (camera == nullptr) {
        FillClear();
        DropLayer();
        return;
    }
    const std::vector<SpriteRenderer*> sprites = WorldSpritesInDrawOrder(scene);
    const float ppu = camera->PixelsPerUnit();
    const Vec3 eye = camera->Object().transform.Position();
    const float width = static_cast<float>(view_.width);
    const float height = static_cast<float>(view_.height);
    // Target x = world x · ppu + offset.x, target y = offset.y − world y · ppu.
    const Vec2 offset{width * 0.5f - eye.x * ppu, height * 0.5f + eye.y * ppu};
    std::size_t first = 0;
    // A collecting pass leaves the cached pictures alone: its sprites have no pictures yet.
    if (cacheStaticBack && !collecting_ && SDL_RenderTargetSupported(target_) == SDL_TRUE) {
        // Only the unbroken static run at the start of the draw order qualifies. A static sprite
        // after a moving one may have to cover it, so it is drawn in its turn.
        while (first < sprites.size() && sprites[first]->isStatic) {
            ++first;
        }
    }
    if (collecting_) {
        first = 0;
    } else if (first == 0 || !DrawLayer(sprites, first, ppu, offset)) {
        // DrawLayer can fail after copying some pictures. The fill covers those, and starting
        // again from sprite 0 draws the static ones directly.
        DropLayer();
        FillClear();
        first = 0;
    }
    const Vec2 size{width, height};
    for (std::size_t i = first; i < sprites.size(); ++i) {
        DrawSprite(*sprites[i], ppu, offset, size);
    }
}

// Leaves the signature as it is: an empty map is a valid state, and DrawLayer makes the pictures
// it needs again.
void Renderer::DropLayer() {
    for (auto& [at, chunk] : chunks_) {
        SDL_DestroyTexture(chunk.texture);
    }
    chunks_.clear();
}

// Covers the view with square pictures of the first count sprites, making those that are absent.
// Returns false as soon as one cannot be made, which leaves the view partly covered and the caller
// to draw everything itself.
bool Renderer::DrawLayer(const std::vector<SpriteRenderer*>& sprites, std::size_t count, float ppu,
                         Vec2 offset) {
    // Everything a cached picture shows goes into its fingerprint, so a static sprite that
    // changes after all only costs drawing the pictures again.
    std::uint64_t signature = 1469598103934665603ull;
    auto mix = [&](std::uint64_t word) {
        // Works on whole words and depends on their order, so two sprites that swap places in the
        // drawing order also change the result.
        signature = (signature ^ word) * 1099511628211ull;
        signature ^= signature >> 29;
    };
    auto bits = [](float value) {
        return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value));
    };
    // The scale counts because the pictures are made in pixels. The camera's position is left out
    // on purpose: moving it only shifts where the pictures are copied.
    mix(bits(ppu));
    // Packs the three colour bytes into one word, red in bits 16 to 23, green in 8 to 15, blue in
    // 0 to 7.
    mix(static_cast<std::uint64_t>(Color::ToByte(clearColor.r)) << 16 |
        static_cast<std::uint64_t>(Color::ToByte(clearColor.g)) << 8 | Color::ToByte(clearColor.b));
    for (std::size_t i = 0; i < count; ++i) {
        const SpriteRenderer& sprite = *sprites[i];
        const Transform& transform = sprite.Object().transform;
        const Vec3 position = transform.Position();
        const Vec3 scale = transform.Scale();
        // The address tells apart sprites whose fields are equal.
        mix(reinterpret_cast<std::uintptr_t>(&sprite));
        mix(std::hash<std::string>{}(sprite.sprite));
        mix(bits(position.x) << 32 | bits(position.y));
        mix(bits(scale.x) << 32 | bits(scale.y));
        mix(bits(sprite.size.x) << 32 | bits(sprite.size.y));
        mix(bits(sprite.pivot.x) << 32 | bits(sprite.pivot.y));
        // Shifting the 32 rotation bits up by one frees the lowest bit for the mirror flag without
        // losing any.
        mix(bits(transform.RotationZ()) << 1 | (sprite.DrawnMirrored() ? 1u : 0u));
        mix(bits(sprite.color.r) << 32 | bits(sprite.color.g));
        mix(bits(sprite.color.b) << 32 | bits(sprite.color.a));
    }
    // One difference drops all the pictures, since nothing records which sprite lies on which of
    // them.
    if (signature != layerSignature_) {
        DropLayer();
        layerSignature_ = signature;
    }

    // Pictures lie on a grid of world pixels, so every one is drawn the same whatever the camera
    // did meanwhile, and all are placed on the same whole-pixel offset: neighbours meet exactly.
    const float originX = std::round(offset.x);
    const float originY = std::round(offset.y);
    const float side = static_cast<float>(kLayerPixels);
    // If side were 512, a view 800 wide with originX 240 would need columns floor(-240 / 512) = -1
    // to floor(559 / 512) = 1.
    const int firstColumn = static_cast<int>(std::floor(-originX / side));
    const int lastColumn =
        static_cast<int>(std::floor((static_cast<float>(view_.width) - originX - 1.0f) / side));
    const int firstRow = static_cast<int>(std::floor(-originY / side));
    const int lastRow =
        static_cast<int>(std::floor((static_cast<float>(view_.height) - originY - 1.0f) / side));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            auto found = chunks_.find({column, row});
            if (found == chunks_.end()) {
                // Switches the render target for a while in the middle of this loop; MakeChunk
                // puts the target, viewport and clip back before it returns a picture.
                SDL_Texture* texture = MakeChunk(sprites, count, ppu, column, row);
                if (texture == nullptr) {
                    return false;
                }
                found = chunks_.emplace(std::make_pair(column, row), Chunk{texture, 0}).first;
            }
            // Stamped for new and found pictures alike. A new one enters the map with 0 and would
            // look old at the clean-up below without this.
            found->second.lastUsed = frame_;
            const SDL_FRect dst{originX + static_cast<float>(column) * side,
                                originY + static_cast<float>(row) * side, side, side};
            Copy(target_, counts_, view_, found->second.texture, dst, 0.0, nullptr, 0);
        }
    }
    // Pictures that have left the view are kept for kLayerFramesKept frames, so a camera that
    // turns back soon finds them again, while a long scroll does not pile up textures.
    std::erase_if(chunks_, [&](auto& item) {
        if (frame_ - item.second.lastUsed <= kLayerFramesKept) {
            return false;
        }
        SDL_DestroyTexture(item.second.texture);
        return true;
    });
    return true;
}

// Renders one grid square of the static sprites into a new texture, which the caller owns. Returns
// null when the texture cannot be made or cannot be drawn to, and then leaves no texture behind.
SDL_Texture* Renderer::MakeChunk(const std::vector<SpriteRenderer*>& sprites, std::size_t count,
                                 float ppu, int column, int row) {
    SDL_Texture* texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, kLayerPixels, kLayerPixels);
    if (texture == nullptr) {
        return nullptr;
    }
    if (SDL_SetRenderTarget(target_, texture) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // Opaque: the picture stands for the clear screen and what lies on it, so it is copied
    // without blending and no clear is needed under it.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, Color::ToByte(clearColor.r), Color::ToByte(clearColor.g),
                           Color::ToByte(clearColor.b), 255);
    SDL_RenderClear(target_);
    const float side = static_cast<float>(kLayerPixels);
    // Moves the square's top-left corner to the origin. With a side of 512, column 2 gives an
    // offset of -1024, so world pixel 1100 lands at 76. Rows count downwards, so row -1 lies just
    // above the world's origin.
    const Vec2 offset{-static_cast<float>(column) * side, -static_cast<float>(row) * side};
    DrawCounts drawn;
    // DrawSprite counts into counts_, so the frame's totals are set aside while the picture is
    // made. Afterwards only the number of copies is kept, under cached, and the frame's own copies
    // and pixels stay unaffected.
    std::swap(drawn, counts_);
    for (std::size_t i = 0; i < count; ++i) {
        // Every static sprite is offered to every square; those that miss it return before the
        // sprite cache is asked.
        DrawSprite(*sprites[i], ppu, offset, {side, side});
    }
    std::swap(drawn, counts_);
    counts_.cached += drawn.copies;
    SDL_SetRenderTarget(target_, nullptr);
    const SDL_Rect screen{view_.x, view_.y, view_.width, view_.height};
    // Restores the view's viewport and clip after the change of target, because Draw sets them
    // just once and the rest of the frame depends on them.
    SDL_RenderSetViewport(target_, &screen);
    const SDL_Rect clip{0, 0, view_.width, view_.height};
    SDL_RenderSetClipRect(target_, &clip);
    return texture;
}

// Returns a shared texture of one colour, or null for an empty or too large size or when SDL
// fails; DrawImage then fills directly. The map keeps ownership. Alpha is not part of the key, so
// the caller has to set it before each copy.
SDL_Texture* Renderer::Solid(int width, int height, Color color) {
    if (width <= 0 || height <= 0 || width > SpriteCache::kMaxPixels ||
        height > SpriteCache::kMaxPixels) {
        return nullptr;
    }
    const std::uint32_t rgb = static_cast<std::uint32_t>(Color::ToByte(color.r)) << 16 |
                              static_cast<std::uint32_t>(Color::ToByte(color.g)) << 8 |
                              Color::ToByte(color.b);
    const auto key = std::make_tuple(width, height, rgb);
    auto found = solids_.find(key);
    if (found == solids_.end()) {
        // Opaque pixels of the colour itself: a translucent one copies through SDL's quick
        // surface-alpha blit, where a blended fill goes pixel by pixel.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (surface == nullptr) {
            return nullptr;
        }
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGB(surface->format, Color::ToByte(color.r), Color::ToByte(color.g),
                                Color::ToByte(color.b)));
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
        SDL_FreeSurface(surface);
        if (texture == nullptr) {
            return nullptr;
        }
        // The alpha that DrawImage sets on the texture takes effect only with blending on.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        found = solids_.emplace(key, Chunk{texture, 0}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture;
}

// Sprites that would show nothing are removed before sorting, so an invisible moving sprite does
// not cut short the static run that DrawWorld caches.
std::vector<SpriteRenderer*> Renderer::WorldSpritesInDrawOrder(Scene& scene) {
    std::vector<SpriteRenderer*> sprites;
    for (SpriteRenderer* sprite : ActiveSet<SpriteRenderer>::In(scene)) {
        if (!sprite->sprite.empty() && Visible(sprite->color)) {
            sprites.push_back(sprite);
        }
    }
    SortingGroup::SortForDrawing(scene, sprites);
    return sprites;
}

// Draws one sprite onto a target of targetSize pixels, which is the view or one cached square.
// offset maps world pixels to that target, so both uses share the same placing rules.
void Renderer::DrawSprite(const SpriteRenderer& sprite, float ppu, Vec2 offset, Vec2 targetSize) {
    Vec2 size = sprite.size;
    // A single side of 0 or less selects the picture's own size for both sides.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        size = sprites_.NaturalSize(sprite.sprite) / SpriteRenderer::kViewBoxUnitsPerWorldUnit;
    }
    const Transform& transform = sprite.Object().transform;
    const Vec3 scale = transform.Scale();
    const float width = size.x * std::fabs(scale.x) * ppu;
    const float height = size.y * std::fabs(scale.y) * ppu;
    if (width < 0.01f || height < 0.01f) {
        return;
    }
    // The mirror flag and a negative x scale cancel each other when both are set.
    const bool mirrorX = sprite.DrawnMirrored() != (scale.x < 0.0f);
    const bool flipY = scale.y < 0.0f;
    // The pivot moves with the mirrored picture, 0.25 becoming 0.75, so the same spot of the
    // drawing stays on the object's position.
    const float pivotX = mirrorX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
    const Vec3 at = transform.Position();
    // The pivot is measured from the bottom and dst from the top, hence 1 - pivotY. With offset.y
    // 380, 80 pixels per unit, y = 1, height 40 and pivotY 0, the top is 380 - 80 - 40 = 260 and
    // the bottom edge sits at 300, on the position.
    SDL_FRect dst{at.x * ppu + offset.x - pivotX * width,
                  offset.y - at.y * ppu - (1.0f - pivotY) * height, width, height};

    // Anything that misses the target (turned: whose turning circle does) is skipped before
    // touching the cache.
    const double angle = TargetAngle(transform.RotationZ(), mirrorX, flipY);
    // The diagonal is the farthest a turned picture can reach from a pivot inside it: 50 pixels
    // for one of 30 by 40. Unturned sprites need no allowance.
    const float reach = angle == 0.0 ? 0.0f : std::hypot(width, height);
    if (dst.x >= targetSize.x + reach || dst.x + dst.w <= -reach || dst.y >= targetSize.y + reach ||
        dst.y + dst.h <= -reach) {
        return;
    }
    const SpriteCache::Entry entry = sprites_.Get(sprite.sprite, width, height);
    // No texture means nothing to draw this time, which is also how sprites without pictures get
    // through a collecting pass.
    if (entry.texture == nullptr) {
        return;
    }
    if (angle == 0.0) {
        // Whole pixels: a picture of the drawn size copies unscaled, and static tiles share
        // their edges so no seam shows between them.
        const float left = std::round(dst.x);
        const float top = std::round(dst.y);
        if (sprite.isStatic) {
            // Rounds both edges instead of the width. Tiles from 0 to 10.4 and 10.4 to 20.8 become
            // 0 to 10 and 10 to 21 and still meet.
            dst = {left, top, std::round(dst.x + dst.w) - left, std::round(dst.y + dst.h) - top};
        } else if (static_cast<float>(entry.width) == std::round(width) &&
                   static_cast<float>(entry.height) == std::round(height)) {
            // A moving sprite keeps the picture's exact size instead; rounding each edge would
            // make it a pixel wider or narrower as it moves.
            dst = {left, top, static_cast<float>(entry.width), static_cast<float>(entry.height)};
        }
    }
    SetTint(entry.texture, sprite.color);
    // SDL wants the turning point relative to dst, so this is the pivot measured from the
    // picture's top-left corner.
    const SDL_FPoint centre{pivotX * width, (1.0f - pivotY) * height};
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Copy(target_, counts_, view_, entry.texture, dst, angle, &centre, flip);
}

// Draws an object's own components before its children, so children lie on top of their parent and
// later siblings on top of earlier ones. An inactive object hides its whole subtree; a disabled
// component hides just itself.
void Renderer::DrawWidgets(GameObject& object) {
    if (!object.ActiveSelf()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            DrawImage(*image);
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            DrawText(*text);
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        DrawWidgets(*object.Child(i));
    }
}

// Draws one of three forms: a plain coloured rectangle when there is no sprite, nine stretched
// pieces when a slice border is set, or else the whole picture, fitted to its proportions on
// request.
void Renderer::DrawImage(const Image& image) {
    const RectTransform* rect = image.Rect();
    const Color color = image.DrawColor();
    if (rect == nullptr || !Visible(color)) {
        return;
    }
    const Rect area = rect->ScreenRect();
    if (area.Width() <= 0.0f || area.Height() <= 0.0f) {
        return;
    }
    const Transform& transform = image.Object().transform;
    const Vec3 scale = transform.Scale();
    const bool mirrorX = transform.Mirrored() != (scale.x < 0.0f);
    const bool flipY = scale.y < 0.0f;
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    const double angle = TargetAngle(transform.RotationZ(), mirrorX, flipY);
    const float screenHeight = static_cast<float>(view_.height);
    const Vec3 pivot = rect->ScreenPosition();
    // The pivot in target coordinates. Every form turns about this point, not about its own
    // middle.
    const SDL_FPoint turnCentre{pivot.x, screenHeight - pivot.y};
    const SDL_FRect dst = ToTarget(area, screenHeight);

    if (image.sprite.empty()) {
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
        if (angle == 0.0) {
            // Each edge is rounded on its own and the size is their difference, so rectangles that
            // share an edge still share it after rounding.
            const SDL_FRect snapped{std::round(dst.x), std::round(dst.y),
                                    std::round(dst.x + dst.w) - std::round(dst.x),
                                    std::round(dst.y + dst.h) - std::round(dst.y)};
            if (SDL_Texture* solid =
                    Solid(static_cast<int>(snapped.w), static_cast<int>(snapped.h), color)) {
                // The texture is shared by all fills of this size and colour, whatever their
                // alpha, so the alpha is set each time.
                SDL_SetTextureAlphaMod(solid, Color::ToByte(color.a));
                Copy(target_, counts_, view_, solid, snapped, 0.0, nullptr, 0);
                return;
            }
            // Reached when Solid gives nothing, for example because a side rounds to 0 or is too
            // long; the unrounded rectangle is filled instead.
            SDL_SetRenderDrawColor(target_, Color::ToByte(color.r), Color::ToByte(color.g),
                                   Color::ToByte(color.b), Color::ToByte(color.a));
            SDL_RenderFillRectF(target_, &dst);
            return;
        }
        const SDL_Color tint = ToSdl(color);
        // SDL's rectangle fill cannot turn, so the four corners are turned one by one and drawn as
        // two triangles that share the diagonal from corner 0 to corner 2.
        const SDL_FPoint corners[4] = {{dst.x, dst.y},
                                       {dst.x + dst.w, dst.y},
                                       {dst.x + dst.w, dst.y + dst.h},
                                       {dst.x, dst.y + dst.h}};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i] = {Turn(corners[i], turnCentre, angle), tint, {0.0f, 0.0f}};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(target_, nullptr, vertices, 4, indices, 6);
        return;
    }
    const Vec2 natural = sprites_.NaturalSize(image.sprite);
    if (natural.x <= 0.0f || natural.y <= 0.0f) {
        return;
    }

    if (image.sliceBorder > 0.0f) {
        // Nine pieces: corners keep their size, edges stretch one way, the middle both ways.
        const float unit = rect->size.x > 0.0f ? area.Width() / rect->size.x : 1.0f;
        const SpriteCache::Entry entry =
            sprites_.Get(image.sprite, natural.x * unit, natural.y * unit);
        if (entry.texture == nullptr) {
            return;
        }
        SetTint(entry.texture, color);
        const float tw = static_cast<float>(entry.width);
        const float th = static_cast<float>(entry.height);
        const float texelsPerUnit = tw / natural.x;
        // With a natural size of 100, a picture 150 wide and a border of 20, this is 20 × 1.5 = 30
        // texels. Half the picture is the limit, so opposite borders never cross; the screen
        // border below is limited in the same way.
        const float source = std::min({image.sliceBorder * texelsPerUnit, tw * 0.5f, th * 0.5f});
        const float border =
            std::min({image.sliceBorder * unit, area.Width() * 0.5f, area.Height() * 0.5f});
        // Texture positions are fractions: 30 of 150 texels gives 0, 0.2, 0.8 and 1.
        float u[4] = {0.0f, source / tw, 1.0f - source / tw, 1.0f};
        float v[4] = {0.0f, source / th, 1.0f - source / th, 1.0f};
        if (mirrorX) {
            // Geometry takes no flip flag, so mirroring reverses the texture positions, here to 1,
            // 0.8, 0.2 and 0, while the screen positions stay.
            for (float& value : u) {
                value = 1.0f - value;
            }
        }
        if (flipY) {
            for (float& value : v) {
                value = 1.0f - value;
            }
        }
        const float x[4] = {dst.x, dst.x + border, dst.x + dst.w - border, dst.x + dst.w};
        const float y[4] = {dst.y, dst.y + border, dst.y + dst.h - border, dst.y + dst.h};
        const SDL_Color tint{255, 255, 255, 255};  // the texture carries the colour
        SDL_Vertex vertices[16];
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // A grid of 4 by 4 points stored row by row; each one is turned separately, so the
                // nine pieces stay joined at any angle.
                vertices[row * 4 + column] = {
                    Turn({x[column], y[row]}, turnCentre, angle), tint, {u[column], v[row]}};
            }
        }
        int indices[54];
        int n = 0;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const int corner = row * 4 + column;
                // Two triangles per piece: its own corner, the next point (+1) and those one row
                // below (+4 and +5). The middle piece has corner 5 and uses 5, 6, 10 and 5, 10, 9.
                // Nine pieces make 54 indices.
                for (int offset : {0, 1, 5, 0, 5, 4}) {
                    indices[n++] = corner + offset;
                }
            }
        }
        // Geometry does not go through Copy, so it is counted here, as one copy of the whole area.
        CountCopy(counts_, dst, view_.width, view_.height);
        SDL_RenderGeometry(target_, entry.texture, vertices, 16, indices, 54);
        return;
    }

    Rect drawn = area;
    if (image.preserveAspect) {
        // The smaller ratio wins so that both sides fit: a 50 by 50 picture in an area of 200 by
        // 100 gets a factor of 2 and is centred at 100 by 100.
        const float fit = std::min(area.Width() / natural.x, area.Height() / natural.y);
        const Vec2 half = Vec2{natural.x * fit, natural.y * fit} * 0.5f;
        drawn = {area.Centre() - half, area.Centre() + half};
    }
    const SpriteCache::Entry entry = sprites_.Get(image.sprite, drawn.Width(), drawn.Height());
    if (entry.texture == nullptr) {
        return;
    }
    SetTint(entry.texture, color);
    const SDL_FRect picture = ToTarget(drawn, screenHeight);
    // Relative to the picture actually drawn, which may be smaller than the area, so the turn
    // still happens about the widget's pivot.
    const SDL_FPoint centre{turnCentre.x - picture.x, turnCentre.y - picture.y};
    Copy(target_, counts_, view_, entry.texture, picture, angle, &centre, flip);
}

// Finds the rendered block for a text and its top-left corner in target coordinates. Typeset and
// DrawText both use it, so measured and drawn text agree. Returns nothing without a rectangle,
// without text or when the text cache has no block; a result therefore implies that the rectangle
// exists.
std::optional<Renderer::PlacedText> Renderer::PlaceText(const Text& text) {
    const RectTransform* rect = text.Rect();
    if (rect == nullptr || text.text.empty()) {
        return std::nullopt;
    }
    Rect area = rect->ScreenRect();
    if (text.marginLeft != 0.0f || text.marginRight != 0.0f) {
        const float unit = rect->size.x > 0.0f ? area.Width() / rect->size.x : 1.0f;
        area.min.x += text.marginLeft * unit;
        // Margins wider than the widget would turn the area inside out; at least one pixel of
        // width remains.
        area.max.x = std::max(area.min.x + 1.0f, area.max.x - text.marginRight * unit);
    }
    const float scale = std::fabs(text.Object().transform.Scale().y);
    TextCache::Key key;
    key.text = text.text;
    key.font = !text.font.empty() ? text.font : (text.bold ? kBoldFont : kRegularFont);
    key.pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
    // 0 stands for no wrapping, so a wrapped text in an area narrower than a pixel asks for 1.
    key.wrapWidth = text.wrap ? std::max(1, static_cast<int>(area.Width())) : 0;
    key.align = static_cast<int>(text.horizontalAlign);
    key.outline = text.effect == TextEffect::Outline
                      ? std::max(1, static_cast<int>(std::lround(text.effectSize * scale)))
                      : 0;
    // The whole pixels inside the area (target coordinates, y down): the letters are placed on
    // whole pixels, so a block that fits these is drawn inside the area.
    const float screenHeight = static_cast<float>(view_.height);
    // An area from 10.3 to 50.8 gives 11 to 50. The limits on right and bottom stop an area
    // smaller than a pixel from ending before it starts.
    const float left = std::ceil(area.min.x);
    const float right = std::max(left, std::floor(area.max.x));
    const float top = std::ceil(screenHeight - area.max.y);
    const float bottom = std::max(top, std::floor(screenHeight - area.min.y));
    // Only texts with a minimum size pass a box to the cache. The wrap width then becomes the
    // box's whole-pixel width, so wrapping and fitting work with the same number.
    if (text.minFontSize > 0.0f) {
        key.minPixelSize = std::max(1, static_cast<int>(std::lround(text.minFontSize * scale)));
        key.boxWidth = std::max(1, static_cast<int>(right - left));
        key.boxHeight = std::max(1, static_cast<int>(bottom - top));
        if (text.wrap) {
            key.wrapWidth = key.boxWidth;
        }
    }
    const TextCache::Rendered* rendered = texts_.Get(key);
    if (rendered == nullptr) {
        return std::nullopt;
    }
    const float width = static_cast<float>(rendered->width);
    const float height = static_cast<float>(rendered->height);
    float x = area.min.x;
    if (text.horizontalAlign == HorizontalAlign::Center) {
        x = area.Centre().x - width * 0.5f;
    } else if (text.horizontalAlign == HorizontalAlign::Right) {
        x = area.max.x - width;
    }
    float y = screenHeight - area.max.y;
    if (text.verticalAlign == VerticalAlign::Middle) {
        y = screenHeight - area.Centre().y - height * 0.5f;
    } else if (text.verticalAlign == VerticalAlign::Bottom) {
        y = screenHeight - area.min.y - height;
    }
    // Whole pixels keep small letters crisp; a block that fits the area stays inside it.
    x = std::round(x);
    y = std::round(y);
    // A right-aligned block 30 wide in that area starts at 20.8, rounds to 21 and is moved back to
    // 20 to end at 50. The test is needed because std::clamp requires its lower limit not to
    // exceed the upper; a block that is too wide stays where its alignment put it.
    if (width <= right - left) {
        x = std::clamp(x, left, right - width);
    }
    if (height <= bottom - top) {
        y = std::clamp(y, top, bottom - height);
    }
    return PlacedText{rendered, x, y, scale};
}

// Reports where the lines of a text would lie without drawing them. The rectangles are in screen
// pixels with the origin at the bottom left and leave out any turning. The screen height is the
// one stored by the last Draw.
TypesetText Renderer::Typeset(const Text& text) {
    TypesetText typeset;
    const std::optional<PlacedText> placed = PlaceText(text);
    if (!placed) {
        return typeset;
    }
    const float screenHeight = static_cast<float>(view_.height);
    typeset.pixelSize = placed->rendered->pixelSize;
    typeset.fits = placed->rendered->fits;
    for (const TextCache::Line& line : placed->rendered->lines) {
        if (line.fill == nullptr) {
            continue;
        }
        const float left = placed->x + static_cast<float>(line.x);
        const float top = placed->y + static_cast<float>(line.y);
        // Turns the line's top and height back into y pointing up: on a screen 100 high, a line at
        // top 30 and 20 high runs from 50 to 70.
        typeset.lines.push_back({{left, screenHeight - top - static_cast<float>(line.height)},
                                 {left + static_cast<float>(line.width), screenHeight - top}});
    }
    return typeset;
}

// Draws in two rounds over the same lines, first all the outlines or shadows, then all the
// letters.
void Renderer::DrawText(const Text& text) {
    const Color color = text.DrawColor();
    if (!Visible(color)) {
        return;
    }
    const std::optional<PlacedText> placed = PlaceText(text);
    if (!placed) {
        return;
    }
    const RectTransform* rect = text.Rect();
    const float screenHeight = static_cast<float>(view_.height);
    const Transform& transform = text.Object().transform;
    // Mirroring only reverses the direction of the turn. The letters themselves are copied without
    // a flip, so they stay readable.
    const double angle = TargetAngle(transform.RotationZ(), transform.Mirrored(), false);
    const Vec3 pivot = rect->ScreenPosition();
    const SDL_FPoint turnCentre{pivot.x, screenHeight - pivot.y};
    // Copies dst of texture turned about the widget's pivot, so the lines turn as one block.
    auto copy = [&](SDL_Texture* texture, const SDL_FRect& dst) {
        const SDL_FPoint centre{turnCentre.x - dst.x, turnCentre.y - dst.y};
        Copy(target_, counts_, view_, texture, dst, angle, &centre, 0);
    };

    Color edge = text.effectColor;
    // The edge fades with the letters: an effect alpha of 0.5 on text at 0.5 is drawn at 0.25.
    edge.a *= color.a;
    // At least one pixel, so that a shadow on small text does not vanish behind its letters.
    const float shadow = std::max(1.0f, std::round(text.effectSize * placed->scale));
    for (const TextCache::Line& line : placed->rendered->lines) {
        if (line.fill == nullptr) {
            continue;
        }
        const SDL_FRect letters{placed->x + static_cast<float>(line.x),
                                placed->y + static_cast<float>(line.y),
                                static_cast<float>(line.width), static_cast<float>(line.height)};
        if (line.outline != nullptr) {
            // The outline picture is larger by the outline on every side; centring it on the
            // letters lines the two up.
            int ow = 0;
            int oh = 0;
            SDL_QueryTexture(line.outline, nullptr, nullptr, &ow, &oh);
            SetTint(line.outline, edge);
            const float outlineWidth = static_cast<float>(ow);
            const float outlineHeight = static_cast<float>(oh);
            copy(line.outline,
                 {letters.x - (outlineWidth - letters.w) * 0.5f,
                  letters.y - (outlineHeight - letters.h) * 0.5f, outlineWidth, outlineHeight});
        } else if (text.effect == TextEffect::Shadow) {
            // The shadow is the letters' own picture in the effect colour, moved right and down.
            SetTint(line.fill, edge);
            copy(line.fill, {letters.x + shadow, letters.y + shadow, letters.w, letters.h});
        }
    }
    // The letters over every line's edge, so an outline never covers the line above.
    for (const TextCache::Line& line : placed->rendered->lines) {
        if (line.fill == nullptr) {
            continue;
        }
        // Sets the text's own colour again, because the shadow round may have left the effect
        // colour on this same picture.
        SetTint(line.fill, color);
        copy(line.fill,
             {placed->x + static_cast<float>(line.x), placed->y + static_cast<float>(line.y),
              static_cast<float>(line.width), static_cast<float>(line.height)});
    }
}

}  // namespace engine
