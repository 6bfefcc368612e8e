#pragma once

#include "engine/core/Vector.h"
#include "engine/render/SpriteDiskCache.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Log;

/// Sprite pictures as textures of one SDL renderer. SVG files are rasterised by SDL_image at the
/// whole-pixel size they are drawn at, so they copy without scaling (and tiles meet without a
/// seam), and kept per (sprite, size) while they are used. That size changes with the window, not
/// from frame to frame, except where an animation scales a sprite: a sprite asking for many new
/// sizes in a short time (kNewSizesAtOnce within kSettleFrames) is given pictures in steps of a
/// quarter octave instead (at most 19 % larger than needed, drawn scaled down), until a size has
/// been asked for on kSteadyFrames frames in a row. Other image files are loaded at their own
/// size. A sprite that cannot be loaded is reported once and then drawn as nothing.
class SpriteCache {
public:
    /// A texture and its size in pixels; texture is null when the sprite cannot be loaded.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    /// Textures that have not been used for this many frames are freed.
    static constexpr std::uint64_t kUnusedFramesKept = 300;
    /// Longest side of a rasterised picture in pixels.
    static constexpr int kMaxPixels = 4096;
    /// New sizes of one sprite rasterised exactly before it counts as animated.
    static constexpr int kNewSizesAtOnce = 4;
    /// Frames without a new size after which a sprite counts as settled again.
    static constexpr std::uint64_t kSettleFrames = 60;
    /// Frames in a row a size of an animated sprite is asked for before it is rasterised exactly.
    static constexpr int kSteadyFrames = 30;

    /// Loads from spriteDir, makes textures for renderer and reports failures to log; renderer
    /// and log must outlive the cache.
    SpriteCache(SDL_Renderer* renderer, std::filesystem::path spriteDir, Log& log);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The sprite's own size: view-box units for SVG, pixels for bitmaps; zero when it cannot be
    /// loaded.
    Vec2 NaturalSize(const std::string& sprite);
    /// A texture of sprite good for drawing at pixelWidth × pixelHeight: of exactly that size
    /// rounded to whole pixels where it can be (see above); valid until EndFrame.
    Entry Get(const std::string& sprite, float pixelWidth, float pixelHeight);
    /// Frees textures unused for kUnusedFramesKept frames; call once after each drawn frame.
    void EndFrame();

    /// While collecting, Get and NaturalSize read no file and make no picture: they note each
    /// sprite file not read yet and each picture missing, and answer as for a sprite that
    /// cannot be loaded. MakeCollected then reads those files, or else makes those pictures,
    /// all at once on several threads, so a frame that needs many (the first, or the first after
    /// a resize) waits for the slowest of them rather than for their sum.
    void SetCollecting(bool collecting) { collecting_ = collecting; }
    struct Collected {
        /// Sprite files read; when any were, collect again for their pictures.
        int sources = 0;
        /// Pictures made.
        int pictures = 0;
    };
    /// Reads the sprite files noted while collecting, or when there are none makes the pictures
    /// noted (the pictures noted alongside files are forgotten: their sizes were not known yet).
    Collected MakeCollected();
    /// Threads MakeCollected uses at most.
    static constexpr unsigned kMaxThreads = 8;

    /// Keeps rasterised SVG pictures (and their own sizes) in folder between launches, so a
    /// start only reads them back; an empty folder keeps nothing (the default).
    /// Pictures are stored on a thread of their own, so a frame never waits for the disk; the
    /// cache writes what is left before it goes.
    void UseDiskCache(std::filesystem::path folder);
    /// Waits until every picture rasterised so far is stored.
    void FlushStores();

    /// Textures held now.
    int TextureCount() const { return static_cast<int>(textures_.size()); }
    /// Pictures rasterised or loaded into textures so far.
    int LoadCount() const { return loads_; }
    /// Of those, pictures read back from the disk cache instead of rasterised.
    int DiskHits() const { return diskHits_; }

private:
    struct Source {
        std::vector<char> bytes;
        bool svg = false;
        bool ok = false;
        int naturalWidth = 0;
        int naturalHeight = 0;
        // New sizes asked for lately, and the frame of the last.
        int newSizes = 0;
        std::uint64_t lastNewSize = 0;
    };
    using Key = std::pair<std::string, std::pair<int, int>>;
    // A size of an animated sprite asked for on frames in a row.
    struct Steady {
        std::uint64_t lastFrame = 0;
        int frames = 0;
    };
    struct Texture {
        Entry entry;
        std::uint64_t lastUsed = 0;
    };

    Source& Load(const std::string& sprite);
    // Reads and sizes a sprite file; safe on several threads at once. error tells a failure.
    Source ReadSource(const std::string& sprite, std::string& error);
    // Hands a disk store to the writer thread (started at the first); any thread may call it.
    void Defer(std::function<void()> store);
    void WriteStores();
    // Runs work(0) to work(count - 1) on up to kMaxThreads threads, this one among them.
    template <typename Work>
    static void OnThreads(std::size_t count, const Work& work);
    Entry Make(const Key& key, const Source& source);
    // Turns a picture (which it frees) into the texture kept for key.
    Entry Finish(const Key& key, SDL_Surface* surface);
    // Safe on several threads at once; fromDisk tells whether it was read back.
    SDL_Surface* Picture(const Source& source, int width, int height, bool& fromDisk);
    std::filesystem::path PathOf(const std::string& sprite) const;

    SDL_Renderer* renderer_;
    std::filesystem::path spriteDir_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    std::map<Key, Texture> textures_;
    std::map<Key, Steady> steady_;
    SpriteDiskCache disk_{std::filesystem::path()};
    std::uint64_t frame_ = 0;
    int loads_ = 0;
    int diskHits_ = 0;
    bool collecting_ = false;
    std::vector<Key> collected_;
    std::vector<std::string> collectedSources_;
    Source unread_;
    // Stores waiting for the writer, and how many it is writing now.
    std::mutex storesMutex_;
    std::condition_variable storesChanged_;
    std::deque<std::function<void()>> stores_;
    int storing_ = 0;
    bool stopping_ = false;
    std::thread writer_;
    // Sprites whose stated size the writer found wrong, with the size they really have.
    std::vector<std::pair<std::string, std::pair<int, int>>>
        misdeclared_;  // what Load answers while collecting for a file not read yet
};

}  // namespace engine
