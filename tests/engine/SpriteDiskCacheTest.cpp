// Rasterised sprites kept between launches: found again by content and size, never mistaken for
// another file's or size's, and a damaged entry is a miss rather than a broken picture.
#include "engine/render/SpriteDiskCache.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/FaultyFileOps.h"
#include "engine/TestAssets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SpriteDiskCache;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Entries start with four 32-bit little-endian words: a mark, the format and the two sizes.
constexpr std::size_t kWidthAt = 8;
constexpr std::size_t kHeightAt = 12;

std::uint32_t WordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    }
    return word;
}

void SetWordAt(std::string& bytes, std::size_t at, std::uint32_t word) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<char>((word >> (8 * i)) & 0xffu);
    }
}

class SpriteDiskCacheTest : public ::testing::Test {
protected:
    fs::path folder =
        fs::temp_directory_path() / ("sprite-disk-cache-" + std::to_string(::getpid()));
    SpriteDiskCache cache{folder / "sprites"};
    const std::string svg = "<svg viewBox='0 0 512 256'/>";

    void TearDown() override { fs::remove_all(folder); }

    static SpriteDiskCache::Picture Checker(int width, int height) {
        SpriteDiskCache::Picture picture;
        picture.width = width;
        picture.height = height;
        // Sized first and then filled: GCC 12 at -O3 warns on inserting a brace list at the end of
        // a growing vector (-Wstringop-overflow, a write it wrongly sees landing past the end).
        picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (std::size_t i = 0; i * 4 < picture.rgba.size(); ++i) {
            std::uint8_t* pixel = &picture.rgba[i * 4];
            pixel[0] = (i % 2 == 0) ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = static_cast<std::uint8_t>(i);
            pixel[3] = 255;
        }
        return picture;
    }

    // The names in the cache folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "sprites")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SpriteDiskCacheTest, APictureComesBackForTheSameContentAndSizeOnly) {
    EXPECT_FALSE(cache.Find(svg, 4, 2)) << "empty at first";
    const SpriteDiskCache::Picture picture = Checker(4, 2);
    ASSERT_TRUE(cache.Store(svg, picture)) << "the folder is made on the first store";
    const auto found = cache.Find(svg, 4, 2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rgba, picture.rgba);
    EXPECT_FALSE(cache.Find(svg, 8, 4)) << "another size";
    EXPECT_FALSE(cache.Find(svg + " ", 4, 2)) << "a changed file";

    EXPECT_FALSE(cache.FindNaturalSize(svg));
    ASSERT_TRUE(cache.StoreNaturalSize(svg, 512, 256));
    EXPECT_EQ(cache.FindNaturalSize(svg), (std::pair<int, int>{512, 256}));
}

TEST_F(SpriteDiskCacheTest, ADamagedEntryIsAMissAndIsReplacedByTheNextStore) {
    ASSERT_TRUE(cache.Store(svg, Checker(4, 2)));
    const fs::path path = cache.PathOf(svg, 4, 2);
    // Both sizes are worked out before the loop starts, so the first is one byte short of the
    // intact file.
    for (const auto size : {fs::file_size(path) - 1, std::uintmax_t{10}}) {
        fs::resize_file(path, size);
        EXPECT_FALSE(cache.Find(svg, 4, 2)) << size;
    }
    {
        // The inner block closes the stream, so the bytes reach the file before Find reads it.
        std::ofstream longer(path, std::ios::binary | std::ios::app);
        longer << std::string(64, 'x');
    }
    EXPECT_FALSE(cache.Find(svg, 4, 2)) << "too long";
    ASSERT_TRUE(cache.Store(svg, Checker(4, 2)));
    EXPECT_TRUE(cache.Find(svg, 4, 2));
}

