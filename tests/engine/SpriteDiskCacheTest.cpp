// Rasterised sprites kept between launches: found again by content and size, never mistaken for
// another file's or size's, and a damaged entry is a miss rather than a broken picture.
#include "engine/render/SpriteDiskCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::SpriteDiskCache;

// A new fixture object is built for each test, but the folder path depends only on the process id,
// so tests in one process share it. TearDown must therefore remove it, or one test's entries would
// be found by the next.
class SpriteDiskCacheTest : public ::testing::Test {
protected:
    fs::path folder =
        fs::temp_directory_path() / ("sprite-disk-cache-" + std::to_string(::getpid()));
    // Built from folder, so it has to stay declared after it: members are initialised in
    // declaration order.
    SpriteDiskCache cache{folder / "sprites"};
    const std::string svg = "<svg viewBox='0 0 2 1'/>";

    void TearDown() override { fs::remove_all(folder); }

    // Blue carries the pixel index, so pixels differ within a small picture and a shifted or
    // reordered one would not compare equal. A 4 by 2 picture gives 8 pixels and 32 bytes.
    static SpriteDiskCache::Picture Checker(int width, int height) {
        SpriteDiskCache::Picture picture;
        picture.width = width;
        picture.height = height;
        for (int i = 0; i < width * height; ++i) {
            const std::uint8_t v = (i % 2 == 0) ? 255 : 0;
            picture.rgba.insert(picture.rgba.end(), {v, 0, static_cast<std::uint8_t>(i), 255});
        }
        return picture;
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

}  // namespace
