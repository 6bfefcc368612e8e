#include "engine/render/SpriteCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr int kStepsPerOctave = 4;

SDL_Surface* Rasterise(const std::vector<char>& bytes, bool svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path spriteDir, Log& log)
    : renderer_(renderer), spriteDir_(std::move(spriteDir)), log_(log) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, texture] : textures_) {
        if (texture.entry.texture != nullptr) {
            SDL_DestroyTexture(texture.entry.texture);
        }
    }
}

std::filesystem::path SpriteCache::PathOf(const std::string& sprite) const {
    std::filesystem::path path = spriteDir_ / sprite;
    if (!path.has_extension()) {
        path += ".svg";
    }
    return path;
}

SpriteCache::Source& SpriteCache::Load(const std::string& sprite) {
    auto found = sources_.find(sprite);
    if (found != sources_.end()) {
        return found->second;
    }
    Source& source = sources_[sprite];
    const std::filesystem::path path = PathOf(sprite);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log_.Error("sprite '" + sprite + "' not found at " + path.string());
        return source;
    }
    source.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    source.svg = path.extension() == ".svg";
    const std::string_view bytes(source.bytes.data(), source.bytes.size());
    if (source.svg) {
        if (const auto size = disk_.FindNaturalSize(bytes)) {
            source.naturalWidth = size->first;
            source.naturalHeight = size->second;
            source.ok = true;
            return source;
        }
    }
    // Width and height 0 rasterise at the picture's own size, which is how SDL_image reports it.
    SDL_Surface* probe = Rasterise(source.bytes, source.svg, 0, 0);
    if (probe == nullptr || probe->w <= 0 || probe->h <= 0) {
        log_.Error("sprite '" + sprite + "' could not be read: " + IMG_GetError());
        if (probe != nullptr) {
            SDL_FreeSurface(probe);
        }
        source.bytes.clear();
        return source;
    }
    source.naturalWidth = probe->w;
    source.naturalHeight = probe->h;
    source.ok = true;
    SDL_FreeSurface(probe);
    if (source.svg) {
        disk_.StoreNaturalSize(bytes, source.naturalWidth, source.naturalHeight);
    }
    return source;
}

Vec2 SpriteCache::NaturalSize(const std::string& sprite) {
    const Source& source = Load(sprite);
    return {static_cast<float>(source.naturalWidth), static_cast<float>(source.naturalHeight)};
}

SpriteCache::Entry SpriteCache::Get(const std::string& sprite, float pixelWidth,
                                    float pixelHeight) {
    Source& source = Load(sprite);
    if (!source.ok) {
        return {};
    }
    Key key{sprite, {0, 0}};
    if (source.svg) {
        const float naturalWidth = static_cast<float>(source.naturalWidth);
        const float naturalHeight = static_cast<float>(source.naturalHeight);
        const float longest = std::max(naturalWidth, naturalHeight);
        const float largest = static_cast<float>(kMaxPixels) / longest;
        // The picture keeps the sprite's own shape: a sprite drawn stretched is rasterised at
        // the larger of the two scales, as SDL_image keeps the view box's shape.
        const float needed =
            std::clamp(std::max(pixelWidth / naturalWidth, pixelHeight / naturalHeight),
                       1.0f / longest, largest);
        auto sized = [&](float scale) {
            return std::make_pair(
                std::clamp(static_cast<int>(std::lround(naturalWidth * scale)), 1, kMaxPixels),
                std::clamp(static_cast<int>(std::lround(naturalHeight * scale)), 1, kMaxPixels));
        };
        key.second = sized(needed);
        auto found = textures_.find(key);
        if (found != textures_.end()) {
            found->second.lastUsed = frame_;
            return found->second.entry;
        }
        if (frame_ - source.lastNewSize > kSettleFrames) {
            source.newSizes = 0;
        }
        source.lastNewSize = frame_;
        bool exact = source.newSizes < kNewSizesAtOnce;
        if (exact) {
            ++source.newSizes;
        } else {
            Steady& steady = steady_[key];
            if (steady.lastFrame + 1 == frame_) {
                ++steady.frames;
            } else if (steady.frames == 0 || steady.lastFrame != frame_) {
                steady.frames = 1;
            }
            steady.lastFrame = frame_;
            exact = steady.frames >= kSteadyFrames;
            if (exact) {
                steady_.erase(key);
            }
        }
        if (!exact) {
            int step = static_cast<int>(std::ceil(std::log2(needed) * kStepsPerOctave - 1e-4f));
            // Rounding up may pass the cap by one step.
            while (step > -64 && std::exp2(static_cast<float>(step) / kStepsPerOctave) > largest) {
                --step;
            }
            const float scale = std::exp2(static_cast<float>(step) / kStepsPerOctave);
            key.second = {
                std::clamp(static_cast<int>(std::ceil(naturalWidth * scale)), 1, kMaxPixels),
                std::clamp(static_cast<int>(std::ceil(naturalHeight * scale)), 1, kMaxPixels)};
        }
    }
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        found->second.lastUsed = frame_;
        return found->second.entry;
    }
    return Make(key, source);
}

