#pragma once

#include "engine/render/Pixel.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

/// A picture in memory with SDL's software renderer drawing into it: needs no display, so tests,
/// tools and screenshots render with it.
class SoftwareTarget {
public:
    /// A width × height picture (at least 1 × 1), clear black.
    SoftwareTarget(int width, int height);
    /// A picture holding an image file (PNG and the other formats SDL_image reads), or null when
    /// it cannot be read.
    static std::unique_ptr<SoftwareTarget> Load(const std::filesystem::path& path);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    /// False when SDL could not make the picture or its renderer (the reason is in Error()).
    bool Valid() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The renderer drawing into the picture; owned by this object.
    SDL_Renderer* Native() const { return renderer_; }

    /// The pixel at column x and row y counted from the top, as in the saved picture; a clear
    /// black pixel outside the picture.
    Pixel PixelAt(int x, int yFromTop) const;
    /// Writes the picture to a PNG file whole or not at all (as OutputFile::Write does); false on
    /// failure, with Error() naming the path and the cause.
    bool SavePng(const std::filesystem::path& path);

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

}  // namespace engine
