/*
 * Keeps a picture in a 32-bit surface that SDL's software renderer draws into, and reads pixels or
 * a PNG back out of it. The constructor makes the surface first and the renderer on top of it, so
 * a failure leaves the later pointers null, and the methods test them before use. Drawing may
 * still be queued in the renderer, so both ways of reading flush it first. Saving encodes into a
 * string through the stream callbacks, then hands the finished bytes to OutputFile.
 */
#include "engine/render/SoftwareTarget.h"

#include "engine/prefs/OutputFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include <algorithm>
#include <new>
#include <string>

namespace engine {
namespace {

// An SDL stream that grows a string: the picture is encoded in memory first, so writing it to
// disk is one checked write that either lands whole or leaves nothing.
struct MemoryStream {
    std::string bytes;
    // Where the next write lands; a seek may put it past the end of bytes.
    std::size_t position = 0;
};

MemoryStream& StreamOf(SDL_RWops* context) {
    return *static_cast<MemoryStream*>(context->hidden.unknown.data1);
}

Sint64 SizeOf(SDL_RWops* context) {
    return static_cast<Sint64>(StreamOf(context).bytes.size());
}

// Any whence other than set or current counts from the end: with 100 bytes held, an offset of -4
// from the end gives position 96. A target before 0 fails and leaves the position as it was.
Sint64 SeekIn(SDL_RWops* context, Sint64 offset, int whence) {
    MemoryStream& stream = StreamOf(context);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                                : static_cast<Sint64>(stream.bytes.size());
    if (base + offset < 0) {
        return SDL_SetError("seek before the start of the picture");
    }
    stream.position = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(stream.position);
}

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Overwrites from the current position and grows the string only for what passes its end: with 10
// bytes held and position 8, writing 4 bytes grows it to 12 and replaces bytes 8 to 11. The result
// counts items, not bytes, and 0 signals failure.
size_t WriteInto(SDL_RWops* context, const void* data, size_t size, size_t count) {
    MemoryStream& stream = StreamOf(context);
    const std::size_t bytes = size * count;
    try {
        // Growing first also fills any gap left by a seek past the end with zeros, so the replace
        // below starts inside the string.
        if (stream.bytes.size() < stream.position + bytes) {
            stream.bytes.resize(stream.position + bytes);
        }
    } catch (const std::bad_alloc&) {
        SDL_SetError("out of memory for the picture");
        return 0;
    }
    stream.bytes.replace(stream.position, bytes, static_cast<const char*>(data), bytes);
    stream.position += bytes;
    return count;
}

int CloseNothing(SDL_RWops*) {
    return 0;
}

}  // namespace

SoftwareTarget::SoftwareTarget(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // The layout of a desktop window's surface, so that pictures drawn here take the same blits
    // as on the screen.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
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
        // Without this, a picture with alpha would be blended over the clear black and lose its
        // own colour and alpha values; this way they are copied unchanged.
        SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(loaded, nullptr, picture->surface_, nullptr);
    }
    SDL_FreeSurface(loaded);
    // Only the surface is required here, so a picture whose renderer could not be made is still
    // returned, with Valid() false.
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
    // Rows are pitch bytes apart, which may be more than width times 4, while pixels within a row
    // are 4 bytes each.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + yFromTop * surface_->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * 4, sizeof value);
    Pixel pixel;
    SDL_GetRGBA(value, surface_->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
    return pixel;
}

bool SoftwareTarget::SavePng(const std::filesystem::path& path) {
    if (surface_ == nullptr) {
        return false;
    }
    if (renderer_ != nullptr) {
        SDL_RenderFlush(renderer_);
    }
    MemoryStream stream;
    SDL_RWops* context = SDL_AllocRW();
    if (context == nullptr) {
        error_ = "cannot write \"" + path.string() + "\": " + SDL_GetError();
        return false;
    }
    context->type = SDL_RWOPS_UNKNOWN;
    context->hidden.unknown.data1 = &stream;
    context->size = SizeOf;
    context->seek = SeekIn;
    context->read = ReadNothing;
    context->write = WriteInto;
    context->close = CloseNothing;
    // The 0 keeps SDL_image from closing the stream, so the context is freed below on success and
    // failure alike; the bytes stay in the local stream.
    const bool encoded = IMG_SavePNG_RW(surface_, context, 0) == 0;
    SDL_FreeRW(context);
    if (!encoded) {
        error_ = "cannot write \"" + path.string() +
                 "\": cannot encode the picture as PNG: " + IMG_GetError();
        return false;
    }
    const OutputFile::Outcome written = OutputFile::Write(path.string(), stream.bytes);
    if (!written.ok) {
        error_ = written.error;
        return false;
    }
    return true;
}

}  // namespace engine