SpriteCache::Entry SpriteCache::Make(const Key& key, const Source& source) {
    const std::string& sprite = key.first;
    Texture& texture = textures_[key];
    texture.lastUsed = frame_;
    SDL_Surface* surface = Picture(source, key.second.first, key.second.second);
    ++loads_;
    if (surface == nullptr) {
        log_.Error("sprite '" + sprite + "' could not be rasterised: " + IMG_GetError());
        return {};
    }
    texture.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    texture.entry.width = surface->w;
    texture.entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (texture.entry.texture == nullptr) {
        log_.Error("sprite '" + sprite + "' could not become a texture: " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture.entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.entry.texture, SDL_ScaleModeLinear);
    return texture.entry;
}

SDL_Surface* SpriteCache::Picture(const Source& source, int width, int height) {
    if (!source.svg || !disk_.Enabled()) {
        return Rasterise(source.bytes, source.svg, width, height);
    }
    const std::string_view bytes(source.bytes.data(), source.bytes.size());
    if (auto stored = disk_.Find(bytes, width, height)) {
        SDL_Surface* copy =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (copy != nullptr) {
            const std::size_t row = static_cast<std::size_t>(width) * 4u;
            auto* pixels = static_cast<std::uint8_t*>(copy->pixels);
            for (int y = 0; y < height; ++y) {
                std::memcpy(
                    pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(copy->pitch),
                    stored->rgba.data() + static_cast<std::size_t>(y) * row, row);
            }
            ++diskHits_;
            return copy;
        }
    }
    SDL_Surface* surface = Rasterise(source.bytes, true, width, height);
    if (surface == nullptr) {
        return nullptr;
    }
    // Kept as plain RGBA rows, whatever layout SDL_image chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != nullptr) {
        SpriteDiskCache::Picture picture;
        picture.width = rgba->w;
        picture.height = rgba->h;
        picture.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) *
                            4u);
        const std::size_t row = static_cast<std::size_t>(rgba->w) * 4u;
        const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(
                picture.rgba.data() + static_cast<std::size_t>(y) * row,
                pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), row);
        }
        disk_.Store(bytes, picture);
        SDL_FreeSurface(rgba);
    }
    return surface;
}

void SpriteCache::EndFrame() {
    ++frame_;
    // A size skipped for a frame is not steady.
    std::erase_if(steady_, [&](const auto& item) { return item.second.lastFrame + 1 < frame_; });
    std::erase_if(textures_, [&](auto& item) {
        if (frame_ - item.second.lastUsed <= kUnusedFramesKept) {
            return false;
        }
        if (item.second.entry.texture != nullptr) {
            SDL_DestroyTexture(item.second.entry.texture);
        }
        return true;
    });
}

}  // namespace engine