// A game killed mid-store leaves its temporary file; the next start removes it once it is old
// enough not to be another running game's store in progress, and touches nothing else.
TEST_F(SpriteDiskCacheTest, TemporariesLeftByAStoreCutShortAreRemovedOnceStale) {
    ASSERT_TRUE(cache.Store(svg, Checker(4, 2)));
    const fs::path entry = cache.PathOf(svg, 4, 2);
    const auto leave = [&](const std::string& suffix, std::chrono::seconds age) {
        const fs::path path = entry.string() + suffix;
        std::ofstream(path, std::ios::binary) << "half a picture";
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    };
    leave(".tmp-00000000deadbeef", std::chrono::seconds(SpriteDiskCache::kStaleSeconds + 5));
    leave(".tmp-0000000012345678", std::chrono::seconds(2));
    const std::vector<std::string> before = Names();
    ASSERT_EQ(before.size(), 3u);

    cache.RemoveStaleTemporaries();
    const std::vector<std::string> after = Names();
    EXPECT_EQ(after.size(), 2u);
    EXPECT_EQ(
        std::count(after.begin(), after.end(), entry.filename().string() + ".tmp-00000000deadbeef"),
        0)
        << "the stale one is gone";
    EXPECT_TRUE(cache.Find(svg, 4, 2)) << "the entry is kept";
    EXPECT_TRUE(fs::exists(entry.string() + ".tmp-0000000012345678"))
        << "a young one may be another game's store in progress";
}

// One flipped bit anywhere, in the header or the pixels, of a picture or of a stored size.
TEST_F(SpriteDiskCacheTest, EveryBitFlippedAnywhereInAnEntryMakesItAMiss) {
    ASSERT_TRUE(cache.Store(svg, Checker(4, 2)));
    ASSERT_TRUE(cache.StoreNaturalSize(svg, 512, 256));
    struct Entry {
        const char* what;
        fs::path path;
        std::function<bool()> found;
    };
    const std::vector<Entry> entries = {
        {"picture", cache.PathOf(svg, 4, 2), [&] { return cache.Find(svg, 4, 2).has_value(); }},
        {"own size", cache.PathOf(svg, 0, 0),
         [&] { return cache.FindNaturalSize(svg).has_value(); }},
    };
    for (const Entry& entry : entries) {
        const std::string sound = ReadAll(entry.path);
        ASSERT_TRUE(entry.found()) << entry.what << " as stored";
        for (std::size_t at = 0; at < sound.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string damaged = sound;
                damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
                WriteAll(entry.path, damaged);
                EXPECT_FALSE(entry.found()) << entry.what << ": byte " << at << " bit " << bit;
            }
        }
        WriteAll(entry.path, sound);
        EXPECT_TRUE(entry.found()) << entry.what << " restored";
    }
}

// The stored own size is checked against the size the SVG declares; a size the file does not
// declare (damaged, or from a file with the same fingerprint) is never trusted.
TEST_F(SpriteDiskCacheTest, AnOwnSizeIsTrustedOnlyWhereTheSvgDeclaresIt) {
    struct Case {
        const char* svg;
        std::pair<int, int> stored;
        std::optional<std::pair<int, int>> found;
    };
    const Case cases[] = {
        {"<svg width='64' height='64' viewBox='0 0 64 64'/>", {64, 64}, {{64, 64}}},
        {"<svg width='64' height='64' viewBox='0 0 64 64'/>", {16448, 64}, std::nullopt},
        {"<svg width='64' height='64' viewBox='0 0 64 64'/>", {65536, 65536}, std::nullopt},
        {"<svg width='64' height='64' viewBox='0 0 64 64'/>", {64, 63}, std::nullopt},
        {"<svg viewBox='0 0 30 20'/>", {30, 20}, {{30, 20}}},
        {"<svg viewBox='0 0 30 20'/>", {20, 30}, std::nullopt},
        // Sizes the cache cannot tell from the text: the rasteriser is asked every time.
        {"<svg width='2cm' height='1cm'/>", {76, 38}, std::nullopt},
        {"<svg><rect width='8' height='8'/></svg>", {8, 8}, std::nullopt},
    };
    for (const Case& c : cases) {
        cache.StoreNaturalSize(c.svg, c.stored.first, c.stored.second);
        EXPECT_EQ(cache.FindNaturalSize(c.svg), c.found)
            << c.svg << " stored as " << c.stored.first << " x " << c.stored.second;
        fs::remove(cache.PathOf(c.svg, 0, 0));
    }
}

struct DeclaredCase {
    const char* svg;
    std::optional<std::pair<int, int>> size;
};

