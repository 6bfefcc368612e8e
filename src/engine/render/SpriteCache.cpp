/*
 * Turns sprite names into textures at the size they are drawn, keeping file contents in memory and
 * textures until they go unused. Get loads the source, picks a pixel size and looks it up; a miss
 * goes through Picture, which tries the disk cache before rasterising, and then Finish, which
 * makes the texture. While collecting, misses are only noted, and MakeCollected works them off on
 * several threads, files in one call and pictures in the next. Disk stores run on a single writer
 * thread, which shares the queue and the list of misdeclared sizes with the other threads under
 * storesMutex_. EndFrame advances the frame counter that the ageing of textures and sizes rests
 * on.
 */
#include "engine/render/SpriteCache.h"

#include "engine/core/Log.h"
#include "engine/assets/Assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <cmath>
#include <cstring>
#include <thread>

namespace engine {
namespace {

// A browser build without threads reads, rasterises and stores on the frame's own thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Step n stands for the scale 2^(n/4), so neighbouring steps are a factor of about 1.19 apart.
constexpr int kStepsPerOctave = 4;
// The game's largest picture is tens of kilobytes; a file far past that is no sprite of ours.
constexpr std::size_t kMaxSourceBytes = 16 * 1024 * 1024;

// Decodes bytes into a new surface that the caller must free, or returns null on failure. Width
// and height count for SVG only; a bitmap comes out at its own size.
SDL_Surface* Rasterise(const std::vector<char>& bytes, bool svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    // The 0 leaves rw open after a bitmap load, so the one close below serves both branches. The
    // surface owns its pixels and does not need bytes afterwards.
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path spriteDir, Log& log)
    : renderer_(renderer), spriteDir_(std::move(spriteDir)), log_(log) {}

// The writer is joined before anything is torn down, because its stores use disk_ and misdeclared_
// through this. The lock is let go before the join, since the writer needs it to see stopping_ and
// finish.
SpriteCache::~SpriteCache() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(storesMutex_);
            stopping_ = true;
        }
        storesChanged_.notify_all();
        writer_.join();  // the stores waiting are written first
    }
    for (auto& [key, texture] : textures_) {
        // A failed picture is kept as an entry with a null texture, so there may be nothing to
        // destroy.
        if (texture.entry.texture != nullptr) {
            SDL_DestroyTexture(texture.entry.texture);
        }
    }
}

// The flush also keeps disk_ from being replaced under a store that is using it, as the writer
// reads disk_ without a lock.
void SpriteCache::UseDiskCache(std::filesystem::path folder) {
    FlushStores();  // they belong to the old folder
    disk_ = SpriteDiskCache(std::move(folder));
    disk_.RemoveStaleTemporaries();
}

void SpriteCache::Defer(std::function<void()> store) {
    if (!kThreads) {
        // Runs on the caller's stack, so a caller must not hold storesMutex_: a store may take it
        // itself.
        store();
        return;
    }
    std::lock_guard lock(storesMutex_);
    stores_.push_back(std::move(store));
    if (!writer_.joinable()) {
        // Started under the lock, so the new thread waits at its first lock until this call
        // returns and then finds the store queued.
        writer_ = std::thread([this] {
            WriteStores();
            SDL_TLSCleanup();
        });
    }
    storesChanged_.notify_all();
}

// The writer's loop: takes stores in the order they were queued, and on stopping leaves only when
// the queue is empty.
void SpriteCache::WriteStores() {
    std::unique_lock lock(storesMutex_);
    for (;;) {
        storesChanged_.wait(lock, [this] { return stopping_ || !stores_.empty(); });
        if (stores_.empty()) {
            return;  // stopping, and nothing left to write
        }
        std::function<void()> store = std::move(stores_.front());
        stores_.pop_front();
        // Counted before the lock is released; otherwise FlushStores could see an empty queue
        // while this store is still being written.
        ++storing_;
        // Unlocked while writing, so that Defer does not wait for the disk and the store can lock
        // the mutex to report a misdeclared size.
        lock.unlock();
        store();
        lock.lock();
        --storing_;
        // Wakes FlushStores, which waits on the same condition as the writer.
        storesChanged_.notify_all();
    }
}

void SpriteCache::FlushStores() {
    std::unique_lock lock(storesMutex_);
    storesChanged_.wait(lock, [this] { return stores_.empty() && storing_ == 0; });
}

