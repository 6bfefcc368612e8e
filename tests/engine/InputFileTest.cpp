/*
 * Reads real files made in a temporary folder through InputFile::Read and ReadText, and checks the
 * ok flag, the bytes and the exact error text. The first test covers what must be accepted, up to
 * a cap equal to the file's size. The second runs a table of refusals through one loop with a cap
 * of 100 bytes.
 */
#include "engine/core/InputFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using engine::InputFile;
using engine::test::TempFolder;

TEST(InputFile, ReadsARegularFileWholeUpToItsCap) {
    TempFolder folder;
    // The NUL is appended as a string of its own, since one inside the literal would end the text
    // there; the total is 9 + 1 + 4 = 14 bytes.
    const std::string bytes = std::string("{\"a\": 1}\n") + std::string(1, '\0') + "tail";
    TempFolder::Write(folder.Path("data.bin"), bytes);
    ASSERT_EQ(::symlink(folder.Path("data.bin").c_str(), folder.Path("link").c_str()), 0);
    for (const std::string& path : {folder.Path("data.bin"), folder.Path("link")}) {
        // The cap equals the size, so the limit is inclusive.
        const InputFile::Contents exact = InputFile::Read(path, bytes.size());
        ASSERT_TRUE(exact.ok) << exact.error;
        EXPECT_EQ(exact.bytes, bytes);
    }
    TempFolder::Write(folder.Path("empty"), "");
    // Zero bytes fit a cap of zero: an empty file is a success, not an error.
    const InputFile::Contents empty = InputFile::Read(folder.Path("empty"), 0);
    ASSERT_TRUE(empty.ok) << empty.error;
    EXPECT_TRUE(empty.bytes.empty());
}

// Each refusal names the path and the cause, and none waits on what it refuses.
TEST(InputFile, RefusesWhatIsNoRegularFileOrTooLargeOrNoText) {
    TempFolder folder;
    // One byte over the cap used below.
    TempFolder::Write(folder.Path("big"), std::string(101, 'x'));
    // The explicit length keeps the bytes from the NUL onwards, which sits at index 2.
    TempFolder::Write(folder.Path("nul.json"), std::string("{}\0{", 4));
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the
    // test.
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
        {folder.Path("big/inside"), false, "Not a directory"},
        {folder.Path(), false, "it is a folder, not a file"},
        {folder.Path("pipe"), false, "it is not a regular file but a named pipe"},
        {"/dev/zero", false, "it is not a regular file but a device"},
        // The kernel reports a size of 0 for this file and makes it up as it is read.
        {"/proc/self/status", false, "it is larger than 100 bytes"},
    };
    for (const Case& c : cases) {
        const InputFile::Contents contents =
            c.text ? InputFile::ReadText(c.path, 100) : InputFile::Read(c.path, 100);
        EXPECT_FALSE(contents.ok) << c.path;
        EXPECT_TRUE(contents.bytes.empty()) << c.path;
        EXPECT_EQ(contents.error, "cannot read \"" + c.path + "\": " + c.cause) << contents.error;
    }
    // Read, unlike ReadText, takes a NUL byte as any other.
    EXPECT_TRUE(InputFile::Read(folder.Path("nul.json"), 100).ok);
}

}  // namespace
