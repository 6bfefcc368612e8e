/*
 * Checks what OutputFile::Write leaves on a real file system after success and after failure:
 * contents, permissions, links and the names in the folder. The tests work in temporary folders,
 * and comparing the folder's names shows whether a helper file was left behind. Cases that need a
 * changed standard output or a size limit run in a forked child, which reports back through its
 * exit status, a pipe or a file.
 */
#include "engine/prefs/OutputFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using engine::OutputFile;
using engine::test::TempFolder;

// The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
// bits.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(OutputFile, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions) {
    TempFolder folder;
    const std::string path = folder.Path("shot.png");
    const OutputFile::Outcome created = OutputFile::Write(path, "first");
    ASSERT_TRUE(created.ok) << created.error;
    EXPECT_EQ(TempFolder::Read(path), "first");
    // The umask can be read only by setting it, so it is set to 0 and put back on the next line.
    // With a umask of 022 the new file must have mode 0644.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    EXPECT_EQ(ModeOf(path), 0666 & ~umask);

    ::chmod(path.c_str(), 0640);
    // Mode 0640 was set by hand just above, so finding it after this write shows that it was
    // carried over from the old file.
    const OutputFile::Outcome replaced = OutputFile::Write(path, std::string(100'000, 'z'));
    ASSERT_TRUE(replaced.ok) << replaced.error;
    EXPECT_EQ(TempFolder::Read(path), std::string(100'000, 'z'));
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"shot.png"}) << "a temporary file is left";
}

TEST(OutputFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
    TempFolder folder;
    TempFolder::Write(folder.Path("real.png"), "old");
    // The relative target is resolved from the link's own folder, not from the working directory.
    ASSERT_EQ(::symlink("real.png", folder.Path("link.png").c_str()), 0);
    const OutputFile::Outcome written = OutputFile::Write(folder.Path("link.png"), "new");
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(TempFolder::Read(folder.Path("real.png")), "new");
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it. Had the write replaced the link
    // with a plain file, S_ISLNK would be false.
    ASSERT_EQ(::lstat(folder.Path("link.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.png", "real.png"}));
}

TEST(OutputFile, WritesDevicesAndReadPipesStraight) {
    EXPECT_TRUE(OutputFile::Write("/dev/null", "picture").ok);
    TempFolder folder;
    const std::string pipe = folder.Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // O_NONBLOCK lets the reading end open at once; without it open would wait for a writer. The
    // reader must exist before the write, because a pipe nobody reads is refused, as the next test
    // shows.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const OutputFile::Outcome written = OutputFile::Write(pipe, "through the pipe");
    EXPECT_TRUE(written.ok) << written.error;
    // The zeroed buffer is longer than the 16 bytes sent, so the text is terminated when it
    // becomes a string.
    char received[64] = {};
    EXPECT_EQ(::read(reader, received, sizeof received), 16);
    EXPECT_EQ(std::string(received), "through the pipe");
    ::close(reader);

    // Standard output piped to another program: /dev/stdout is a link to a pipe with no path.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The child puts the pipe on its own descriptor 1, leaving the test's output alone. It leaves
    // with _exit, so it neither runs the parent's exit handlers nor flushes its copied buffers.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], 1);
        ::close(ends[0]);
        ::_exit(OutputFile::Write("/dev/stdout", "to stdout").ok ? 0 : 1);
    }
    ::close(ends[1]);
    char piped[64] = {};
    // The parent has already closed its writing end, so if the child ends without writing, read
    // returns 0 and the check fails instead of hanging.
    EXPECT_EQ(::read(ends[0], piped, sizeof piped), 9);
    EXPECT_EQ(std::string(piped), "to stdout");
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Every refusal and every failed write names the path and the cause and leaves the folder as it
// was: the older file whole, no temporary file beside it.
TEST(OutputFile, AFailedWriteLeavesEverythingAsItWas) {
    TempFolder folder;
    TempFolder::Write(folder.Path("old.png"), "old");
    ASSERT_EQ(::mkfifo(folder.Path("unread").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("nowhere/x.png", folder.Path("dangling.png").c_str()), 0);
    ::mkdir(folder.Path("folder.png").c_str(), 0700);
    // Taken after the setup, so the pipe, the dangling link and the folder are part of what must
    // stay unchanged.
    const std::vector<std::string> before = folder.Names();
    struct Case {
        std::string path;
        const char* cause;
    };
    // Some causes are the system's own error texts, others are worded by OutputFile for targets it
    // refuses. /dev/full opens normally and fails on writing.
    const Case cases[] = {
        {"/dev/full", "No space left on device"},
        {folder.Path("folder.png"), "it is a folder"},
        {folder.Path("unread"), "no program reads from the named pipe"},
        {folder.Path("dangling.png"), "it is a symbolic link to nothing that can be reached"},
        {folder.Path("missing/x.png"), "No such file or directory"},
        {folder.Path("old.png/x.png"), "Not a directory"},
    };
    for (const Case& c : cases) {
        const OutputFile::Outcome outcome = OutputFile::Write(c.path, "new");
        EXPECT_FALSE(outcome.ok) << c.path;
        EXPECT_NE(outcome.error.find(c.cause), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find("\"" + c.path + "\""), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(TempFolder::Read(folder.Path("old.png")), "old");
    // With no path to quote, the whole message is compared.
    EXPECT_EQ(OutputFile::Write("", "new").error, "cannot write a file without a name");
}

// Under a file-size limit (ulimit -f) the write fails part way, as on a full disk: the partial
// temporary file goes, the older file stays. Run in a child so the limit binds no other test.
TEST(OutputFile, AWriteCutShortByAFileSizeLimitLeavesNoPartialFile) {
    TempFolder folder;
    const std::string path = folder.Path("shot.png");
    TempFolder::Write(path, "old");
    const std::string report = folder.Path("report.txt");
    const pid_t child = ::fork();
    // Going over the limit raises SIGXFSZ, which ends a process by default. Once it is ignored,
    // the write fails with an error that OutputFile can report.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 4096 of the 10,000 bytes fit, so the failure comes after part of the data is written.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const OutputFile::Outcome outcome = OutputFile::Write(path, std::string(10'000, 'p'));
        // The child's memory is its own, so the message travels in a file. It is short enough to
        // fit under the limit, which still applies here.
        TempFolder::Write(report, outcome.error);
        ::_exit(outcome.ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // 1 is the child's code for a write that reported failure, the expected result.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(TempFolder::Read(report), "cannot write \"" + path + "\": File too large");
    EXPECT_EQ(TempFolder::Read(path), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"report.txt", "shot.png"}));
}

}  // namespace
