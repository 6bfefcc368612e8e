// The data folder's search and the asset reader: an installed or moved program reads its own
// data, a named folder is taken or refused but never silently replaced, and reading keeps the
// careful file reader's refusals.
#include "engine/assets/Assets.h"

#include "TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

using engine::Assets;
using engine::test::TempFolder;
namespace fs = std::filesystem;

const Assets::Search kSearch{"game", "GAME_DATA_DIR", "values.json"};

TEST(Assets, LocateTakesTheNamedFolderElseTheInstalledOneElseTheBuildTrees) {
    TempFolder root;
    const fs::path prefix = root.Path("prefix");
    fs::create_directories(prefix / "bin" / "assets");
    fs::create_directories(prefix / "share" / "game");
    fs::create_directories(root.Path("build/assets"));
    fs::create_directories(root.Path("copy"));
    fs::create_directories(root.Path("empty"));
    for (const fs::path& folder :
         {prefix / "bin" / "assets", prefix / "share" / "game", fs::path(root.Path("build/assets")),
          fs::path(root.Path("copy"))}) {
        TempFolder::Write((folder / "values.json").string(), "{}");
    }
    struct Case {
        const char* what;
        const char* overrideValue;
        fs::path programFolder;
        fs::path found;  // empty: none
        std::string errorMentions;
    };
    const std::string copy = root.Path("copy");
    const std::string empty = root.Path("empty");
    const Case cases[] = {
        // Installed beside an assets/ folder of its own: the installed data wins.
        {"installed", nullptr, prefix / "bin", prefix / "share" / "game", ""},
        {"installed, path ending in /", nullptr, prefix / "bin" / "", prefix / "share" / "game",
         ""},
        {"build tree", nullptr, root.Path("build"), root.Path("build/assets"), ""},
        {"an empty override counts as unset", "", root.Path("build"), root.Path("build/assets"),
         ""},
        {"the override beats both", copy.c_str(), prefix / "bin", copy, ""},
        // A named folder without the data is an error, not a reason to read other data.
        {"override without data", empty.c_str(), prefix / "bin", "",
         "GAME_DATA_DIR names \"" + empty + "\", which holds no values.json"},
        {"nowhere", nullptr, root.Path("empty"), "",
         "neither \"" + root.Path("share/game") + "\" nor \"" + root.Path("empty/assets") +
             "\" holds values.json; set GAME_DATA_DIR"},
    };
    for (const Case& c : cases) {
        const Assets::Location location = Assets::Locate(kSearch, c.overrideValue, c.programFolder);
        EXPECT_EQ(location.folder, c.found) << c.what;
        EXPECT_EQ(location.ok(), !c.found.empty()) << c.what;
        if (c.errorMentions.empty()) {
            EXPECT_TRUE(location.error.empty()) << c.what << ": " << location.error;
        } else {
            EXPECT_NE(location.error.find(c.errorMentions), std::string::npos)
                << c.what << ": " << location.error;
        }
    }
}

// The running test program lies in the build tree, beside the build's copy of the data.
TEST(Assets, LocateFindsTheBuildTreeOfTheRunningProgram) {
    ::unsetenv("GAME_DATA_DIR");
    const Assets::Location location =
        Assets::Locate({"no-such-installed-game", "GAME_DATA_DIR", "scene-values.json"});
    ASSERT_TRUE(location.ok()) << location.error;
    EXPECT_EQ(fs::canonical(location.folder), fs::canonical(GLIMMERFIELD_ASSET_DIR));
}

TEST(Assets, ReadGivesTheWholeFileAndItsReaderSeeksAndSizes) {
    TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 200000; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    bytes[5] = '\0';
    TempFolder::Write(folder.Path("data.bin"), bytes);
    const engine::InputFile::Contents read = Assets::Read(folder.Path("data.bin"), bytes.size());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.bytes, bytes);

    std::string error;
    SDL_RWops* rw = Assets::Open(folder.Path("data.bin"), bytes.size(), error);
    ASSERT_NE(rw, nullptr) << error;
    EXPECT_EQ(SDL_RWsize(rw), static_cast<Sint64>(bytes.size()));
    EXPECT_EQ(SDL_RWseek(rw, 100000, RW_SEEK_SET), 100000);
    char piece[4] = {};
    EXPECT_EQ(SDL_RWread(rw, piece, 2, 2), 2u);
    EXPECT_EQ(std::string(piece, 4), bytes.substr(100000, 4));
    EXPECT_EQ(SDL_RWseek(rw, -3, RW_SEEK_END), static_cast<Sint64>(bytes.size()) - 3);
    // Two whole objects of 2 bytes are not left, one is.
    EXPECT_EQ(SDL_RWread(rw, piece, 2, 2), 1u);
    EXPECT_EQ(SDL_RWwrite(rw, piece, 1, 1), 0u);
    EXPECT_EQ(SDL_RWclose(rw), 0);
}

// The same refusals as the careful reader's, none waiting on what it refuses.
TEST(Assets, ReadRefusesWhatIsNoRegularFileOrTooLargeOrNoText) {
    TempFolder folder;
    TempFolder::Write(folder.Path("big"), std::string(101, 'x'));
    TempFolder::Write(folder.Path("nul.json"), std::string("{}\0{", 4));
    ASSERT_EQ(::mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool text;
        const char* cause;
    };
    const Case cases[] = {
        {folder.Path("big"), false, "it is larger than 100 bytes"},
        {folder.Path("nul.json"), true, "it holds a NUL byte (at byte 2), so it is no text file"},
        {folder.Path("absent"), false, "No such file or directory"},
        {folder.Path(), false, "it is a folder, not a file"},
        {folder.Path("pipe"), false, "it is not a regular file but a named pipe"},
        {"/dev/zero", false, "it is not a regular file but a device"},
        // The kernel reports a size of 0 for this file and makes it up as it is read.
        {"/proc/self/status", false, "it is larger than 100 bytes"},
    };
    for (const Case& c : cases) {
        const engine::InputFile::Contents contents =
            c.text ? Assets::ReadText(c.path, 100) : Assets::Read(c.path, 100);
        EXPECT_FALSE(contents.ok) << c.path;
        EXPECT_TRUE(contents.bytes.empty()) << c.path;
        EXPECT_EQ(contents.error, "cannot read \"" + c.path + "\": " + c.cause) << contents.error;
        // Open sees the size the file claims; a file made up as it is read is caught reading.
        std::string error;
        if (!c.text && c.path != "/proc/self/status") {
            EXPECT_EQ(Assets::Open(c.path, 100, error), nullptr) << c.path;
            EXPECT_EQ(error, contents.error);
        }
    }
    EXPECT_TRUE(Assets::Read(folder.Path("nul.json"), 100).ok);
}

}  // namespace