const DeclaredCase kDeclared[] = {
    {"<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48' viewBox='0 0 64 48'>"
     "<rect width='64' height='48' fill='#f00'/></svg>",
     {{64, 48}}},
    {"<svg viewBox='0 0 30 20'><rect width='30' height='20'/></svg>", {{30, 20}}},
    {"<svg width='10.5px' height='7'><rect width='10' height='7'/></svg>", {{11, 7}}},
    {"<svg width='40' height='20' viewBox='0 0 4 2'><rect width='4' height='2'/></svg>",
     {{40, 20}}},
    {"<svg width='0' height='0' viewBox='0,0,12,8'><rect width='12' height='8'/></svg>", {{12, 8}}},
    {"<svg width='16' viewBox='0 0 32 8'><rect width='32' height='8'/></svg>", {{16, 8}}},
    {"<?xml version='1.0'?><!-- drawn by hand --><svg width=\"5\" height=\"6\">"
     "<rect width='5' height='6'/></svg>",
     {{5, 6}}},
    {"<svg\n  width = '9'\n  height='9'><rect width='9' height='9'/></svg>", {{9, 9}}},
    {"<svg width='1e2' height='5E1'><rect width='100' height='50'/></svg>", {{100, 50}}},
    // Not told plainly by the text.
    {"<svg width='2cm' height='1cm'><rect width='8' height='8'/></svg>", std::nullopt},
    {"<svg width='100%' height='100%' viewBox='0 0 10 10'/>", std::nullopt},
    {"<svg><rect width='8' height='8'/></svg>", std::nullopt},
    {"<svg viewBox='0 0 0 10'><rect width='8' height='8'/></svg>", std::nullopt},
    {"<svg width='10' height='10'><svg width='20' height='20'/></svg>", std::nullopt},
    {"<svg width='10 height='10'/>", std::nullopt},
    {"<svg width='-5' height='5'/>", std::nullopt},
    {"<svg width='1e9' height='1'/>", std::nullopt},
    {"<svg viewBox=' 0 0 10 10'/>", std::nullopt},
    {"<svg viewBox='0 0 10'/>", std::nullopt},
    {"", std::nullopt},
    {"not a picture", std::nullopt},
};

TEST(SpriteDiskCacheDeclaredSizeTest, TheSizeIsReadFromTheRootElementOnlyWhereItIsPlain) {
    for (const DeclaredCase& c : kDeclared) {
        EXPECT_EQ(SpriteDiskCache::DeclaredSize(c.svg), c.size) << c.svg;
    }
}

// The size the cache checks against must be the one the rasteriser really gives, or every start
// would rasterise again (or worse, trust a wrong one).
TEST(SpriteDiskCacheDeclaredSizeTest, ADeclaredSizeIsTheSizeTheRasteriserGives) {
    testing_assets::TempAssets assets;
    engine::Log log;
    log.SetEcho(false);
    engine::SoftwareTarget target(8, 8);
    ASSERT_TRUE(target.Valid()) << target.Error();
    engine::Renderer renderer(target.Native(), assets.Root(), log);
    int index = 0;
    for (const DeclaredCase& c : kDeclared) {
        if (!c.size) {
            continue;
        }
        const std::string name = "declared" + std::to_string(index++);
        WriteAll(assets.Root() / "sprites" / (name + ".svg"), c.svg);
        EXPECT_EQ(
            renderer.Sprites().NaturalSize(name),
            (engine::Vec2{static_cast<float>(c.size->first), static_cast<float>(c.size->second)}))
            << c.svg;
    }
}

// Whatever sits at an entry's name, looking it up returns at once; a store puts a plain file in
// its place and leaves whatever a link pointed to alone.
TEST_F(SpriteDiskCacheTest, AnEntryThatIsNotAPlainFileIsAMissAndIsReplacedByAPlainOne) {
    ASSERT_TRUE(cache.Store(svg, Checker(4, 2)));
    ASSERT_TRUE(cache.StoreNaturalSize(svg, 512, 256));
    const fs::path picture = cache.PathOf(svg, 4, 2);
    const fs::path ownSize = cache.PathOf(svg, 0, 0);
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    fs::copy_file(picture, elsewhere / "picture");
    fs::copy_file(ownSize, elsewhere / "own-size");
    ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
    const std::string pictureBytes = ReadAll(picture);
    const std::string ownSizeBytes = ReadAll(ownSize);

    struct Case {
        const char* what;
        std::function<void(const fs::path& entry, const char* sound)> plant;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const fs::path& entry, const char*) { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
        {"a link to a FIFO", [&](const fs::path& entry,
                                 const char*) { fs::create_symlink(elsewhere / "fifo", entry); }},
        {"a link to a sound entry",
         [&](const fs::path& entry, const char* sound) {
             fs::create_symlink(elsewhere / sound, entry);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(picture);
        c.plant(picture, "picture");
        EXPECT_FALSE(cache.Find(svg, 4, 2));
        ASSERT_TRUE(cache.Store(svg, Checker(4, 2)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(picture)));
        EXPECT_TRUE(cache.Find(svg, 4, 2));

        fs::remove(ownSize);
        c.plant(ownSize, "own-size");
        EXPECT_FALSE(cache.FindNaturalSize(svg));
        ASSERT_TRUE(cache.StoreNaturalSize(svg, 512, 256));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ownSize)));
        EXPECT_TRUE(cache.FindNaturalSize(svg));
    }
    EXPECT_EQ(ReadAll(elsewhere / "picture"), pictureBytes);
    EXPECT_EQ(ReadAll(elsewhere / "own-size"), ownSizeBytes);
    EXPECT_TRUE(fs::is_fifo(elsewhere / "fifo"));
}