std::filesystem::path SpriteCache::PathOf(const std::string& sprite) const {
    std::filesystem::path path = spriteDir_ / sprite;
    if (!path.has_extension()) {
        path += ".svg";
    }
    return path;
}

// Tries the cheapest way to a size first: one confirmed by an earlier start, then the one the SVG
// declares, then rasterising. It leaves sources_ and the log alone, handing back the source and an
// error text, because MakeCollected runs it on helper threads.
SpriteCache::Source SpriteCache::ReadSource(const std::string& sprite, std::string& error) {
    Source source;
    const std::filesystem::path path = PathOf(sprite);
    const InputFile::Contents file = Assets::Read(path, kMaxSourceBytes);
    if (!file.ok) {
        error = "sprite '" + sprite + "' not found: " + file.error;
        return source;
    }
    source.bytes.assign(file.bytes.begin(), file.bytes.end());
    source.svg = path.extension() == ".svg";
    const std::string_view bytes(source.bytes.data(), source.bytes.size());
    if (source.svg) {
        if (const auto size = disk_.FindNaturalSize(bytes)) {
            source.naturalWidth = size->first;
            source.naturalHeight = size->second;
            source.ok = true;
            return source;
        }
        // With a disk cache to keep it in, a size the file states plainly is taken at its word,
        // so a first start need not rasterise every picture at its own size to learn it; the
        // writer thread checks it by doing just that (and keeps it for the next start), and a
        // size found different is reported and used from the next frame on.
        const auto declared = disk_.Enabled() ? SpriteDiskCache::DeclaredSize(bytes) : std::nullopt;
        if (declared) {
            source.naturalWidth = declared->first;
            source.naturalHeight = declared->second;
            source.ok = true;
            // The store gets its own copy of the text, since the source is moved into the map
            // while the store may still be waiting.
            Defer([this, sprite, text = std::string(bytes), declared = *declared] {
                SDL_Surface* probe =
                    Rasterise(std::vector<char>(text.begin(), text.end()), true, 0, 0);
                if (probe == nullptr) {
                    return;  // drawing it reports that it cannot be rasterised
                }
                const std::pair<int, int> own{probe->w, probe->h};
                SDL_FreeSurface(probe);
                if (own == declared) {
                    disk_.StoreNaturalSize(text, own.first, own.second);
                    return;
                }
                std::lock_guard lock(storesMutex_);
                misdeclared_.push_back({sprite, own});
            });
            return source;
        }
    }
    // Width and height 0 rasterise at the picture's own size, which is how SDL_image reports it.
    SDL_Surface* probe = Rasterise(source.bytes, source.svg, 0, 0);
    if (probe == nullptr || probe->w <= 0 || probe->h <= 0) {
        // The error text is taken here because SDL keeps it per thread, and the caller may log it
        // from another one.
        error = "sprite '" + sprite + "' could not be read: " + IMG_GetError();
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
        Defer([this, text = std::string(bytes), width = source.naturalWidth,
               height = source.naturalHeight] { disk_.StoreNaturalSize(text, width, height); });
    }
    return source;
}

// Returns the source held for sprite, reading it at the first request. The reference stays valid
// as others are added, because an unordered_map does not move its elements.
SpriteCache::Source& SpriteCache::Load(const std::string& sprite) {
    auto found = sources_.find(sprite);
    if (found != sources_.end()) {
        return found->second;
    }
    if (collecting_) {
        // Read later with the others; meanwhile it answers as a sprite that cannot be loaded.
        if (std::find(collectedSources_.begin(), collectedSources_.end(), sprite) ==
            collectedSources_.end()) {
            collectedSources_.push_back(sprite);
        }
        // Reset on each call because the one object is shared by all unread sprites, and the
        // reference handed out can be written through.
        unread_ = Source();
        return unread_;
    }
    std::string error;
    // A failed source is stored too, with ok false, so a missing file is read and reported once
    // rather than on each frame.
    Source& source = sources_[sprite] = ReadSource(sprite, error);
    if (!error.empty()) {
        log_.Error(error);
    }
    return source;
}

Vec2 SpriteCache::NaturalSize(const std::string& sprite) {
    const Source& source = Load(sprite);
    return {static_cast<float>(source.naturalWidth), static_cast<float>(source.naturalHeight)};
}

