/*
 * Renders text through SDL_ttf into textures and reuses them from frame to frame. Get looks the
 * request up in texts_, and on a miss takes a font from FontFor and lets Render make the fill and,
 * if wanted, the outline. Each lookup stamps its entry with frame_, and EndFrame advances that
 * counter and frees entries whose stamp is too old. Failed results are kept as null entries, so
 * they are not retried every frame.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontDir, Log& log)
    : renderer_(renderer), fontDir_(std::move(fontDir)), log_(log) {
    ready_ = TTF_Init() == 0;
    if (!ready_) {
        log_.Error(std::string("text cannot be drawn: ") + TTF_GetError());
    }
}

TextCache::~TextCache() {
    for (auto& [key, item] : texts_) {
        if (item.rendered.fill != nullptr) {
            SDL_DestroyTexture(item.rendered.fill);
        }
        if (item.rendered.outline != nullptr) {
            SDL_DestroyTexture(item.rendered.outline);
        }
    }
    for (auto& [key, font] : fonts_) {
        if (font.font != nullptr) {
            TTF_CloseFont(font.font);
        }
    }
    // Fonts must be closed before the library shuts down, and TTF_Quit may only balance a TTF_Init
    // that succeeded.
    if (ready_) {
        TTF_Quit();
    }
}

TTF_Font* TextCache::FontFor(const std::string& file, int pixelSize) {
    auto key = std::make_pair(file, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        found->second.lastUsed = frame_;
        return found->second.font;
    }
    // The entry exists before the open, so a font that fails is remembered as null and not opened
    // again while it is still being asked for.
    Font& font = fonts_[key];
    font.lastUsed = frame_;
    const std::filesystem::path path = fontDir_ / file;
    font.font = TTF_OpenFont(path.string().c_str(), pixelSize);
    // Reports are tracked by file, not size: a missing font requested at 20 and 24 pixels is
    // logged once.
    if (font.font == nullptr && !reported_[file]) {
        reported_[file] = true;
        log_.Error("font '" + path.string() + "' cannot be opened: " + TTF_GetError());
    }
    return font.font;
}

SDL_Texture* TextCache::Render(TTF_Font* font, const Key& key, int& width, int& height) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = key.wrapWidth > 0
                               ? TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white,
                                                                static_cast<Uint32>(key.wrapWidth))
                               : TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size comes from the surface, so it must be read before the surface is freed.
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

const TextCache::Rendered* TextCache::Get(const Key& requested) {
    if (!ready_ || requested.text.empty() || requested.pixelSize <= 0) {
        return nullptr;
    }
    Key key = requested;
    // Clamping before the lookup lets requests for 600 and 512 pixels share one entry.
    key.pixelSize = std::min(key.pixelSize, kMaxPixelSize);
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        // A hit does not touch the font, so the font may be closed while its texts live on; the
        // finished textures do not need it.
        found->second.lastUsed = frame_;
        return found->second.rendered.fill != nullptr ? &found->second.rendered : nullptr;
    }
    // References into a std::map survive later insertions, so the returned pointer stays valid
    // until EndFrame erases the entry.
    Item& item = texts_[key];
    item.lastUsed = frame_;
    TTF_Font* font = FontFor(key.font, key.pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    const int align = key.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                      : key.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                       : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment and outline are settings of the font object, which texts of the same file and size
    // share, so they are set anew before rendering.
    TTF_SetFontWrappedAlign(font, align);
    TTF_SetFontOutline(font, 0);
    item.rendered.fill = Render(font, key, item.rendered.width, item.rendered.height);
    if (item.rendered.fill == nullptr) {
        log_.Warning("text '" + key.text + "' cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    if (key.outline > 0) {
        TTF_SetFontOutline(font, key.outline);
        // An outlined line measures 2 × outline wider, so the same wrap width would break the
        // outline's lines earlier than the letters'; widening it by as much keeps them together.
        Key outlined = key;
        if (outlined.wrapWidth > 0) {
            // For example, a wrap width of 300 with an outline of 4 becomes 308.
            outlined.wrapWidth += 2 * key.outline;
        }
        int width = 0;
        int height = 0;
        item.rendered.outline = Render(font, outlined, width, height);
        item.rendered.outlinePixels = key.outline;
        TTF_SetFontOutline(font, 0);
    }
    return &item.rendered;
}

void TextCache::EndFrame() {
    ++frame_;
    std::erase_if(texts_, [&](auto& entry) {
        // Something last used in frame 10 is kept when the counter reaches 130 and freed at 131.
        if (frame_ - entry.second.lastUsed <= kUnusedFramesKept) {
            return false;
        }
        if (entry.second.rendered.fill != nullptr) {
            SDL_DestroyTexture(entry.second.rendered.fill);
        }
        if (entry.second.rendered.outline != nullptr) {
            SDL_DestroyTexture(entry.second.rendered.outline);
        }
        return true;
    });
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
