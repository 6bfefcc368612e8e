/*
 * Makes a 32-bit surface in memory and a software renderer that draws straight into its pixels, so
 * the picture can be read back or saved with no window. Drawing through the renderer may still be
 * queued, so both reading a pixel and saving flush it first. A failed setup leaves null pointers
 * and a message instead of throwing.
 */
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine {

SoftwareTarget::SoftwareTarget(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        error_ = SDL_GetError();
    }
}

std::unique_ptr<SoftwareTarget> SoftwareTarget::Load(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    auto picture = std::make_unique<SoftwareTarget>(loaded->w, loaded->h);
    if (picture->surface_ != nullptr) {
        // Copies colour and alpha as they are. With blending, red 200 at alpha 128 would land on
        // the clear black surface as about 100.
        SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(loaded, nullptr, picture->surface_, nullptr);
    }
    SDL_FreeSurface(loaded);
    return picture->surface_ != nullptr ? std::move(picture) : nullptr;
}

SoftwareTarget::~SoftwareTarget() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

Pixel SoftwareTarget::PixelAt(int x, int yFromTop) const {
    if (surface_ == nullptr || x < 0 || yFromTop < 0 || x >= width_ || yFromTop >= height_) {
        return {};
    }
    if (renderer_ != nullptr) {
        SDL_RenderFlush(renderer_);  // drawing is batched until flushed
    }
    // Rows are pitch bytes apart, which may be more than width × 4.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + yFromTop * surface_->pitch;
    const Uint8* p = row + x * 4;  // RGBA32 keeps bytes in R, G, B, A order
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareTarget::SavePng(const std::filesystem::path& path) {
    if (surface_ == nullptr) {
        return false;
    }
    if (renderer_ != nullptr) {
        SDL_RenderFlush(renderer_);
    }
    if (IMG_SavePNG(surface_, path.string().c_str()) != 0) {
        error_ = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