// A name another program could guess and plant a link at must not let a store write through it.
TEST_F(SpriteDiskCacheTest, AStoreNeverWritesThroughALinkPlantedWhereItsTemporaryFileGoes) {
    ASSERT_TRUE(cache.Store(svg, Checker(2, 2)));  // makes the folder
    const fs::path entry = cache.PathOf(svg, 4, 2);
    const fs::path victim = folder / "victim";
    WriteAll(victim, "not the cache's to write");
    fs::path planted = entry;
    planted += ".tmp-" + std::to_string(::getpid());
    fs::create_symlink(victim, planted);

    ASSERT_TRUE(cache.Store(svg, Checker(4, 2)));
    EXPECT_EQ(ReadAll(victim), "not the cache's to write");
    EXPECT_TRUE(cache.Find(svg, 4, 2));
    const std::vector<std::string> expected = {cache.PathOf(svg, 2, 2).filename().string(),
                                               entry.filename().string(),
                                               planted.filename().string()};
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Names(), sorted) << "nothing left behind but the planted link";
}

// A store that fails at any step leaves the entry it would have replaced and no temporary file;
// one that reports success has flushed its file before renaming it.
TEST_F(SpriteDiskCacheTest, AFailedStoreLeavesTheOldEntryAndNothingElse) {
    using engine::test::FaultyFileOps;
    using Call = FaultyFileOps::Call;
    struct Fault {
        const char* what;
        std::function<void(FaultyFileOps&)> arm;
    };
    const Fault faults[] = {
        {"the flush to disk", [](FaultyFileOps& f) { f.FailAlways(Call::kFsync, EIO); }},
        {"a full disk", [](FaultyFileOps& f) { f.FillDiskAfter(50); }},
        {"a write", [](FaultyFileOps& f) { f.FailAt(Call::kWrite, 1, EIO); }},
        {"the close", [](FaultyFileOps& f) { f.FailAt(Call::kClose, 1, EIO); }},
        {"the rename", [](FaultyFileOps& f) { f.FailAt(Call::kRename, 1, EACCES); }},
        {"the create", [](FaultyFileOps& f) { f.FailAt(Call::kOpen, 1, EACCES); }},
    };
    const SpriteDiskCache::Picture old = Checker(4, 2);
    SpriteDiskCache::Picture next = Checker(4, 2);
    next.rgba[0] = 7;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        ASSERT_TRUE(cache.Store(svg, old));
        auto files = std::make_shared<FaultyFileOps>();
        const SpriteDiskCache faulty{folder / "sprites", files};
        fault.arm(*files);
        EXPECT_FALSE(faulty.Store(svg, next));
        const auto found = cache.Find(svg, 4, 2);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->rgba, old.rgba);
        EXPECT_EQ(Names(), std::vector<std::string>{cache.PathOf(svg, 4, 2).filename().string()});
    }
    auto files = std::make_shared<FaultyFileOps>();
    EXPECT_TRUE(SpriteDiskCache(folder / "sprites", files).Store(svg, next));
    EXPECT_GE(files->Count(Call::kFsync), 1) << "a store that succeeds has flushed its file";
    EXPECT_EQ(cache.Find(svg, 4, 2)->rgba, next.rgba);
}

