/*
 * Turns strings into textures, one set per distinct request, so that text drawn again in later
 * frames is neither wrapped nor rasterised again. Get normalises the request, looks it up, and on
 * a miss picks a font size, breaks the text into lines and has Render make the textures. Texts and
 * fonts sit in two separate maps, both stamped with the shared frame counter. EndFrame advances
 * that counter and drops what has gone unused too long, so it belongs after the frame's drawing.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"
#include "engine/assets/Assets.h"
#include "engine/render/LineBreaker.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// DejaVu Sans is 740 kB; a font file past this is a mistake.
constexpr std::size_t kMaxFontBytes = 64 * 1024 * 1024;

}  // namespace

// When SDL_ttf does not start, only ready_ records it: Get then returns null for every request and
// the destructor skips TTF_Quit.
TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontDir, Log& log)
    : renderer_(renderer), fontDir_(std::move(fontDir)), log_(log) {
    ready_ = TTF_Init() == 0;
    if (!ready_) {
        log_.Error(std::string("text cannot be drawn: ") + TTF_GetError());
    }
}

// Textures belong to the renderer, so it must outlive this cache. Fonts are closed before
// TTF_Quit, which they depend on.
TextCache::~TextCache() {
    for (auto& [key, item] : texts_) {
        Free(item.rendered);
    }
    for (auto& [key, font] : fonts_) {
        if (font.font != nullptr) {
            TTF_CloseFont(font.font);
        }
    }
    if (ready_) {
        TTF_Quit();
    }
}

// A font that fails to open is kept as a null entry, so the file is not tried again on each call.
// Only a miss in Get leads here.
TTF_Font* TextCache::FontFor(const std::string& file, int pixelSize) {
    auto key = std::make_pair(file, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        found->second.lastUsed = frame_;
        return found->second.font;
    }
    Font& font = fonts_[key];
    font.lastUsed = frame_;
    const std::filesystem::path path = fontDir_ / file;
    std::string error;
    // The font reads from its file for as long as it is open, and closes it (freesrc 1).
    if (SDL_RWops* source = Assets::Open(path, kMaxFontBytes, error); source != nullptr) {
        font.font = TTF_OpenFontRW(source, 1, pixelSize);
        if (font.font == nullptr) {
            error = TTF_GetError();
        }
    }
    // Reported per file, not per size, so a missing font asked for at ten sizes logs one error.
    if (font.font == nullptr && !reported_[file]) {
        reported_[file] = true;
        log_.Error("font '" + path.string() + "' cannot be opened: " + error);
    }
    return font.font;
}

namespace {

// Takes over the surface and frees it, so its size is read first. A null surface leaves width and
// height untouched.
SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface, int& width, int& height) {
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

int WidthOf(TTF_Font* font, std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    int width = 0;
    int height = 0;
    // A string_view need not end in a null byte, which SDL_ttf requires, hence the copy.
    const std::string piece(text);
    return TTF_SizeUTF8(font, piece.c_str(), &width, &height) == 0 ? width : 0;
}

// The block the lines make at font's size: as wide as the widest, from the first line's top to
// the last one's bottom.
std::pair<int, int> BlockOf(TTF_Font* font, const std::vector<std::string>& lines) {
    int width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, WidthOf(font, line));
    }
    const int count = static_cast<int>(lines.size());
    // Three lines with a skip of 20 and a font height of 24 make 2 * 20 + 24 = 64 pixels.
    const int height = count > 0 ? (count - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font) : 0;
    return {width, height};
}

}  // namespace

void TextCache::Free(const Rendered& rendered) {
    for (const Line& line : rendered.lines) {
        if (line.fill != nullptr) {
            SDL_DestroyTexture(line.fill);
        }
        if (line.outline != nullptr) {
            SDL_DestroyTexture(line.outline);
        }
    }
}

// On false, rendered still holds the textures made so far, and the caller must free them.
bool TextCache::Render(TTF_Font* font, const Key& key, const std::vector<std::string>& lines,
                       Rendered& rendered) {
    const SDL_Color white{255, 255, 255, 255};
    const int skip = TTF_FontLineSkip(font);
    const int lineHeight = TTF_FontHeight(font);
    TTF_SetFontOutline(font, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line line;
        line.y = static_cast<int>(i) * skip;
        line.height = lineHeight;
        // An empty line gets no texture but keeps its place and height, so blank lines still space
        // the block.
        if (!lines[i].empty()) {
            int height = 0;
            line.fill = ToTexture(renderer_, TTF_RenderUTF8_Blended(font, lines[i].c_str(), white),
                                  line.width, height);
            if (line.fill == nullptr) {
                rendered.lines.push_back(line);
                return false;
            }
            line.height = height;
        }
        rendered.lines.push_back(line);
        rendered.width = std::max(rendered.width, line.width);
    }
    rendered.height =
        rendered.lines.empty() ? 0 : rendered.lines.back().y + rendered.lines.back().height;
    // Alignment waits until all the lines are measured, as it needs the widest. In a block 100
    // wide, a line of 60 starts at 20 for align 1 and at 40 for align 2.
    for (Line& line : rendered.lines) {
        if (key.align == 1) {
            line.x = (rendered.width - line.width) / 2;
        } else if (key.align == 2) {
            line.x = rendered.width - line.width;
        }
    }
    if (key.outline > 0) {
        TTF_SetFontOutline(font, key.outline);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) {
                continue;
            }
            int width = 0;
            int height = 0;
            rendered.lines[i].outline = ToTexture(
                renderer_, TTF_RenderUTF8_Blended(font, lines[i].c_str(), white), width, height);
        }
        rendered.outlinePixels = key.outline;
        // The outline is a setting of the font itself, which other texts of this size share, so it
        // is put back to 0.
        TTF_SetFontOutline(font, 0);
    }
    return true;
}

// The pointer leads into the cache entry, so it must not be kept past an EndFrame that may drop
// the entry.
const TextCache::Rendered* TextCache::Get(const Key& requested) {
    if (!ready_ || requested.text.empty() || requested.pixelSize <= 0) {
        return nullptr;
    }
    Key key = requested;
    key.pixelSize = std::min(key.pixelSize, kMaxPixelSize);
    if (key.minPixelSize >= key.pixelSize) {
        key.minPixelSize = 0;  // nothing to shrink: one entry with the plain text
    }
    // The box counts only while shrinking. Clearing it makes requests at 20 pixels with boxes of
    // 100 x 50 and 300 x 80 the same key.
    if (key.minPixelSize <= 0) {
        key.minPixelSize = 0;
        key.boxWidth = 0;
        key.boxHeight = 0;
    }
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        found->second.lastUsed = frame_;
        return !found->second.rendered.lines.empty() ? &found->second.rendered : nullptr;
    }
    // The entry exists before the work starts, so a failure is remembered as one without lines,
    // and later calls return null at once.
    Item& item = texts_[key];
    item.lastUsed = frame_;

    // From the size asked for down to the smallest allowed, the first at which the block fits.
    const int smallest = key.minPixelSize > 0 ? key.minPixelSize : key.pixelSize;
    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    for (int size = key.pixelSize; size >= smallest; --size) {
        font = FontFor(key.font, size);
        if (font == nullptr) {
            return nullptr;
        }
        TTF_SetFontOutline(font, 0);
        // Wrapping is redone at each size because narrower glyphs can move the breaks.
        lines = LineBreaker::Break(key.text, key.wrapWidth,
                                   [font](std::string_view piece) { return WidthOf(font, piece); });
        item.rendered.pixelSize = size;
        if (key.minPixelSize == 0) {
            break;
        }
        const auto [width, height] = BlockOf(font, lines);
        // A box side of zero or less sets no limit in that direction.
        item.rendered.fits = (key.boxWidth <= 0 || width <= key.boxWidth) &&
                             (key.boxHeight <= 0 || height <= key.boxHeight);
        if (item.rendered.fits) {
            break;
        }
    }
    // If nothing fitted, font and lines still hold the smallest size, and the text is drawn with
    // them. The warning comes once per text, whatever the box.
    if (!item.rendered.fits && reportedOverflows_.insert(key.text).second) {
        log_.Warning("text '" + key.text + "' does not fit its " + std::to_string(key.boxWidth) +
                     " x " + std::to_string(key.boxHeight) + " pixel box even at " +
                     std::to_string(smallest) + " pixels");
    }
    if (!Render(font, key, lines, item.rendered)) {
        log_.Warning("text '" + key.text + "' cannot be drawn: " + TTF_GetError());
        Free(item.rendered);
        // Empty lines mark the entry as failed; otherwise the next hit would hand out destroyed
        // textures.
        item.rendered.lines.clear();
        return nullptr;
    }
    return &item.rendered;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(texts_, [&](auto& entry) {
        if (frame_ - entry.second.lastUsed <= kUnusedFramesKept) {
            return false;
        }
        Free(entry.second.rendered);
        return true;
    });
    // A hit in Get does not touch the font, so a font can be closed while its texts are still
    // drawn; their textures do not need it.
    std::erase_if(fonts_, [&](auto& entry) {
        if (frame_ - entry.second.lastUsed <= kUnusedFramesKept) {
            return false;
        }
        if (entry.second.font != nullptr) {
            TTF_CloseFont(entry.second.font);
        }
        return true;
    });
}

}  // namespace engine