// Looks for the exact size first, then decides whether a miss deserves an exact picture or a
// stepped one, and looks again under the size chosen. A bitmap keeps the key size 0 x 0, so it has
// one texture whatever size is asked for.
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
        // The scale at which the longer side reaches kMaxPixels: a 100 x 50 picture may grow by
        // 40.96. The lower bound used below, 1 / longest, leaves the longer side one pixel.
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
        // A hit here returns before the counting below, so an existing picture costs the sprite
        // none of its exact sizes.
        auto found = textures_.find(key);
        if (found != textures_.end()) {
            found->second.lastUsed = frame_;
            return found->second.entry;
        }
        // Each miss renews lastNewSize, so the count starts over only after more than
        // kSettleFrames frames without one.
        if (frame_ - source.lastNewSize > kSettleFrames) {
            source.newSizes = 0;
        }
        source.lastNewSize = frame_;
        bool exact = source.newSizes < kNewSizesAtOnce;
        if (exact) {
            ++source.newSizes;
        } else {
            // Counts frames, not calls: a second request in the same frame matches neither branch
            // and leaves the count as it is, while a gap starts it again at 1.
            Steady& steady = steady_[key];
            if (steady.lastFrame + 1 == frame_) {
                ++steady.frames;
            } else if (steady.frames == 0 || steady.lastFrame != frame_) {
                steady.frames = 1;
            }
            steady.lastFrame = frame_;
            exact = steady.frames >= kSteadyFrames;
            if (exact) {
                // The exact picture is made or noted now, and later requests find it above, so the
                // count has done its work.
                steady_.erase(key);
            }
        }
        if (!exact) {
            // Rounds up to the next step so the picture is scaled down, not up. A needed scale of
            // 1.1 gives log2 x 4 = 0.55, so step 1 and scale 1.189: a 100 x 50 picture becomes 119
            // x 60. The small subtraction keeps float noise from lifting a scale that lies on a
            // step to the next one.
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
    // The key may now be a stepped size, which an animated sprite shares over many frames, or a
    // bitmap's.
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        found->second.lastUsed = frame_;
        return found->second.entry;
    }
    if (collecting_) {
        if (std::find(collected_.begin(), collected_.end(), key) == collected_.end()) {
            collected_.push_back(key);
        }
        return {};
    }
    return Make(key, source);
}

template <typename Work>
void SpriteCache::OnThreads(std::size_t count, const Work& work) {
    // Each thread takes the next job until none is left.
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    // hardware_concurrency may answer 0, hence the floor of 1. Three jobs on sixteen cores give
    // min(16, 8, 3) = 3 threads: two helpers and this one. With no jobs no helper starts and run
    // returns at once.
    const unsigned threads =
        kThreads ? std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()),
                                       kMaxThreads, static_cast<unsigned>(count)})
                 : 1u;
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) {
        // SDL keeps a thread's error text in storage it frees only for threads it started itself.
        helpers.emplace_back([&run] {
            run();
            SDL_TLSCleanup();
        });
    }
    run();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// Only the slow reading and rasterising go to the threads; logging, the maps and the renderer are
// touched on the calling thread after the join. Each job writes only its own slot of the result
// vectors, so the slots need no lock.
SpriteCache::Collected SpriteCache::MakeCollected() {
    Collected made;
    if (!collectedSources_.empty()) {
        std::vector<std::string> names;
        names.swap(collectedSources_);
        std::vector<Source> read(names.size());
        std::vector<std::string> errors(names.size());
        OnThreads(names.size(), [&](std::size_t i) { read[i] = ReadSource(names[i], errors[i]); });
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!errors[i].empty()) {
                log_.Error(errors[i]);
            }
            sources_[names[i]] = std::move(read[i]);
        }
        made.sources = static_cast<int>(names.size());
        // Their pictures' sizes are known only now: the caller collects once more.
        collected_.clear();
        return made;
    }
    std::vector<Key> keys;
    keys.swap(collected_);
    struct Job {
        const Source* source;
        int width;
        int height;
        SDL_Surface* surface = nullptr;
        bool fromDisk = false;
    };
    std::vector<Job> jobs;
    for (const Key& key : keys) {
        jobs.push_back({&sources_.at(key.first), key.second.first, key.second.second});
    }
    // The sources stay put meanwhile: nothing else touches the cache until all are done.
    OnThreads(jobs.size(), [&](std::size_t i) {
        jobs[i].surface = Picture(*jobs[i].source, jobs[i].width, jobs[i].height, jobs[i].fromDisk);
    });
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        ++loads_;
        diskHits_ += jobs[i].fromDisk ? 1 : 0;
        if (jobs[i].surface == nullptr) {
            // No SDL error text here, unlike in Make: it belongs to the thread that rasterised the
            // picture.
            log_.Error("sprite '" + keys[i].first + "' could not be rasterised");
            // Leaves an entry with a null texture, so Get answers from the map instead of trying
            // and reporting again while the sprite is being asked for.
            textures_[keys[i]].lastUsed = frame_;
            continue;
        }
        Finish(keys[i], jobs[i].surface);
    }
    made.pictures = static_cast<int>(jobs.size());
    return made;
}