TEST_F(SpriteDiskCacheTest, NoFolderOrAnUnwritableOneKeepsNothingAndFailsNothing) {
    const SpriteDiskCache none{fs::path()};
    EXPECT_FALSE(none.Enabled());
    EXPECT_FALSE(none.Store(svg, Checker(2, 2)));
    EXPECT_FALSE(none.Find(svg, 2, 2));

    fs::create_directories(folder);
    // A plain file stands where a parent folder is needed, so creating the cache folder fails
    // whatever the user's permissions.
    std::ofstream(folder / "file") << "not a folder";
    const SpriteDiskCache blocked{folder / "file" / "sprites"};
    EXPECT_FALSE(blocked.Store(svg, Checker(2, 2)));
    EXPECT_FALSE(blocked.Find(svg, 2, 2));

    SpriteDiskCache::Picture wrong = Checker(2, 2);
    // 15 bytes remain where 2 by 2 pixels need 16.
    wrong.rgba.pop_back();
    EXPECT_FALSE(cache.Store(svg, wrong)) << "pixels that do not match the size";
}

// ---------------------------------------------------------------------------------------------
// Whole starts: one sprite drawn at its own size, the way the game's first frame draws it, with
// the cache folder the last start left, damaged in one way.

using engine::GameObject;
using engine::Letterbox;
using engine::Pixel;
using engine::Renderer;
using engine::Scene;
using engine::Screen;
using engine::SoftwareTarget;
using engine::SpriteRenderer;
using engine::Vec2;

constexpr int kSide = 64;  // screen pixels; the sprite covers the middle 32 × 32

// What one start showed and made.
struct Start {
    std::vector<Pixel> pixels;
    Vec2 naturalSize;
    int textureWidth = 0;
    int textureHeight = 0;
    int diskHits = 0;
};

struct Damage {
    const char* name;
    bool ownSizeEntry;  // else the picture entry
    std::function<void(const fs::path& entry)> apply;
};

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void FlipBit(const fs::path& entry, std::size_t at, int bit) {
    std::string bytes = ReadAll(entry);
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ (1 << bit));
    WriteAll(entry, bytes);
}

void SetSize(const fs::path& entry, std::uint32_t width, std::uint32_t height) {
    std::string bytes = ReadAll(entry);
    ASSERT_EQ(WordAt(bytes, kWidthAt), 64u) << "the entry is laid out as the test expects";
    SetWordAt(bytes, kWidthAt, width);
    SetWordAt(bytes, kHeightAt, height);
    WriteAll(entry, bytes);
}

void ReplaceByFifo(const fs::path& entry) {
    fs::remove(entry);
    ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
}

void ReplaceByLinkToFifo(const fs::path& entry) {
    fs::path fifo = entry;
    fifo += ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::remove(entry);
    fs::create_symlink(fifo.filename(), entry);
}

class SpriteDiskCacheStartTest : public ::testing::TestWithParam<Damage> {
protected:
    testing_assets::TempAssets assets;
    Scene scene;
    Screen screen{kSide, kSide};

    void SetUp() override {
        // A 64 × 64 view box in four colours, so a wrong picture, a wrong size or a wrong way
        // round all show.
        assets.Svg("tile",
                   "<rect x='0' y='0' width='32' height='32' fill='#ff0000'/>"
                   "<rect x='32' y='0' width='32' height='32' fill='#00ff00'/>"
                   "<rect x='0' y='32' width='32' height='32' fill='#0000ff'/>"
                   "<circle cx='48' cy='48' r='12' fill='#808080'/>",
                   64, 64);
        scene.SetService<Screen>(&screen);
        scene.Logger().SetEcho(false);
        GameObject& eye = scene.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.transform.localPosition = {0.0f, 0.0f, -10.0f};
        // Half a world unit high on 64 pixels: the 0.25-unit sprite is 32 pixels across.
        eye.AddComponent<engine::Camera>().orthographicSize = 0.25f;
        scene.CreateObject("tile").AddComponent<SpriteRenderer>("tile");
    }

