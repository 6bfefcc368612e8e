// The sprite disk cache reading arbitrary entry files: a lookup never crashes or allocates beyond
// its request, accepts only the very bytes a store would have written, and a store after a miss
// repairs the entry. The size an SVG declares is read from arbitrary text too.
//
// An input is one byte n, then n bytes of SVG text (fewer if the input ends), then the bytes put
// at both of that SVG's entries: its 4 × 2 picture and its own size.

#include "engine/render/SpriteDiskCache.h"

#include "FuzzCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::SpriteDiskCache;

constexpr int kWidth = 4;
constexpr int kHeight = 2;

fs::path folderMade;

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(folderMade, ignored);
}

// A folder of this process's own, removed when the process ends normally. In memory where there
// is such a folder: every store flushes its file, which a disk makes slow.
const fs::path& Folder() {
    if (folderMade.empty()) {
        std::error_code error;
        const fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "glimmerfield-fuzz-sprites-XXXXXX").string();
        fuzzcheck::Check(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
        folderMade = pattern;
        std::atexit(RemoveFolder);
    }
    return folderMade;
}

void Put(const fs::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fuzzcheck::Check(static_cast<bool>(file), "the input could not be written");
}

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

SpriteDiskCache::Picture Stripes() {
    SpriteDiskCache::Picture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    for (int i = 0; i < kWidth * kHeight * 4; ++i) {
        picture.rgba.push_back(static_cast<std::uint8_t>(i * 37));
    }
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t svgSize = std::min<std::size_t>(data[0], size - 1);
    const std::string_view svg(reinterpret_cast<const char*>(data) + 1, svgSize);
    const std::string_view entry(reinterpret_cast<const char*>(data) + 1 + svgSize,
                                 size - 1 - svgSize);

    const auto declared = SpriteDiskCache::DeclaredSize(svg);
    fuzzcheck::Check(!declared || (declared->first > 0 && declared->second > 0),
                     "a declared size that is not positive");

    const fs::path& folder = Folder();
    fs::remove_all(folder / "read");
    fs::remove_all(folder / "written");
    fs::create_directories(folder / "read");
    const SpriteDiskCache cache(folder / "read");
    const SpriteDiskCache fresh(folder / "written");
    const fs::path picturePath = cache.PathOf(svg, kWidth, kHeight);
    const fs::path ownSizePath = cache.PathOf(svg, 0, 0);
    Put(picturePath, entry);
    Put(ownSizePath, entry);

    if (const auto picture = cache.Find(svg, kWidth, kHeight)) {
        fuzzcheck::Check(picture->width == kWidth && picture->height == kHeight &&
                             picture->rgba.size() == std::size_t{kWidth * kHeight * 4},
                         "a picture of another size than asked for");
        fuzzcheck::Check(fresh.Store(svg, *picture), "storing a found picture failed");
        fuzzcheck::Check(Read(fresh.PathOf(svg, kWidth, kHeight)) == entry,
                         "a picture was read from bytes a store would not write");
    } else {
        const SpriteDiskCache::Picture stripes = Stripes();
        fuzzcheck::Check(cache.Store(svg, stripes), "storing over a bad entry failed");
        const auto again = cache.Find(svg, kWidth, kHeight);
        fuzzcheck::Check(again && again->rgba == stripes.rgba, "a stored picture did not return");
    }

    if (const auto own = cache.FindNaturalSize(svg)) {
        fuzzcheck::Check(own == declared, "an own size the SVG does not declare");
        fuzzcheck::Check(fresh.StoreNaturalSize(svg, own->first, own->second),
                         "storing a found own size failed");
        fuzzcheck::Check(Read(fresh.PathOf(svg, 0, 0)) == entry,
                         "an own size was read from bytes a store would not write");
    } else if (declared) {
        fuzzcheck::Check(cache.StoreNaturalSize(svg, declared->first, declared->second),
                         "storing a declared own size failed");
        fuzzcheck::Check(cache.FindNaturalSize(svg) == declared,
                         "a stored own size did not return");
    } else {
        fuzzcheck::Check(!cache.StoreNaturalSize(svg, 1, 1),
                         "an own size an SVG does not declare was stored");
    }
    return 0;
}