// The path for a single miss outside collecting: the same steps as MakeCollected, on the calling
// thread.
SpriteCache::Entry SpriteCache::Make(const Key& key, const Source& source) {
    bool fromDisk = false;
    SDL_Surface* surface = Picture(source, key.second.first, key.second.second, fromDisk);
    ++loads_;
    diskHits_ += fromDisk ? 1 : 0;
    if (surface == nullptr) {
        log_.Error("sprite '" + key.first + "' could not be rasterised: " + IMG_GetError());
        textures_[key].lastUsed = frame_;
        return {};
    }
    return Finish(key, surface);
}

SpriteCache::Entry SpriteCache::Finish(const Key& key, SDL_Surface* surface) {
    const std::string& sprite = key.first;
    Texture& texture = textures_[key];
    texture.lastUsed = frame_;
    texture.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // Taken from the surface rather than the key, which is 0 x 0 for a bitmap.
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

// Returns a surface the caller must free, or null. fromDisk is set only on a read back, so the
// caller must pass it in as false.
SDL_Surface* SpriteCache::Picture(const Source& source, int width, int height, bool& fromDisk) {
    if (!source.svg || !disk_.Enabled()) {
        return Rasterise(source.bytes, source.svg, width, height);
    }
    const std::string_view bytes(source.bytes.data(), source.bytes.size());
    if (auto stored = disk_.Find(bytes, width, height)) {
        SDL_Surface* copy =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        // Without memory for the copy it falls through to rasterising and counts as no disk hit.
        if (copy != nullptr) {
            const std::size_t row = static_cast<std::size_t>(width) * 4u;
            auto* pixels = static_cast<std::uint8_t*>(copy->pixels);
            // Copied row by row because a surface's pitch may be larger than width x 4, while the
            // stored rows lie end to end.
            for (int y = 0; y < height; ++y) {
                std::memcpy(
                    pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(copy->pitch),
                    stored->rgba.data() + static_cast<std::size_t>(y) * row, row);
            }
            fromDisk = true;
            return copy;
        }
    }
    SDL_Surface* surface = Rasterise(source.bytes, true, width, height);
    if (surface == nullptr) {
        return nullptr;
    }
    // Kept as plain RGBA rows, whatever layout SDL_image chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // A failed conversion costs only the store; the picture itself is still returned.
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
        // The pixels are moved into the store and the text copied, so it depends on neither the
        // surface freed below nor the source.
        Defer([this, text = std::string(bytes), kept = std::move(picture)] {
            disk_.Store(text, kept);
        });
        SDL_FreeSurface(rgba);
    }
    return surface;
}

// Corrections from the writer are applied here, between frames, so natural sizes do not change
// while a frame is being drawn.
void SpriteCache::EndFrame() {
    ++frame_;
    std::vector<std::pair<std::string, std::pair<int, int>>> misdeclared;
    {
        // Held just for the swap, so that logging does not keep the writer waiting.
        std::lock_guard lock(storesMutex_);
        misdeclared.swap(misdeclared_);
    }
    for (const auto& [sprite, own] : misdeclared) {
        Source& source = sources_[sprite];
        log_.Warning("sprite '" + sprite + "' declares " + std::to_string(source.naturalWidth) +
                     " x " + std::to_string(source.naturalHeight) + " but draws at " +
                     std::to_string(own.first) + " x " + std::to_string(own.second));
        source.naturalWidth = own.first;
        source.naturalHeight = own.second;
    }
    // A size skipped for a frame is not steady.
    std::erase_if(steady_, [&](const auto& item) { return item.second.lastFrame + 1 < frame_; });
    // A texture last used in frame 10 stays while frame_ is at most 310 and is destroyed by the
    // call that makes it 311.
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