    Start Launch(const fs::path& cacheDir) {
        SoftwareTarget target(kSide, kSide);
        EXPECT_TRUE(target.Valid()) << target.Error();
        Renderer renderer(target.Native(), assets.Root(), scene.Logger());
        renderer.Sprites().UseDiskCache(cacheDir);
        renderer.Draw(scene, Letterbox::Full(kSide, kSide));
        Start start;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                start.pixels.push_back(target.PixelAt(x, y));
            }
        }
        start.naturalSize = renderer.Sprites().NaturalSize("tile");
        const auto texture = renderer.Sprites().Get("tile", 32.0f, 32.0f);
        start.textureWidth = texture.width;
        start.textureHeight = texture.height;
        start.diskHits = renderer.Sprites().DiskHits();
        return start;
    }

    // The one entry of each kind the sprite left in dir.
    static fs::path EntryIn(const fs::path& dir, bool ownSize) {
        fs::path found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const bool isOwnSize = name.ends_with("-0x0.rgba");
            if (name.ends_with(".rgba") && isOwnSize == ownSize) {
                EXPECT_TRUE(found.empty()) << "two entries: " << found << " and " << name;
                found = entry.path();
            }
        }
        EXPECT_FALSE(found.empty()) << "no entry in " << dir;
        return found;
    }

    static void ExpectSameStart(const Start& cold, const Start& start) {
        EXPECT_EQ(start.naturalSize, cold.naturalSize);
        EXPECT_EQ(start.textureWidth, cold.textureWidth) << "the texture made is as large";
        EXPECT_EQ(start.textureHeight, cold.textureHeight);
        int wrong = 0;
        for (std::size_t i = 0; i < cold.pixels.size(); ++i) {
            wrong += start.pixels[i] == cold.pixels[i] ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << "pixels unlike a start without a cache";
    }
};

TEST_P(SpriteDiskCacheStartTest, ADamagedEntryDrawsWhatAStartWithoutACacheDraws) {
    const Damage& damage = GetParam();
    const fs::path cacheDir = assets.Root() / "cache";
    const Start cold = Launch(cacheDir);
    ASSERT_EQ(cold.diskHits, 0);
    ASSERT_EQ(cold.naturalSize, (Vec2{64.0f, 64.0f}));
    ASSERT_EQ(cold.textureWidth, 32);
    const Start warm = Launch(cacheDir);
    ASSERT_EQ(warm.diskHits, 1) << "the undamaged cache is read back";
    ExpectSameStart(cold, warm);

    damage.apply(EntryIn(cacheDir, damage.ownSizeEntry));
    const Start damaged = Launch(cacheDir);
    ExpectSameStart(cold, damaged);

    // The damaged entry was written afresh: the next start reads it back again.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(EntryIn(cacheDir, damage.ownSizeEntry))));
    const Start repaired = Launch(cacheDir);
    EXPECT_EQ(repaired.diskHits, 1);
    ExpectSameStart(cold, repaired);
}

// The picture entry holds a header of a few dozen bytes and 32 × 32 pixels after it: byte 700
// is in the red quarter, the last byte is the alpha of a clear corner pixel.
const Damage kDamages[] = {
    {"PixelBitFlipped", false, [](const fs::path& entry) { FlipBit(entry, 700, 5); }},
    {"LastPixelBitFlipped", false,
     [](const fs::path& entry) { FlipBit(entry, fs::file_size(entry) - 1, 7); }},
    // 64 becomes 16448 in the low bits of the second byte.
    {"OwnWidthBitFlipped", true, [](const fs::path& entry) { FlipBit(entry, kWidthAt + 1, 6); }},
    {"OwnSizeHuge", true, [](const fs::path& entry) { SetSize(entry, 65536, 65536); }},
    {"OwnSizeZero", true, [](const fs::path& entry) { SetSize(entry, 0, 0); }},
    {"PictureCutShort", false,
     [](const fs::path& entry) { fs::resize_file(entry, fs::file_size(entry) - 100); }},
    {"PictureEmpty", false, [](const fs::path& entry) { fs::resize_file(entry, 0); }},
    {"OwnSizeCutShort", true, [](const fs::path& entry) { fs::resize_file(entry, 12); }},
    {"PictureFifo", false, ReplaceByFifo},
    {"OwnSizeFifo", true, ReplaceByFifo},
    {"PictureLinkToFifo", false, ReplaceByLinkToFifo},
    {"OwnSizeLinkToFifo", true, ReplaceByLinkToFifo},
};

INSTANTIATE_TEST_SUITE_P(Damages, SpriteDiskCacheStartTest, ::testing::ValuesIn(kDamages),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
